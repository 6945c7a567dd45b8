// Font fitting of the printed timetable page: every text gets the largest font of its
// kind that its rectangle (or its share of the subtitle line) holds.
#include "printing/core/fit_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/format.h"
#include "platform/text.h"
#include "printing/core/page_texts.h"
#include "printing/core/print_course_doc.h"
#include "printing/core/print_math.h"

using printmath::T;

namespace {

// Heading is rule A's face, and the two plain kinds serve the subtitle and the labels. Every font
// has weight 400.
enum class FontKind { Heading, PlainBlack, PlainSong };

LogFont MakeFont(FontKind kind, int height) {
    LogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = 400;
    switch (kind) {
    case FontKind::Heading:
        lf.lfFaceName = "黑体";
        lf.lfCharSet = 134;
        lf.lfPitchAndFamily = 48;
        break;
    case FontKind::PlainBlack:
        lf.lfFaceName = "黑体";
        lf.lfCharSet = 1;
        break;
    case FontKind::PlainSong:
        lf.lfFaceName = "仿宋";
        lf.lfCharSet = 1;
        break;
    }
    return lf;
}

// Length in UTF-16 units, the count that the average-width arithmetic divides by.
int Units(std::string_view text) { return static_cast<int>(Utf16Length(text)); }

class Fitter {
public:
    explicit Fitter(const TextMeasurer& m) : m_(m) {}

    // Automatic title and cell lines.
    void RuleA(const std::string& text, const Rect& r, LogFont& out) const {
        if (text.empty()) return;
        // The height starts at 0.8 of the rectangle's height. A zero or negative height is stored
        // unmeasured. The width is shrunk only when the text is wider than 0.8 of the rectangle.
        int h = T(0.8 * (static_cast<double>(r.bottom) - r.top));
        LogFont lf = MakeFont(FontKind::Heading, h);
        if (h > 0) {
            const TextExtent ext = m_.Measure(lf, text);
            const int n = Units(text);
            if (ext.cx > T(0.8 * (static_cast<double>(r.right) - r.left))) {
                h = ShrinkToWidth(0.8 * (static_cast<double>(r.right) - r.left), ext.cx, n, h, n, h);
                lf.lfHeight = h;
            }
        }
        out = lf;
    }

    // Every other text: from a base height, shrunk so that n + 2 average characters fit
    // `avail`; the overflow test counts n + `extraTest`.
    void RuleB(const std::string& text, double avail, int base, FontKind kind, LogFont& out, int extraTest = 2) const {
        if (text.empty()) return;
        int h = base;
        LogFont lf = MakeFont(kind, h);
        if (h > 0) {
            const TextExtent ext = m_.Measure(lf, text);
            const int n = Units(text);
            // q is the average character width per unit of height, using integer division of the
            // width. Example: "星期" at base 20 measures 40 wide, so q = 1. With avail 50 the test
            // gives 4 × 20 = 80 > 50, and the height becomes 50 / 4 = 12.5 as T converts it.
            const double q = static_cast<double>(ext.cx / n) / h;
            if ((n + extraTest) * static_cast<double>(h) * q > avail) {
                h = ShrinkToWidth(avail, ext.cx, n, h, n + 2, h);
                lf.lfHeight = h;
            }
        }
        out = lf;
    }

    // The user's font, shrunk to 0.8 of the rectangle's height and width where needed.
    void UserRule(const std::string& text, const Rect& r, const LogFont& user, LogFont& out) const {
        if (text.empty()) return;
        LogFont lf = user;
        // The magnitude is taken in 64 bits and clamped, so INT_MIN gives INT_MAX instead of
        // overflowing.
        const long long absH = std::llabs(static_cast<long long>(user.lfHeight));
        lf.lfHeight = absH > INT_MAX ? INT_MAX : static_cast<int>(absH);
        lf.lfWidth = 0;
        const double W = static_cast<double>(r.right) - r.left;
        const double H = static_cast<double>(r.bottom) - r.top;
        if (lf.lfHeight > 0) {
            TextExtent ext = m_.Measure(lf, text);
            // The height is cut first and the text measured again, so the width test uses the
            // extent at the reduced height.
            if (ext.cy > 0.8 * H) {
                lf.lfHeight = T(0.8 * H);
                if (lf.lfHeight > 0) ext = m_.Measure(lf, text);
            }
            if (lf.lfHeight > 0 && ext.cx > 0.8 * W)
                lf.lfHeight = ShrinkToWidth(0.8 * W, ext.cx, Units(text), lf.lfHeight, Units(text), lf.lfHeight);
        }
        out = lf;
    }

private:
    const TextMeasurer& m_;
};

int HeightOf(const Rect& r) { return r.Height(); }
double Width(const Rect& r) { return static_cast<double>(r.right) - r.left; }

}  // namespace

