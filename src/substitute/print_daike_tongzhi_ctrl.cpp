/*
 * Keeps a notice page, the paper size and the preview scale in step. Page or margin changes lay
 * the page out again with a measurer at the control's DPI. Every layout, paper change or pane
 * resize refits the scale and the canvas size and repaints. Drawing fills the window colour and
 * hands the page to DrawDaikeTongzhi at that scale.
 */
#include "substitute/print_daike_tongzhi_ctrl.h"

#include <QPainter>
#include <QScrollBar>

#include "platform/qt/qt_canvas.h"
#include "printing/core/print_math.h"

CPrintDaikeTongzhiCtrl::CPrintDaikeTongzhiCtrl(QWidget* parent) : QorScrollWnd(parent) {
    setObjectName(QStringLiteral("CPrintDaikeTongzhiCtrl"));
    // The canvas is not filled white; OnDraw paints the window colour behind the page instead.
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
    // Relayout does not use the paper size, so only the fit is redone.
    FitToPane();
}

void CPrintDaikeTongzhiCtrl::Relayout() {
    m_yemian.Layout(Measurer());
    FitToPane();
}

void CPrintDaikeTongzhiCtrl::FitToPane() {
    const QSize room = maximumViewportSize();
    m_scale = NoticePreviewScale(m_paper.width(), m_paper.height(), room.width(), room.height(),
                                 verticalScrollBar()->sizeHint().width());
    // Example: 800×1100 paper at scale 0.5 gives a 400×550 canvas.
    const QSize canvas(printmath::T(m_paper.width() * m_scale), printmath::T(m_paper.height() * m_scale));
    // SetScrollSizes is skipped when the canvas size is unchanged; the repaint is not.
    if (TotalSize() != canvas) SetScrollSizes(canvas.width(), canvas.height());
    Canvas()->update();
}

void CPrintDaikeTongzhiCtrl::OnSize(QSize) { FitToPane(); }

void CPrintDaikeTongzhiCtrl::SetDpi(int dpiX, int dpiY) {
    m_dpiX = dpiX;
    m_dpiY = dpiY;
}

// A pinned DPI above 0 is used; 0 or less falls back to the widget's logical DPI.
int CPrintDaikeTongzhiCtrl::DpiX() const { return m_dpiX > 0 ? m_dpiX : logicalDpiX(); }
int CPrintDaikeTongzhiCtrl::DpiY() const { return m_dpiY > 0 ? m_dpiY : logicalDpiY(); }

void CPrintDaikeTongzhiCtrl::OnDraw(QPainter& painter) {
    painter.fillRect(Canvas()->rect(), palette().color(QPalette::Window));
    QtCanvas canvas(painter);
    // The same scale on both axes keeps the page's proportions.
    DrawDaikeTongzhi(canvas, m_yemian, m_scale, m_scale);
}
