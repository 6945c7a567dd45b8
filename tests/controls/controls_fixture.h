#pragma once
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdlib>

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

    static QImage Grab(QWidget& w) {
        return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

inline ::testing::AssertionResult ColourNear(const QImage& img, int x, int y, COLORREF want,
                                             int tolerance = 2) {
    const QColor got = img.pixelColor(x, y);
    if (std::abs(got.red() - GetRValue(want)) <= tolerance &&
        std::abs(got.green() - GetGValue(want)) <= tolerance &&
        std::abs(got.blue() - GetBValue(want)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is RGB(" << got.red() << "," << got.green() << ","
           << got.blue() << "), want RGB(" << GetRValue(want) << "," << GetGValue(want) << ","
           << GetBValue(want) << ")";
}
