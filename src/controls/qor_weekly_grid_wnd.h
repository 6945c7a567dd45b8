#pragma once
// Base of the weekly grids (timetable grid, period picker, mini timetable, restriction and
// school-period grids): a WeeklyGrid on the canvas, laid out at every resize on
// max(viewport, minimum), scrolling where the viewport is smaller; a close request is
// ignored. The lesson operations act on lesson cells only.
#include <QPointer>

#include "controls/core/text_records.h"
#include "controls/qor_scroll_wnd.h"
#include "controls/weekly_grid.h"
#include "model/records.h"

class CDisplayCourseButton;

class QorWeeklyGridWnd : public QorScrollWnd {
    Q_OBJECT
public:
    QorWeeklyGridWnd(GridMinimum minimum, QWidget* parent = nullptr);

    // Index of the first cell of the slot in the cell array, or -1.
    int FindButton(int day, int period, int wubie) const { return m_grid.FindCell(day, period, wubie); }
    // Gives the slot's lesson cell both text blocks and the layout kind and repaints it; a slot
    // without a cell is ignored.
    void SetKejieText(int day, int period, int wubie, const STR3_RCT& first, const STR3_RCT& second,
                      int kind);
    // Stores the lesson in the slot's lesson cell with the cell's own slot, without repainting; a
    // slot without a cell is ignored.
    void SetKejieCourseAll(int day, int period, int wubie, jgCourseAll lesson);
    // row × P + row × 0.9 + row × 0.2 per separator built (none before the first build).
    int GetCtrlHeight(const SchoolStructure& school, int rowHeight) const {
        return m_grid.CtrlHeight(school, rowHeight);
    }
    bool Built() const { return m_grid.Built(); }
    // The least width at which the whole grid shows without scrolling sideways: the
    // grid's smallest canvas, the frame and room for the vertical scroll bar.
    int LeastWidth() const;
    // The least size at which the whole grid shows: LeastWidth() by the grid's smallest
    // canvas and the frame.
    QSize LeastSize() const;
    // As a floating window: its days whole, and its heads with the first four periods, the
    // rest scrolling.
    QSize LeastFloatingSize() const override;
    const WeeklyGrid& Grid() const { return m_grid; }

protected:
    // Paints the theme gradient on the viewport, fixed while the cells scroll, in place of
    // the white canvas (every grid but the period picker).
    void SetThemeBackground(bool on);
    void paintEvent(QPaintEvent* e) override;

    // Builds heads and cells on the canvas and lays them out.
    void BuildGrid(const SchoolStructure& school, const WeeklyGrid::CellFactory& factory);
    CDisplayCourseButton* CellAt(int index) const;

    void OnSize(QSize viewport) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Relayout();

    WeeklyGrid m_grid;
    bool m_themeBackground = false;
    bool m_inLayout = false;
    bool m_layoutPending = false;
};
