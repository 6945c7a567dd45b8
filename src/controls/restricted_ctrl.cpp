/*
 * Builds a restriction grid of CRestrictedButton cells through the grid base and keeps them in
 * buttons. SetKepaiTag indexes buttons with FindButton's result, which relies on buttons following
 * the grid's cell order. Cell events pass through Relay to the control's own cellEvent.
 */
#include "controls/restricted_ctrl.h"

CRestrictedCtrl::CRestrictedCtrl(QWidget* parent) : QorWeeklyGridWnd(GridMinimum{}, parent) {
    SetThemeBackground(true);
}

void CRestrictedCtrl::ChushiHuaCtrl(const SchoolStructure& school, int twoState) {
    // The list is cleared before the rebuild so that it never holds pointers from an earlier grid.
    buttons.clear();
    BuildGrid(school, [this, twoState](const Timeslice& ts, bool scheduled, QWidget* parent) {
        auto* b = new CRestrictedButton;
        b->CreateKejie(ts.day, ts.period, ts.wubie, parent);
        if (scheduled) b->twoState = twoState;
        else b->setEnabled(false);
        // With a direct connection, Relay runs inside the cell's emit, before the cell's handler
        // returns.
        connect(b, &QorGridCell::cellEvent, this, &CRestrictedCtrl::Relay, Qt::DirectConnection);
        buttons.push_back(b);
        return b;
    });
}

void CRestrictedCtrl::SetKepaiTag(int day, int period, int wubie, int tag) {
    const int i = FindButton(day, period, wubie);
    if (i < 0) return;
    buttons[i]->tag = tag;
    buttons[i]->update();
}

void CRestrictedCtrl::Relay(const CellEvent& e) {
    // Only events from restriction-cell ids that are clicks or tag changes are passed on.
    if (e.controlId != cellid::kRestrictionCell) return;
    if (e.code == cellcode::kRestrictionClick || e.code == cellcode::kRestrictionTagChanged) Q_EMIT cellEvent(e);
}
