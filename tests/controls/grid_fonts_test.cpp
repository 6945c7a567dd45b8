/*
 * Checks the Qt font helpers used by the grid controls. An explicit character width turns into a
 * font stretch measured against the base font's natural half-width advance. LogFont heights and
 * the text measurer are checked against QFontMetrics for the same font.
 */
#include <QFontMetricsF>

#include "controls_fixture.h"
#include "platform/qt/qt_measurer.h"

namespace {

using GridFontsTest = ControlsTest;

TEST_F(GridFontsTest, ExplicitCharWidthIsAStretchOfTheHalfWidthAdvance) {
    const QFont base = qor::FontForCellHeight(QStringLiteral("黑体"), 24);
    // natural is the base font's half-width advance: one wide character's advance, halved.
    const double natural = QFontMetricsF(base).horizontalAdvance(QChar(0x4E2D)) / 2;
    ASSERT_GT(natural, 0);
    EXPECT_EQ(qor::FontWithCharWidth(base, 0).stretch(), base.stretch());
    EXPECT_EQ(qor::FontWithCharWidth(base, -3).stretch(), base.stretch());
    // A width equal to natural gives a stretch of about 100, and half of it about 50; zero and
    // negative widths keep the base stretch, and a huge width stops at 4000, the largest stretch
    // Qt takes.
    EXPECT_NEAR(qor::FontWithCharWidth(base, int(natural)).stretch(), 100, 10);
    EXPECT_NEAR(qor::FontWithCharWidth(base, int(natural / 2)).stretch(), 50, 10);
    EXPECT_EQ(qor::FontWithCharWidth(base, 100000).stretch(), 4000);
}

TEST_F(GridFontsTest, LogFontHeightsAndMeasurerAgree) {
    LogFont lf;
    lf.lfFaceName = "宋体";
    lf.lfHeight = 20;
    lf.lfWeight = 700;
    const QFont cell = qtfont::FromLogFont(lf);
    EXPECT_TRUE(cell.bold());
    EXPECT_LE(std::abs(QFontMetrics(cell).height() - 20), 2);
    // A negative lfHeight becomes the pixel size as it stands, 15 here; the positive 20 above is
    // matched to the font's line height within 2 px.
    lf.lfHeight = -15;
    EXPECT_EQ(qtfont::FromLogFont(lf).pixelSize(), 15);

    const QtMeasurer measurer;
    lf.lfHeight = 20;
    const TextExtent one = measurer.Measure(lf, "语文");
    const TextExtent two = measurer.Measure(lf, "语文语文");
    EXPECT_GT(one.cx, 0);
    // Twice the text measures twice as wide, within 2 px of rounding.
    EXPECT_NEAR(two.cx, 2 * one.cx, 2);
    EXPECT_EQ(one.cx, QFontMetrics(qtfont::FromLogFont(lf)).horizontalAdvance(QStringLiteral("语文")));
}

}  // namespace
