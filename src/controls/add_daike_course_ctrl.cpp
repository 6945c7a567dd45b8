/*
 * Builds the picker's cells through the weekly grid, keeping each one in `buttons`; cells for
 * unscheduled slots are disabled.
 */
#include "controls/add_daike_course_ctrl.h"

CAddDaikeCourseCtrl::CAddDaikeCourseCtrl(QWidget* parent)
    : QorWeeklyGridWnd(GridMinimum{60, 40}, parent) {}

void CAddDaikeCourseCtrl::ChushiHuaCtrl(const SchoolStructure& school) {
    // Cleared first, so that after a rebuild the list holds only the new cells.
    buttons.clear();
    BuildGrid(school, [this](const Timeslice& ts, bool scheduled, QWidget* parent) {
        auto* b = new CAddDaikeCourseButton;
        b->CreateKejie(ts.day, ts.period, ts.wubie, parent, cellid::kPickerCell);
        if (!scheduled) b->setEnabled(false);
        buttons.push_back(b);
        return b;
    });
}
