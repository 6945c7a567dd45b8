#include <gtest/gtest.h>

#include "controls/control_geometry.h"

using namespace qor;

namespace {

TEST(ControlGeometry, LightenCapsEachChannel) {
    EXPECT_EQ(Lighten(RGB(200, 100, 0), 0.4), RGB(255, 140, 0));
    EXPECT_EQ(Lighten(RGB(100, 100, 100), 0.8), RGB(180, 180, 180));
    EXPECT_EQ(Lighten(RGB(200, 0, 138), 0.6), RGB(255, 0, 220));
    EXPECT_EQ(Lighten(RGB(163, 163, 209), 0.4), RGB(228, 228, 255));
    EXPECT_EQ(Lighten(RGB(0xF3, 0xF3, 0xF3), 0.4), RGB(255, 255, 255));
}

TEST(ControlGeometry, GradientSplits) {
    EXPECT_EQ(BackgroundSplit(300), 100);
    EXPECT_EQ(BackgroundSplit(301), 100);
    EXPECT_EQ(BackgroundSplit(2), 0);
    EXPECT_EQ(ButtonSplit(0, 30), 12);
    EXPECT_EQ(ButtonSplit(0, 23), 9);
    EXPECT_EQ(ButtonSplit(0, 0), 0);
}

TEST(ControlGeometry, ScrollStepsAreTenthsOfTheCanvas) {
    const ScrollSteps s = StepsForCanvas(QSize(700, 450));
    EXPECT_EQ(s.page, QSize(70, 45));
    EXPECT_EQ(s.line, QSize(7, 4));
    EXPECT_EQ(StepsForCanvas(QSize(0, 0)).line, QSize(0, 0));
    EXPECT_EQ(StepsForCanvas(QSize(95, 9)).page, QSize(9, 0));
}

TEST(ControlGeometry, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(MulDiv(-120, 10, 120), -10);
    EXPECT_EQ(MulDiv(-6, 10, 120), -1);   // -0.5
    EXPECT_EQ(MulDiv(6, 10, 120), 1);     // 0.5
    EXPECT_EQ(MulDiv(5, 10, 120), 0);     // 0.41
    EXPECT_EQ(MulDiv(-18, 10, 120), -2);  // -1.5
    EXPECT_EQ(MulDiv(2000000000, 10, 120), 166666667);
}

TEST(ControlGeometry, WheelSteps) {
    // Canvas 700 x 450: vertical line 4, page 45.
    struct Case {
        int delta, expected;
    } cases[] = {
        {120, -40},   // one notch up: ten lines, no cap upwards
        {240, -80},   // two notches up: no cap
        {-120, 40},   // one notch down: ten lines, within the page
        {-240, 45},   // two notches down: capped at one page
        {12, -45},    // rounds to -1 line: a whole page
        {-12, 4},     // rounds to +1 line
        {5, 0},       // rounds to no line
    };
    for (const Case& c : cases) EXPECT_EQ(WheelDisplacement(c.delta, 4, 45), c.expected) << c.delta;
    // The cap bites on the first notch when ten lines exceed a page.
    EXPECT_EQ(WheelDisplacement(-120, 7, 60), 60);
}

TEST(ControlGeometry, TipTextPieces) {
    EXPECT_EQ(SplitTipText("提示"), QStringList{"提示"});
    EXPECT_EQ(SplitTipText("a\r\n\r\nb"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitTipText("a\r\nb\r\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitTipText("a\nb"), (QStringList{"a", "b"}));
    EXPECT_TRUE(SplitTipText("").isEmpty());
}

TEST(ControlGeometry, TipLayoutKeepsTheLastLineInsideTheBody) {
    const TipLayout one = LayoutTip({QSize(50, 16)}, 5);
    EXPECT_EQ(one.width, 70);
    EXPECT_EQ(one.height, 16 + 2 * 5);  // one line keeps the old height
    EXPECT_EQ(one.lines.at(0).top(), 5);

    // Three lines, the empty middle one measured as a blank.
    const TipLayout three = LayoutTip({QSize(40, 16), QSize(4, 16), QSize(80, 16)}, 5);
    EXPECT_EQ(three.width, 100);
    EXPECT_EQ(three.height, 3 * (16 + 5) + 5);
    ASSERT_EQ(three.lines.size(), 3u);
    EXPECT_EQ(three.lines[2].top(), 5 + 2 * 21);
    EXPECT_LE(three.lines[2].top() + three.lines[2].height(), three.height);
}

TEST(ControlGeometry, FitToScreenEdges) {
    const QSize screen(1024, 768);
    EXPECT_EQ(FitToScreen({100, 100}, {200, 50}, screen), QPoint(100, 100));
    EXPECT_EQ(FitToScreen({900, 100}, {200, 50}, screen), QPoint(824, 100));
    EXPECT_EQ(FitToScreen({100, 740}, {200, 50}, screen), QPoint(100, 718));
}

TEST(ControlGeometry, SpinSteps) {
    struct Case {
        const char* text;
        int d;
        double expected;
    } cases[] = {
        {"0.95", -1, 1.0},  {"1.00", -1, 1.0},  {"0.05", 1, 0.0}, {"0.50", 1, 0.4},
        {"", -1, 0.1},      {"", 1, 0.0},       {"1.2.3", -1, 0.0}, {"a1", -1, 0.0},
        {".5", -1, 0.0},    {"-", -1, 0.1},     {"+0.3", -1, 0.4},  {"7", 1, 1.0},
    };
    for (const Case& c : cases) {
        const auto v = SpinStep(QString::fromUtf8(c.text), 0.0, 1.0, 0.1, c.d);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_NEAR(*v, c.expected, 1e-9) << c.text << " d=" << c.d;
    }
    EXPECT_FALSE(SpinStep("0.5", 0.0, 1.0, 0.1, 0).has_value());
    // With maximum <= minimum the directions swap: d > 0 goes up.
    EXPECT_NEAR(*SpinStep("1", 1.0, 1.0, 0.5, 1), 1.0, 1e-9);
    EXPECT_NEAR(*SpinStep("0", 2.0, 0.0, 0.5, 1), 2.0, 1e-9);
    EXPECT_EQ(FormatSpinValue(0.999999), "1.00");
    EXPECT_EQ(FormatSpinValue(0.1 + 0.2), "0.30");
}

TEST(ControlGeometry, RadioGeometry) {
    const RadioGeometry small = RadioLayout(QSize(100, 12));
    EXPECT_EQ(small.circle, QRect(6, 0, 12, 12));
    EXPECT_EQ(small.text.left(), 6 + 20);
    EXPECT_EQ(small.dot, QRect(9, 3, 6, 6));

    const RadioGeometry tall = RadioLayout(QSize(100, 30));
    EXPECT_EQ(tall.circle, QRect(0, 7, 15, 15));
    EXPECT_EQ(tall.text, QRect(20, 7, 100, 15));
    EXPECT_EQ(tall.dot, QRect(3, 10, 9, 9));

    // A quarter of 1 or less shrinks by 2.
    EXPECT_EQ(RadioLayout(QSize(20, 6)).dot, QRect(5, 2, 2, 2));
}

TEST(ControlGeometry, ListRowHeightFromFont) {
    EXPECT_EQ(ListRowHeight(12), 18);
    EXPECT_EQ(ListRowHeight(16), 24);
    EXPECT_EQ(ListRowHeight(20), 30);
}

}  // namespace
