/*
 * Implements the window-free rules of restriction and school-period cells as functions that keep
 * no state. They cover the click cycle of tags, the mapping between menu commands, tags and names,
 * the style entry chosen for a tag, and the sizes of both cells' label fonts. A tag obtained from
 * NextRestrictionTag or RestrictionMenuTag is what RestrictionFaceEntry and RestrictionTagName
 * read.
 */
#include "controls/core/restricted_cells.h"

#include <cstdint>

#include "platform/text.h"

namespace {
constexpr std::uint8_t kAnsiCharset = 0;
constexpr std::uint8_t kFfSwiss = 0x20;
constexpr std::uint8_t kGb2312Charset = 134;
constexpr std::uint8_t kFfModern = 48;
}  // namespace

int NextRestrictionTag(int tag, bool twoState) {
    // Two-state cells alternate only between 0 and 2, and any nonzero tag falls back to 0.
    if (twoState) return tag == 0 ? 2 : 0;
    switch (tag) {
    case 0: return 4;
    case 4: return 2;
    case 2: return 1;
    case 1: return 3;
    case 3: return 0;
    default: return tag;
    }
}

int RestrictionMenuTag(int command) {
    switch (command) {
    case restrictmenu::kKepai: return 0;
    case restrictmenu::kJinliangpai: return 1;
    case restrictmenu::kYidingpai: return 2;
    case restrictmenu::kJinliangbupai: return 3;
    case restrictmenu::kBukepai: return 4;
    default: return -1;
    }
}

std::string RestrictionTagName(int tag) {
    static const char* const kNames[5] = {"可排", "尽量排", "一定排", "尽量不排", "不可排"};
    return tag >= 0 && tag < 5 ? kNames[tag] : "";
}

// An unknown command maps to -1, which becomes an empty name.
std::string RestrictionMenuText(int command) { return RestrictionTagName(RestrictionMenuTag(command)); }

const BtnYangshi& RestrictionFaceEntry(const CourseRBtnYangshi& style, bool disabled, int tag) {
    if (disabled) return style.jingyong;
    switch (tag) {
    case 1: return style.jinliangpai;
    case 2: return style.yidingpai;
    case 3: return style.jinliangbupai;
    case 4: return style.bukepai;
    default: return style.kepai;
    }
}

LogFont RestrictionNameFont(int clientWidth, int clientHeight) {
    int h = static_cast<int>(clientHeight / 1.5);
    int w = static_cast<int>(h / 2.5);
    // Eight characters of width w plus 8 px must fit the width. Client 100 × 60 gives h = 40 and w
    // = 16; 136 > 100, so w = 16 − 36 / 8 = 12 and h = 30.
    if (8 * w + 8 > clientWidth) {
        w -= (8 * w + 8 - clientWidth) / 8;
        h = static_cast<int>(2.5 * w);
    }
    LogFont f;
    f.lfHeight = h;
    f.lfWidth = w;
    f.lfWeight = 400;
    f.lfCharSet = kAnsiCharset;
    f.lfPitchAndFamily = kFfSwiss;
    f.lfFaceName = "仿宋";
    return f;
}

Rect SchoolLabelRect(const Rect& inner) {
    const int dx = static_cast<int>(0.1 * inner.Width());
    const int dy = static_cast<int>(0.1 * inner.Height());
    return Rect{inner.left + dx, inner.top + dy, inner.right - dx, inner.bottom - dy};
}

LogFont SchoolLabelFont(int height) {
    LogFont f;
    f.lfHeight = height;
    f.lfWeight = 400;
    f.lfCharSet = kGb2312Charset;
    f.lfPitchAndFamily = kFfModern;
    f.lfFaceName = "黑体";
    return f;
}

int SchoolLabelFontHeight(const TextMeasurer& measurer, std::string_view label, const Rect& textRect) {
    // Starts at text height / 1.3. Labels with no characters or a zero average advance keep this
    // value.
    const int f = static_cast<int>(textRect.Height() / 1.3);
    if (f <= 0) return f;
    const int n = static_cast<int>(Utf16Length(label));
    if (n == 0) return f;
    const int a = measurer.Measure(SchoolLabelFont(f), label).cx / n;
    const int W = textRect.Width();
    if ((n + 2) * a <= W || a == 0) return f;
    // Scales the height so n + 2 average advances fill the width. Height 30 with 4 characters
    // measuring 120 px (a = 30) in a 150 px rect gives 150 / (1 × 6) = 25.
    return static_cast<int>(W / ((static_cast<double>(a) / f) * (n + 2)));
}
