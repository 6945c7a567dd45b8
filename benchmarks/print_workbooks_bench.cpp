// The print window's workbooks of a whole school: the three whole-school sheets and the
// timetable workbook of every class page, each built and saved to a temporary folder.
#include <benchmark/benchmark.h>

#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/workbook/workbook.h"
#include "printing/core/course_fill.h"
#include "printing/core/print_lists.h"
#include "printing/core/print_settings.h"
#include "printing/core/school_workbooks.h"
#include "printing/core/timetable_workbook.h"
#include "support/fake_measurer.h"
#include "support/large_timetable.h"
#include "support/temp_dir.h"

namespace {

// Opens a generated timetable of six grades and runs `body` on it.
template <class F>
void OnSchool(benchmark::State& state, const SchoolSize& size, F body) {
    // A static local of each instantiation of the template, so the load runs at most once for each
    // body type.
    static const bool pinyin = LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat");
    if (!pinyin) state.SkipWithError("HanziKu.dat missing from the program directory");
    TempDir dir;
    const auto file = dir / "large.qh";
    // Each call writes a fresh timetable into its own temporary folder.
    WriteLargeTimetable(file, size);
    const auto savedAppDir = g_strAppDir;
    CCourseDoc* const savedDoc = g_pCourseDoc;
    // The document opens with g_strAppDir at the temporary folder and no current document. Both
    // globals are restored only after the block has destroyed the document.
    g_strAppDir = dir.path();
    g_pCourseDoc = nullptr;
    {
        CCourseDoc doc;
        if (!doc.OpenCourseFile(file.string())) state.SkipWithError("open failed");
        // The body gets the folder as well, so its workbooks are saved next to the generated file.
        body(doc, dir);
    }
    g_strAppDir = savedAppDir;
    g_pCourseDoc = savedDoc;
}

// The 72-class school.
template <class F>
void OnLargeSchool(benchmark::State& state, F body) {
    // 6 grades of 12 classes give 72 classes, with 160 teachers.
    OnSchool(state, SchoolSize{6, 12, 160}, body);
}

void BM_WholeSchoolSheets(benchmark::State& state) {
    OnLargeSchool(state, [&](const CCourseDoc& doc, const TempDir& dir) {
        for (auto _ : state) {
            Workbook across = Workbook::create();
            // The same writer runs twice with different argument pairs, each into its own
            // workbook.
            WriteClassesAcross(across, doc, 2, 12);
            Workbook log = Workbook::create();
            WriteClassesAcross(log, doc, 3, 8);
            Workbook down = Workbook::create();
            WriteClassesDown(down, doc);
            // A nonzero return from save counts as failure, and || stops at the first failure, so
            // a failed first save leaves the other two unsaved.
            if (across.save((dir / "across.xlsx").string()) || log.save((dir / "log.xlsx").string()) ||
                down.save((dir / "down.xlsx").string()))
                state.SkipWithError("save failed");
        }
        state.counters["classes"] = doc.Data().BanjiInfo.working.GetCount();
    });
}
BENCHMARK(BM_WholeSchoolSheets)->Name("PrintPages/WholeSchoolSheets")->Unit(benchmark::kMillisecond);

// Argument: classes per grade (12: the 72-class school, 50: 300 classes), teachers in the
// 72-class school's proportion. The time should grow with the pages and no faster.
void BM_TimetableWorkbookOfEveryClass(benchmark::State& state) {
    const int perGrade = static_cast<int>(state.range(0));
    // Teachers scale as perGrade × 160 / 12 in integer arithmetic: 12 gives 160, and 50 gives 8000
    // / 12 = 666.
    OnSchool(state, SchoolSize{6, perGrade, perGrade * 160 / 12}, [&](const CCourseDoc& doc, const TempDir& dir) {
        const BanjiInfoIndex& classes = doc.Data().BanjiInfo.working;
        std::vector<std::string> ids;
        // Ids follow the working table's order, which sets the order of the collected pages.
        for (int i = 0; i < classes.GetCount(); ++i) ids.push_back(classes.GetAt(i).ID);
        const PageGeometry screen = PageRectFor(COURSEBIAOYEMIAN{}, 96, 96);
        const FakeMeasurer measurer;
        for (auto _ : state) {
            // The shown page is set up at the screen rectangle, and CollectPages works from it.
            CPrintCourseDoc shown;
            shown.ChushiHuaBiao(doc.GetSchoolInfo(), screen.page.left, screen.page.top, screen.page.right,
                                screen.page.bottom);
            const auto pages = CollectPages(doc, shown, true, kPrintBanji, ids, measurer);
            // Set on every iteration, so the counter keeps the last run's page count.
            state.counters["pages"] = static_cast<double>(pages.size());
            Workbook wb = Workbook::create();
            // The last collected page is passed when there is one, otherwise the shown page.
            WriteTimetablePages(wb, pages.empty() ? shown : pages.back(), pages, ExcelFontScale(96));
            // Every iteration overwrites the same file.
            if (wb.save((dir / "timetables.xlsx").string())) state.SkipWithError("save failed");
        }
        state.counters["classes"] = classes.GetCount();
    });
}
BENCHMARK(BM_TimetableWorkbookOfEveryClass)
    ->Name("PrintPages/TimetableWorkbookOfEveryClass")
    ->ArgName("perGrade")
    ->Arg(12)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
