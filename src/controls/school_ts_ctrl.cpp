/*
 * Builds the school-period grid of CSchoolTSButton cells, keeps them in buttons in build order,
 * and passes their toggles on as its own cellEvent.
 */
#include "controls/school_ts_ctrl.h"

#include "platform/exception.h"

CSchoolTSCtrl::CSchoolTSCtrl(QWidget* parent) : QorWeeklyGridWnd(GridMinimum{}, parent) {
    // The grid never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    SetThemeBackground(true);
}

void CSchoolTSCtrl::ChushiHuaCtrl(const SchoolStructure& school) {
    buttons.clear();
    // The scheduled flag is ignored, so every cell stays enabled with its default yaopai of 1.
    BuildGrid(school, [this](const Timeslice& ts, bool, QWidget* parent) {
        auto* b = new CSchoolTSButton;
        b->CreateKejie(ts.day, ts.period, ts.wubie, parent);
        connect(b, &QorGridCell::cellEvent, this, &CSchoolTSCtrl::Relay, Qt::DirectConnection);
        buttons.push_back(b);
        return b;
    });
}

Timeslice CSchoolTSCtrl::GetButtonTimeslice(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons.size()))
        throw InvalidArgException("school-period cell index out of range");
    return buttons[index]->GetTimeslice();
}

void CSchoolTSCtrl::Relay(const CellEvent& e) {
    // Only toggles from school cells pass.
    if (e.controlId == cellid::kSchoolCell && e.code == cellcode::kSchoolToggled) Q_EMIT cellEvent(e);
}
