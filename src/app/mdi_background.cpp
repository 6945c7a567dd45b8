/*
 * Computes, without any window, what the main window shows behind its child windows: the picture
 * path, the two-part vertical gradient, the two caption strings with their boxes, and the contact
 * block's box. Colours travel as COLORREF values, so red is the lowest byte.
 */
#include "app/mdi_background.h"

#include <algorithm>

namespace {
std::uint32_t Channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFF; }
// Adds 60% of the channel, truncated, then caps at 255: 100 becomes 160, and 200 would be 320, so
// it becomes 255.
std::uint32_t Lighten(std::uint32_t v) { return std::min<std::uint32_t>(255, v + static_cast<std::uint32_t>(v * 0.6)); }
}  // namespace

std::filesystem::path BackgroundPicturePath(const BackgroundTheme& theme, const std::filesystem::path& appDir) {
    if (!theme.pictureFile.empty()) return std::filesystem::path(theme.pictureFile);
    return appDir / "bk.bmp";
}

std::uint32_t LightenColor(std::uint32_t c) {
    // The top byte is dropped. For the default colour 0x8A8A00, red 0 stays 0, and green and blue
    // 138 become 138 + 82 = 220, which gives 0xDCDC00.
    return Lighten(Channel(c, 0)) | (Lighten(Channel(c, 8)) << 8) | (Lighten(Channel(c, 16)) << 16);
}

BgGradient BackgroundGradient(const BgRect& client, const BackgroundTheme& theme) {
    return {client.bottom / 3, LightenColor(theme.formColor1), theme.formColor1, theme.formColor2};
}

BgTexts BackgroundTexts(std::string_view courseName, std::string_view filePath) {
    BgTexts t;
    t.course = "当前操作的课程表 :";
    t.course += courseName;
    t.location = "存储位置:";
    t.location += filePath;
    return t;
}

BgTextLayout LayoutBackgroundTexts(const BgRect& client, int courseWidth, int courseHeight, int locationWidth,
                                   int locationHeight) {
    BgTextLayout l;
    l.location.left = client.left + 10;
    l.location.right = l.location.left + locationWidth;
    l.location.bottom = client.bottom - 10;
    // The location box is its measured height plus 5 tall and ends 10 pixels above the client
    // bottom; the course box is then stacked directly on its top edge.
    l.location.top = l.location.bottom - locationHeight - 5;
    l.course.left = client.left + 10;
    l.course.right = l.course.left + courseWidth + 10;
    l.course.bottom = l.location.top;
    l.course.top = l.course.bottom - courseHeight - 5;
    return l;
}

BgRect ContactBlockRect(const BgRect& client) {
    return {client.right - 110, client.bottom - 50, client.right - 10, client.bottom - 30};
}
