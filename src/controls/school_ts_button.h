#pragma once
// One cell of the school-period grid: a time slot that is either 要排 (taught) or 不排.
// A press toggles it and reports the new state by cellEvent; no hover, no frame.
#include "controls/core/restricted_cells.h"
#include "controls/qor_grid_cell.h"
#include "model/records.h"

class CSchoolTSButton : public QorGridCell {
    Q_OBJECT
public:
    explicit CSchoolTSButton(QWidget* parent = nullptr);

    void CreateKejie(int day, int period, int wubie, QWidget* parent, int controlId = cellid::kSchoolCell);
    Timeslice GetTimeslice() const { return Timeslice{m_day, m_period, m_wubie}; }

    int yaopai = 1;  // 1 要排, 0 不排; the host repaints after setting it

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // A double click toggles once: its second press is ignored.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int m_day = 0;
    int m_period = 0;
    int m_wubie = 0;
    int m_controlId = cellid::kSchoolCell;
};
