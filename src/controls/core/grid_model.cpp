/*
 * Builds a school's weekly grid as data and then places it. BuildGridPlan lists the heads and
 * cells, ReadableHeadRoom finds by trial the least sizes that keep every head readable, and
 * LayoutGrid turns a plan, a canvas size and that room into rectangles parallel to the plan's
 * arrays. Heads are reached only through the plan's index fields, so the layout depends on
 * BuildGridPlan's build order and on which heads it left out (-1). GridCtrlHeight and
 * GridMinimumCanvas size a control or scrolling canvas from the same proportions: 0.6 of a cell
 * width for the head column, 0.9 of a row for the header and 0.2 of a row per separator.
 */
#include "controls/core/grid_model.h"

#include <algorithm>

#include "controls/core/cell_codes.h"
#include "controls/core/cell_text_layout.h"
#include "platform/format.h"

namespace {

// Indexed by half-day 0..3; entry 0 becomes the ZaoduLabel, written on one line, and the other
// three become vertical HalfDayLabels.
const char* const kHalfDayLabels[4] = {"早  读", "上午", "下午", "晚自习"};

// A side of a band so long that only the other side limits a head's font.
constexpr int kUnbounded = 100000;

// The font height LayoutRestrictedHead gives a head in a band of w × h, written as the plan
// writes it or, with `across`, on one line.
int HeadFontHeight(const GridHead& head, int w, int h, bool across = false) {
    // A head that is not vertical is always fitted on one line, and `across` forces that for a
    // vertical one too; only the resulting font height is kept.
    return LayoutRestrictedHead(Rect{0, 0, w, h}, head.text, across || !head.vertical).font.lfHeight;
}

// The smallest n from 1 on for which ok(n) holds; `limit` when none below it does.
template <class Ok>
int LeastSize(Ok ok, int limit = 4000) {
    // Tries every n in turn and assumes ok stays true once it holds; otherwise it returns the
    // first n that happens to pass. A result of 4000 then acts as the room's size.
    for (int n = 1; n < limit; ++n)
        if (ok(n)) return n;
    return limit;
}

// Rows a half-day label spans: the single morning-reading label stands in one row.
int LabelRows(const GridPlan& plan, int wubie) { return wubie == 0 && plan.counts[0] == 1 ? 1 : plan.counts[wubie]; }

// Appends a head and returns its index in plan.heads, the value the plan's index fields store.
int AddHead(GridPlan& plan, GridHeadKind kind, std::string text, bool vertical = false) {
    plan.heads.push_back({kind, std::move(text), vertical});
    return static_cast<int>(plan.heads.size()) - 1;
}

// Period heads are numbered from 1 in each half-day, and their indices are kept in order, so
// periodHeads[w][k] is period k+1.
void AddPeriodHeads(GridPlan& plan, int wubie) {
    for (int k = 1; k <= plan.counts[wubie]; ++k)
        plan.periodHeads[wubie].push_back(
            AddHead(plan, GridHeadKind::Period, "第" + FormatInt(k) + "节"));
}

}  // namespace

// Scans the cells in build order, comparing CellKey of the arguments with each cell's code; `day`
// is the weekday value stored in the slot, not the display column.
int GridPlan::FindCell(int day, int period, int wubie) const {
    const int key = CellKey(day, period, wubie);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].ts.GetCode() == key) return static_cast<int>(i);
    return -1;
}

