// Cost of filling the in-memory tables the way loading a timetable and scheduling do.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "model/course_all_index.h"
#include "platform/format.h"

namespace {

// About 7,000 lessons of 140 classes and 300 teachers, ids ascending.
std::vector<jgCourseAll> MakeLessons(int n) {
    std::mt19937 rng(42);
    std::vector<jgCourseAll> lessons;
    lessons.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        jgCourseAll l;
        l.id = FormatZeroPadded(i + 1, 5);
        const int banji = i % 140;
        l.banji = FormatZeroPadded(banji / 10, 3) + FormatSerial(banji % 10 + 1);
        l.subject = FormatZeroPadded(static_cast<int>(rng() % 12), 3);
        l.teacher = FormatZeroPadded(static_cast<int>(rng() % 300), 4);
        l.ts.day = 1 + static_cast<int>(rng() % 5);
        l.ts.wubie = 1 + static_cast<int>(rng() % 2);
        l.ts.period = 1 + static_cast<int>(rng() % 4);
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
        for (std::size_t i = 0; i < lessons.size(); i += 23) idx.Delete(lessons[i]);  // ~300 deletes
        benchmark::DoNotOptimize(idx.GetCount());
    }
}
BENCHMARK(BM_CourseAllIndexLoadAndDelete)->Arg(7000)->Unit(benchmark::kMillisecond);

void BM_CourseAllIndexCopy(benchmark::State& state) {
    const std::vector<jgCourseAll> lessons = MakeLessons(7000);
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

}  // namespace
