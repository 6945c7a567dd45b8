/*
 * Tracks whether the mouse is over a cell. Entry and moves start the hover and a 100 ms timer. A
 * leave, or a timer tick that finds the cursor outside, ends it, and the derived cell's hooks are
 * called around the flag change.
 */
#include "controls/qor_grid_cell.h"

#include <QMouseEvent>

#include "controls/qor_scroll_wnd.h"
#include "controls/screen_source.h"

QorGridCell::QorGridCell(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    m_hoverTimer.setInterval(100);
    connect(&m_hoverTimer, &QTimer::timeout, this, &QorGridCell::CheckHover);
}

void QorGridCell::CheckHover() {
    if (!hover) return;
    // The cell's rectangle in screen coordinates, compared with the cursor position taken from the
    // screen source.
    const QRect screenRect(mapToGlobal(QPoint(0, 0)), size());
    if (!screenRect.contains(qor::CurrentScreenSource().CursorPos())) EndHover(true);
}

void QorGridCell::FocusGrid() {
    // The cells of a scrolling grid live on its canvas.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QorScrollWnd*>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (QWidget* p = parentWidget()) p->setFocus(Qt::OtherFocusReason);
}

void QorGridCell::BeginHover() {
    // Disabled cells never hover, and a move during a hover changes nothing.
    if (hover || !isEnabled()) return;
    hover = 1;
    OnHoverStarted();
    m_hoverTimer.start();
    update();
}

void QorGridCell::EndHover(bool byTimer) {
    if (!hover) return;
    m_hoverTimer.stop();
    hover = 0;
    update();
    // The hook runs last, so it sees the flag cleared and the repaint already requested.
    OnHoverEnded(byTimer);
}

void QorGridCell::enterEvent(QEnterEvent*) { BeginHover(); }

void QorGridCell::leaveEvent(QEvent*) { EndHover(false); }

void QorGridCell::mouseMoveEvent(QMouseEvent* e) {
    BeginHover();
    e->accept();
}