// The order of the AddHead calls below fixes plan.heads; within a half-day, the period heads come
// before its label.
GridPlan BuildGridPlan(const SchoolStructure& school) {
    GridPlan plan;
    plan.days = school.xingqi.GetCount();
    for (int w = 0; w < 4; ++w) plan.counts[w] = school.GetKejieNum(w);
    const int Z = plan.counts[0], M = plan.counts[1], A = plan.counts[2], E = plan.counts[3];

    plan.corner = AddHead(plan, GridHeadKind::Corner, "");
    for (int i = 0; i < plan.days; ++i)
        plan.dayHeads.push_back(AddHead(plan, GridHeadKind::Day, school.xingqi.GetAtByXuhao(i).quancheng));
    // A single morning-reading period gets only its label, which LayoutGrid stretches across the
    // whole head column; two or more periods get period heads beside it.
    if (Z >= 1) {
        plan.labels[0] = AddHead(plan, GridHeadKind::ZaoduLabel, kHalfDayLabels[0]);
        if (Z >= 2) AddPeriodHeads(plan, 0);
    }
    if (M > 0) {
        AddPeriodHeads(plan, 1);
        plan.labels[1] = AddHead(plan, GridHeadKind::HalfDayLabel, kHalfDayLabels[1], true);
    }
    // Separator 1 is built only when there are periods on both sides of it; with no afternoon,
    // LayoutGrid places it before the evening.
    if (Z + M > 0 && (A > 0 || E > 0)) plan.separator1 = AddHead(plan, GridHeadKind::Separator, "");
    if (A > 0) {
        AddPeriodHeads(plan, 2);
        plan.labels[2] = AddHead(plan, GridHeadKind::HalfDayLabel, kHalfDayLabels[2], true);
    }
    if (A > 0 && E > 0) plan.separator2 = AddHead(plan, GridHeadKind::Separator, "");
    if (E > 0) {
        AddPeriodHeads(plan, 3);
        plan.labels[3] = AddHead(plan, GridHeadKind::HalfDayLabel, kHalfDayLabels[3], true);
    }

    // Cells run day by day in display order, each day through all four half-days. Slots the school
    // does not list still get a cell, with scheduled false.
    for (int i = 0; i < plan.days; ++i) {
        const int tian = school.xingqi.GetAtByXuhao(i).tian;
        for (int w = 0; w < 4; ++w)
            for (int p = 1; p <= plan.counts[w]; ++p)
                plan.cells.push_back(
                    {Timeslice{tian, p, w}, i, ContainsTimeslice(school.slots, tian, p, w)});
    }
    return plan;
}

// For example, 65.93 gives 65 and 0.4 gives 0; the half is subtracted before truncating, so a
// length never rounds up.
int GridPixelLength(double v) { return v < 0.5 ? 0 : static_cast<int>(v - 0.5); }

// The wider across width applies as soon as any half-day with periods would have its label written
// across at this row height.
int GridHeadRoom::CornerWidthAt(const int counts[4], int row) const {
    for (int w = 0; w < 4; ++w)
        if (counts[w] > 0 && LabelAcross(w, counts[w], row)) return acrossCornerWidth;
    return cornerWidth;
}

GridHeadRoom ReadableHeadRoom(const GridPlan& plan, const TextMeasurer& measurer, int labelHeight,
                              int cornerHeight) {
    GridHeadRoom room;
    // Only built, vertical labels count as downwards and get a labelSpan, so LabelAcross never
    // turns the morning-reading label across.
    const auto downwards = [&](int w) { return plan.labels[w] >= 0 && plan.heads[plan.labels[w]].vertical; };
    for (int w = 0; w < 4; ++w)
        if (downwards(w))
            room.labelSpan[w] = LeastSize(
                [&](int h) { return HeadFontHeight(plan.heads[plan.labels[w]], kUnbounded, h) >= labelHeight; });
    // Rows that hold the period heads and the labels written across; and rows that hold every
    // label as the plan writes it, for which the head column keeps the width it always had.
    const auto rowsHold = [&](int row, bool labelsDownwards) {
        for (int w = 0; w < 4; ++w) {
            for (int i : plan.periodHeads[w])
                if (HeadFontHeight(plan.heads[i], kUnbounded, row) < labelHeight) return false;
            if (plan.labels[w] >= 0 && (labelsDownwards || !downwards(w)) &&
                HeadFontHeight(plan.heads[plan.labels[w]], kUnbounded, LabelRows(plan, w) * row) < labelHeight)
                return false;
        }
        return true;
    };
    // Vertical labels are left out here, so the row height rests only on the period heads and the
    // one-line labels; a label that needs taller rows is written across instead.
    room.rowHeight = LeastSize([&](int row) { return rowsHold(row, false); });
    // The row height at which even the vertical labels fit downwards; it is used only to size the
    // downwards head column.
    const int downwardsRow = LeastSize([&](int row) { return rowsHold(row, true); });
    // Searched with unbounded width, so the header height rests only on the day names and the
    // corner; columnWidth is then searched at this height.
    room.headerHeight = LeastSize([&](int h) {
        for (int i : plan.dayHeads)
            if (HeadFontHeight(plan.heads[i], kUnbounded, h) < labelHeight) return false;
        return plan.corner < 0 ||
               LayoutCornerHead(measurer, Rect{0, 0, kUnbounded, h}).font.lfHeight >= cornerHeight;
    });
    room.columnWidth = LeastSize([&](int col) {
        for (int i : plan.dayHeads)
            if (HeadFontHeight(plan.heads[i], col, room.headerHeight) < labelHeight) return false;
        return true;
    });
    const auto cornerHolds = [&](int width) {
        return plan.corner < 0 ||
               LayoutCornerHead(measurer, Rect{0, 0, width, room.headerHeight}).font.lfHeight >= cornerHeight;
    };
    // Whether a head column `width` wide holds every period head and half-day label readable
    // over rows `row` high (kUnbounded: as high as they like), the labels written as the plan
    // writes them or, with `across`, on one line.
    const auto columnHolds = [&](int width, int row, bool across) {
        // Splits the head column in half, labels on the left and period heads on the right, the
        // same split LayoutGrid makes once the room decides the width.
        const int labelW = width / 2;
        for (int w = 0; w < 4; ++w) {
            for (int i : plan.periodHeads[w])
                if (HeadFontHeight(plan.heads[i], width - labelW, row) < labelHeight) return false;
            if (plan.labels[w] < 0) continue;
            const int rows = LabelRows(plan, w);
            // A lone morning-reading label takes the full width, as it does in LayoutGrid.
            const int band = w == 0 && rows == 1 ? width : labelW;
            const int h = row == kUnbounded ? kUnbounded : rows * row;
            if (HeadFontHeight(plan.heads[plan.labels[w]], band, h, across) < labelHeight) return false;
        }
        return true;
    };
    // Measured at downwardsRow, so the vertical labels are tested at the row height where they fit
    // downwards.
    room.cornerWidth =
        LeastSize([&](int width) { return columnHolds(width, downwardsRow, false) && cornerHolds(width); });
    // Every label across: a head on one line gets a smaller font in a band higher than the
    // least once its width no longer holds it, so it is held at the least rows and at any height.
    room.acrossCornerWidth = LeastSize([&](int width) {
        return columnHolds(width, room.rowHeight, true) && columnHolds(width, kUnbounded, true) && cornerHolds(width);
    });
    return room;
}

