/*
 * Computes the geometry and texts of the unplaced-lesson pool. LayoutPool places equal buttons on
 * a grid that starts 10 px from the canvas corner, and it sizes the canvas. FreePoolCaption picks
 * the lowest unused numeric caption. LayoutPoolButtonTexts cuts one button into text bands with
 * table heights, and PoolLineFont then shrinks each height to fit the measured text. A painter
 * calls LayoutPoolButtonTexts first and passes each line it returns to PoolLineFont.
 */
#include "controls/core/pool_layout.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "controls/core/text_records.h"
#include "platform/format.h"
#include "platform/text.h"

PoolLayout LayoutPool(const PoolLayoutInput& in) {
    PoolLayout out;
    // One grid step is the button size plus the gap: 200 + 5 = 205 wide and 80 + 5 = 85 high with
    // the defaults.
    const int cw = in.buttonWidth + in.gapX, ch = in.buttonHeight + in.gapY;
    const auto place = [&](int column, int row) {
        const int left = 10 + column * cw, top = 10 + row * ch;
        out.buttons.push_back(Rect{left, top, left + in.buttonWidth, top + in.buttonHeight});
    };
    // Column flow fills each column from top to bottom before moving right. The row count is how
    // many steps fit the client height, with at least 1.
    if (in.columnFlow) {
        const int rows = std::max(1, in.clientHeight / ch);
        // Example: client height 200 with step 85 gives 2 rows, so index 5 goes to column 2, row
        // 1.
        for (int i = 0; i < in.count; ++i) place(i / rows, i % rows);
        const int columns = std::max(1, (in.count + rows - 1) / rows);
        out.canvasWidth = 10 + columns * cw;
        // With several columns, or with a single row, the canvas height is exactly the used rows.
        // A single column of several rows takes the client height plus scrollY instead.
        out.canvasHeight = columns > 1 || rows == 1 ? 10 + rows * ch : in.clientHeight + in.scrollY;
    } else {
        // Row flow fits as many columns as the client width allows (at least 1) and fills them
        // left to right, then downward.
        const int columns = std::max(1, in.clientWidth / cw);
        for (int i = 0; i < in.count; ++i) place(i % columns, i / columns);
        const int rows = std::max(1, (in.count + columns - 1) / columns);
        out.canvasHeight = 10 + rows * ch;
        // This mirrors the column case: several rows or a single column size the width exactly,
        // while one row of several columns takes the client width plus scrollX.
        out.canvasWidth = rows > 1 || columns == 1 ? 10 + columns * cw : in.clientWidth + in.scrollX;
    }
    return out;
}

int FreePoolCaption(const std::vector<std::string>& captions) {
    // A set makes each candidate check constant time, and duplicate captions collapse. For
    // example, {"0", "1", "3"} yields 2, and -1 comes back only when all of 0..999 are taken.
    const std::unordered_set<std::string> taken(captions.begin(), captions.end());
    for (int n = 0; n < kPoolCaptionLimit; ++n)
        if (!taken.count(FormatInt(n))) return n;
    return -1;
}

std::vector<PoolTextLine> LayoutPoolButtonTexts(const Rect& c, int kind, const NoCourseButtonText& first,
                                                const NoCourseButtonText& second, int count) {
    std::vector<PoolTextLine> out;
    // Appended to every third line; count 3 gives "(3节)".
    const std::string countText = "(" + FormatInt(count) + "节)";
    const int H = c.Height();
    const auto add = [&](Rect band, const std::string& text, bool heiti, int height) {
        // Empty texts produce no entry, so a block can give fewer than three lines.
        if (text.empty()) return;
        out.push_back(PoolTextLine{band, text, heiti, height});
    };
    // Three lines of one column: the first from top to T + 0.4H, the second 0.3H high,
    // the third down to one pixel above the bottom.
    const auto column = [&](int left, int right, int top, const NoCourseButtonText& b, double d1, double d2,
                            bool firstIsFactor, bool secondIsFactor) {
        // Band boundaries are fractions of the whole client height from c.top, whatever the
        // column's own top offset is. With H = 80 and top 0, y1 = 32 and y2 = 56.
        const int y1 = c.top + static_cast<int>(0.4 * H);
        const int y2 = y1 + static_cast<int>(0.3 * H);
        const Rect r1{left, top, right, y1}, r2{left, y1, right, y2}, r3{left, y2, right, c.bottom - 1};
        // A factor multiplies the band height and a divisor divides it: a 27 px band gives 24 with
        // factor 0.9 and 20 with divisor 1.3.
        const auto h = [](const Rect& r, double d, bool factor) {
            return static_cast<int>(factor ? r.Height() * d : r.Height() / d);
        };
        add(r1, b.str[0], true, h(r1, d1, firstIsFactor));
        add(r2, b.str[1], false, h(r2, d2, secondIsFactor));
        // The third line is never empty because the count text is always appended; its height is
        // band / 1.2.
        add(r3, b.str[2] + countText, false, static_cast<int>(r3.Height() / 1.2));
    };
    switch (kind) {
    case 1: column(c.left, c.right, c.top + 5, first, 0.9, 1.2, true, false); break;
    case 2: column(c.left, c.right, c.top + 2, first, 1.3, 0.9, false, true); break;
    // Kind 3 splits the client into two columns, the first block on the left and the second on the
    // right, with every line at band / 1.25.
    case 3: {
        const int half = c.Width() / 2;
        column(c.left, c.right - half, c.top, first, 1.25, 1.25, false, false);
        // This records the line count before the right column so the check below can tell whether
        // that column added anything.
        const std::size_t before = out.size();
        column(c.left + half, c.right, c.top, second, 1.25, 1.25, false, false);
        // The right column's last line only with a first line in block 1.
        if (second.str[0].empty() && out.size() > before) out.pop_back();
        break;
    }
    case 4: {
        // Kind 4 has two bands and skips the block's second line. With H = 72 and top 0, r1 runs
        // from 2 to 72 − 44 = 28 and r2 from 28 to 71.
        const Rect r1{c.left + 2, c.top + 2, c.right - 2, c.bottom - H * 11 / 18};
        const Rect r2{c.left + 2, r1.bottom, c.right - 2, c.bottom - 1};
        add(r1, first.str[0], true, static_cast<int>(0.9 * r1.Height()));
        add(r2, first.str[2] + countText, false, static_cast<int>(r2.Height() / 1.2));
        break;
    }
    default: break;
    }
    return out;
}

LogFont PoolLineFont(const TextMeasurer& measurer, const PoolTextLine& line) {
    LogFont f;
    f.lfHeight = line.height;
    f.lfWeight = 400;
    f.lfCharSet = 134;
    f.lfPitchAndFamily = 48;
    f.lfFaceName = line.heiti ? "黑体" : "仿宋";
    // A nonpositive table height is returned unfitted, with no measuring.
    if (f.lfHeight <= 0) return f;
    const int cx = measurer.Measure(f, line.text).cx;
    const int W = line.band.Width();
    // Text that fits within 90% of the band keeps its table height.
    if (cx <= static_cast<int>(0.9 * W)) return f;
    const int n = static_cast<int>(Utf16Length(line.text));
    const int a = n > 0 ? cx / n : 0;
    if (a == 0) return f;
    // The height is scaled so that n average characters span 0.9 W. Example: height 24 with 10
    // characters measuring 300 px in a 200 px band gives a = 30 and a new height of 180 / 12.5 =
    // 14.
    f.lfHeight = static_cast<int>(0.9 * W / (static_cast<double>(a) / line.height * n));
    return f;
}
