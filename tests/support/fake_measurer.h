#pragma once
// A measurer without fonts: every UTF-16 unit is w wide and a text is h high, with
// h = |lfHeight| and w = lfWidth when that is not 0, else h. With halfWidthAscii, ASCII
// characters are w / 2 wide, as in the Chinese fonts. With averageCharWidth, lfWidth is
// the average character width of a Chinese font: an ASCII character is that wide, any
// other unit twice as wide. With extraPerUnit, every UTF-16 unit is that much wider at
// any size, so that widths shrink less than the font: a measurer that is not linear.
#include <climits>
#include <cstdlib>

#include "platform/drawing.h"
#include "platform/text.h"

class FakeMeasurer : public TextMeasurer {
public:
    explicit FakeMeasurer(int dpiX = 96, int dpiY = 96) : dpiX_(dpiX), dpiY_(dpiY) {}

    TextExtent Measure(const LogFont& font, std::string_view utf8) const override {
        ++calls;
        const int h = std::abs(font.lfHeight);
        const bool average = averageCharWidth && font.lfWidth != 0;
        const int w = font.lfWidth != 0 ? std::abs(font.lfWidth) * (average ? 2 : 1) : h;
        const long long extra = static_cast<long long>(Utf16Length(utf8)) * extraPerUnit;
        if (!halfWidthAscii && !average)
            return TextExtent{Saturated(static_cast<long long>(Utf16Length(utf8)) * w + extra), h};
        long long width = extra;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::size_t start = pos;
            Utf8Next(utf8, pos);
            width += pos - start == 1 ? w / 2 : static_cast<long long>(Utf16Length(utf8.substr(start, pos - start))) * w;
        }
        return TextExtent{Saturated(width), h};
    }
    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }

    mutable int calls = 0;  // Measure calls so far
    bool halfWidthAscii = false;
    bool averageCharWidth = false;
    int extraPerUnit = 0;

private:
    static int Saturated(long long v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

    int dpiX_;
    int dpiY_;
};
