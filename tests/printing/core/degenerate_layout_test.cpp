/*
 * Runs broken paper settings and ratios through the whole pipeline: table layout, cell layout,
 * font fitting and drawing on a recording canvas. Every case must keep the page rectangle that
 * PageRectFor computed. Cases flagged empty must also leave every rectangle empty and draw no box.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "printing/core/page_fixture.h"
#include "support/fake_measurer.h"
#include "support/recording_canvas.h"

namespace {

// Walks every laid-out rectangle, including each cell and the first two line rectangles of each of
// its blocks.
bool AllEmpty(const CPrintCourseDoc& p) {
    bool empty = p.zhutitle.rct.IsEmpty() && p.futitle.rct.IsEmpty() && p.head.rct.IsEmpty() &&
                 p.wujian.rct.IsEmpty() && p.kewai.rct.IsEmpty();
    for (const STR_RCT& x : p.xingqi) empty = empty && x.rct.IsEmpty();
    for (const COURSEBIAOWUBIE& c : p.wubieCol) {
        empty = empty && c.rct.IsEmpty();
        for (const STR_RCT& r : c.rows) empty = empty && r.rct.IsEmpty();
    }
    for (const COURSEBIAOKEJIE& k : p.kejie)
        for (const STR3_RCT& b : k.text) empty = empty && k.rct.IsEmpty() && b.rct[0].IsEmpty() && b.rct[1].IsEmpty();
    return empty;
}

// Inputs that must end in an empty page (nothing drawn, nothing fitted) or, where the
// page is merely huge, in saturated rectangles; never in undefined behaviour.
TEST(DegenerateLayout, NoCrashAndEmptyLayout) {
    struct Case {
        const char* name;
        // change edits default paper settings or ratios; days is Shape's first argument, 0 only in
        // the case without a head width.
        std::function<void(COURSEBIAOYEMIAN&, COURSEBIAOBILI&)> change;
        int days;
        bool empty;
    };
    const Case cases[] = {
        {"zero widths", [](COURSEBIAOYEMIAN&, COURSEBIAOBILI& b) { b.xingqiWidth = b.headWidth = 0; }, 5, true},
        {"no weekday and no head width", [](COURSEBIAOYEMIAN&, COURSEBIAOBILI& b) { b.headWidth = 0; }, 0, true},
        {"zero heights",
         [](COURSEBIAOYEMIAN&, COURSEBIAOBILI& b) {
             b.kejieHeight = b.headHeight = b.zhutitleHeight = b.futitleHeight = b.fengeHeight = 0;
         },
         5, true},
        {"negative ratios", [](COURSEBIAOYEMIAN&, COURSEBIAOBILI& b) { b.xingqiWidth = -1; }, 5, true},
        {"margins beyond the paper", [](COURSEBIAOYEMIAN& y, COURSEBIAOBILI&) { y.left = y.right = 200; }, 5, true},
        {"bottom margin beyond", [](COURSEBIAOYEMIAN& y, COURSEBIAOBILI&) { y.bottom = 500; }, 5, true},
        {"hand-edited width", [](COURSEBIAOYEMIAN& y, COURSEBIAOBILI&) { y.width = 2000000000; }, 5, false},
        {"huge both ways",
         [](COURSEBIAOYEMIAN& y, COURSEBIAOBILI&) {
             y.width = y.height = INT_MAX;
             y.left = y.top = INT_MIN;
         },
         5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COURSEBIAOYEMIAN y;
        COURSEBIAOBILI b;
        c.change(y, b);
        CPrintCourseDoc p;
        p.bili = b;
        const PageGeometry g = PageRectFor(y, 600, 600);
        p.ChushiHuaBiao(Shape(c.days, 1, 4, 4, 2), g.page.left, g.page.top, g.page.right, g.page.bottom);
        // Every cell gets type 1 and two lines of text, so fitting and drawing have something to
        // measure even on a collapsed layout.
        for (COURSEBIAOKEJIE& k : p.kejie) {
            k.type = 1;
            k.text[0].str[0] = "语文";
            k.text[0].str[1] = "张三";
        }
        p.RecalcKejieLayout(0);
        FakeMeasurer m;
        p.FitFonts(m);
        RecordingCanvas canvas;
        DrawCourseBiao(canvas, p, PRINTCANSHU{}, 600.0 / 96);
        EXPECT_EQ(p.page, g.page);
        // The huge cases only need to finish with the page rectangle intact; their rectangles may
        // stay nonempty.
        if (c.empty) {
            EXPECT_TRUE(AllEmpty(p));
            EXPECT_EQ(canvas.Count(RecordingCanvas::Op::Rectangle), 0);
        }
    }
}

}  // namespace