GridLayout LayoutGrid(const GridPlan& plan, int width, int height, const GridHeadRoom& room) {
    GridLayout out;
    out.heads.resize(plan.heads.size());
    out.cells.resize(plan.cells.size());
    // Width is shared by the days and 0.6 of a day column for the heads; height by the periods,
    // 0.9 of a row for the header and 0.2 per separator. For 600 px, 8 periods and one separator,
    // ch = 600/9.1 ≈ 65.93, giving a header of 59, rows of 65 and a separator of 12.
    const double cw = width / (plan.days * 1.0 + 0.6);
    const double ch = height / (plan.Periods() * 1.0 + 0.9 + 0.2 * plan.Separators());
    int headerH = static_cast<int>(0.9 * ch);
    int row = GridPixelLength(1.0 * ch);
    int sepH = GridPixelLength(0.2 * ch);
    // When the proportions fall short of the room, the header takes at least its room, and the
    // periods and separators share what is left, each row no lower than the room's.
    if (headerH < room.headerHeight || row < room.rowHeight) {
        headerH = std::max(headerH, room.headerHeight);
        const double units = plan.Periods() * 1.0 + 0.2 * plan.Separators();
        const double rest = units > 0 ? std::max(0, height - headerH) / units : 0.0;
        row = std::max(GridPixelLength(rest), room.rowHeight);
        sepH = GridPixelLength(0.2 * rest);
    }
    for (const GridHead& head : plan.heads) out.vertical.push_back(head.vertical);
    bool across = false;
    // Decided at the row height finally chosen, so shrinking the grid below a label's span turns
    // that label to one line and selects the wider head column below.
    for (int w = 0; w < 4; ++w)
        if (plan.labels[w] >= 0 && room.LabelAcross(w, plan.counts[w], row)) {
            out.vertical[plan.labels[w]] = false;
            across = true;
        }
    int cornerW = GridPixelLength(0.6 * cw);
    int col = GridPixelLength(1.0 * cw);
    int labelW = GridPixelLength(0.3 * cw);
    const int leastCorner = across ? room.acrossCornerWidth : room.cornerWidth;
    // At 800 px with 5 days, cw ≈ 142.86, giving a head column of 85, day columns of 142 and
    // labels of 42. A room of 100 instead halves 100 for the labels and gives R(700/5) = 139 per
    // day.
    if (cornerW < leastCorner) {
        cornerW = leastCorner;
        labelW = cornerW / 2;
        col = plan.days > 0 ? GridPixelLength(std::max(0, width - cornerW) / (plan.days * 1.0)) : 0;
    } else if (across) {
        labelW = cornerW / 2;
    }
    auto at = [](int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; };

    if (plan.corner >= 0) out.heads[plan.corner] = at(0, 0, cornerW, headerH);
    for (int i = 0; i < static_cast<int>(plan.dayHeads.size()); ++i)
        out.heads[plan.dayHeads[i]] = at(cornerW + i * col, 0, col, headerH);
    const int lastRight = plan.days > 0 ? cornerW + plan.days * col : cornerW;

    // Row rectangles of the header column, per half-day and period.
    std::vector<Rect> rows[4];
    // Rows stack down from the header, one half-day with periods at a time; separators span the
    // grid to the right edge of the last day column.
    int y = headerH;
    for (int w = 0; w < 4; ++w) {
        const int n = plan.counts[w];
        if (n <= 0) continue;
        // Separator 2 falls only between afternoon and evening; the third branch puts separator 1
        // before the evening when there are no afternoon periods.
        if (w == 2 && plan.separator1 >= 0) {
            out.heads[plan.separator1] = at(0, y, lastRight, sepH);
            y += sepH;
        } else if (w == 3 && plan.separator2 >= 0) {
            out.heads[plan.separator2] = at(0, y, lastRight, sepH);
            y += sepH;
        } else if (w == 3 && plan.counts[2] <= 0 && plan.separator1 >= 0) {
            out.heads[plan.separator1] = at(0, y, lastRight, sepH);
            y += sepH;
        }
        // The single morning-reading label is its own row: its rectangle is also the row the
        // morning-reading cells take.
        if (w == 0 && n == 1) {
            const Rect r = at(0, y, cornerW, row);
            out.heads[plan.labels[0]] = r;
            rows[0].push_back(r);
        } else {
            out.heads[plan.labels[w]] = at(0, y, labelW, n * row);
            for (int k = 0; k < n; ++k) {
                const Rect r = at(labelW, y + k * row, cornerW - labelW, row);
                out.heads[plan.periodHeads[w][k]] = r;
                rows[w].push_back(r);
            }
        }
        y += n * row;
    }

    for (std::size_t i = 0; i < plan.cells.size(); ++i) {
        const GridCellSlot& c = plan.cells[i];
        // Each cell takes the vertical extent of its period's head row, so cells and heads stay
        // aligned; period is 1-based.
        const Rect& r = rows[c.ts.wubie][c.ts.period - 1];
        out.cells[i] = at(cornerW + c.column * col, r.top, col, r.Height());
    }
    return out;
}

