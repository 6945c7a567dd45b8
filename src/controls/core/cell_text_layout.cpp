/*
 * Places the text lines of lesson cells and header cells in bands and picks their fonts from
 * rectangles and a text measurer, so layout is computed without a window. Lesson cells get bands
 * from LayoutCellTexts, and each line then gets its font from FittedCellLineFont, which shrinks a
 * band-derived height until the line fits. The corner and restricted headers return their
 * rectangles together with one font for all their lines.
 */
#include "controls/core/cell_text_layout.h"

#include "platform/text.h"

namespace {

constexpr std::uint8_t kGb2312Charset = 134;
constexpr std::uint8_t kPitchAndFamily = 0x30;

// Bands of one block over columns [left, right): line 1 from top1, the rest below.
void LayoutBlock(std::vector<CellTextLine>& out, const STR3_RCT& text, int block, int left,
                 int right, int top1, int T, int B, bool multiLineFirst) {
    const int h = B - T;
    const bool has3 = !text.str[2].empty();
    const Rect b1{left, top1, right, has3 ? T + 2 * h / 5 : T + 11 * h / 18};
    const Rect b2{left, b1.bottom, right, has3 ? b1.bottom + 3 * h / 10 : B - 1};
    const Rect b3{left, b2.bottom, right, B - 1};
    const Rect bands[3] = {b1, b2, b3};
    for (int i = 0; i < 3; ++i) {
        if (text.str[i].empty()) continue;
        out.push_back({bands[i], block, i, i == 0, i == 0 && multiLineFirst});
    }
}

}  // namespace

std::vector<CellTextLine> LayoutCellTexts(const Rect& cell, int kind, const STR3_RCT& first,
                                          const STR3_RCT& second) {
    std::vector<CellTextLine> out;
    const int L = cell.left, T = cell.top, Rt = cell.right, B = cell.bottom;
    const int h = B - T;
    switch (kind) {
    case 1: LayoutBlock(out, first, 0, L, Rt, T + 5, T, B, true); break;
    case 2: LayoutBlock(out, first, 0, L, Rt, T + 2, T, B, false); break;
    case 3: {
        const int half = (Rt - L) / 2;
        LayoutBlock(out, first, 0, L, Rt - half, T, T, B, false);
        LayoutBlock(out, second, 1, L + half, Rt, T, T, B, false);
        break;
    }
    case 4: {
        const bool has3 = !first.str[2].empty();
        const Rect b1{L + 2, T + 2, Rt - 2, has3 ? T + 11 * h / 18 : B - 2};
        if (!first.str[0].empty()) out.push_back({b1, 0, 0, true, false});
        if (has3) out.push_back({Rect{L + 2, b1.bottom, Rt - 2, B - 1}, 0, 2, false, false});
        break;
    }
    default: break;
    }
    return out;
}

LogFont CellLineFont(int height, bool bold) {
    LogFont f;
    f.lfHeight = height;
    f.lfWeight = bold ? 700 : 400;
    f.lfCharSet = kGb2312Charset;
    f.lfPitchAndFamily = kPitchAndFamily;
    f.lfFaceName = "宋体";
    return f;
}

int FitLineHeight(const TextMeasurer& measurer, const LogFont& font, std::string_view text,
                  int bandWidth) {
    const int f = font.lfHeight;
    // A non-positive height is returned unchanged, and so are empty text and a zero average glyph
    // width, which would otherwise divide by zero.
    if (f <= 0) return f;
    const int w = measurer.Measure(font, text).cx;
    if (w <= 9 * bandWidth / 10) return f;
    const int n = static_cast<int>(Utf16Length(text));
    if (n == 0) return f;
    const int a = w / n;
    if (a == 0) return f;
    // Example: f 20, band 100, and a text of 10 units measured 120 wide give a = 12, so the height
    // is 0.9 × 100 × 20 / 120 = 15.
    return static_cast<int>(0.9 * bandWidth * f / (static_cast<double>(n) * a));
}

LogFont FittedCellLineFont(const TextMeasurer& measurer, std::string_view text, const Rect& band,
                           bool bold) {
    LogFont font = CellLineFont(9 * band.Height() / 10, bold);
    font.lfHeight = FitLineHeight(measurer, font, text, band.Width());
    return font;
}

CornerHeadLayout LayoutCornerHead(const TextMeasurer& measurer, const Rect& r) {
    const int w = r.Width(), h = r.Height();
    CornerHeadLayout out;
    out.upper = Rect{r.left + w / 2, r.top + 5, r.right, r.top + h / 2};
    out.lower = Rect{r.left + 5, r.top + h / 2, r.left + w / 2, r.bottom - 5};
    out.font.lfFaceName = "仿宋";
    out.font.lfWeight = 400;
    out.font.lfCharSet = kGb2312Charset;
    out.font.lfPitchAndFamily = kPitchAndFamily;
    // The font starts at half the height less 5 and shrinks in proportion when four half-widths of
    // "星期" overflow the upper rectangle. For example, f 20, a 15 and width 40 give 40 × 20 / 60 =
    // 13.
    int f = h / 2 - 5;
    out.font.lfHeight = f;
    if (f > 0) {
        const int a = measurer.Measure(out.font, "星期").cx / 2;
        const int upperWidth = out.upper.Width();
        if (a * 4 > upperWidth) f = upperWidth * f / (a * 4);
        out.font.lfHeight = f;
    }
    return out;
}

RestrictedHeadLayout LayoutRestrictedHead(const Rect& r, std::string_view text, bool horizontal) {
    const int w = r.Width(), h = r.Height();
    RestrictedHeadLayout out;
    out.font.lfFaceName = "黑体";
    out.font.lfWeight = 400;
    if (horizontal) {
        // Height starts at 3/5 of the cell and width at height / 2.5, and the width drops by a
        // share of any overflow past 8 characters plus 8 pixels. For h 40 and w 60: f 24, c 9, and
        // 80 > 60, so c becomes 7 and f 17.
        int f = 3 * h / 5;
        int c = static_cast<int>(f / 2.5);
        if (8 * c + 8 > w) {
            c -= (8 * c + 8 - w) / 8;
            f = static_cast<int>(2.5 * c);
        }
        out.font.lfHeight = f;
        out.font.lfWidth = c;
        if (!text.empty()) out.lines.push_back({r, std::string(text)});
        return out;
    }
    std::vector<std::string> chars;
    // The text is split into whole UTF-8 characters, one per band, so a multi-byte character is
    // never cut.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        Utf8Next(text, pos);
        chars.emplace_back(text.substr(start, pos - start));
    }
    const int n = static_cast<int>(chars.size());
    if (n == 0) return out;
    const int b = h / n;
    int f = 4 * b / 5;
    int c = static_cast<int>(f / 2.5);
    if (6 * c + 6 > w) {
        c -= (6 * c + 6 - w) / 6;
        f = static_cast<int>(2.5 * c);
    }
    out.font.lfHeight = f;
    out.font.lfWidth = c;
    for (int i = 0; i < n; ++i)
        out.lines.push_back({Rect{r.left, r.top + i * b, r.right, r.top + (i + 1) * b}, chars[i]});
    return out;
}