// Scales `size` so that `chars` average characters fill `avail`. For example, avail 300, cx 500, n
// 10 and size 50 give q = 1 and 300 / 10 = 30. Returns `keep` on no characters, on a zero or
// non-finite divisor (cx below n makes q zero) and on a non-finite result.
int ShrinkToWidth(double avail, int cx, int n, int size, int chars, int keep) {
    if (n <= 0) return keep;
    const double q = static_cast<double>(cx / n) / size;
    const double divisor = q * chars;
    if (!(divisor != 0) || !std::isfinite(divisor)) return keep;
    const double v = avail / divisor;
    return std::isfinite(v) ? T(v) : keep;
}

int FitSizeToWidth(const TextMeasurer& m, std::string_view text, int avail, int start,
                   const std::function<LogFont(int)>& fontAt) {
    // Each step lands near the fit; the bound only guards a measurer that does not scale.
    constexpr int kMaxSteps = 32;
    const int n = Units(text);
    int size = start;
    // Each step lowers the size by at least one and keeps it at least 1, so the loop ends. A start
    // at or below 1, or empty text, returns start unmeasured. The last size tried is returned even
    // when it still overflows.
    for (int step = 0; step < kMaxSteps && size > 1 && n > 0; ++step) {
        const int cx = m.Measure(fontAt(size), text).cx;
        if (cx <= avail) return size;
        size = std::max(1, std::min(size - 1, ShrinkToWidth(avail, cx, n, size, n, size - 1)));
    }
    return size;
}

int LeastCellLine(const TextMeasurer& screen, int dpiY) {
    const int screenDpi = screen.DpiY();
    if (screenDpi <= 0 || dpiY <= 0) return 0;
    // The cell height of heading characters 6 pt high; rule A gives a line 0.8 of its height.
    const LogFont six = MakeFont(FontKind::Heading, -static_cast<int>(std::lround(6.0 * screenDpi / 72.0)));
    const int cell = screen.Measure(six, "国").cy;
    if (cell <= 0) return 0;
    const long long over = 4LL * screenDpi;
    // Ceiling of cell × dpiY / screenDpi / 0.8: the rectangle height whose 0.8 line equals the
    // screen cell scaled to the target resolution. With cell 11, screen 96 and dpiY 600, 33000 /
    // 384 rounds up to 86. Then 0.8 × 86 = 68.8, just over 11 × 600 / 96 = 68.75.
    return T(static_cast<double>((5LL * cell * dpiY + over - 1) / over));
}

