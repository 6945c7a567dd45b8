// Printing a whole school: for every class of a 72-class timetable, fill the page, lay
// it out, fit its fonts, lay it out again for a 600-dpi sheet and draw it.
#include <benchmark/benchmark.h>

#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "printing/core/course_fill.h"
#include "printing/core/print_settings.h"
#include "support/fake_measurer.h"
#include "support/large_timetable.h"
#include "support/recording_canvas.h"
#include "support/temp_dir.h"

namespace {

void BM_PrintPagesOfEveryClass(benchmark::State& state) {
    static const bool pinyin = LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat");
    if (!pinyin) state.SkipWithError("HanziKu.dat missing from the program directory");
    TempDir dir;
    const auto file = dir / "large.qh";
    // Six grades of 12 classes give the 72 classes, with 160 teachers.
    WriteLargeTimetable(file, SchoolSize{6, 12, 160});
    const auto savedAppDir = g_strAppDir;
    CCourseDoc* const savedDoc = g_pCourseDoc;
    // The document opens with g_strAppDir pointing at the temporary folder; both globals are
    // restored only after the block below has destroyed the document.
    g_strAppDir = dir.path();
    g_pCourseDoc = nullptr;
    {
        CCourseDoc doc;
        if (!doc.OpenCourseFile(file.string())) state.SkipWithError("open failed");
        const BanjiInfoIndex& classes = doc.Data().BanjiInfo.working;
        const COURSEBIAOYEMIAN sheet;
        // The same sheet at 96 and 600 dpi: the screen rectangle is used for filling and fitting
        // the fonts, and the printer rectangle for the final layout that is drawn.
        const PageGeometry screen = PageRectFor(sheet, 96, 96);
        const PageGeometry printer = PageRectFor(sheet, 600, 600);
        const FakeMeasurer measurer;
        std::int64_t pages = 0;
        for (auto _ : state) {
            // One page per iteration, initialised once to the screen rectangle and then refilled
            // for every class.
            CPrintCourseDoc page;
            page.ChushiHuaBiao(doc.GetSchoolInfo(), screen.page.left, screen.page.top, screen.page.right,
                               screen.page.bottom);
            for (int i = 0; i < classes.GetCount(); ++i) {
                PrintCourseB(doc, classes.GetAt(i).ID, page);
                page.RecalcLayout(screen.page.left, screen.page.top, screen.page.right, screen.page.bottom);
                // Fonts are fitted on the 96-dpi cell layout, so that layout comes first; the page
                // is then laid out again at 600 dpi before drawing.
                page.RecalcKejieLayout(LeastCellLine(measurer, 96));
                page.FitFonts(measurer);
                page.RecalcLayout(printer.page.left, printer.page.top, printer.page.right, printer.page.bottom);
                page.RecalcKejieLayout(LeastCellLine(measurer, 600));
                RecordingCanvas canvas;
                // 600 / 96 = 6.25 scales the sizes fitted on screen up to the printer sheet.
                DrawCourseBiao(canvas, page, page.canshu, 600.0 / 96.0);
                benchmark::DoNotOptimize(canvas.calls.size());
                ++pages;
            }
        }
        // pages grows over all iterations, and kIsRate reports it as pages per second.
        state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
        state.counters["classes"] = classes.GetCount();
    }
    g_strAppDir = savedAppDir;
    g_pCourseDoc = savedDoc;
}
BENCHMARK(BM_PrintPagesOfEveryClass)->Name("PrintPages/EveryClassOfASchool")->Unit(benchmark::kMillisecond);

}  // namespace
