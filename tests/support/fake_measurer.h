#pragma once
// A measurer without fonts: every UTF-16 unit is w wide and a text is h high, with
// h = |lfHeight| and w = lfWidth when that is not 0, else h.
#include <cstdlib>

#include "platform/drawing.h"
#include "platform/text.h"

class FakeMeasurer : public TextMeasurer {
public:
    explicit FakeMeasurer(int dpiX = 96, int dpiY = 96) : dpiX_(dpiX), dpiY_(dpiY) {}

    TextExtent Measure(const LogFont& font, std::string_view utf8) const override {
        ++calls;
        const int h = std::abs(font.lfHeight);
        const int w = font.lfWidth != 0 ? std::abs(font.lfWidth) : h;
        return TextExtent{static_cast<int>(Utf16Length(utf8)) * w, h};
    }
    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }

    mutable int calls = 0;  // Measure calls so far

private:
    int dpiX_;
    int dpiY_;
};
