/*
 * Builds and lays out a timetable page. ChushiHuaBiao turns the school's weekdays and half-day
 * period counts into day columns, label rows and one cell per day and period, then calls
 * RecalcLayout. RecalcLayout splits the page rectangle into bands and columns in proportion to the
 * bili ratios. RecalcKejieLayout then places the text lines inside each filled cell through
 * LayoutBlock. Cells stay in build order (day, half-day, period), and the layout loop depends on
 * that order.
 */
#include "printing/core/print_course_doc.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "printing/core/print_math.h"

using printmath::Add;
using printmath::S;
using printmath::Step;
using printmath::T;

namespace {

constexpr Rect kHidden{};

void ClearRects(STR3_RCT& block) {
    for (Rect& r : block.rct) r = kHidden;
}

// Height of one of `below` lines under the subject in a block K high: its share, raised
// to `least` as far as a subject line no lower than these lines still fits above them.
int LineUnderSubject(int share, int K, int below, int least) { return std::max(share, std::min(least, K / (below + 1))); }

}  // namespace

void CPrintCourseDoc::ChushiHuaBiao(const SchoolStructure& s, int left, int top, int right, int bottom) {
    school = s;
    page = Rect{left, top, right, bottom};
    built = 1;
    const int D = school.xingqi.GetCount();
    // With no weekdays, no layout runs and the rows, cells and texts of an earlier call stay;
    // school, page and built are still set.
    if (D <= 0) return;

    const int n[4] = {school.info.zaodunum, school.info.mornum, school.info.aftnum, school.info.evenum};
    int perDay = 0;
    for (int k = 0; k < 4; ++k) {
        wubieCol[k].rows.resize(static_cast<std::size_t>(std::max(0, n[k])));
        perDay += std::max(0, n[k]);
    }
    xingqi.resize(static_cast<std::size_t>(D));
    // One cell per period per day: 5 days with 1+4+3+2 periods give 50 cells.
    kejie.resize(static_cast<std::size_t>(perDay) * static_cast<std::size_t>(D));

    // c walks kejie in the order RecalcLayout later gives rectangles: day by position
    // (GetAtByXuhao), then half-day 0 to 3, then period from 1.
    std::size_t c = 0;
    for (int w = 0; w < D; ++w) {
        const jgXingqiInfo& day = school.xingqi.GetAtByXuhao(w);
        for (int k = 0; k < 4; ++k)
            for (int j = 1; j <= n[k]; ++j) {
                COURSEBIAOKEJIE& cell = kejie[c++];
                cell.day = day.tian;
                cell.period = j;
                cell.wubie = k;
            }
        xingqi[static_cast<std::size_t>(w)].str = day.quancheng;
    }
    zhutitle.str = school.info.SchoolName + school.info.CourseName + "课程表";

    const int z = n[0], m = n[1], a = n[2], e = n[3];
    // A single morning-reading period gets no numbered label; its one row and the column carry the
    // same caption.
    if (z > 1) {
        wubieCol[0].str = "早 读";
        for (int j = 1; j <= z; ++j) wubieCol[0].rows[static_cast<std::size_t>(j - 1)].str = "第" + FormatInt(j) + "节";
    } else if (z == 1) {
        wubieCol[0].rows[0].str = "早 读";
        wubieCol[0].str = "早 读";
    }
    for (int k = 1; k < 4; ++k)
        for (int j = 1; j <= n[k]; ++j) wubieCol[k].rows[static_cast<std::size_t>(j - 1)].str = "第" + FormatInt(j) + "节";
    // The same band tests are repeated in RecalcLayout, which reads the counts back from the label
    // rows.
    if ((z > 0 || m > 0) && a > 0) wujian.str = "午    间    休    息";
    if (e > 0 && (z > 0 || m > 0 || a > 0)) kewai.str = "课    外    活    动";

    RecalcLayout(left, top, right, bottom);
}

