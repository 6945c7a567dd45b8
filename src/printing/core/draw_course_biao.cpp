// The one drawing routine of the timetable page, for the preview and the printer alike.
#include <cstdlib>

#include "printing/core/page_texts.h"
#include "printing/core/print_course_doc.h"
#include "printing/core/print_math.h"

using printmath::Add;
using printmath::T;

namespace {

// Draws onto the canvas with every font height multiplied by `scale`. Empty rectangles and empty
// texts draw nothing.
class PageDrawer {
public:
    PageDrawer(Canvas& c, double scale) : c_(c), scale_(scale) {}

    // Cell lines take the height's magnitude before scaling, while other fonts keep its sign.
    // Width is reset to 0 so that it follows the scaled height.
    LogFont Scaled(const LogFont& lf, bool absolute) const {
        LogFont out = lf;
        const double h = absolute ? std::abs(static_cast<double>(lf.lfHeight)) : lf.lfHeight;
        out.lfHeight = T(h * scale_);
        out.lfWidth = 0;
        return out;
    }
    void Box(const Rect& r) const {
        if (!r.IsEmpty()) c_.Rectangle(r);
    }
    void Text(const Rect& r, const std::string& s, const LogFont& lf, TextAlign align = TextAlign::Center,
              bool cellLine = false) const {
        if (s.empty() || r.IsEmpty()) return;
        c_.Text(r, s, Scaled(lf, cellLine), align);
    }
    // A half-day column: its box and two words, one in each half.
    void Column(const COURSEBIAOWUBIE& col, const char* upper, const char* lower) const {
        const Rect& r = col.rct;
        // The midpoint is computed in 64 bits, so bottom minus top of a tall rectangle cannot
        // overflow int.
        const int mid = static_cast<int>(r.top + (static_cast<long long>(r.bottom) - r.top) / 2);
        Box(r);
        Text(Rect{r.left, r.top, r.right, mid}, upper, col.lf);
        Text(Rect{r.left, mid, r.right, r.bottom}, lower, col.lf);
        Rows(col);
    }
    void Rows(const COURSEBIAOWUBIE& col) const {
        for (const STR_RCT& row : col.rows) {
            Box(row.rct);
            Text(row.rct, row.str, row.lf);
        }
    }
    void Lines(const STR3_RCT& block, bool skipSecond) const {
        for (int l = 0; l < 3; ++l)
            if (!(skipSecond && l == 1)) Text(block.rct[l], block.str[l], block.lf[l], TextAlign::Center, true);
    }

private:
    Canvas& c_;
    double scale_;
};

}  // namespace

void DrawCourseBiao(Canvas& canvas, const CPrintCourseDoc& page, const PRINTCANSHU& flags, double scale) {
    const PageDrawer d(canvas, scale);

    d.Text(page.zhutitle.rct, page.zhutitle.str, page.zhutitle.lf);

    {
        const COURSEBIAOFUTITLE& f = page.futitle;
        // The subtitle line is split by shares of its width W, and FitFonts repeats these shares
        // for its available widths. With W = 1000 the name spans 15 to 300, the subjects 300 to
        // 590, the total 600 to 810 and the date 810 to 950.
        const int L = f.rct.left, Tp = f.rct.top, R = f.rct.right, B = f.rct.bottom;
        const double W = static_cast<double>(R) - L;
        const int x30 = Add(L, T(0.3 * W));
        d.Text(Rect{Add(L, T(0.05 * T(0.3 * W))), Tp, x30, B}, f.name, f.lf[0], TextAlign::Left);
        if (flags.renjiaoxueke != 0) d.Text(Rect{x30, Tp, Add(x30, T(0.29 * W)), B}, f.subjects, f.lf[1], TextAlign::Left);
        if (flags.zongjieshu != 0) {
            const int x60 = Add(L, T(0.6 * W));
            d.Text(Rect{x60, Tp, Add(x60, T(0.21 * W)), B}, TotalDrawText(f.total), f.lf[3], TextAlign::Left);
        }
        d.Text(Rect{Add(L, T(0.81 * W)), Tp, Add(R, -static_cast<long long>(T(0.05 * W))), B}, DateText(f.date), f.lf[2],
               TextAlign::Right);
    }

    {
        const Rect& r = page.head.rct;
        if (!r.IsEmpty()) {
            // The header cell gets a diagonal from top-left to one unit above bottom-right. 星期
            // sits in the upper-right half and 课节 in the lower-left half, each inset by 5 units.
            const int midX = static_cast<int>(r.left + (static_cast<long long>(r.right) - r.left) / 2);
            const int midY = static_cast<int>(r.top + (static_cast<long long>(r.bottom) - r.top) / 2);
            canvas.Rectangle(r);
            canvas.Line(r.left, r.top, r.right, Add(r.bottom, -1));
            d.Text(Rect{midX, Add(r.top, 5), r.right, midY}, "星期", page.head.lf);
            d.Text(Rect{Add(r.left, 5), midY, midX, Add(r.bottom, -5)}, "课节", page.head.lf);
        }
    }

    for (const STR_RCT& x : page.xingqi) {
        d.Box(x.rct);
        d.Text(x.rct, x.str, x.lf);
    }

    const int z = static_cast<int>(page.wubieCol[0].rows.size());
    const int m = static_cast<int>(page.wubieCol[1].rows.size());
    const int a = static_cast<int>(page.wubieCol[2].rows.size());
    const int e = static_cast<int>(page.wubieCol[3].rows.size());
    // An early-reading column of one row is drawn as a single box with its own text. More rows get
    // the two-word column like the other parts.
    if (z == 1) {
        d.Box(page.wubieCol[0].rct);
        d.Text(page.wubieCol[0].rct, page.wubieCol[0].str, page.wubieCol[0].lf);
    } else if (z > 1) {
        d.Column(page.wubieCol[0], " 早 ", " 读 ");
    }
    if (m > 0) d.Column(page.wubieCol[1], " 上 ", " 午 ");
    // The lunch separator appears only between a morning part (early or morning rows) and
    // afternoon rows. The extracurricular separator appears only when evening rows follow some
    // earlier part.
    if ((z > 0 || m > 0) && a > 0) {
        d.Box(page.wujian.rct);
        d.Text(page.wujian.rct, page.wujian.str, page.wujian.lf);
    }
    if (a > 0) d.Column(page.wubieCol[2], " 下 ", " 午 ");
    if (e > 0 && (z > 0 || m > 0 || a > 0)) {
        d.Box(page.kewai.rct);
        d.Text(page.kewai.rct, page.kewai.str, page.kewai.lf);
    }
    if (e > 0) d.Column(page.wubieCol[3], " 晚 ", " 上 ");

    for (const COURSEBIAOKEJIE& cell : page.kejie) {
        d.Box(cell.rct);
        switch (cell.type) {
        case 1:
        case 2:
            d.Lines(cell.text[0], false);
            break;
        case 3:
            d.Lines(cell.text[0], false);
            d.Lines(cell.text[1], false);
            break;
        case 4:
            d.Lines(cell.text[0], true);
            break;
        default:
            break;
        }
    }
}
