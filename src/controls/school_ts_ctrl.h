#pragma once
// The school-period grid: one CSchoolTSButton per weekday and period, every cell enabled
// and 要排 when built, laid out on the whole client area. Relays the cells' toggles by
// cellEvent.
#include <QWidget>
#include <vector>

#include "controls/cell_event.h"
#include "controls/school_ts_button.h"
#include "controls/weekly_grid.h"

class CSchoolTSCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSchoolTSCtrl(QWidget* parent = nullptr);

    void ChushiHuaCtrl(const SchoolStructure& school);
    // The slot of the cell at index; InvalidArgException outside the cell array.
    Timeslice GetButtonTimeslice(int index) const;
    int FindButton(int day, int period, int wubie) const { return m_grid.FindCell(day, period, wubie); }
    int GetCtrlHeight(const SchoolStructure& school, int rowHeight) const {
        return m_grid.CtrlHeight(school, rowHeight);
    }
    const WeeklyGrid& Grid() const { return m_grid; }

    std::vector<CSchoolTSButton*> buttons;  // the cells in build order

Q_SIGNALS:
    void cellEvent(const CellEvent& event);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Relay(const CellEvent& event);

    WeeklyGrid m_grid;
};
