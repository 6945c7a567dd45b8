// Filling and repainting a weekly timetable grid (5 days, 1 + 4 + 4 + 2 periods).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "controls/display_course_ctrl.h"
#include "controls/qor_draw.h"
#include "support/school_builder.h"

namespace {

void BM_GridFillAndRepaint(benchmark::State& state) {
    qor::InstallFontSubstitutions();
    SchoolDoc doc;
    doc.Week(5, 1, 4, 4, 2);
    CDisplayCourseCtrl grid;
    grid.resize(1000, 700);
    grid.show();
    // The loop below walks grid.buttons, so the grid is initialised from the document's working
    // school before any timing starts.
    grid.ChushiHuaCtrl(doc.WorkingSchool());
    const char* const subjects[] = {"语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史"};
    // Sized from the grid after the resize, so each render covers the whole widget; it is built
    // once, outside the timed loop.
    QImage image(grid.size(), QImage::Format_RGB32);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (CDisplayCourseButton* b : grid.buttons) {
            const Timeslice ts = b->GetTimeslice();
            STR3_RCT first, second;
            // Adding round changes every cell's text on each iteration: a cell with code 3 takes
            // index 4 in round 1 and index 5 in round 2.
            first.str[0] = subjects[(ts.GetCode() + round) % 8];
            first.str[1] = "张老师";
            first.str[2] = ts.period % 2 ? "[101]" : "";
            // Periods 1, 2, 3 and 4 give kinds 2, 3, 4 and 1; only kind 3 copies first into
            // second, and the others leave second default.
            const int kind = 1 + ts.period % 4;
            if (kind == 3) second = first;
            grid.SetKejieText(ts.day, ts.period, ts.wubie, first, second, kind);
        }
        QPainter p(&image);
        grid.render(&p);
        // The painter is ended before the image bits are read, so all painting has finished.
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("one fill of every cell and one repaint of the grid");
}
BENCHMARK(BM_GridFillAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
