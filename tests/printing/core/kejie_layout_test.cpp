/*
 * Checks how RecalcKejieLayout splits the up to three text lines of a cell block into rectangles.
 * Each case builds a one-cell page with OneCell, sets the print options, recalculates, and
 * compares rct[0..2] with hand-worked rectangles. The header's K and s() values give those
 * rectangles. A line that is not drawn gets kHidden. Type 4 lays out against the whole cell, and
 * type 0 leaves preset rectangles alone.
 */
#include <gtest/gtest.h>

#include "printing/core/page_fixture.h"

namespace {

// One cell (0, 0, 200, 120): margins 4 across and 2 down, inner (4, 2, 196, 118), K 116,
// so s(K/6) 18, s(K/4) 28, s(K/3) 38, s(K/2) 57, s(2K/3) 76.
CPrintCourseDoc OneCell(int wubie, int type, STR3_RCT b0, STR3_RCT b1 = {}) {
    // The cell sits at day 1, period 1. Only wubie, type and the two blocks vary between tests,
    // and text[1] is filled only by the odd/even case.
    CPrintCourseDoc p;
    COURSEBIAOKEJIE cell;
    cell.day = 1;
    cell.period = 1;
    cell.wubie = wubie;
    cell.rct = Rect{0, 0, 200, 120};
    cell.type = type;
    cell.text[0] = std::move(b0);
    cell.text[1] = std::move(b1);
    p.kejie.push_back(cell);
    return p;
}

// The default Rect, expected wherever a line gets no space.
constexpr Rect kHidden{};

// In the plain case the second line takes the bottom s(K/3) = 38 of the inner box (80 to 118) and
// the first line the rest (2 to 80). A third line instead splits the bottom s(K/2) = 57 (61 to
// 118) at 61 + s(K/4) = 89.
TEST(KejieLayout, BlockRules) {
    const struct {
        const char* name;
        int onlysubject, wanzixi, wubie;
        bool third;
        Rect l0, l1, l2;
    } cases[] = {
        {"plain", 0, 0, 1, false, {4, 2, 196, 80}, {4, 80, 196, 118}, kHidden},
        {"plain, third line", 0, 0, 1, true, {4, 2, 196, 61}, {4, 61, 196, 89}, {4, 89, 196, 118}},
        {"subject only", 1, 0, 1, false, {4, 20, 196, 100}, kHidden, kHidden},
        {"subject only, third line", 1, 0, 1, true, {4, 2, 196, 78}, kHidden, {4, 78, 196, 118}},
        {"evening teacher", 0, 1, 3, false, kHidden, {4, 30, 196, 90}, kHidden},
        {"evening teacher, third line", 0, 1, 3, true, kHidden, {4, 2, 196, 59}, {4, 59, 196, 118}},
        {"evening flag in the morning", 0, 1, 1, false, {4, 2, 196, 80}, {4, 80, 196, 118}, kHidden},
        {"subject only wins in the evening", 1, 1, 3, false, {4, 20, 196, 100}, kHidden, kHidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third line is filled only when the case asks for it, so `third` switches between the
        // two-line and three-line splits of the same block.
        CPrintCourseDoc p = OneCell(c.wubie, 1, Block("语文", "张三", c.third ? "[101]" : ""));
        // The last two cases show that wanzixiteacher changes nothing with wubie 1, and that
        // onlysubject wins over it with wubie 3.
        p.canshu.onlysubject = c.onlysubject;
        p.canshu.wanzixiteacher = c.wanzixi;
        p.RecalcKejieLayout(0);
        EXPECT_EQ(p.kejie[0].text[0].rct[0], c.l0);
        EXPECT_EQ(p.kejie[0].text[0].rct[1], c.l1);
        EXPECT_EQ(p.kejie[0].text[0].rct[2], c.l2);
    }
}

TEST(KejieLayout, OddEvenHalvesAreIndependent) {
    // Each block of a type 3 cell is laid out in its own half of the inner width, 4 to 100 and 100
    // to 196. The odd block has three lines and takes the 61/89 split; the even block has two and
    // takes the 80 split.
    CPrintCourseDoc p = OneCell(1, 3, Block("语文", "张三(单)", "[101]"), Block("数学", "李四(双)"));
    p.RecalcKejieLayout(0);
    const STR3_RCT& odd = p.kejie[0].text[0];
    const STR3_RCT& even = p.kejie[0].text[1];
    EXPECT_EQ(odd.rct[0], (Rect{4, 2, 100, 61}));
    EXPECT_EQ(odd.rct[2], (Rect{4, 89, 100, 118}));
    EXPECT_EQ(even.rct[0], (Rect{100, 2, 196, 80}));
    EXPECT_EQ(even.rct[1], (Rect{100, 80, 196, 118}));
    EXPECT_EQ(even.rct[2], kHidden);
}

TEST(KejieLayout, SelfStudyUsesTheWholeCell) {
    CPrintCourseDoc p = OneCell(1, 4, Block("自习"));
    p.RecalcKejieLayout(0);
    EXPECT_EQ(p.kejie[0].text[0].rct[0], (Rect{0, 18, 200, 102}));
    EXPECT_EQ(p.kejie[0].text[0].rct[1], kHidden);

    CPrintCourseDoc q = OneCell(1, 4, Block("自习", "", "[101]"));
    q.RecalcKejieLayout(0);
    EXPECT_EQ(q.kejie[0].text[0].rct[0], (Rect{0, 0, 200, 76}));
    EXPECT_EQ(q.kejie[0].text[0].rct[2], (Rect{0, 76, 200, 118}));
}

TEST(KejieLayout, EmptyCellsKeepTheirLines) {
    STR3_RCT b = Block("x");
    b.rct[0] = Rect{1, 2, 3, 4};
    // Type 0 must keep the rectangle preset on the block through the recalculation.
    CPrintCourseDoc p = OneCell(1, 0, b);
    p.RecalcKejieLayout(0);
    EXPECT_EQ(p.kejie[0].text[0].rct[0], (Rect{1, 2, 3, 4}));
}

}  // namespace
