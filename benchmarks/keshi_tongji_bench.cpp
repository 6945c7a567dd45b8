// The actual-lesson count on the 72-class generated school filled by one engine run, with
// a whole-school holiday week and a few hundred substitute records: 150 teachers over a
// term of about 140 days, both exclusions on. Goal: under 0.25 s in an optimised build.
// Then the 300-class school of 666 teachers over 160 days and over 5,600 (a term start
// left in 2010), the count against the date-by-date walk it replaces.
//   build/benchmarks/benchmarks --benchmark_filter=KeshiTongji
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "document/course_doc.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "substitute/core/keshi_tongji.h"
#include "support/generated_school.h"
#include "support/keshi_tongji_walk.h"
#include "support/large_timetable.h"
#include "support/temp_dir.h"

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

// The generated timetable of 300 classes and 666 teachers (term from 2010-09-01), with
// every 50th lesson made combined with the next one's class and every 50th after the 25th
// an odd- or even-week lesson; holidays: the file's own, the whole school for the term's
// 5th to 7th days and ten classes for a day each year; 2,000 substitute records over the
// first 160 days.
struct LargeTongjiSchool {
    SchoolStructure school;
    CourseAllIndex lessons;
    FangjiaIndex holidays;
    DaikeIndex substitutes;
    TeacherInfoIndex teachers;
};

const LargeTongjiSchool* OpenLargeTongjiSchool(std::string& why) {
    static std::unique_ptr<LargeTongjiSchool> made;
    if (made) return made.get();
    if (!LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat")) {
        why = "HanziKu.dat missing from the program directory";
        return nullptr;
    }
    TempDir dir;
    const auto file = dir / "large.qh";
    WriteLargeTimetable(file, SchoolSize{6, 50, 666, 400});
    const auto savedAppDir = g_strAppDir;
    g_strAppDir = dir.path();
    CCourseDoc doc;
    const bool opened = doc.OpenCourseFile(file.string()) != 0;
    g_strAppDir = savedAppDir;
    if (!opened) {
        why = "open failed";
        return nullptr;
    }
    auto s = std::make_unique<LargeTongjiSchool>();
    s->school = doc.GetSchoolInfo();
    s->lessons = doc.Data().CourseAll.working;
    s->holidays = doc.Data().Fangjia.working;
    s->substitutes = doc.Data().Daike.working;
    s->teachers = doc.GetTeacherInfoList();

    std::vector<jgCourseAll> all;
    for (int i = 0; i < s->lessons.GetCount(); ++i) all.push_back(s->lessons.GetAtById(i));
    int newId = 20000;
    for (std::size_t i = 0; i + 1 < all.size(); i += 50) {
        jgCourseAll l = all[i];
        s->lessons.Delete(l);
        l.type = 2;
        s->lessons.Insert(l);
        l.id = FormatZeroPadded(newId++, 5);
        l.banji = all[i + 1].banji;
        s->lessons.Insert(l);
    }
    for (std::size_t i = 25; i < all.size(); i += 50) {
        jgCourseAll l = all[i];
        s->lessons.Delete(l);
        l.type = 3;
        l.ds = 1 + static_cast<int>(i / 50) % 2;
        s->lessons.Insert(l);
    }

    const DateTime kaixue = s->school.info.KaixueRiqi;
    const BanjiInfoIndex classes = doc.Data().BanjiInfo.working;
    const auto holiday = [&](const DateTime& date, const std::string& banji) {
        for (const Timeslice& ts : s->school.slots)
            if (ts.day == s->school.GetDayOfCycle(date)) s->holidays.Insert(jgFangjia{date, ts, "假期", banji, {}, {}});
    };
    for (int d = 4; d < 7; ++d)
        for (int c = 0; c < classes.GetCount(); ++c) holiday(kaixue.AddDays(d), classes.GetAt(c).ID);
    for (int year = 2011; year <= 2025; ++year)
        for (int c = 0; c < 10; ++c) holiday(DateTime::FromFields(year, 1, 1), classes.GetAt(c).ID);

    std::vector<jgDaike> away;
    for (int i = 0; i < 2000; ++i) {
        const jgCourseAll& l = all[static_cast<std::size_t>(i) * 7 % all.size()];
        const int t = s->teachers.FindById(l.teacher);
        if (t < 0) continue;
        jgDaike d;
        d.qTeacher = s->teachers.GetAt(t).quancheng;
        d.DTeacher = "代课";
        d.ts = l.ts;
        d.riqi = kaixue.AddDays((i % 32) * s->school.info.WeekDayNum + l.ts.day - 1);
        d.banjiNum = 1;
        away.push_back(d);
    }
    s->substitutes.InsertMany(away);
    made = std::move(s);
    return made.get();
}

// Arguments: the days of the range, 1 for the count or 0 for the date-by-date walk, and the
// combined-class coefficient in hundredths (50 keeps every sum exact, 57 does not).
void BM_KeshiTongjiLargeSchool(benchmark::State& state) {
    std::string why;
    const LargeTongjiSchool* s = OpenLargeTongjiSchool(why);
    if (!s) {
        state.SkipWithError(why.c_str());
        return;
    }
    KeshiTongjiCanshu canshu;
    canshu.qishi_riqi = s->school.info.KaixueRiqi;
    canshu.jieshu_riqi = canshu.qishi_riqi.AddDays(static_cast<int>(state.range(0)) - 1);
    canshu.heban_xishu = static_cast<double>(state.range(2)) / 100.0;
    const auto count = state.range(1) != 0 ? TongjiKeshi : TongjiKeshiDayByDay;
    double total = 0;
    for (auto _ : state) {
        const auto rows = count(s->lessons, s->holidays, s->substitutes, s->school, canshu, s->teachers);
        total = 0;
        for (const jgKejieTongji& r : rows) total += r.zongjieshu;
        benchmark::DoNotOptimize(total);
    }
    state.counters["teachers"] = s->teachers.GetCount();
    state.counters["lessons"] = s->lessons.GetCount();
    state.counters["holidays"] = s->holidays.GetCount();
    state.counters["substitutes"] = s->substitutes.GetCount();
    state.counters["total"] = total;
}

BENCHMARK(BM_KeshiTongjiLargeSchool)
    ->ArgNames({"days", "count", "x"})
    ->Args({160, 0, 50})
    ->Args({160, 1, 50})
    ->Args({5600, 0, 50})
    ->Args({5600, 1, 50})
    ->Args({5600, 1, 57})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
