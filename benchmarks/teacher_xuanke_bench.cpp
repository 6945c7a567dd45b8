// The teacher course-assignment view on a school of realistic size (150 classes): planning
// a whole grid import (and one of the grid with a stray value far from it), and what one
// "assignment deleted" hint makes the view recompute.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "support/large_timetable.h"
#include "support/temp_dir.h"
#include "views/assignment/core/all_kecheng_grid.h"
#include "views/assignment/core/course_assignment_rules.h"
#include "views/assignment/core/teacher_xuanke_rules.h"
#include "views/assignment/core/teacher_xuanke_workbook.h"
#include "views/assignment/core/workload_rows.h"

namespace {

// The large timetable, opened once; null when it cannot be.
const CourseDocData* LargeSchool() {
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
    return doc ? &doc->Data() : nullptr;
}

// Mode-1 grid of the school read back as the import sees it; argument 0 plans it against
// the school's own assignments (nearly everything present or full), 1 against an empty
// assignment table (every cell added).
void BM_PlanMode1GridImport(benchmark::State& state) {
    const CourseDocData* school = LargeSchool();
    if (!school) {
        state.SkipWithError("large timetable not opened");
        return;
    }
    TempDir dir;
    const std::string path = (dir / "grid.xlsx").string();
    if (BuildTeacherXuankeGrid(*school, XuankeGridMode::WithCounts).save(path)) {
        state.SkipWithError("grid not saved");
        return;
    }
    WorkbookError error;
    const std::optional<WorkbookSheet> sheet = ReadFirstSheet(path, &error);
    if (!sheet) {
        state.SkipWithError("grid not read");
        return;
    }
    CourseDocData target = *school;
    if (state.range(0) == 1) target.TeacherXuanke.working.RemoveAll();
    std::size_t adds = 0;
    for (auto _ : state) {
        const TeacherXuankeImportPlan plan = PlanTeacherXuankeImport(*sheet, target, XuankeGridMode::WithCounts);
        adds = plan.adds.size();
        benchmark::DoNotOptimize(plan.present);
    }
    state.counters["adds"] = static_cast<double>(adds);
}
BENCHMARK(BM_PlanMode1GridImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same grid with a stray value far below and right of it, at (row, column) of the
// arguments, planned against the school's own assignments: the import walks the rows and
// columns that hold a value, not the empty cells between.
void BM_PlanMode1GridImportWithAStrayValue(benchmark::State& state) {
    const CourseDocData* school = LargeSchool();
    if (!school) {
        state.SkipWithError("large timetable not opened");
        return;
    }
    TempDir dir;
    const std::string path = (dir / "grid.xlsx").string();
    Workbook wb = BuildTeacherXuankeGrid(*school, XuankeGridMode::WithCounts);
    wb.setText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), "备注");
    if (wb.save(path)) {
        state.SkipWithError("grid not saved");
        return;
    }
    WorkbookError error;
    const std::optional<WorkbookSheet> sheet = ReadFirstSheet(path, &error);
    if (!sheet) {
        state.SkipWithError("grid not read");
        return;
    }
    for (auto _ : state) {
        const TeacherXuankeImportPlan plan = PlanTeacherXuankeImport(*sheet, *school, XuankeGridMode::WithCounts);
        benchmark::DoNotOptimize(plan.present);
    }
}
BENCHMARK(BM_PlanMode1GridImportWithAStrayValue)
    ->Args({2000, 2000})
    ->Args({kWorkbookMaxRow, kWorkbookMaxCol})
    ->Unit(benchmark::kMillisecond);

// Hint 0x52: a class's offered subjects, both assignment lists, the totals text, the
// workload rows and the total-course grid.
void BM_RefreshOnAssignmentDeleted(benchmark::State& state) {
    const CourseDocData* school = LargeSchool();
    if (!school) {
        state.SkipWithError("large timetable not opened");
        return;
    }
    const CourseDocData& d = *school;
    const std::string banji = d.BanjiInfo.working.GetAt(d.BanjiInfo.working.GetCount() / 2).ID;
    const std::string teacher = d.TeacherXuanke.working.GetAtByBanji(
        std::max(0, d.TeacherXuanke.working.FindFirstByBanji(banji))).teacher;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TeacherXuankeSubjectEntries(d, banji));
        benchmark::DoNotOptimize(TeacherXuankeRowsOfTeacher(d, teacher));
        benchmark::DoNotOptimize(TeacherXuankeRowsOfBanji(d, banji));
        benchmark::DoNotOptimize(XuankeTotalsText(d, teacher, banji));
        benchmark::DoNotOptimize(WorkloadRows(d.TeacherInfo.working, d.TeacherXuanke.working, d.SubjectInfo.working));
        benchmark::DoNotOptimize(
            AllKechengGrid(d.SubjectInfo.working, d.BanjiInfo.working, d.TeacherXuanke.working, d.TeacherInfo.working));
    }
}
BENCHMARK(BM_RefreshOnAssignmentDeleted)->Unit(benchmark::kMillisecond);

}  // namespace
