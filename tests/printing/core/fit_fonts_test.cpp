/*
 * Tests FitFonts, which sets each font on a laid-out page from its rectangle and a TextMeasurer.
 * Hand-set pages check the title, subtitle and cell rules one at a time. They also cover user
 * fonts when zidong is 0, empty texts, flat rectangles and a measurer that reports almost no
 * width. A built page checks the label fonts. By the existing arithmetic, the fake measurer's
 * width is characters times height; the title starts from 80 of its 100 height and a cell line
 * from 40 of its 50.
 */
#include <gtest/gtest.h>

#include "printing/core/page_fixture.h"
#include "support/fake_measurer.h"

namespace {

// A page with hand-set rectangles: title (0, 0, 1000, 100), subtitle line 1000 x 30
// (base height 23), one cell line (0, 0, 100, 50).
CPrintCourseDoc HandPage() {
    CPrintCourseDoc p;
    p.zhutitle.str = "一中课程表";
    p.zhutitle.rct = Rect{0, 0, 1000, 100};
    p.futitle.rct = Rect{0, 100, 1000, 130};
    COURSEBIAOKEJIE cell;
    cell.type = 1;
    cell.text[0] = Block("语文");
    cell.text[0].rct[0] = Rect{0, 0, 100, 50};
    p.kejie.push_back(cell);
    return p;
}

// Extents of less than one pixel per character.
class ThinMeasurer : public TextMeasurer {
public:
    // A ten-character string measures 5 wide whatever the height, so no height makes the text fit
    // a narrower rectangle.
    TextExtent Measure(const LogFont& f, std::string_view s) const override {
        return TextExtent{static_cast<int>(Utf16Length(s)) / 2, f.lfHeight};
    }
};

TEST(FitFonts, RuleAHeadingFontShrinksToTheWidth) {
    CPrintCourseDoc p = HandPage();
    FakeMeasurer m;
    p.FitFonts(m);
    const LogFont& title = p.zhutitle.lf;
    EXPECT_EQ(title.lfHeight, 80);  // 5 x 80 = 400 fits 800
    // Heading fonts carry a fixed face, charset, pitch and weight besides the fitted height.
    EXPECT_EQ(title.lfFaceName, "黑体");
    EXPECT_EQ(title.lfCharSet, 134);
    EXPECT_EQ(title.lfPitchAndFamily, 48);
    EXPECT_EQ(title.lfWeight, 400);
    EXPECT_EQ(p.kejie[0].text[0].lf[0].lfHeight, 40);  // 2 x 40 = 80, not above 80

    p.kejie[0].text[0].str[0] = "语文课程";  // 160 > 80: 80 / 4
    p.FitFonts(m);
    EXPECT_EQ(p.kejie[0].text[0].lf[0].lfHeight, 20);
}

TEST(FitFonts, RuleBOnTheSubtitle) {
    CPrintCourseDoc p = HandPage();
    p.futitle.name = "  教师: 张三";                    // 8 units: 10 x 23 fits 285
    p.futitle.subjects = " 任教科目:语文数学英";           // 11 units: the n + 1 test, 12 x 23 fits 290
    p.futitle.total = 30;                               // "总节数:30 节", 8 units: 10 x 23 > 210
    FakeMeasurer m;
    p.FitFonts(m);
    // Name and subjects fit at the base height; the total shrinks to 210 / 10 = 21.
    EXPECT_EQ(p.futitle.lf[0].lfHeight, 23);
    EXPECT_EQ(p.futitle.lf[0].lfFaceName, "黑体");
    // The subtitle gets charset 1 and pitch 0, unlike the title's 134 and 48.
    EXPECT_EQ(p.futitle.lf[0].lfCharSet, 1);
    EXPECT_EQ(p.futitle.lf[0].lfPitchAndFamily, 0);
    EXPECT_EQ(p.futitle.lf[1].lfHeight, 23);
    EXPECT_EQ(p.futitle.lf[1].lfFaceName, "仿宋");
    EXPECT_EQ(p.futitle.lf[3].lfHeight, 21);

    p.futitle.name = "  教师: 张三李四王五赵六钱七孙八周九吴";  // 21 units: 285 / 23
    p.futitle.subjects = " 任教科目:语文数学英语";            // 12 units: 13 x 23 > 290, 290 / 14
    p.FitFonts(m);
    EXPECT_EQ(p.futitle.lf[0].lfHeight, 12);
    EXPECT_EQ(p.futitle.lf[1].lfHeight, 20);
}

TEST(FitFonts, EmptyTextsKeepTheirFontsAndFlatRectanglesAreNotMeasured) {
    CPrintCourseDoc p = HandPage();
    p.zhutitle.str.clear();
    p.zhutitle.lf.lfHeight = 77;
    p.kejie[0].text[0].lf[1].lfHeight = 55;  // line 1 has no text
    FakeMeasurer m;
    p.FitFonts(m);
    // Empty strings are skipped, so the preset heights 77 and 55 survive.
    EXPECT_EQ(p.zhutitle.lf.lfHeight, 77);
    EXPECT_EQ(p.kejie[0].text[0].lf[1].lfHeight, 55);

    CPrintCourseDoc flat = HandPage();
    flat.zhutitle.rct = Rect{0, 0, 1000, 0};
    flat.kejie.clear();
    FakeMeasurer counting;
    flat.FitFonts(counting);
    // A zero-height title is not measured and keeps height 0 but still gets its face; giving it a
    // height back adds exactly one measure call.
    EXPECT_EQ(flat.zhutitle.lf.lfHeight, 0);
    EXPECT_EQ(flat.zhutitle.lf.lfFaceName, "黑体");
    const int withFlatTitle = counting.calls;
    flat.zhutitle.rct = Rect{0, 0, 1000, 100};
    counting.calls = 0;
    flat.FitFonts(counting);
    EXPECT_EQ(counting.calls, withFlatTitle + 1);
}

TEST(FitFonts, UserFontsOnlyForTitleAndCellLinesWithAHeight) {
    CPrintCourseDoc p = HandPage();
    p.futitle.name = "  班级: 一班";
    p.font.zidong = 0;
    p.font.zhulf.lfHeight = -30;
    p.font.zhulf.lfWidth = 9;
    p.font.zhulf.lfFaceName = "楷体";
    p.font.kejiezhu.lfHeight = 0;  // stays automatic
    FakeMeasurer m;
    p.FitFonts(m);
    // With zidong 0 the title takes the user height as a positive 30, drops the width 9 to 0 and
    // keeps the user face.
    EXPECT_EQ(p.zhutitle.lf.lfHeight, 30);
    EXPECT_EQ(p.zhutitle.lf.lfWidth, 0);
    EXPECT_EQ(p.zhutitle.lf.lfFaceName, "楷体");
    // A user cell height of 0 leaves the cell on the automatic 40, and the subtitle keeps its own
    // face.
    EXPECT_EQ(p.kejie[0].text[0].lf[0].lfHeight, 40);
    EXPECT_EQ(p.futitle.lf[0].lfFaceName, "黑体");

    // Too tall for the line: 0.8 x 50; then too wide: 80 / 4.
    p.font.kejiezhu.lfHeight = 60;
    p.font.kejiezhu.lfFaceName = "宋体";
    p.FitFonts(m);
    EXPECT_EQ(p.kejie[0].text[0].lf[0].lfHeight, 40);
    EXPECT_EQ(p.kejie[0].text[0].lf[0].lfFaceName, "宋体");
    p.kejie[0].text[0].str[0] = "语文课程";
    p.FitFonts(m);
    EXPECT_EQ(p.kejie[0].text[0].lf[0].lfHeight, 20);
}

TEST(FitFonts, DegenerateInputsKeepTheHeightMeasuredFirst) {
    CPrintCourseDoc p = HandPage();
    p.kejie[0].text[0].str[0] = "一二三四五六七八九十";
    p.kejie[0].text[0].rct[0] = Rect{0, 0, 1, 10};  // one pixel wide
    p.futitle.name = "一二三四五六七八九十";
    p.futitle.rct = Rect{0, 100, 1, 130};
    ThinMeasurer thin;
    p.FitFonts(thin);
    // The thin measurer leaves the cell too wide at any height, so the first height, 0.8 x 10 = 8,
    // is kept; the subtitle likewise keeps 23.
    EXPECT_EQ(p.kejie[0].text[0].lf[0].lfHeight, 8);
    EXPECT_EQ(p.futitle.lf[0].lfHeight, 23);

    p.font.zidong = 0;
    p.font.kejiezhu.lfHeight = 30;
    p.FitFonts(thin);
    // A user height of 30 is cut to the line's 8 first and stays there for the same reason.
    EXPECT_EQ(p.kejie[0].text[0].lf[0].lfHeight, 8);
}

TEST(FitFonts, LabelsOfABuiltPage) {
    CPrintCourseDoc p = BuiltPage(7, 1, 4, 4, 2);
    p.bili.headWidth = 3.0;  // labels 258 wide, rows 42 high
    p.RecalcLayout(p.page.left, p.page.top, p.page.right, p.page.bottom);
    FakeMeasurer m;
    p.FitFonts(m);
    // Morning labels from half the row, afternoon and evening ones from t(42 / 1.5).
    EXPECT_EQ(p.wubieCol[1].rows[0].lf.lfHeight, 21);
    EXPECT_EQ(p.wubieCol[2].rows[0].lf.lfHeight, 28);
    EXPECT_EQ(p.wubieCol[3].rows[1].lf.lfHeight, 28);
    EXPECT_EQ(p.wubieCol[0].lf.lfHeight, 12);  // "早 读" from t(0.3 x 42)
    EXPECT_EQ(p.head.lf.lfHeight, 12);         // 34 / 2 - 5
    EXPECT_EQ(p.wubieCol[1].lf.lfHeight, 6);   // " 上 " from (168 / 2) / 2, shrunk to 33 / 5
    EXPECT_EQ(p.wujian.lf.lfFaceName, "仿宋");
    EXPECT_GT(p.kewai.lf.lfHeight, 0);
}

}  // namespace
