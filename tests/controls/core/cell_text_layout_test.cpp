/*
 * Tests the geometry and font sizing of timetable cell text. LayoutCellTexts splits a cell into
 * one band per non-empty line according to a layout kind. FitLineHeight and FittedCellLineFont
 * shrink a line's font until its measured width fits its band. LayoutCornerHead and
 * LayoutRestrictedHead size the fonts of the grid's corner and label heads. Band tests need no
 * measurer. Fitting tests measure through FakeMeasurer, whose widths the worked comments count as
 * one font height per character (for example "语文" at 20 is 40 wide).
 */
#include "controls/core/cell_text_layout.h"

#include <gtest/gtest.h>

#include "support/fake_measurer.h"

namespace {

// Builds a three-line record with fonts and rectangles left at their defaults; an empty string
// marks a line the layout drops.
STR3_RCT Block(std::string a, std::string b, std::string c) {
    STR3_RCT t;
    t.str[0] = std::move(a);
    t.str[1] = std::move(b);
    t.str[2] = std::move(c);
    return t;
}

// One expected output line: which of the two blocks, which of its three lines, and the band it
// must occupy.
struct Want {
    int block, line;
    Rect band;
};

void ExpectLines(const std::vector<CellTextLine>& got, const std::vector<Want>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].block, want[i].block);
        EXPECT_EQ(got[i].line, want[i].line);
        EXPECT_EQ(got[i].band, want[i].band);
        EXPECT_EQ(got[i].bold, want[i].line == 0);
    }
}

// A default record has empty texts, default fonts and default rectangles, so it serves as an empty
// second block in the tests below.
TEST(CellTextLayoutTest, RecordsStartEmptyWithZeroFonts) {
    const STR3_RCT t;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(t.str[i].empty());
        EXPECT_EQ(t.lf[i], LogFont());
        EXPECT_EQ(t.rct[i], Rect());
    }
}

TEST(CellTextLayoutTest, BandsByKind) {
    // h = 90: 11h/18 = 55, 2h/5 = 36, 3h/10 = 27.
    const Rect cell{0, 0, 100, 90};
    // Kinds 1 and 2 give two-line blocks a split at 11h/18 = 55 and three-line blocks splits at
    // 2h/5 = 36 and 36 + 3h/10 = 63. Kind 1 starts at 5 and kind 2 at 2, and every band ends at
    // 89, one above the cell bottom.
    const STR3_RCT two = Block("语文", "张三", "");
    const STR3_RCT three = Block("语文", "张三", "[101]");
    const STR3_RCT none;

    ExpectLines(LayoutCellTexts(cell, 1, two, none), {{0, 0, {0, 5, 100, 55}}, {0, 1, {0, 55, 100, 89}}});
    ExpectLines(LayoutCellTexts(cell, 1, three, none),
                {{0, 0, {0, 5, 100, 36}}, {0, 1, {0, 36, 100, 63}}, {0, 2, {0, 63, 100, 89}}});
    ExpectLines(LayoutCellTexts(cell, 2, two, none), {{0, 0, {0, 2, 100, 55}}, {0, 1, {0, 55, 100, 89}}});
    ExpectLines(LayoutCellTexts(cell, 2, three, none),
                {{0, 0, {0, 2, 100, 36}}, {0, 1, {0, 36, 100, 63}}, {0, 2, {0, 63, 100, 89}}});
    // Kind 3: each half by its own line 3.
    ExpectLines(LayoutCellTexts(cell, 3, two, three),
                {{0, 0, {0, 0, 50, 55}},
                 {0, 1, {0, 55, 50, 89}},
                 {1, 0, {50, 0, 100, 36}},
                 {1, 1, {50, 36, 100, 63}},
                 {1, 2, {50, 63, 100, 89}}});
    ExpectLines(LayoutCellTexts(cell, 4, two, none), {{0, 0, {2, 2, 98, 88}}});
    ExpectLines(LayoutCellTexts(cell, 4, three, none), {{0, 0, {2, 2, 98, 55}}, {0, 2, {2, 55, 98, 89}}});
    // Kinds outside 1 to 4 yield no lines, even with both blocks filled.
    for (int kind : {0, 5, -1}) EXPECT_TRUE(LayoutCellTexts(cell, kind, three, three).empty()) << kind;
}

TEST(CellTextLayoutTest, EmptyLinesAreSkippedAndOnlyKindOneLineOneBreaks) {
    const Rect cell{0, 0, 100, 90};
    const auto lines = LayoutCellTexts(cell, 1, Block("", "张三", "[101]"), STR3_RCT());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line, 1);
    EXPECT_EQ(lines[0].band, (Rect{0, 36, 100, 63}));
    EXPECT_TRUE(LayoutCellTexts(cell, 1, Block("a", "", ""), STR3_RCT())[0].multiLine);
    EXPECT_FALSE(LayoutCellTexts(cell, 2, Block("a", "", ""), STR3_RCT())[0].multiLine);
}

