// Cost of filling the in-memory tables the way loading a timetable and scheduling do.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "model/course_all_index.h"
#include "model/name_tables.h"
#include "platform/format.h"
#include "platform/hanziku.h"
#include "platform/text.h"

namespace {

// About 7,000 lessons of 140 classes and 300 teachers, ids ascending.
std::vector<jgCourseAll> MakeLessons(int n) {
    // A fixed seed gives the same lessons on every run, so timings are comparable.
    std::mt19937 rng(42);
    std::vector<jgCourseAll> lessons;
    lessons.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        jgCourseAll l;
        // Ids start at 1 and are padded to five digits, so they rise with i.
        l.id = FormatZeroPadded(i + 1, 5);
        const int banji = i % 140;
        // i % 140 spreads the lessons over 140 classes: class 37 takes prefix 3 padded to three
        // digits and serial 8.
        l.banji = FormatZeroPadded(banji / 10, 3) + FormatSerial(banji % 10 + 1);
        // Subjects 0..11, teachers 0..299, days 1..5, wubie 1..2 and periods 1..4, all drawn from
        // the same generator in this order.
        l.subject = FormatZeroPadded(static_cast<int>(rng() % 12), 3);
        l.teacher = FormatZeroPadded(static_cast<int>(rng() % 300), 4);
        l.ts.day = 1 + static_cast<int>(rng() % 5);
        l.ts.wubie = 1 + static_cast<int>(rng() % 2);
        l.ts.period = 1 + static_cast<int>(rng() % 4);
        // About one lesson in four gets a JiaoshiBanji.
        if (rng() % 4 == 0) l.JiaoshiBanji = FormatZeroPadded(static_cast<int>(rng() % 10), 3) + "01";
        l.type = 1;
        lessons.push_back(std::move(l));
    }
    return lessons;
}

void BM_CourseAllIndexLoadAndDelete(benchmark::State& state) {
    const std::vector<jgCourseAll> lessons = MakeLessons(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CourseAllIndex idx;
        for (const jgCourseAll& l : lessons) idx.Insert(l);
        // Steps of 23 over 7,000 lessons delete indices 0, 23, …, 6992, which is 305 rows.
        for (std::size_t i = 0; i < lessons.size(); i += 23) idx.Delete(lessons[i]);  // ~300 deletes
        benchmark::DoNotOptimize(idx.GetCount());
    }
}
BENCHMARK(BM_CourseAllIndexLoadAndDelete)->Arg(7000)->Unit(benchmark::kMillisecond);

void BM_CourseAllIndexCopy(benchmark::State& state) {
    const std::vector<jgCourseAll> lessons = MakeLessons(7000);
    // The table is built once before the loop, so only the copy constructor is timed.
    CourseAllIndex idx;
    for (const jgCourseAll& l : lessons) idx.Insert(l);
    for (auto _ : state) {
        CourseAllIndex copy(idx);
        benchmark::DoNotOptimize(copy.GetCount());
    }
}
BENCHMARK(BM_CourseAllIndexCopy)->Unit(benchmark::kMillisecond);

// The engine's inner loop: ask a count, place a lesson, take it back.
void BM_CourseAllIndexQueryInsertDelete(benchmark::State& state) {
    const std::vector<jgCourseAll> lessons = MakeLessons(7000);
    CourseAllIndex idx;
    for (const jgCourseAll& l : lessons) idx.Insert(l);
    // Id 99999 is above every generated id, so Insert adds a new row and Delete takes it out
    // again, leaving 7,000 rows after each iteration.
    jgCourseAll probe = lessons[100];
    probe.id = "99999";
    for (auto _ : state) {
        benchmark::DoNotOptimize(idx.CountTeacherOnDay(probe.teacher, probe.ts, 0, 0));
        benchmark::DoNotOptimize(idx.CountBanjiSubjectOnDay(probe.banji, probe.subject, probe.ts.day));
        idx.Insert(probe);
        idx.Delete(probe);
    }
}
BENCHMARK(BM_CourseAllIndexQueryInsertDelete)->Unit(benchmark::kMicrosecond);

// 1,000 teachers with names of two or three common characters, read with the real pinyin table.
std::vector<jgTeacherInfo> MakeTeachers(int n) {
    // Names are drawn from this pool by uniform random index.
    static const std::u16string kChars =
        u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈"
        u"姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤"
        u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰红梅琳建国志海波宁晨";
    // A fixed seed keeps the same 1,000 names on every run; names may repeat, since characters are
    // drawn independently.
    std::mt19937 rng(7);
    std::vector<jgTeacherInfo> teachers;
    for (int i = 0; i < n; ++i) {
        std::u16string name;
        // Two or three characters per name.
        const int len = 2 + static_cast<int>(rng() % 2);
        for (int k = 0; k < len; ++k) name += kChars[rng() % kChars.size()];
        jgTeacherInfo t;
        // Ids start at 0 and are padded to four digits.
        t.ID = FormatZeroPadded(i, 4);
        // Names are built as UTF-16 characters and stored in quancheng as UTF-8.
        t.quancheng = Utf16ToUtf8(name);
        teachers.push_back(std::move(t));
    }
    return teachers;
}

bool LoadProgramHanziKu() {
    // The static local tries the load once per process; both teacher benchmarks then reuse its
    // result.
    static const bool loaded = LoadHanziKu(std::string(QH_PROGRAM_DIR) + "/HanziKu.dat");
    return loaded;
}

void BM_TeacherInfoIndexLoad(benchmark::State& state) {
    if (!LoadProgramHanziKu()) {
        state.SkipWithError("HanziKu.dat missing from the program directory");
        return;
    }
    const std::vector<jgTeacherInfo> teachers = MakeTeachers(1000);
    for (auto _ : state) {
        TeacherInfoIndex table;
        // Only insertion is timed; the names are generated before the loop.
        for (const jgTeacherInfo& t : teachers) table.Insert(t);
        benchmark::DoNotOptimize(table.GetCount());
    }
}
BENCHMARK(BM_TeacherInfoIndexLoad)->Unit(benchmark::kMillisecond);

void BM_TeacherInfoIndexPinyinSearch(benchmark::State& state) {
    if (!LoadProgramHanziKu()) {
        state.SkipWithError("HanziKu.dat missing from the program directory");
        return;
    }
    const std::vector<jgTeacherInfo> teachers = MakeTeachers(1000);
    TeacherInfoIndex table;
    for (const jgTeacherInfo& t : teachers) table.Insert(t);
    std::size_t k = 0;
    for (auto _ : state) {
        // The search takes a full name, and with repeated names it can match an earlier teacher
        // than teachers[k].
        benchmark::DoNotOptimize(table.FindFirstByPinyin(teachers[k].quancheng));
        // 37 and 1000 share no factor, so k visits all 1,000 teachers before any repeats.
        k = (k + 37) % teachers.size();
    }
}
BENCHMARK(BM_TeacherInfoIndexPinyinSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
