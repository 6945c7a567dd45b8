#pragma once
// The weekly restriction grid: one CRestrictedButton per weekday and period, laid out on
// the whole client area (no scrolling). Relays the cells' tag changes and clicks to its
// host by cellEvent.
#include <QWidget>
#include <vector>

#include "controls/cell_event.h"
#include "controls/restricted_button.h"
#include "controls/weekly_grid.h"

class CRestrictedCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CRestrictedCtrl(QWidget* parent = nullptr);

    // Builds (or rebuilds) heads and cells and lays them out; scheduled slots take the
    // two-state flag, the others are disabled with flag 0.
    void ChushiHuaCtrl(const SchoolStructure& school, int twoState);
    // Index of the first cell of the slot, or -1.
    int FindButton(int day, int period, int wubie) const { return m_grid.FindCell(day, period, wubie); }
    // Sets the slot's tag and repaints it without a notification; no cell, no change.
    void SetKepaiTag(int day, int period, int wubie, int tag);
    // row × P + row × 0.9 + row × 0.2 per separator built.
    int GetCtrlHeight(const SchoolStructure& school, int rowHeight) const {
        return m_grid.CtrlHeight(school, rowHeight);
    }
    const WeeklyGrid& Grid() const { return m_grid; }

    std::vector<CRestrictedButton*> buttons;  // the cells in build order

Q_SIGNALS:
    void cellEvent(const CellEvent& event);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Relay(const CellEvent& event);

    WeeklyGrid m_grid;
};