// A line keeps its height while its width is at most 0.9 of the band. Otherwise the height becomes
// 0.9 × band × height / width, truncated, so 22.5 gives 22.
TEST(CellTextLayoutTest, FitFormula) {
    const FakeMeasurer m;
    struct Case {
        std::string text;
        int height, bandWidth, want;
    };
    const Case cases[] = {
        {"语文", 20, 100, 20},        // 40 ≤ 90: kept
        {"语文语文语文", 20, 100, 15},  // w = 120 > 90: 0.9 × 100 × 20 / (6 × 20) = 15
        {"ab", 30, 50, 22},           // 60 > 45: 0.9 × 50 × 30 / 60 = 22.5
        {"语文", 0, 1, 0},             // f ≤ 0: nothing measured
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitLineHeight(m, CellLineFont(c.height, true), c.text, c.bandWidth), c.want) << c.text;

    // An average width of 0 keeps the first height.
    class Narrow : public TextMeasurer {
    public:
        // Gives every text a width of 5, so eight characters average under one pixel each. By the
        // formula the 3-wide band would otherwise cut 20 to 0.9 × 3 × 20 / 5 = 10.
        TextExtent Measure(const LogFont&, std::string_view) const override { return {5, 10}; }
    } narrow;
    EXPECT_EQ(FitLineHeight(narrow, CellLineFont(20, false), "abcdefgh", 3), 20);
}

// The font starts at 27, nine tenths of the 30-high band. At 27, "语文" is 54 wide, within 90 of the
// 100-wide band, so no shrink follows. Bold gives weight 700 and plain gives 400.
TEST(CellTextLayoutTest, FittedFontStartsAtNineTenthsOfTheBand) {
    const FakeMeasurer m;
    const LogFont f = FittedCellLineFont(m, "语文", Rect{0, 0, 100, 30}, true);
    EXPECT_EQ(f.lfHeight, 27);
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfFaceName, "宋体");
    EXPECT_EQ(FittedCellLineFont(m, "张三", Rect{0, 0, 100, 30}, false).lfWeight, 400);
}

TEST(CellTextLayoutTest, CornerHead) {
    const FakeMeasurer m;
    // h = 40: f = 15; "星期" is 30 wide, a = 15, 4a = 60 > upper width 30: f = 30 × 15 / 60.
    const CornerHeadLayout c = LayoutCornerHead(m, Rect{0, 0, 60, 40});
    EXPECT_EQ(c.upper, (Rect{30, 5, 60, 20}));
    EXPECT_EQ(c.lower, (Rect{5, 20, 30, 35}));
    EXPECT_EQ(c.font.lfHeight, 7);
    EXPECT_EQ(c.font.lfFaceName, "仿宋");
    // A 400-wide cell gives the upper band room for 4a = 60, so the height stays at 15.
    EXPECT_EQ(LayoutCornerHead(m, Rect{0, 0, 400, 40}).font.lfHeight, 15);
    // At a height of 8 no positive font results, and the font keeps the height it was created
    // with.
    EXPECT_EQ(LayoutCornerHead(m, Rect{0, 0, 60, 8}).font.lfHeight, -1);  // kept as created
}

TEST(CellTextLayoutTest, RestrictedHeadFits) {
    // Horizontal: h = 30 → f = 18, c = 7; 8c + 8 = 64 ≤ 100.
    RestrictedHeadLayout l = LayoutRestrictedHead(Rect{0, 0, 100, 30}, "星期一", true);
    EXPECT_EQ(l.font.lfHeight, 18);
    EXPECT_EQ(l.font.lfWidth, 7);
    EXPECT_EQ(l.font.lfFaceName, "黑体");
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].band, (Rect{0, 0, 100, 30}));
    // Narrow: 64 > 40 → c = 7 − 24 / 8 = 4, f = 10.
    l = LayoutRestrictedHead(Rect{0, 0, 40, 30}, "第1节", true);
    EXPECT_EQ(l.font.lfWidth, 4);
    EXPECT_EQ(l.font.lfHeight, 10);
    // A separator shows no text.
    EXPECT_TRUE(LayoutRestrictedHead(Rect{0, 0, 500, 5}, "", true).lines.empty());

    // Vertical: three characters in 90 → b = 30, f = 24, c = 9; 6c + 6 = 60 > 29 → c = 9 − 31 / 6 = 4, f = 10.
    l = LayoutRestrictedHead(Rect{0, 10, 29, 100}, "晚自习", false);
    // Vertically, each character gets its own band of 90 / 3 = 30 from the top at 10, so the
    // middle character spans 40 to 70.
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[1].text, "自");
    EXPECT_EQ(l.lines[1].band, (Rect{0, 40, 29, 70}));
    EXPECT_EQ(l.font.lfWidth, 4);
    EXPECT_EQ(l.font.lfHeight, 10);
}

}  // namespace
