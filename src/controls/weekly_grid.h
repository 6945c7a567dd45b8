#pragma once
// Builds and lays out the heads and cells of one weekly grid on a scrolling grid's canvas.
// The cell factory creates each cell and decides its enabled state; the heads are always
// CHeadStatic (corner) and CRestrictedStatic. The heads keep room enough for labels of at
// least 9 pt; a half-day label too long for its rows is written across.
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

#include "controls/core/grid_model.h"

class WeeklyGrid {
public:
    // Creates the cell of a slot as a child of parent; scheduled tells whether the
    // school holds the slot.
    using CellFactory = std::function<QWidget*(const Timeslice& slot, bool scheduled, QWidget* parent)>;

    // The canvas never gets smaller than the grid's minimum for that cell size (none: the
    // least size at which the heads stay readable).
    explicit WeeklyGrid(GridMinimum minimum);
    ~WeeklyGrid();
    WeeklyGrid(const WeeklyGrid&) = delete;
    WeeklyGrid& operator=(const WeeklyGrid&) = delete;

    // Removes what was built before, then builds heads and cells in build order.
    void Build(const SchoolStructure& school, QWidget* parent, const CellFactory& factory);
    // Hides every head and cell and deletes them later (a cell may be inside its own
    // notification).
    void Clear();

    bool Built() const { return m_built; }
    const GridPlan& Plan() const { return m_plan; }
    const SchoolStructure& School() const { return m_school; }
    const std::vector<QWidget*>& Heads() const { return m_heads; }
    const std::vector<QWidget*>& Cells() const { return m_cells; }

    // Index of the first cell with the slot's key, or -1.
    int FindCell(int day, int period, int wubie) const { return m_plan.FindCell(day, period, wubie); }
    // Height of the school's periods in rows of rowHeight, with the separators built.
    int CtrlHeight(const SchoolStructure& school, int rowHeight) const;
    // Canvas for a viewport: the larger of it and the minimum per axis.
    QSize CanvasFor(QSize viewport) const;
    // The least canvas that shows the heads and no more than `periods` period rows whole, the
    // rest scrolling.
    QSize LeastCanvas(int periods) const;
    // Moves the heads and cells for a grid of that size at the origin, each half-day label
    // written downwards or across as its rows allow.
    void Layout(QSize size);

private:
    GridMinimum m_minimum;
    SchoolStructure m_school;
    GridPlan m_plan;
    GridHeadRoom m_room;
    std::vector<QWidget*> m_heads;
    std::vector<QWidget*> m_cells;
    bool m_built = false;
};
