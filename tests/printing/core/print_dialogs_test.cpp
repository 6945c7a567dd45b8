// The checks of the two print dialogs and the font a chooser returns.
#include <gtest/gtest.h>

#include <cmath>

#include "printing/core/print_dialogs.h"

namespace {

TEST(PrintDialogRules, MarginsMustLeaveAPage) {
    struct Case {
        int w, h, l, r, t, b;
        bool fits;
    };
    // Margins fit only while each pair sums to less than the paper side. 150 + 147 = 297 leaves no
    // width and fails, 150 + 146 leaves 1 mm and passes, and 200 + 97 on a 297 mm height fails the
    // same way.
    for (const Case& c : {Case{297, 210, 20, 20, 20, 20, true}, Case{297, 210, 0, 0, 0, 0, true},
                          Case{297, 210, 150, 147, 0, 0, false}, Case{297, 210, 150, 146, 0, 0, true},
                          Case{210, 297, 0, 0, 200, 97, false}, Case{297, 210, 999, 999, 999, 999, false}}) {
        COURSEBIAOYEMIAN y;
        y.width = c.w;
        y.height = c.h;
        y.left = c.l;
        y.right = c.r;
        y.top = c.t;
        y.bottom = c.b;
        EXPECT_EQ(MarginsFit(y), c.fits) << c.l << " " << c.r << " " << c.t << " " << c.b;
    }
}

TEST(PrintDialogRules, NumbersAndRatios) {
    // The whole text must be one number, spaces and a sign allowed. Commas, trailing letters or a
    // lone sign give no value, and an underflowing exponent reads as 0.
    EXPECT_EQ(ParseDialogNumber("1.25"), 1.25);
    EXPECT_EQ(ParseDialogNumber(" 0 "), 0.0);
    EXPECT_EQ(ParseDialogNumber("+2"), 2.0);
    EXPECT_EQ(ParseDialogNumber("-0.5"), -0.5);
    EXPECT_EQ(ParseDialogNumber("1e-400"), 0.0);
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "0.5x", "-"}) EXPECT_FALSE(ParseDialogNumber(bad)) << bad;
    // Infinite, overflowing and NaN texts do parse, so RatioAccepted must reject them, along with
    // negatives; 0 is accepted.
    for (const char* text : {"inf", "1e400", "nan"}) {
        const auto v = ParseDialogNumber(text);
        ASSERT_TRUE(v) << text;
        EXPECT_FALSE(RatioAccepted(*v)) << text;
    }
    EXPECT_TRUE(RatioAccepted(0));
    EXPECT_TRUE(RatioAccepted(2.5));
    EXPECT_FALSE(RatioAccepted(-0.1));
}

TEST(PrintDialogRules, ChosenFontBecomesTheSlotsLogFont) {
    LogFont base;
    base.lfCharSet = 1;
    base.lfWidth = 3;
    ChosenFont c;
    c.family = "Noto Sans CJK SC";
    c.pointSize = 16;
    c.weight = 700;
    c.underline = true;
    // 16 points at 96 dpi is 21.3 pixels, stored negative as -21; at 120 dpi it is 26.7, rounded
    // to -27. Character set and width come from base, and longer face names are cut to 31
    // characters.
    const LogFont lf = LogFontFromChosen(base, c, 96);
    EXPECT_EQ(lf.lfHeight, -21);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfFaceName, "Noto Sans CJK SC");
    EXPECT_EQ(lf.lfCharSet, 1);
    EXPECT_EQ(lf.lfWidth, 3);
    c.family = std::string(40, 'x');
    EXPECT_EQ(LogFontFromChosen(base, c, 120).lfFaceName.size(), 31u);
    EXPECT_EQ(LogFontFromChosen(base, c, 120).lfHeight, -27);
}

}  // namespace
