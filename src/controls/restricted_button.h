#pragma once
// One cell of a restriction grid: a time slot showing a restriction tag (0 可排, 1 尽量排,
// 2 一定排, 3 尽量不排, 4 不可排) as a coloured face with the tag's name. A click moves the
// tag on, the right button offers the five tags (five-state mode only), and every change
// is reported by cellEvent. Works without a grid as well (colour samples).
#include "controls/core/restricted_cells.h"
#include "controls/qor_grid_cell.h"
#include "model/records.h"

class CRestrictedButton : public QorGridCell {
    Q_OBJECT
public:
    explicit CRestrictedButton(QWidget* parent = nullptr);

    // Stores the slot and becomes a visible child of parent with the control id.
    void CreateKejie(int day, int period, int wubie, QWidget* parent,
                     int controlId = cellid::kRestrictionCell);
    Timeslice GetTimeslice() const { return Timeslice{m_day, m_period, m_wubie}; }

    int tag = 0;       // 0..4
    int twoState = 0;  // 1: only 可排 and 一定排

    // A command of the tag menu: sets the tag, repaints and reports it; other commands
    // are ignored.
    void OnMenuCommand(int command);

protected:
    void Send(int code, int x = 0, int y = 0);

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // The second press of a double click: one more step, reported without a click.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void OnHoverEnded(bool byTimer) override;

private:
    void Step();

    int m_day = 0;
    int m_period = 0;
    int m_wubie = 0;
    int m_controlId = cellid::kRestrictionCell;
};
