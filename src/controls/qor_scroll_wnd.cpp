/*
 * A scroll area around a canvas that derived windows draw on through OnDraw, with two modes. In
 * the text mode the canvas has the size given to SetScrollSizes and scrolls with the bars. In the
 * scale-to-fit mode the bars are off, the canvas takes the viewport's size, and the painter is
 * scaled so the logical size fills it. Page steps, wheel steps and OnScrollBy keep the bars within
 * range, and resizeEvent refits the canvas to the mode before calling the OnSize hook.
 */
#include "controls/qor_scroll_wnd.h"

#include <QAbstractSlider>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "controls/control_geometry.h"
#include "controls/floating_window.h"

class QorScrollWnd::CanvasWidget : public QWidget {
public:
    CanvasWidget(QorScrollWnd* owner) : QWidget(nullptr), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (m_owner->m_canvasFillsWhite) p.fillRect(rect(), Qt::white);
        p.save();
        // A logical size of 200 × 100 on a 400 × 300 canvas scales by 2 and 3; with a zero or
        // negative dimension the painter stays unscaled.
        if (m_owner->m_mapMode == kScaleToFit && m_owner->m_totalLog.width() > 0 &&
            m_owner->m_totalLog.height() > 0) {
            p.scale(double(width()) / m_owner->m_totalLog.width(),
                    double(height()) / m_owner->m_totalLog.height());
        }
        m_owner->OnDraw(p);
        p.restore();
    }

private:
    QorScrollWnd* m_owner;
};

QorScrollWnd::QorScrollWnd(QWidget* parent) : QScrollArea(parent), m_canvas(new CanvasWidget(this)) {
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setWidget(m_canvas);
    for (bool horizontal : {true, false}) {
        QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
        bar->setTracking(true);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, horizontal](int action) { OnBarAction(horizontal, action); });
    }
    // The qualified call always runs this class's version, starting with an empty text-mode
    // canvas.
    QorScrollWnd::OnInitialUpdate();
}

QorScrollWnd::~QorScrollWnd() = default;

QWidget* QorScrollWnd::Canvas() const { return m_canvas; }

void QorScrollWnd::OnInitialUpdate() { SetScrollSizes(0, 0); }

void QorScrollWnd::OnDraw(QPainter&) {}

QSize QorScrollWnd::LeastFloatingSize() const { return minimumSizeHint(); }

void QorScrollWnd::SetCanvasFillsWhite(bool fills) {
    m_canvasFillsWhite = fills;
    m_canvas->setAutoFillBackground(fills);
    m_canvas->update();
}

void QorScrollWnd::OnSize(QSize) {}

void QorScrollWnd::SetScrollSizes(int cx, int cy) {
    // Leaving the scale-to-fit mode hands back the bars that SetScaleToFitSize switched off.
    if (m_mapMode == kScaleToFit) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    m_mapMode = kText;
    m_totalLog = QSize(cx, cy);
    // Only the height is clamped here; ApplyCanvasSize clamps both before resizing.
    m_totalDev = QSize(cx, std::max(0, cy));
    // The line becomes the bars' single step; the page is applied by OnBarAction.
    const qor::ScrollSteps steps = qor::StepsForCanvas(m_totalDev);
    m_page = steps.page;
    m_line = steps.line;
    ApplyCanvasSize();
    m_canvas->update();
}

void QorScrollWnd::SetScaleToFitSize(int cx, int cy) {
    m_mapMode = kScaleToFit;
    m_totalLog = QSize(cx, cy);
    // Policies are set only when they differ, since resizeEvent calls this on every resize.
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // The canvas matches the viewport, so nothing scrolls and the painter's scale does the
    // fitting.
    m_totalDev = viewport()->size();
    ApplyCanvasSize();
    m_canvas->update();
}

void QorScrollWnd::ApplyCanvasSize() {
    m_canvas->resize(std::max(0, m_totalDev.width()), std::max(0, m_totalDev.height()));
    // Qt resets the steps when it recomputes the bars; the line is the single step.
    horizontalScrollBar()->setSingleStep(std::max(1, m_line.width()));
    verticalScrollBar()->setSingleStep(std::max(1, m_line.height()));
}

