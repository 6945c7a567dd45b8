#include "controls/add_daike_course_button.h"

#include <QMouseEvent>

#include "controls/qor_scroll_wnd.h"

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
    // The cells live on the grid's canvas: the grid is the nearest scrolling ancestor.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QorScrollWnd*>(w)) {
            w->setFocus();
            return;
        }
    }
    if (parentWidget()) parentWidget()->setFocus();
}