namespace {

int PeriodCount(const SchoolStructure& school) {
    int periods = 0;
    for (int w = 0; w < 4; ++w) periods += school.GetKejieNum(w);
    return periods;
}

// The head row and `periods` rows of `rowHeight`, with the separators between the half-days.
int RowsHeight(int periods, int rowHeight, int separators) {
    // Each part is truncated separately: a 40 px row with 8 periods and 2 separators gives 320 +
    // 36 + 2 × 8 = 372.
    return rowHeight * periods + rowHeight * 9 / 10 + (rowHeight * 2 / 10) * separators;
}

}  // namespace

int GridCtrlHeight(const SchoolStructure& school, int rowHeight, int separators) {
    return RowsHeight(PeriodCount(school), rowHeight, separators);
}

CanvasSize GridMinimumCanvas(const SchoolStructure& school, GridMinimum minimum, int separators,
                             const GridHeadRoom& room, int mostPeriods) {
    const int days = school.xingqi.GetCount();
    // mostPeriods cuts the periods counted, never below 0, while the head column width below still
    // uses the full counts.
    const int periods = std::min(PeriodCount(school), std::max(0, mostPeriods));
    const int h = minimum.cellHeight;
    const int row = std::max(h, room.rowHeight);
    int counts[4];
    for (int w = 0; w < 4; ++w) counts[w] = school.GetKejieNum(w);
    // Takes the larger of the proportional width and the width the room needs. With cell width 80
    // and 5 days, that is 400 + 48 = 448 against 5 × max(80, columnWidth + 1) plus the head
    // column, for example 400 + 70 = 470.
    const int width =
        std::max(days * minimum.cellWidth + minimum.cellWidth * 6 / 10,
                 days * std::max(minimum.cellWidth, room.columnWidth + 1) + room.CornerWidthAt(counts, row));
    // Likewise, takes the larger of the proportional height and a header of at least headerHeight
    // over rows of at least rowHeight, with separators 0.2 of that row.
    const int height = std::max(RowsHeight(periods, h, separators),
                                std::max(h * 9 / 10, room.headerHeight) + periods * row + (row * 2 / 10) * separators);
    return {width, height};
}
