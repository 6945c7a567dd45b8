#pragma once
// The device seam of text and drawing: plain records and interfaces that the grids, the
// print pages and the notices compute with, implemented over Qt in src/platform/qt/.

#include <cstdint>
#include <string>
#include <string_view>

// A font as the layouts describe it (GDI's LOGFONT). A zeroed value is the 0-point font
// with an empty face.
struct LogFont {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;  // UTF-8, at most 31 UTF-16 units

    bool operator==(const LogFont&) const = default;
};

// A rectangle in device units; right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Empty when it has no area; inverted rectangles count as empty too.
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }

    bool operator==(const Rect&) const = default;
};

// The extent of a whole one-line text.
struct TextExtent {
    int cx = 0;
    int cy = 0;

    bool operator==(const TextExtent&) const = default;
};

// Measures text on one device; the program's one measurer interface.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextExtent Measure(const LogFont& font, std::string_view utf8) const = 0;
    virtual int DpiX() const { return 96; }
    virtual int DpiY() const { return 96; }
};