// Works only from the label rows and day columns already built, so a copy can be laid out again at
// another size, such as printer pixels.
void CPrintCourseDoc::RecalcLayout(int left, int top, int right, int bottom) {
    page = Rect{left, top, right, bottom};
    const int D = static_cast<int>(xingqi.size());
    const int z = Count(0), m = Count(1), a = Count(2), e = Count(3);
    const bool hasNoon = (z + m > 0) && a > 0;
    const bool hasKewai = e > 0 && (z > 0 || m > 0 || a > 0);

    // Page units: with the default ratios, 5 days and 1+4+3+2 periods with both bands give UH =
    // 5.9 and UV = 10 + 2.6 + 1.2 = 13.8. On a page 1000 wide, one horizontal unit is about 169.5.
    const double UH = D * bili.xingqiWidth + bili.headWidth;
    double UV = (z + m + a + e) * bili.kejieHeight + bili.headHeight + bili.zhutitleHeight + bili.futitleHeight;
    if (hasNoon) UV += bili.fengeHeight;
    if (hasKewai) UV += bili.fengeHeight;

    const double W = static_cast<double>(right) - left;
    const double H = static_cast<double>(bottom) - top;
    const double hu = W / UH;
    const double vu = H / UV;

    // Every rectangle starts empty; a degenerate page keeps them so and nothing is drawn.
    zhutitle.rct = futitle.rct = head.rct = wujian.rct = kewai.rct = kHidden;
    for (STR_RCT& x : xingqi) x.rct = kHidden;
    for (COURSEBIAOWUBIE& col : wubieCol) {
        col.rct = kHidden;
        for (STR_RCT& r : col.rows) r.rct = kHidden;
    }
    for (COURSEBIAOKEJIE& cell : kejie) cell.rct = kHidden;
    // Each test is written as !(x > 0), so NaN sizes fail as well. This path is the only one that
    // hides the cells' text lines; otherwise RecalcKejieLayout sets them.
    if (!(UH > 0) || !(UV > 0) || !std::isfinite(hu) || !std::isfinite(vu) || !(W > 0) || !(H > 0)) {
        for (COURSEBIAOKEJIE& cell : kejie) {
            ClearRects(cell.text[0]);
            ClearRects(cell.text[1]);
        }
        return;
    }

    const int titleBottom = Add(top, T(bili.zhutitleHeight * vu));
    zhutitle.rct = Rect{Add(left, T(0.15 * W)), top, Add(right, -static_cast<std::int64_t>(T(0.15 * W))), titleBottom};
    const int subBottom = Add(titleBottom, T(bili.futitleHeight * vu));
    futitle.rct = Rect{left, titleBottom, right, subBottom};
    const int X0 = left;
    const int X1 = Add(left, T(bili.headWidth * hu));
    const int Y0 = Add(subBottom, T(bili.headHeight * vu));
    head.rct = Rect{X0, subBottom, X1, Y0};

    // Each size is converted once, so all day columns and period rows share one width or height.
    // XR, the right edge of the last day, can therefore differ from right by the rounding.
    const int cw = S(bili.xingqiWidth * hu);
    const int lw = S(bili.wubieWidth * hu);
    const int rh = S(bili.kejieHeight * vu);
    const int fh = S(bili.fengeHeight * vu);

    int x = X1;
    for (STR_RCT& day : xingqi) {
        day.rct = Rect{x, subBottom, Add(x, cw), Y0};
        x = Add(x, cw);
    }
    const int XR = x;

    // Rows and label column of one half-day from y; returns the column's bottom.
    auto layHalfDay = [&](int k, int y) {
        COURSEBIAOWUBIE& col = wubieCol[k];
        const int count = Count(k);
        // Period labels sit right of the half-day's label column (X0 + lw to X1), and the column
        // spans all of the half-day's rows.
        for (int j = 0; j < count; ++j)
            col.rows[static_cast<std::size_t>(j)].rct = Rect{Add(X0, lw), Step(y, j, rh), X1, Step(y, j + 1, rh)};
        col.rct = Rect{X0, y, Add(X0, lw), Step(y, count, rh)};
        return col.rct.bottom;
    };

    int y = Y0;
    // One morning-reading period is a single row across the whole header width, with no label rows
    // laid out.
    if (z == 1) {
        wubieCol[0].rct = Rect{X0, Y0, X1, Add(Y0, rh)};
        y = wubieCol[0].rct.bottom;
    } else if (z > 1) {
        y = layHalfDay(0, Y0);
    }
    if (m > 0) y = layHalfDay(1, y);
    if (hasNoon) {
        wujian.rct = Rect{X0, y, XR, Add(y, fh)};
        y = wujian.rct.bottom;
    }
    if (a > 0) y = layHalfDay(2, y);
    // The after-school row follows the afternoon, or the morning group when there is no
    // afternoon; the evening starts below it.
    if (hasKewai) {
        kewai.rct = Rect{X0, y, XR, Add(y, fh)};
        y = kewai.rct.bottom;
    }
    if (e > 0) layHalfDay(3, y);

    // Each cell takes its day column's left and right and its period row's top and bottom. For a
    // single morning-reading period, the column rectangle stands in for the row.
    std::size_t c = 0;
    for (int i = 0; i < D; ++i) {
        const Rect& col = xingqi[static_cast<std::size_t>(i)].rct;
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < Count(k) && c < kejie.size(); ++j) {
                const Rect& row = (k == 0 && z == 1) ? wubieCol[0].rct : wubieCol[k].rows[static_cast<std::size_t>(j)].rct;
                kejie[c++].rct = Rect{col.left, row.top, col.right, row.bottom};
            }
    }
}

