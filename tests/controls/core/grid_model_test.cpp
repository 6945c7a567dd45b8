#include "controls/core/grid_model.h"

#include <gtest/gtest.h>

#include "controls/core/cell_text_layout.h"
#include "support/fake_measurer.h"
#include "support/school_builder.h"

namespace {

std::vector<std::string> HeadTexts(const GridPlan& plan) {
    std::vector<std::string> out;
    for (const GridHead& h : plan.heads) out.push_back(h.text);
    return out;
}

TEST(GridPlanTest, FiveDaysFourAndFourBuildsHeadsAndFortyCellsInOrder) {
    SchoolDoc doc;
    doc.Week(5, 0, 4, 4, 0).DropSlot(Ts(2, 3, 2));
    const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
    EXPECT_EQ(plan.cells.size(), 40u);
    EXPECT_EQ(plan.Separators(), 1);
    EXPECT_EQ(plan.labels[0], -1);
    EXPECT_EQ(plan.labels[3], -1);
    const std::vector<std::string> want = {"",       "星期一", "星期二", "星期三", "星期四", "星期五",
                                           "第1节", "第2节", "第3节", "第4节", "上午",   "",
                                           "第1节", "第2节", "第3节", "第4节", "下午"};
    EXPECT_EQ(HeadTexts(plan), want);
    EXPECT_TRUE(plan.heads[plan.labels[1]].vertical);
    EXPECT_FALSE(plan.heads[plan.dayHeads[0]].vertical);
    // Weekday by weekday, then half-day, then period.
    EXPECT_EQ(plan.cells[0].ts, Ts(1, 1, 1));
    EXPECT_EQ(plan.cells[4].ts, Ts(1, 1, 2));
    EXPECT_EQ(plan.cells[8].ts, Ts(2, 1, 1));
    EXPECT_EQ(plan.cells[8].column, 1);
    const int dropped = plan.FindCell(2, 3, 2);
    ASSERT_EQ(dropped, 14);
    EXPECT_FALSE(plan.cells[dropped].scheduled);
    EXPECT_TRUE(plan.cells[dropped - 1].scheduled);
    EXPECT_EQ(plan.FindCell(2, 5, 1), -1);
    EXPECT_EQ(plan.FindCell(6, 1, 1), -1);
}

TEST(GridPlanTest, MorningReadingAndEveningHeads) {
    struct Case {
        int z, m, a, e;
        bool zaoduPeriodHeads;
        int separators;
    };
    for (const Case& c : {Case{1, 4, 4, 2, false, 2}, Case{2, 4, 0, 2, true, 1}, Case{0, 0, 3, 2, false, 1},
                          Case{1, 0, 0, 0, false, 0}, Case{0, 4, 0, 0, false, 0}}) {
        SchoolDoc doc;
        doc.Week(3, c.z, c.m, c.a, c.e);
        const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
        SCOPED_TRACE(testing::Message() << c.z << c.m << c.a << c.e);
        EXPECT_EQ(plan.cells.size(), 3u * (c.z + c.m + c.a + c.e));
        EXPECT_EQ(plan.Separators(), c.separators);
        EXPECT_EQ(plan.labels[0] >= 0, c.z >= 1);
        if (c.z >= 1) {
            EXPECT_EQ(plan.heads[plan.labels[0]].text, "早  读");
        }
        EXPECT_EQ(!plan.periodHeads[0].empty(), c.zaoduPeriodHeads);
        if (c.e > 0) {
            EXPECT_EQ(plan.heads[plan.labels[3]].text, "晚自习");
            EXPECT_TRUE(plan.heads[plan.labels[3]].vertical);
        }
    }
}

TEST(GridLayoutTest, PixelLengthDropsHalf) {
    EXPECT_EQ(GridPixelLength(0.49), 0);
    EXPECT_EQ(GridPixelLength(0.5), 0);
    EXPECT_EQ(GridPixelLength(1.6), 1);
    EXPECT_EQ(GridPixelLength(100.0), 99);
    EXPECT_EQ(GridPixelLength(100.7), 100);
}

TEST(GridLayoutTest, CtrlHeightCountsBuiltSeparators) {
    SchoolDoc doc;
    doc.Week(5, 0, 4, 4, 0);
    EXPECT_EQ(GridCtrlHeight(doc.WorkingSchool(), 30, 0), 267);
    EXPECT_EQ(GridCtrlHeight(doc.WorkingSchool(), 30, 1), 273);
    EXPECT_EQ(GridCtrlHeight(doc.WorkingSchool(), 45, 2), 8 * 45 + 40 + 2 * 9);
    const CanvasSize weekly = GridMinimumCanvas(doc.WorkingSchool(), {100, 30}, 1);
    EXPECT_EQ(weekly.width, 560);
    EXPECT_EQ(weekly.height, 273);
    EXPECT_EQ(GridMinimumCanvas(doc.WorkingSchool(), {60, 40}, 1).width, 336);
    EXPECT_EQ(GridMinimumCanvas(doc.WorkingSchool(), {80, 45}, 1).width, 448);
}

TEST(GridLayoutTest, MinimumCanvasOfFourAndFour) {
    SchoolDoc doc;
    doc.Week(5, 0, 4, 4, 0);
    const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
    const GridLayout l = LayoutGrid(plan, 560, 273);
    // cw = 100, ch = 30: R(60) = 59, R(100) = 99, R(30) = 29, R(6) = 5, R(30 × 0.3) = 29.
    EXPECT_EQ(l.heads[plan.corner], (Rect{0, 0, 59, 27}));
    EXPECT_EQ(l.heads[plan.dayHeads[0]], (Rect{59, 0, 158, 27}));
    EXPECT_EQ(l.heads[plan.dayHeads[4]], (Rect{59 + 4 * 99, 0, 59 + 5 * 99, 27}));
    EXPECT_EQ(l.heads[plan.periodHeads[1][0]], (Rect{29, 27, 59, 56}));
    EXPECT_EQ(l.heads[plan.labels[1]], (Rect{0, 27, 29, 27 + 4 * 29}));
    EXPECT_EQ(l.heads[plan.separator1], (Rect{0, 143, 59 + 5 * 99, 148}));
    EXPECT_EQ(l.heads[plan.periodHeads[2][0]], (Rect{29, 148, 59, 177}));
    EXPECT_EQ(l.heads[plan.labels[2]], (Rect{0, 148, 29, 148 + 4 * 29}));
    EXPECT_EQ(l.cells[0], (Rect{59, 27, 158, 56}));
    EXPECT_EQ(l.cells[39], (Rect{59 + 4 * 99, 148 + 3 * 29, 59 + 5 * 99, 148 + 4 * 29}));
    // The grid ends short of the canvas: the background shows there.
    EXPECT_LT(l.cells[39].right, 560);
    EXPECT_LT(l.cells[39].bottom, 273);
}

TEST(GridLayoutTest, LargerSizeStretchesEveryColumn) {
    SchoolDoc doc;
    doc.Week(5, 0, 4, 4, 0);
    const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
    const GridLayout l = LayoutGrid(plan, 1120, 546);
    EXPECT_EQ(l.cells[0].Width(), 199);
    EXPECT_EQ(l.cells[0].Height(), 59);
    EXPECT_EQ(l.heads[plan.corner].Width(), 119);
}

TEST(GridLayoutTest, SingleMorningReadingPeriodIsOneWideHead) {
    SchoolDoc doc;
    doc.Week(2, 1, 2, 0, 2);
    const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
    const GridLayout l = LayoutGrid(plan, 260, 62);
    // cw = 100, ch ≈ 10.16: rows 9, header 9, separator 1.
    const Rect zaodu = l.heads[plan.labels[0]];
    EXPECT_EQ(zaodu, (Rect{0, 9, 59, 18}));
    EXPECT_EQ(l.cells[0], (Rect{59, 9, 158, 18}));  // morning reading cell takes its row
    EXPECT_EQ(l.heads[plan.periodHeads[1][0]].top, 18);
    // No afternoon: separator 1 lies between morning and evening.
    EXPECT_EQ(l.heads[plan.separator1].top, 18 + 2 * 9);
    EXPECT_EQ(l.heads[plan.periodHeads[3][0]].top, 18 + 2 * 9 + 1);
}

// The smallest font any head of the layout is drawn in (the corner's counted apart).
struct HeadFonts {
    int label = 1 << 30;
    int corner = 1 << 30;
};
HeadFonts SmallestHeadFonts(const GridPlan& plan, const GridLayout& l, const TextMeasurer& m) {
    HeadFonts out;
    for (std::size_t i = 0; i < plan.heads.size(); ++i) {
        const GridHead& h = plan.heads[i];
        if (h.kind == GridHeadKind::Separator) continue;
        if (h.kind == GridHeadKind::Corner)
            out.corner = std::min(out.corner, LayoutCornerHead(m, l.heads[i]).font.lfHeight);
        else
            out.label = std::min(out.label, LayoutRestrictedHead(l.heads[i], h.text, !h.vertical).font.lfHeight);
    }
    return out;
}

TEST(GridLayoutTest, HeadsKeepTheRoomOfReadableLabels) {
    const FakeMeasurer m;
    for (const int evenings : {1, 2}) {
        SchoolDoc doc;
        doc.Week(5, 1, 4, 4, evenings);
        const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
        const GridHeadRoom room = ReadableHeadRoom(plan, m, 17, 17);
        SCOPED_TRACE(evenings);
        // At the smallest canvas of 60 x 40 cells every label keeps its height, where the
        // proportions alone shrink them.
        const CanvasSize min = GridMinimumCanvas(doc.WorkingSchool(), {60, 40}, plan.Separators(), room);
        EXPECT_GT(min.width, 5 * 60 + 36);
        const HeadFonts fitted = SmallestHeadFonts(plan, LayoutGrid(plan, min.width, min.height, room), m);
        EXPECT_GE(fitted.label, 17);
        EXPECT_GE(fitted.corner, 17);
        const HeadFonts proportional = SmallestHeadFonts(plan, LayoutGrid(plan, 336, min.height), m);
        EXPECT_LT(proportional.label, 17);
        // The room is the least: a pixel less on a side, on the canvas it then asks for, and
        // some label shrinks. (The header's least height shows only where the proportions
        // give it less, which the readable rows here never let happen.)
        for (int GridHeadRoom::*side :
             {&GridHeadRoom::cornerWidth, &GridHeadRoom::rowHeight, &GridHeadRoom::columnWidth}) {
            GridHeadRoom less = room;
            --(less.*side);
            const CanvasSize c = GridMinimumCanvas(doc.WorkingSchool(), {1, 1}, plan.Separators(), less);
            const HeadFonts f = SmallestHeadFonts(plan, LayoutGrid(plan, c.width, c.height, less), m);
            EXPECT_TRUE(f.label < 17 || f.corner < 17);
        }
    }
}

TEST(GridLayoutTest, RoomLeavesLargeGridsToTheProportions) {
    SchoolDoc doc;
    doc.Week(5, 0, 4, 4, 0);
    const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
    const GridHeadRoom room = ReadableHeadRoom(plan, FakeMeasurer(), 17, 17);
    const GridLayout with = LayoutGrid(plan, 1600, 800, room);
    const GridLayout without = LayoutGrid(plan, 1600, 800);
    EXPECT_EQ(with.heads, without.heads);
    EXPECT_EQ(with.cells, without.cells);
    // Empty room changes nothing at any size.
    EXPECT_EQ(LayoutGrid(plan, 560, 273, GridHeadRoom{}).cells, LayoutGrid(plan, 560, 273).cells);
}

}  // namespace
