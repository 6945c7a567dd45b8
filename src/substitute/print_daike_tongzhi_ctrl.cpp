#include "substitute/print_daike_tongzhi_ctrl.h"

#include <QPainter>

#include "platform/qt/qt_canvas.h"

CPrintDaikeTongzhiCtrl::CPrintDaikeTongzhiCtrl(QWidget* parent) : QorScrollWnd(parent) {
    setObjectName(QStringLiteral("CPrintDaikeTongzhiCtrl"));
    SetCanvasFillsWhite(false);
    // A click neither focuses nor activates anything.
    setFocusPolicy(Qt::NoFocus);
    Canvas()->setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
}

void CPrintDaikeTongzhiCtrl::SetYemian(const DAIKETONGZHIYEMIAN& page) {
    m_yemian = page;
    m_yemian.Layout(Measurer(), m_yemian.Area());
    Canvas()->update();
}

void CPrintDaikeTongzhiCtrl::SetMargins(int left, int top, int right, int bottom) {
    m_yemian.left = left;
    m_yemian.top = top;
    m_yemian.right = right;
    m_yemian.bottom = bottom;
    m_yemian.Layout(Measurer(), m_yemian.Area());
    Canvas()->update();
}

void CPrintDaikeTongzhiCtrl::SetDpi(int dpiX, int dpiY) {
    m_dpiX = dpiX;
    m_dpiY = dpiY;
}

int CPrintDaikeTongzhiCtrl::DpiX() const { return m_dpiX > 0 ? m_dpiX : logicalDpiX(); }
int CPrintDaikeTongzhiCtrl::DpiY() const { return m_dpiY > 0 ? m_dpiY : logicalDpiY(); }

void CPrintDaikeTongzhiCtrl::OnDraw(QPainter& painter) {
    painter.fillRect(Canvas()->rect(), palette().color(QPalette::Window));
    QtCanvas canvas(painter);
    DrawDaikeTongzhi(canvas, m_yemian, 1.0, 1.0);
}
