#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What the main window's client area shows behind the child windows, computed without
// a window: the picture to load, the gradient, and the two text lines with their boxes.

struct BgRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const BgRect&) const = default;
};

// Colours as COLORREF values (0x00BBGGRR).
struct BackgroundTheme {
    std::string pictureFile;  // the theme's picture; empty for the default "bk.bmp"
    std::uint32_t formColor1 = 0x8A8A00;  // RGB(0,138,138)
    std::uint32_t formColor2 = 0x404040;  // RGB(64,64,64)
};

// The picture: the theme's file when named, else bk.bmp in the program directory.
std::filesystem::path BackgroundPicturePath(const BackgroundTheme& theme, const std::filesystem::path& appDir);

// v + trunc(v * 0.6), at most 255, for each of red, green and blue.
std::uint32_t LightenColor(std::uint32_t colorref);

// Two vertical gradients: lightened colour 1 → colour 1 down to `split`, colour 1 → colour 2
// to the bottom.
struct BgGradient {
    int split;  // client bottom / 3
    std::uint32_t top, middle, bottom;
};
BgGradient BackgroundGradient(const BgRect& client, const BackgroundTheme& theme);

inline constexpr std::uint32_t kBackgroundTextColor = 0x117777;  // RGB(119,119,17)
inline constexpr std::string_view kBackgroundFontFamily = "宋体";
inline constexpr int kBackgroundFontCellHeight = 20;

struct BgTexts {
    std::string course;    // "当前操作的课程表 :" + course name
    std::string location;  // "存储位置:" + file path
};
BgTexts BackgroundTexts(std::string_view courseName, std::string_view filePath);

// Boxes of the two lines given their measured sizes: the location line at the lower left,
// left-aligned; the course line directly above it, centred.
struct BgTextLayout {
    BgRect course;
    BgRect location;
};
BgTextLayout LayoutBackgroundTexts(const BgRect& client, int courseWidth, int courseHeight, int locationWidth,
                                   int locationHeight);

// Where the contact block sits: (right − 110, bottom − 50) to (right − 10, bottom − 30).
BgRect ContactBlockRect(const BgRect& client);
