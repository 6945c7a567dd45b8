// The actual-lesson count on the 72-class generated school filled by one engine run, with
// a whole-school holiday week and a few hundred substitute records: 150 teachers over a
// term of about 140 days, both exclusions on. Goal: under 0.25 s in an optimised build.
//   build/benchmarks/benchmarks --benchmark_filter=KeshiTongji
#include <benchmark/benchmark.h>

#include <algorithm>

#include "document/course_doc.h"
#include "substitute/core/keshi_tongji.h"
#include "support/generated_school.h"

namespace {

void BM_KeshiTongji(benchmark::State& state) {
    SchoolDoc doc;
    BuildGeneratedSchool(doc, 72, 2024);
    CourseAllIndex lessons;
    {
        auto e = GeneratedEngine(doc);
        e->Run();
        lessons = e->m_pWorkDoc->Data().CourseAll.working;
    }
    SchoolStructure school = doc.GetSchoolInfo();
    school.info.KaixueRiqi = DateTime::FromFields(2024, 9, 2);
    const BanjiInfoIndex classes = doc.GetBanjiInfoList();
    // The whole school on holiday in the term's third cycle.
    FangjiaIndex holidays;
    for (int d = 0; d < school.info.WeekDayNum; ++d) {
        const DateTime date = school.info.KaixueRiqi.AddDays(2 * school.info.WeekDayNum + d);
        for (const Timeslice& ts : school.slots) {
            if (ts.day != d + 1) continue;
            for (int c = 0; c < classes.GetCount(); ++c) {
                jgFangjia f;
                f.riqi = date;
                f.ts = ts;
                f.banji = classes.GetAt(c).ID;
                holidays.Insert(f);
            }
        }
    }
    // A few hundred substitute records: the teachers' own lessons on scattered days.
    const TeacherInfoIndex teachers = doc.GetTeacherInfoList();
    DaikeIndex substitutes;
    for (int i = 0; i < lessons.GetCount() && substitutes.GetCount() < 400; i += 7) {
        const jgCourseAll& l = lessons.GetAtById(i);
        const int t = teachers.FindById(l.teacher);
        if (t < 0) continue;
        jgDaike d;
        d.qTeacher = teachers.GetAt(t).quancheng;
        d.DTeacher = "代课";
        d.ts = l.ts;
        d.riqi = school.info.KaixueRiqi.AddDays((i % 25) * school.info.WeekDayNum + l.ts.day - 1);
        substitutes.Insert(d);
    }
    TeacherInfoIndex chosen;
    for (int i = 0; i < std::min(150, teachers.GetCount()); ++i) chosen.Insert(teachers.GetAt(i));
    KeshiTongjiCanshu canshu;
    canshu.qishi_riqi = school.info.KaixueRiqi;
    canshu.jieshu_riqi = school.info.KaixueRiqi.AddDays(139);
    canshu.heban_xishu = 0.5;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto result = TongjiKeshi(lessons, holidays, substitutes, school, canshu, chosen);
        rows = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["teachers"] = static_cast<double>(rows);
    state.counters["lessons"] = lessons.GetCount();
    state.counters["holidays"] = holidays.GetCount();
    state.counters["substitutes"] = substitutes.GetCount();
}

BENCHMARK(BM_KeshiTongji)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
