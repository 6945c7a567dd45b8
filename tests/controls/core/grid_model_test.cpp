#include "controls/core/grid_model.h"

#include <gtest/gtest.h>

#include <ostream>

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

// The smallest font any head of the layout is drawn in (the corner's counted apart), and the
// smallest of the half-day labels.
struct HeadFonts {
    int label = 1 << 30;
    int corner = 1 << 30;
    int halfDay = 1 << 30;
};
HeadFonts SmallestHeadFonts(const GridPlan& plan, const GridLayout& l, const TextMeasurer& m) {
    HeadFonts out;
    for (std::size_t i = 0; i < plan.heads.size(); ++i) {
        const GridHead& h = plan.heads[i];
        if (h.kind == GridHeadKind::Separator) continue;
        if (h.kind == GridHeadKind::Corner)
            out.corner = std::min(out.corner, LayoutCornerHead(m, l.heads[i]).font.lfHeight);
        else
            out.label = std::min(out.label, LayoutRestrictedHead(l.heads[i], h.text, !l.vertical[i]).font.lfHeight);
        if (h.kind == GridHeadKind::HalfDayLabel || h.kind == GridHeadKind::ZaoduLabel)
            out.halfDay = std::min(out.halfDay, LayoutRestrictedHead(l.heads[i], h.text, !l.vertical[i]).font.lfHeight);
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
        // give it less, which the readable rows here never let happen.) At the least rows the
        // evening's label stands across.
        ASSERT_TRUE(room.LabelAcross(3, evenings, room.rowHeight));
        int GridHeadRoom::*corner = &GridHeadRoom::acrossCornerWidth;
        for (int GridHeadRoom::*side : {corner, &GridHeadRoom::rowHeight, &GridHeadRoom::columnWidth}) {
            GridHeadRoom less = room;
            --(less.*side);
            const CanvasSize c = GridMinimumCanvas(doc.WorkingSchool(), {1, 1}, plan.Separators(), less);
            const HeadFonts f = SmallestHeadFonts(plan, LayoutGrid(plan, c.width, c.height, less), m);
            EXPECT_TRUE(f.label < 17 || f.corner < 17);
        }
    }
}

