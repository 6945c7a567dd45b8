#pragma once
// A measurer without fonts: every UTF-16 unit is w wide and a text h high, h = |lfHeight|
// and w = lfWidth when set, else h.
#include <cstdlib>

#include "platform/drawing.h"
#include "platform/text.h"

class FakeMeasurer : public TextMeasurer {
public:
    explicit FakeMeasurer(int dpi = 96) : m_dpi(dpi) {}
    TextExtent Measure(const LogFont& font, std::string_view utf8) const override {
        const int h = std::abs(font.lfHeight);
        const int w = font.lfWidth != 0 ? font.lfWidth : h;
        return {w * static_cast<int>(Utf16Length(utf8)), h};
    }
    int DpiX() const override { return m_dpi; }
    int DpiY() const override { return m_dpi; }

private:
    int m_dpi;
};