// K is the inner cell height and sets every share, even when box is only half the cell's width.
// Lines not used by the chosen mode are hidden.
void CPrintCourseDoc::LayoutBlock(STR3_RCT& block, const Rect& box, int K, int wubie, int leastLine) const {
    const int x0 = box.left, y0 = box.top, x1 = box.right, y1 = box.bottom;
    const bool third = !block.str[2].empty();
    Rect* line = block.rct;
    // Without a third line, the main line is centred with K/6 above and below. With one, the third
    // line gets what is left after two thirds of K, raised by LineUnderSubject.
    if (canshu.onlysubject != 0) {
        if (!third) {
            line[0] = Rect{x0, Add(y0, S(K / 6.0)), x1, Add(y1, -static_cast<std::int64_t>(S(K / 6.0)))};
            line[1] = line[2] = kHidden;
        } else {
            const int mid = Add(y1, -static_cast<std::int64_t>(LineUnderSubject(K - S(2.0 * K / 3.0), K, 1, leastLine)));
            line[0] = Rect{x0, y0, x1, mid};
            line[2] = Rect{x0, mid, x1, y1};
            line[1] = kHidden;
        }
    } else if (wubie == 3 && canshu.wanzixiteacher != 0) {
        if (!third) {
            line[1] = Rect{x0, Add(y0, S(K / 4.0)), x1, Add(y1, -static_cast<std::int64_t>(S(K / 4.0)))};
            line[0] = line[2] = kHidden;
        } else {
            const int mid = Add(y0, S(K / 2.0));
            line[1] = Rect{x0, y0, x1, mid};
            line[2] = Rect{x0, mid, x1, y1};
            line[0] = kHidden;
        }
    } else if (!third) {
        const int mid = Add(y1, -static_cast<std::int64_t>(LineUnderSubject(S(K / 3.0), K, 1, leastLine)));
        line[0] = Rect{x0, y0, x1, mid};
        line[1] = Rect{x0, mid, x1, y1};
        line[2] = kHidden;
    } else {
        // Each line under the subject is raised at most to K / 3. For example, K = 90 and
        // leastLine 40: shares of about 22 and 23 both become 30, which leaves 30 for the main
        // line.
        const int secondLine = LineUnderSubject(S(K / 4.0), K, 2, leastLine);
        const int thirdLine = LineUnderSubject(S(K / 2.0) - S(K / 4.0), K, 2, leastLine);
        const int mid = Add(y1, -(static_cast<std::int64_t>(secondLine) + thirdLine));
        const int low = Add(mid, secondLine);
        line[0] = Rect{x0, y0, x1, mid};
        line[1] = Rect{x0, mid, x1, low};
        line[2] = Rect{x0, low, x1, y1};
    }
}

