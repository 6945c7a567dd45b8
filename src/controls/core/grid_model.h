#pragma once
// The weekly grid as plain data: which heads and cells a school structure gives, in the
// order they are built, and where each one goes for a canvas size. Every weekly grid
// (timetable, period picker, mini timetable, restriction and school-period grids) is
// built and laid out from these.
#include <climits>
#include <string>
#include <vector>

#include "model/school_structure.h"
#include "platform/drawing.h"

enum class GridHeadKind { Corner, Day, ZaoduLabel, HalfDayLabel, Period, Separator };

struct GridHead {
    GridHeadKind kind = GridHeadKind::Corner;
    std::string text;
    bool vertical = false;  // one character per line ("上午", "下午", "晚自习")
};

// One cell: its slot, its weekday column and whether the school schedules the slot.
struct GridCellSlot {
    Timeslice ts;
    int column = 0;
    bool scheduled = true;
};

struct GridPlan {
    int days = 0;
    int counts[4] = {0, 0, 0, 0};  // periods of half-days 0..3 (Z, M, A, E)
    std::vector<GridHead> heads;   // in build order
    std::vector<GridCellSlot> cells;  // weekdays in display order, then half-day, then period
    // Indices into heads; -1 when not built.
    int corner = -1;
    std::vector<int> dayHeads;
    int labels[4] = {-1, -1, -1, -1};
    std::vector<int> periodHeads[4];
    int separator1 = -1;
    int separator2 = -1;

    int Periods() const { return counts[0] + counts[1] + counts[2] + counts[3]; }
    int Separators() const { return (separator1 >= 0) + (separator2 >= 0); }
    // Index of the first cell with the slot's key, or -1.
    int FindCell(int day, int period, int wubie) const;
};

// Heads and cells of a school structure in build order.
GridPlan BuildGridPlan(const SchoolStructure& school);

// R(v): the integer part of v − 0.5, 0 below 0.5.
int GridPixelLength(double v);

// The least room the heads take so that their labels stay readable: the width of the
// head column (half-day labels and period heads side by side), the height of the header
// row and of one period row. Zero leaves that size to the proportions alone.
// A half-day label ("上午", "下午", "晚自习") stands written downwards where its rows are high
// enough for that; over rows too low for it, it is written across its band, and the head
// column takes the width that needs, so that the rows need no more than the period heads.
struct GridHeadRoom {
    int cornerWidth = 0;        // with every half-day label written downwards
    int acrossCornerWidth = 0;  // with some half-day label written across
    int headerHeight = 0;
    int rowHeight = 0;
    int columnWidth = 0;  // a day column, for the day names; only a scrolling grid's minimum keeps it
    int labelSpan[4] = {0, 0, 0, 0};  // least height of each half-day label written downwards; 0: not so written

    // Whether the label of half-day `wubie` over `rows` rows `row` high is written across.
    bool LabelAcross(int wubie, int rows, int row) const {
        return labelSpan[wubie] > 0 && rows * row < labelSpan[wubie];
    }
    // The least head-column width with rows `row` high, the half-days having `counts` periods.
    int CornerWidthAt(const int counts[4], int row) const;
};

// The least room in which every head of the plan is drawn in a font at least
// `labelHeight` high (the 黑体 heads, as LayoutRestrictedHead fits them) and the corner
// at least `cornerHeight` high (as LayoutCornerHead fits it); heights are GDI cell heights.
GridHeadRoom ReadableHeadRoom(const GridPlan& plan, const TextMeasurer& measurer, int labelHeight,
                              int cornerHeight);

// Rectangles of the heads and cells (parallel to the plan's arrays) for a grid of
// width × height at the origin. The heads take the proportions of a cell's width and
// height; where that is less than `room`, they take the room, split evenly between the
// half-day labels and the period heads, and the days and periods share the rest. A
// half-day label too long for its rows is written across (`vertical` false) and then takes
// half the head column.
struct GridLayout {
    std::vector<Rect> heads;
    std::vector<bool> vertical;  // per head: its text one character per line
    std::vector<Rect> cells;
};
GridLayout LayoutGrid(const GridPlan& plan, int width, int height, const GridHeadRoom& room = {});

// Height of a grid with the school's periods: row × P + row × 0.9 + row × 0.2 for each
// separator built.
int GridCtrlHeight(const SchoolStructure& school, int rowHeight, int separators);

// Smallest canvas of a scrolling grid with a minimum cell size: D × cell width + 0.6 ×
// cell width by GridCtrlHeight(school, cell height), or more where the heads need `room`
// (rows, and separators in proportion, as high as the room's rows). A zero cell size leaves
// the least canvas to the room alone.
struct GridMinimum {
    int cellWidth = 0;
    int cellHeight = 0;
};
struct CanvasSize {
    int width = 0;
    int height = 0;
};
// With `mostPeriods`, as if the school had no more periods than that: the canvas that shows
// the heads and the first periods whole, the rest scrolling.
CanvasSize GridMinimumCanvas(const SchoolStructure& school, GridMinimum minimum, int separators,
                             const GridHeadRoom& room = {}, int mostPeriods = INT_MAX);
