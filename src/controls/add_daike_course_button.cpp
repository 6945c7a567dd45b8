/*
 * A left press flips the cell's selected flag and repaints it before the base class reports the
 * press; when a hover ends, the cell hands focus to its grid.
 */
#include "controls/add_daike_course_button.h"

#include <QMouseEvent>

CAddDaikeCourseButton::CAddDaikeCourseButton(QWidget* parent) : CDisplayCourseButton(parent) {}

void CAddDaikeCourseButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        selected = selected ? 0 : 1;
        update();
    }
    CDisplayCourseButton::mousePressEvent(e);
}

void CAddDaikeCourseButton::OnHoverEnded(bool byTimer) {
    CDisplayCourseButton::OnHoverEnded(byTimer);
    FocusGrid();
}
