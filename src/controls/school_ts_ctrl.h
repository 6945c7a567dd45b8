#pragma once
// The school-period grid: one CSchoolTSButton per weekday and period, every cell enabled
// and 要排 when built, laid out on the whole client area, scrolling where that is smaller
// than the least size at which its heads stay readable. Relays the cells' toggles by
// cellEvent.
#include <vector>

#include "controls/cell_event.h"
#include "controls/qor_weekly_grid_wnd.h"
#include "controls/school_ts_button.h"

class CSchoolTSCtrl : public QorWeeklyGridWnd {
    Q_OBJECT
public:
    explicit CSchoolTSCtrl(QWidget* parent = nullptr);

    void ChushiHuaCtrl(const SchoolStructure& school);
    // The slot of the cell at index; InvalidArgException outside the cell array.
    Timeslice GetButtonTimeslice(int index) const;

    std::vector<CSchoolTSButton*> buttons;  // the cells in build order

Q_SIGNALS:
    void cellEvent(const CellEvent& event);

private:
    void Relay(const CellEvent& event);
};
