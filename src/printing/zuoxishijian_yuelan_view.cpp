/*
 * Shows a bell-schedule page in a scrolling pane. SetPage stores the pointer and asks the canvas
 * to repaint, and OnDraw draws the page through a Qt canvas adapter.
 */
#include "printing/zuoxishijian_yuelan_view.h"

#include <QPainter>

#include "platform/qt/qt_canvas.h"
#include "printing/core/zuoxi_shijian_biao.h"

CZuoxishijianYuelanView::CZuoxishijianYuelanView(QWidget* parent) : QorScrollWnd(parent) {
    setObjectName(QStringLiteral("CZuoxishijianYuelanView"));
    setFrameShape(QFrame::Box);
}

void CZuoxishijianYuelanView::SetPage(const tagZUOXISHIJIAN_BIAO* page) {
    m_page = page;
    Canvas()->update();
}

void CZuoxishijianYuelanView::OnDraw(QPainter& painter) {
    if (!m_page) return;
    QtCanvas canvas(painter);
    DrawZuoxiShijianBiao(canvas, *m_page);
}
