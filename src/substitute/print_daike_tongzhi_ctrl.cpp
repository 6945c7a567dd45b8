#include "substitute/print_daike_tongzhi_ctrl.h"

#include <QPainter>

#include <algorithm>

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
    Relayout();
}

void CPrintDaikeTongzhiCtrl::SetMargins(int left, int top, int right, int bottom) {
    m_yemian.left = left;
    m_yemian.top = top;
    m_yemian.right = right;
    m_yemian.bottom = bottom;
    Relayout();
}

void CPrintDaikeTongzhiCtrl::SetPaperSize(int width, int height) {
    m_paper = QSize(width, height);
    Relayout();
}

Rect CPrintDaikeTongzhiCtrl::ShownArea() const {
    if (!isVisible()) return m_yemian.Area();
    return NoticePreviewArea(m_yemian.Area(), m_paper.width(), viewport()->width());
}

void CPrintDaikeTongzhiCtrl::Relayout() {
    m_yemian.Layout(Measurer(), ShownArea());
    const int shown = isVisible() ? viewport()->width() : 0;
    m_laidOutFor = isVisible() ? shown : -1;
    // The canvas: the paper, or only as wide as the preview where the page was laid out for
    // it, then taller than the paper when the narrower text runs longer.
    int bottom = 0;
    for (const tagDAIKETONGZHIWENDANG& b : m_yemian.wendang) bottom = std::max(bottom, b.y + b.cy);
    const int width = shown > 0 && shown < m_paper.width() ? shown : m_paper.width();
    const int height = std::max(m_paper.height(), bottom + (m_paper.height() - m_yemian.bottom));
    if (TotalSize() != QSize(width, height)) SetScrollSizes(width, height);
    Canvas()->update();
}

void CPrintDaikeTongzhiCtrl::OnSize(QSize viewport) {
    if (isVisible() && viewport.width() != m_laidOutFor) Relayout();
}

void CPrintDaikeTongzhiCtrl::showEvent(QShowEvent* e) {
    QorScrollWnd::showEvent(e);
    Relayout();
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
