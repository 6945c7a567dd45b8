// The restriction views' writes on a school of realistic size (320 teachers, 55 slots):
// a "全部" tag write over every teacher, first and repeated (every key present then),
// and a "全部" × "全周" daily-limit keystroke. Planner and apply step, no window.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "support/large_timetable.h"
#include "support/temp_dir.h"
#include "views/restrictions/core/restriction_writes.h"

namespace {

// The large timetable, opened once; null when it cannot be.
const CCourseDoc* LargeDoc() {
    static std::unique_ptr<CCourseDoc> doc = [] {
        std::unique_ptr<CCourseDoc> d;
        if (!LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat")) return d;
        static TempDir dir;
        const auto file = dir / "large.qh";
        WriteLargeTimetable(file);
        const auto savedAppDir = g_strAppDir;
        CCourseDoc* const savedDoc = g_pCourseDoc;
        g_strAppDir = dir.path();
        g_pCourseDoc = nullptr;
        d = std::make_unique<CCourseDoc>();
        if (!d->OpenCourseFile(file.string())) d.reset();
        g_strAppDir = savedAppDir;
        g_pCourseDoc = savedDoc;
        return d;
    }();
    return doc.get();
}

std::vector<std::string> AllTeachers(const CourseDocData& d) {
    std::vector<std::string> ids;
    for (int i = 0; i < d.TeacherInfo.working.GetCount(); ++i) ids.push_back(d.TeacherInfo.working.GetAtByPinyin(i).ID);
    return ids;
}

// Every scheduled slot: one of them forbidden, or (`everySlot`) every one avoided.
std::vector<SlotTag> GridTags(const CourseDocData& d, bool everySlot) {
    std::vector<SlotTag> tags;
    for (const Timeslice& ts : d.workingSchool.slots) tags.push_back({ts, everySlot ? 3 : tags.empty() ? 4 : 0});
    return tags;
}

void WriteTags(CCourseDoc& doc, bool everySlot) {
    const std::vector<std::string> teachers = AllTeachers(doc.Data());
    const std::vector<SlotTag> tags = GridTags(doc.Data(), everySlot);
    ApplyTeacherTags(doc, PlanTeacherTags(doc.Data(), teachers, tags), nullptr);
}

// Argument 0: the first write of a grid with one tag (keys mostly absent); 1: the same
// write again (the written keys present, updated); 2 and 3: the same with every slot
// tagged (320 × 55 rows added, then all updated).
void BM_AllTeachersTagWrite(benchmark::State& state) {
    const CCourseDoc* large = LargeDoc();
    if (!large) {
        state.SkipWithError("large timetable not opened");
        return;
    }
    CCourseDoc doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc.CopyFrom(*large);
        const bool everySlot = state.range(0) >= 2;
        if (state.range(0) % 2 == 1) WriteTags(doc, everySlot);
        state.ResumeTiming();
        WriteTags(doc, everySlot);
    }
}
BENCHMARK(BM_AllTeachersTagWrite)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_AllTeachersWholeWeekDayLimit(benchmark::State& state) {
    const CCourseDoc* large = LargeDoc();
    if (!large) {
        state.SkipWithError("large timetable not opened");
        return;
    }
    CCourseDoc doc;
    doc.CopyFrom(*large);
    const std::vector<std::string> teachers = AllTeachers(doc.Data());
    std::vector<int> days;
    for (int i = 0; i < doc.Data().workingSchool.xingqi.GetCount(); ++i)
        days.push_back(doc.Data().workingSchool.xingqi.GetAtByXuhao(i).tian);
    int n = 0;
    for (auto _ : state) {
        const DayLimits limits{0, 0, 0, 1 + (n++ % 8)};
        ApplyTeacherDayNum(doc, PlanTeacherDayNum(doc.Data(), teachers, days, limits), nullptr);
    }
}
BENCHMARK(BM_AllTeachersWholeWeekDayLimit)->Unit(benchmark::kMillisecond);

}  // namespace