void CPrintCourseDoc::RecalcKejieLayout(int leastLine) {
    for (COURSEBIAOKEJIE& cell : kejie) {
        // Type 0 and unknown types are skipped and keep their line rectangles.
        if (cell.type < 1 || cell.type > 4) continue;
        const Rect& r = cell.rct;
        const int my = S(0.025 * (static_cast<double>(r.bottom) - r.top));
        const int mx = S(0.025 * (static_cast<double>(r.right) - r.left));
        const Rect inner{Add(r.left, mx), Add(r.top, my), Add(r.right, -static_cast<std::int64_t>(mx)),
                         Add(r.bottom, -static_cast<std::int64_t>(my))};
        const int K = Add(inner.bottom, -static_cast<std::int64_t>(inner.top));
        switch (cell.type) {
        case 1:
        case 2:
            LayoutBlock(cell.text[0], inner, K, cell.wubie, leastLine);
            break;
        case 3: {
            // The midpoint is computed in 64 bits so that wide coordinates cannot overflow the
            // sum.
            const int mid = static_cast<int>(inner.left + (static_cast<std::int64_t>(inner.right) - inner.left) / 2);
            LayoutBlock(cell.text[0], Rect{inner.left, inner.top, mid, inner.bottom}, K, cell.wubie, leastLine);
            LayoutBlock(cell.text[1], Rect{mid, inner.top, inner.right, inner.bottom}, K, cell.wubie, leastLine);
            break;
        }
        case 4: {
            Rect* line = cell.text[0].rct;
            if (cell.text[0].str[2].empty()) {
                line[0] = Rect{r.left, Add(r.top, S(K / 6.0)), r.right, Add(r.bottom, -static_cast<std::int64_t>(S(K / 6.0)))};
                line[2] = kHidden;
            } else {
                const int bottom = Add(r.bottom, -static_cast<std::int64_t>(my));
                // The third line's share is what lies below two thirds of K from the cell's top,
                // down to the inner bottom.
                const int share = Add(bottom, -static_cast<std::int64_t>(Add(r.top, S(2.0 * K / 3.0))));
                const int mid = Add(bottom, -static_cast<std::int64_t>(LineUnderSubject(share, K, 1, leastLine)));
                line[0] = Rect{r.left, r.top, r.right, mid};
                line[2] = Rect{r.left, mid, r.right, bottom};
            }
            line[1] = kHidden;
            break;
        }
        }
    }
}

// Both blocks are replaced, including their line rectangles, so RecalcKejieLayout must run
// afterwards.
void CPrintCourseDoc::SetKejieText(const Timeslice& ts, const STR3_RCT texts[2], int type) {
    const int i = FindKejie(ts.day, ts.period, ts.wubie);
    if (i < 0) return;
    COURSEBIAOKEJIE& cell = kejie[static_cast<std::size_t>(i)];
    cell.text[0] = texts[0];
    cell.text[1] = texts[1];
    cell.type = type;
}

int CPrintCourseDoc::FindKejie(int day, int period, int wubie) const {
    // For example, day 3, half-day 1, period 4 gives 314. The search is linear and the first match
    // wins.
    const long long code = static_cast<long long>(day) * 100 + static_cast<long long>(wubie) * 10 + period;
    for (std::size_t i = 0; i < kejie.size(); ++i)
        if (kejie[i].Code() == code) return static_cast<int>(i);
    return -1;
}

COURSEBIAOKEJIE CPrintCourseDoc::GetKejie(const Timeslice& ts) const {
    const int i = FindKejie(ts.day, ts.period, ts.wubie);
    return i < 0 ? COURSEBIAOKEJIE{} : kejie[static_cast<std::size_t>(i)];
}