void CPrintCourseDoc::FitFonts(const TextMeasurer& measurer) {
    const Fitter fit(measurer);
    // User fonts apply only when automatic fitting is off and the user's height is non-zero; every
    // other case falls back to rule A.
    const bool user = font.zidong == 0;

    if (user && font.zhulf.lfHeight != 0)
        fit.UserRule(zhutitle.str, zhutitle.rct, font.zhulf, zhutitle.lf);
    else
        fit.RuleA(zhutitle.str, zhutitle.rct, zhutitle.lf);

    {
        const Rect& r = futitle.rct;
        const double W = Width(r);
        const double H = static_cast<double>(r.bottom) - r.top;
        // Subtitle texts start from the line height over 1.3, and their available widths repeat
        // the x positions DrawCourseBiao uses. The subjects' overflow test counts one extra
        // character instead of two.
        const int base = T(H / 1.3);
        const int x0 = T(0.05 * T(0.3 * W));
        const int x1 = T(0.3 * W);
        fit.RuleB(futitle.name, static_cast<double>(x1) - x0, base, FontKind::PlainBlack, futitle.lf[0]);
        fit.RuleB(futitle.subjects, T(0.29 * W), base, FontKind::PlainSong, futitle.lf[1], 1);
        fit.RuleB(TotalMeasureText(futitle.total), T(0.21 * W), base, FontKind::PlainSong, futitle.lf[3]);
        fit.RuleB(DateText(futitle.date), (W - T(0.05 * W)) - T(0.81 * W), base, FontKind::PlainSong, futitle.lf[2]);
    }
    {
        const Rect& r = head.rct;
        // The head text gets the right half of the header cell and half its height less 5,
        // matching the 5-unit insets of the drawing.
        const long long avail = r.right - (r.left + (static_cast<long long>(r.right) - r.left) / 2);
        const long long base = (static_cast<long long>(r.bottom) - r.top) / 2 - 5;
        fit.RuleB("星期", static_cast<double>(avail), static_cast<int>(base), FontKind::PlainSong, head.lf);
    }
    for (STR_RCT& x : xingqi) fit.RuleB(x.str, Width(x.rct), T(HeightOf(x.rct) / 1.8), FontKind::PlainSong, x.lf);

    // Columns and separators are fitted under the same row-count conditions as DrawCourseBiao
    // draws them. Early and morning labels start at half the row height, afternoon and evening
    // labels at the height over 1.5.
    const int z = Count(0), m = Count(1), a = Count(2), e = Count(3);
    auto columnWord = [&](int k, const char* word) {
        COURSEBIAOWUBIE& col = wubieCol[k];
        fit.RuleB(word, Width(col.rct), (HeightOf(col.rct) / 2) / 2, FontKind::PlainSong, col.lf);
    };
    auto periodLabels = [&](int k, bool half) {
        for (STR_RCT& row : wubieCol[k].rows) {
            const int base = half ? HeightOf(row.rct) / 2 : T(HeightOf(row.rct) / 1.5);
            fit.RuleB(row.str, Width(row.rct), base, FontKind::PlainSong, row.lf);
        }
    };
    auto separator = [&](STR_RCT& row) {
        fit.RuleB(row.str, Width(row.rct), T(HeightOf(row.rct) / 1.5), FontKind::PlainSong, row.lf);
    };

    if (z == 1) {
        COURSEBIAOWUBIE& col = wubieCol[0];
        fit.RuleB(col.str, Width(col.rct), T(0.3 * HeightOf(col.rct)), FontKind::PlainSong, col.lf);
    } else if (z > 1) {
        columnWord(0, "早");
        periodLabels(0, true);
    }
    if (m > 0) {
        columnWord(1, " 上 ");
        periodLabels(1, true);
    }
    if (z + m > 0 && a > 0) separator(wujian);
    if (a > 0) {
        columnWord(2, " 下 ");
        periodLabels(2, false);
    }
    if (e > 0 && (z > 0 || m > 0 || a > 0)) separator(kewai);
    if (e > 0) {
        columnWord(3, " 晚 ");
        periodLabels(3, false);
    }

    // The line index picks the user font: the main line, the second line and the third line.
    const LogFont* userLines[3] = {&font.kejiezhu, &font.kejiefu, &font.kejiefu2};
    auto fitBlock = [&](STR3_RCT& block, bool skipSecond) {
        for (int l = 0; l < 3; ++l) {
            if (skipSecond && l == 1) continue;
            if (block.str[l].empty() || block.rct[l].IsEmpty()) continue;
            if (user && userLines[l]->lfHeight != 0)
                fit.UserRule(block.str[l], block.rct[l], *userLines[l], block.lf[l]);
            else
                fit.RuleA(block.str[l], block.rct[l], block.lf[l]);
        }
    };
    for (COURSEBIAOKEJIE& cell : kejie) {
        if (cell.type < 1 || cell.type > 4) continue;
        fitBlock(cell.text[0], cell.type == 4);
        if (cell.type == 3) fitBlock(cell.text[1], false);
    }
}
