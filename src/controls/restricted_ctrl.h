#pragma once
// The weekly restriction grid: one CRestrictedButton per weekday and period, laid out on
// the whole client area, scrolling where that is smaller than the least size at which its
// heads stay readable. Relays the cells' tag changes and clicks to its host by cellEvent.
#include <vector>

#include "controls/cell_event.h"
#include "controls/qor_weekly_grid_wnd.h"
#include "controls/restricted_button.h"

class CRestrictedCtrl : public QorWeeklyGridWnd {
    Q_OBJECT
public:
    explicit CRestrictedCtrl(QWidget* parent = nullptr);

    // Builds (or rebuilds) heads and cells and lays them out; scheduled slots take the
    // two-state flag, the others are disabled with flag 0.
    void ChushiHuaCtrl(const SchoolStructure& school, int twoState);
    // Sets the slot's tag and repaints it without a notification; no cell, no change.
    void SetKepaiTag(int day, int period, int wubie, int tag);

    std::vector<CRestrictedButton*> buttons;  // the cells in build order

Q_SIGNALS:
    void cellEvent(const CellEvent& event);

private:
    void Relay(const CellEvent& event);
};