void QorScrollWnd::SetCenter(bool center) {
    m_center = center;
    setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

QPoint QorScrollWnd::GetDeviceScrollPosition() const {
    QPoint pos(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QSize client = viewport()->size();
    if (m_center) {
        // A 300 px canvas centred in a 500 px viewport reports x = -100, its left gap as a
        // negative position.
        if (m_totalDev.width() < client.width()) pos.setX(-((client.width() - m_totalDev.width()) / 2));
        if (m_totalDev.height() < client.height())
            pos.setY(-((client.height() - m_totalDev.height()) / 2));
    }
    return pos;
}

void QorScrollWnd::ScrollToDevicePosition(QPoint pos) {
    horizontalScrollBar()->setValue(pos.x());
    verticalScrollBar()->setValue(pos.y());
}

void QorScrollWnd::UpdateBars() { ApplyCanvasSize(); }

bool QorScrollWnd::OnScrollBy(QSize delta, bool doScroll) {
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // An axis with a disabled bar or no range ignores its part of the delta.
    const bool hasH = h->isEnabled() && h->maximum() > 0;
    const bool hasV = v->isEnabled() && v->maximum() > 0;
    const int dx = hasH ? delta.width() : 0;
    const int dy = hasV ? delta.height() : 0;
    const int nx = std::clamp(h->value() + dx, 0, std::max(0, h->maximum()));
    const int ny = std::clamp(v->value() + dy, 0, std::max(0, v->maximum()));
    // With doScroll false the call only reports whether the clamped position would move.
    if (nx == h->value() && ny == v->value()) return false;
    if (!doScroll) return true;
    h->setValue(nx);
    v->setValue(ny);
    return true;
}

bool QorScrollWnd::CreatePopup(const QString& title, QWidget* owner, const QRect& rect) {
    // Makes the window a top-level window of owner with a title bar and its buttons; the result is
    // always true.
    setParent(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    setGeometry(rect);
    if (owner) qor::MakeFloating(*this, *owner);
    return true;
}

void QorScrollWnd::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // In the scale-to-fit mode the canvas is refitted to the new viewport; otherwise only its size
    // and single steps are reapplied.
    if (m_mapMode == kScaleToFit)
        SetScaleToFitSize(m_totalLog.width(), m_totalLog.height());
    else
        ApplyCanvasSize();
    OnSize(viewport()->size());
}

void QorScrollWnd::OnBarAction(bool horizontal, int action) {
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int page = horizontal ? m_page.width() : m_page.height();
    // The handle shows the visible size, but a page moves a tenth of the canvas.
    if (action == QAbstractSlider::SliderPageStepAdd)
        bar->setSliderPosition(std::min(bar->maximum(), bar->value() + page));
    else if (action == QAbstractSlider::SliderPageStepSub)
        bar->setSliderPosition(std::max(bar->minimum(), bar->value() - page));
}

void QorScrollWnd::wheelEvent(QWheelEvent* e) {
    const bool hasV = verticalScrollBar()->maximum() > 0;
    const bool hasH = horizontalScrollBar()->maximum() > 0;
    // With nothing to scroll the wheel goes on to the window around, a view that scrolls.
    if (!hasV && !hasH) {
        e->ignore();
        return;
    }
    e->accept();
    // Shift or Ctrl with the wheel is consumed but does not scroll.
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
    int delta = e->angleDelta().y();
    if (hasV) {
        if (delta == 0) return;
        // The vertical bar wins when both can scroll. A window that scrolls only sideways takes
        // the vertical wheel turn, or the sideways one when that is zero.
        OnScrollBy(QSize(0, qor::WheelDisplacement(delta, m_line.height(), m_page.height())));
    } else if (hasH) {
        if (delta == 0) delta = e->angleDelta().x();
        if (delta == 0) return;
        OnScrollBy(QSize(qor::WheelDisplacement(delta, m_line.width(), m_page.width()), 0));
    }
}
