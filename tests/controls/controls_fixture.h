/*
 * Shared test support for Qt control tests. A gtest fixture resets the global theme around each
 * test and grabs widgets as RGB32 images. A pixel assertion compares a grabbed pixel to a COLORREF
 * per channel. A list helper checks that a report list keeps 30 px rows until it is resized, then
 * sizes rows from its font.
 */
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "controls/control_geometry.h"
#include "controls/qor_draw.h"
#include "document/style_settings.h"

// Installs the font table and restores the default theme around every test.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qor::InstallFontSubstitutions();
        g_ZhutiInfo = DefaultZhutiInfo();
    }
    void TearDown() override { g_ZhutiInfo = DefaultZhutiInfo(); }

    // Converting to RGB32 gives every grab one pixel format, so pixelColor reads alike whatever
    // the widget rendered into.
    static QImage Grab(QWidget& w) {
        return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

inline ::testing::AssertionResult ColourNear(const QImage& img, int x, int y, COLORREF want,
                                             int tolerance = 2) {
    const QColor got = img.pixelColor(x, y);
    // Each channel is checked on its own: with tolerance 2, got (101,200,148) against want
    // (100,200,150) passes.
    if (std::abs(got.red() - GetRValue(want)) <= tolerance &&
        std::abs(got.green() - GetGValue(want)) <= tolerance &&
        std::abs(got.blue() - GetBValue(want)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is RGB(" << got.red() << "," << got.green() << ","
           << got.blue() << "), want RGB(" << GetRValue(want) << "," << GetGValue(want) << ","
           << GetBValue(want) << ")";
}

// A report list shown keeps its 30 px rows; once resized its rows take the height of its
// font, which comes back.
template <class List>
int ExpectRowsFollowTheFontOnceResized(List& list) {
    list.resize(300, 200);
    list.show();
    // Pumping events lets the show and resize take effect before row heights are read.
    QApplication::processEvents();
    EXPECT_EQ(list.rowHeight(0), 30);
    list.resize(320, 220);
    QApplication::processEvents();
    const QFontMetrics fm(list.font());
    // Negative leading is clamped to zero, so the row height is never made smaller than the font
    // height.
    const int expected = qor::ListRowHeight(fm.height() + std::max(0, fm.leading()));
    EXPECT_EQ(list.RowHeight(), expected);
    EXPECT_EQ(list.rowHeight(0), expected);
    return expected;
}
