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

    // Formed in 64 bits and saturated, so any four ints give a defined answer.
    int Width() const { return Span(left, right); }
    int Height() const { return Span(top, bottom); }
    // Empty when it has no area; inverted rectangles count as empty too.
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }

    bool operator==(const Rect&) const = default;

private:
    static int Span(int from, int to) {
        const long long v = static_cast<long long>(to) - from;
        return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? -2147483647 - 1 : static_cast<int>(v);
    }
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

// Placement of a one-line text in its rectangle.
enum class TextAlign {
    Center,       // centred across, centred down
    Left,         // left edge, centred down
    Right,        // right edge, centred down
    BottomLeft,   // left edge, on the bottom edge
    BottomCenter, // centred across, on the bottom edge
    BottomRight,  // right edge, on the bottom edge
};

// Draws on one device. Font heights given here are the drawn heights: callers scale them.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Outline with a 1-pixel black pen and white fill over the pixels left..right-1,
    // top..bottom-1. Nothing for an empty rectangle.
    virtual void Rectangle(const Rect& r) = 0;
    virtual void Line(int x0, int y0, int x1, int y1) = 0;
    // One line of text, clipped to `r`. Nothing for an empty rectangle.
    virtual void Text(const Rect& r, std::string_view utf8, const LogFont& font, TextAlign align) = 0;
    // Text whose top-left corner is (x, y).
    virtual void TextAt(int x, int y, std::string_view utf8, const LogFont& font) = 0;
};
