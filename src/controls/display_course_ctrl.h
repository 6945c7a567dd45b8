#pragma once
// The weekly timetable grid: one column per weekday, one row per period grouped by
// half-day, one lesson cell per slot. Built once from the school structure, filled cell
// by cell by its host, and relaying every cell notification to the host by cellEvent.
#include <vector>

#include "controls/cell_event.h"
#include "controls/display_course_button.h"
#include "controls/qor_weekly_grid_wnd.h"

class CDisplayCourseCtrl : public QorWeeklyGridWnd {
    Q_OBJECT
public:
    explicit CDisplayCourseCtrl(QWidget* parent = nullptr);

    // Builds (or rebuilds) heads and cells for the school and lays them out; slots the
    // school does not schedule get disabled cells.
    void ChushiHuaCtrl(const SchoolStructure& school);
    // Non-zero enables the grid; 0 disables it and empties every cell (lesson with the
    // cell's slot, no texts, kind 0, draw state 0), keeping the cells' own enabled state
    // and selected flags.
    void EnableCtrl(int enable);
    int EnabledFlag() const { return m_enabled; }

    std::vector<CDisplayCourseButton*> buttons;  // the cells in build order

Q_SIGNALS:
    void cellEvent(const CellEvent& event);

private:
    void Relay(const CellEvent& event);

    int m_enabled = 1;
};
