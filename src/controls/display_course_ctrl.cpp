/*
 * Builds the weekly grid's lesson cells through BuildGrid, keeping each in buttons in build order.
 * Relay forwards the cells' notifications to this control's own cellEvent. EnableCtrl(0) also
 * blanks every cell.
 */
#include "controls/display_course_ctrl.h"

CDisplayCourseCtrl::CDisplayCourseCtrl(QWidget* parent)
    : QorWeeklyGridWnd(GridMinimum{100, 30}, parent) {
    SetThemeBackground(true);
}

void CDisplayCourseCtrl::ChushiHuaCtrl(const SchoolStructure& school) {
    // Emptied first so that a rebuild lists only the new cells.
    buttons.clear();
    BuildGrid(school, [this](const Timeslice& ts, bool scheduled, QWidget* parent) {
        auto* b = new CDisplayCourseButton;
        b->CreateKejie(ts.day, ts.period, ts.wubie, parent, cellid::kLessonCell);
        if (!scheduled) b->setEnabled(false);
        // A direct connection: Relay runs inside the cell's emit.
        connect(b, &QorGridCell::cellEvent, this, &CDisplayCourseCtrl::Relay, Qt::DirectConnection);
        buttons.push_back(b);
        return b;
    });
}

void CDisplayCourseCtrl::EnableCtrl(int enable) {
    m_enabled = enable;
    setEnabled(enable != 0);
    if (enable != 0) return;
    const STR3_RCT empty;
    for (CDisplayCourseButton* b : buttons) {
        // A fresh lesson that keeps only the cell's slot.
        jgCourseAll lesson;
        lesson.ts = b->GetTimeslice();
        b->lesson = lesson;
        b->drawState = 0;
        b->SetKejieText(empty, empty, 0, true);
    }
}

void CDisplayCourseCtrl::Relay(const CellEvent& e) {
    // Only lesson cells and the listed codes pass through; everything else is dropped.
    if (e.controlId != cellid::kLessonCell) return;
    switch (e.code) {
    case cellcode::kLButtonDown:
    case cellcode::kLButtonUp:
    case cellcode::kMouseEnter:
    case cellcode::kMouseLeave:
    case cellcode::kRButtonDown:
    case cellcode::kRButtonUp:
    case cellcode::kTagChanged: Q_EMIT cellEvent(e); break;
    default: break;
    }
}