// The sizes a layout gives: the head column and a half-day label's band in it, a day column,
// the header row, a period row and a separator; and the bottom-right cell.
struct LayoutSizes {
    int corner, label, column, header, row, separator;
    Rect lastCell;
    bool operator==(const LayoutSizes&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LayoutSizes& s) {
    return os << "{" << s.corner << ", " << s.label << ", " << s.column << ", " << s.header << ", " << s.row << ", "
              << s.separator << ", {" << s.lastCell.left << ", " << s.lastCell.top << ", " << s.lastCell.right << ", "
              << s.lastCell.bottom << "}}";
}
LayoutSizes SizesOf(const GridPlan& plan, const GridLayout& l) {
    return {l.heads[plan.corner].Width(),      l.heads[plan.labels[1]].Width(),
            l.heads[plan.dayHeads[0]].Width(), l.heads[plan.corner].Height(),
            l.heads[plan.periodHeads[1][0]].Height(), plan.separator1 >= 0 ? l.heads[plan.separator1].Height() : 0,
            l.cells.back()};
}

// Where every label stands readable written downwards at the size given, the layout is the one
// these grids have always had: the sizes below were taken from it.
TEST(GridLayoutTest, GridsWhoseRowsHoldTheirLabelsKeepTheirLayout) {
    struct Case {
        int days, z, m, a, e, width, height;
        LayoutSizes want;
    };
    const FakeMeasurer m;
    for (const Case& c : {
             Case{5, 1, 4, 4, 2, 900, 480, {103, 51, 158, 36, 38, 7, {735, 430, 893, 468}}},
             Case{7, 1, 4, 4, 2, 420, 480, {103, 51, 44, 36, 38, 7, {367, 430, 411, 468}}},
             Case{5, 0, 4, 4, 0, 560, 273, {103, 51, 90, 36, 28, 5, {463, 237, 553, 265}}},
             Case{5, 1, 6, 4, 4, 900, 500, {103, 51, 158, 36, 29, 5, {735, 452, 893, 481}}},
             Case{5, 1, 4, 4, 1, 900, 760, {103, 51, 158, 60, 66, 12, {735, 678, 893, 744}}},
             Case{7, 2, 5, 5, 3, 640, 600, {103, 51, 76, 36, 36, 6, {559, 552, 635, 588}}},
             Case{7, 0, 4, 1, 0, 500, 300, {103, 51, 56, 44, 48, 9, {439, 245, 495, 293}}},
         }) {
        SchoolDoc doc;
        doc.Week(c.days, c.z, c.m, c.a, c.e);
        const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
        const GridHeadRoom room = ReadableHeadRoom(plan, m, 13, 13);
        SCOPED_TRACE(testing::Message() << c.days << " days " << c.z << c.m << c.a << c.e);
        const GridLayout l = LayoutGrid(plan, c.width, c.height, room);
        EXPECT_EQ(SizesOf(plan, l), c.want);
        EXPECT_LE(l.cells.back().bottom, c.height);
    }
}

// A half-day label that its rows are too low to hold written downwards is written across in
// its band, the head column as wide as that needs; the rows need no more than the period heads.
TEST(GridLayoutTest, LabelTooLongForItsRowsStandsAcross) {
    const FakeMeasurer m;
    const auto school = [](int evenings) {
        SchoolDoc doc;
        doc.Week(5, 1, 4, 4, evenings);
        return doc.WorkingSchool();
    };
    const GridPlan one = BuildGridPlan(school(1)), two = BuildGridPlan(school(2));
    const GridHeadRoom oneRoom = ReadableHeadRoom(one, m, 13, 13), twoRoom = ReadableHeadRoom(two, m, 13, 13);
    // A single evening period asks no higher rows than two.
    EXPECT_LE(oneRoom.rowHeight, twoRoom.rowHeight);
    EXPECT_LT(oneRoom.rowHeight, oneRoom.labelSpan[3]);
    // Both in grids of rows 40 high (10 and 11 rows, the header and two separators): "晚自习" over
    // one row across, over two downwards, "上午" and "下午" downwards; every label readable.
    const int height = 452;
    const GridLayout l1 = LayoutGrid(one, 600, height, oneRoom), l2 = LayoutGrid(two, 600, height + 40, twoRoom);
    EXPECT_EQ(l1.cells[0].Height(), 39);
    EXPECT_EQ(l2.cells[0].Height(), 39);
    EXPECT_FALSE(l1.vertical[one.labels[3]]);
    EXPECT_TRUE(l1.vertical[one.labels[1]]);
    EXPECT_TRUE(l2.vertical[two.labels[3]]);
    EXPECT_GE(SmallestHeadFonts(one, l1, m).label, 13);
    EXPECT_GE(SmallestHeadFonts(two, l2, m).label, 13);
    EXPECT_LE(l1.cells.back().bottom, height);
    // Across, the label takes half the head column, as wide as the room for it.
    EXPECT_EQ(l1.heads[one.labels[3]].Width(), l1.heads[one.corner].Width() / 2);
    EXPECT_GE(l1.heads[one.corner].Width(), oneRoom.acrossCornerWidth);
    // Rows high enough for it: downwards again.
    const int high = static_cast<int>((one.Periods() + 1.3) * (oneRoom.labelSpan[3] + 2));
    EXPECT_TRUE(LayoutGrid(one, 600, high, oneRoom).vertical[one.labels[3]]);
}

// At its least canvas the grid of any shape shows every head readable and every cell whole. A
// cycle of one day leaves its day column no pixel to spare, and a corner head smaller than the
// period heads and labels beside it leaves the head column to them: the least canvas counts the
// column as wide as a label written across needs.
TEST(GridLayoutTest, LeastCanvasOfEveryShapeHoldsReadableHeads) {
    const FakeMeasurer m;
    struct Shape {
        int z, m, a, e;
    };
    for (const Shape& s : {Shape{1, 4, 4, 1}, Shape{0, 4, 4, 1}, Shape{1, 1, 1, 1}, Shape{1, 4, 4, 2},
                           Shape{2, 5, 5, 3}, Shape{0, 4, 1, 0}, Shape{0, 9, 9, 9}, Shape{0, 0, 0, 1}}) {
        for (const int days : {1, 5, 7}) {
            for (const int corner : {13, 8}) {
                SchoolDoc doc;
                doc.Week(days, s.z, s.m, s.a, s.e);
                const GridPlan plan = BuildGridPlan(doc.WorkingSchool());
                const GridHeadRoom room = ReadableHeadRoom(plan, m, 13, corner);
                SCOPED_TRACE(testing::Message() << days << " days " << s.z << s.m << s.a << s.e << ", corner " << corner);
                const CanvasSize least =
                    GridMinimumCanvas(doc.WorkingSchool(), GridMinimum{}, plan.Separators(), room);
                const GridLayout l = LayoutGrid(plan, least.width, least.height, room);
                const HeadFonts fonts = SmallestHeadFonts(plan, l, m);
                EXPECT_GE(fonts.label, 13);
                EXPECT_GE(fonts.corner, corner);
                EXPECT_LE(l.cells.back().right, least.width);
                EXPECT_LE(l.cells.back().bottom, least.height);
                // As narrow and higher, up to rows that hold every half-day label written
                // downwards: a label written across in a band higher than the least rows stays
                // readable too.
                int span = 0;
                for (int w = 0; w < 4; ++w) span = std::max(span, room.labelSpan[w]);
                const int tallest = static_cast<int>((plan.Periods() + 1.3) * (span + 2));
                for (int height = least.height + 1; height <= tallest; ++height) {
                    const int font = SmallestHeadFonts(plan, LayoutGrid(plan, least.width, height, room), m).halfDay;
                    if (font < 13) {
                        ADD_FAILURE() << "a half-day label in a font of " << font << " at a height of " << height;
                        break;
                    }
                }
            }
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
