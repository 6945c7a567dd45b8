// One refilter of the substitute view as a Daike hint runs it: 20,000 records of 150
// teachers over a term, filtered by an all-teacher, all-leave-type, whole-term range,
// then the eight row texts of every record shown.
//   build/benchmarks/benchmarks --benchmark_filter=DaikeFilter
#include <benchmark/benchmark.h>

#include <string>

#include "model/school_structure.h"
#include "substitute/core/daike_list.h"

namespace {

void BM_DaikeFilterAndRows(benchmark::State& state) {
    SchoolStructure school;
    school.info.WeekDayNum = 5;
    school.info.KaixueRiqi = DateTime::FromFields(2024, 9, 2);
    for (int d = 1; d <= 5; ++d) {
        jgXingqiInfo x;
        x.tian = d, x.xuhao = d, x.quancheng = "星期" + std::to_string(d);
        school.xingqi.Insert(x);
    }
    QingjiaXingzhiIndex types;
    for (int t = 0; t < 5; ++t) types.Insert(jgQingjiaXingzhi{"00" + std::to_string(t), "假" + std::to_string(t), ""});
    DaikeIndex all;
    // Every (absent teacher, day) pair once: 150 teachers over 134 days.
    for (int i = 0; i < 20000; ++i) {
        jgDaike r;
        r.qTeacher = "教师" + std::to_string(i % 150);
        r.DTeacher = "教师" + std::to_string((i * 7 + 3) % 150);
        r.riqi = school.info.KaixueRiqi.AddDays(i / 150);
        r.ts = Timeslice{i % 5 + 1, (i / 7) % 4 + 1, 1};
        r.banji = "高一(" + std::to_string(i % 20 + 1) + ")班";
        r.subject = "语文";
        r.yuanyin = "病假";
        r.xingzhi = "00" + std::to_string(i % 5);
        r.zhouci = school.GetZhouci(r.riqi);
        all.Insert(r);
    }
    const DateTime end = school.info.KaixueRiqi.AddDays(200);
    for (auto _ : state) {
        const DaikeIndex shown = FilterDaike(all, {{}, {}, types, school.info.KaixueRiqi, end});
        std::size_t chars = 0;
        for (int i = 0; i < shown.GetCount(); ++i)
            for (const std::string& t : DaikeRowTexts(shown.GetAtByDTeacher(i), school, types)) chars += t.size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_DaikeFilterAndRows)->Unit(benchmark::kMillisecond);

// The records of the selected rows of a list of 40,000, as 删除 and the notices collect them:
// every row selected, in the list's order.
void BM_DaikeSelectedRows(benchmark::State& state) {
    DaikeIndex shown;
    std::vector<jgDaike> recs;
    const DateTime start = DateTime::FromFields(2024, 9, 2);
    for (int i = 0; i < 40000; ++i) {
        jgDaike r;
        r.qTeacher = "教师" + std::to_string(i % 600);
        r.DTeacher = "教师" + std::to_string((i * 7 + 3) % 600);
        r.riqi = start.AddDays(i / 600);
        r.ts = Timeslice{i % 5 + 1, (i / 7) % 8 + 1, 1};
        recs.push_back(r);
    }
    shown.InsertMany(recs);
    std::vector<DaikeKey> keys;
    for (int i = 0; i < shown.GetCount(); ++i) {
        const jgDaike& r = shown.GetAtByDTeacher(i);
        keys.push_back(KeyOf(r));
    }
    for (auto _ : state) benchmark::DoNotOptimize(SelectedDaike(shown, keys).GetCount());
}
BENCHMARK(BM_DaikeSelectedRows)->Unit(benchmark::kMillisecond);

}  // namespace
