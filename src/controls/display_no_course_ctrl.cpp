/*
 * The floating pool window of unplaced lessons. AddCourse makes one button per lesson as a child
 * of the canvas but leaves its position unset, so RecalcLayout must follow it; OnSize also calls
 * RecalcLayout on every resize. LayoutPool computes the button rectangles and canvas size from the
 * viewport, scroll values and button metrics. Button events pass through Relay and come out on
 * this window's own cellEvent signal.
 */
#include "controls/display_no_course_ctrl.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "controls/control_geometry.h"
#include "controls/floating_window.h"
#include "controls/core/pool_layout.h"
#include "controls/grid_paint.h"
#include "controls/qor_draw.h"
#include "platform/format.h"
#include "platform/host.h"

// The canvas is not filled white because paintEvent draws the theme gradient on the viewport
// instead.
CDisplayNoCourseCtrl::CDisplayNoCourseCtrl(QWidget* parent) : QorScrollWnd(parent) {
    SetCanvasFillsWhite(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CDisplayNoCourseCtrl::~CDisplayNoCourseCtrl() = default;

bool CDisplayNoCourseCtrl::CreatePopup(const QString& title, QWidget* owner, const QRect& rect) {
    QorScrollWnd::CreatePopup(title, owner, rect);
    // Minimisable (not a tool window), never closed by the user.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint);
    // Never narrower than its caption.
    const QFontMetrics fm(font());
    setMinimumWidth(qor::CaptionWidth(fm.horizontalAdvance(title), fm.height()));
    // Widens the window only by what it lacks: a rect 150 px wide with a minimum of 180 grows by
    // 30 on the right, and a wider rect is kept as given.
    setGeometry(rect.adjusted(0, 0, std::max(0, minimumWidth() - rect.width()), 0));
    setAttribute(Qt::WA_ShowWithoutActivating);
    notifyTarget = owner;
    return true;
}

int CDisplayNoCourseCtrl::AddCourse(jgCourseAll lesson, int count, int kind, const NoCourseButtonText text[2]) {
    std::vector<std::string> captions;
    captions.reserve(buttons.size());
    for (const CDisplayNoCourseButton* b : buttons) captions.push_back(b->caption);
    // Takes the captions already in use and returns a free number, or a negative value when none
    // is left.
    const int n = FreePoolCaption(captions);
    if (n < 0) {
        HostMessage("添加未排课的课程时出错!\r\n达到上限(1000)", "", MsgButtons::Ok);
        return -1;
    }
    auto* b = new CDisplayNoCourseButton;
    b->CreateKejie(FormatInt(n), count, Canvas());
    b->text[0] = text[0];
    b->text[1] = text[1];
    b->layoutKind = kind;
    b->update();
    // Pool lessons are unplaced, so their slot is reset whatever the caller passed.
    lesson.ts = Timeslice{0, 0, 0};
    b->lesson = lesson;
    // A direct connection forwards the event synchronously, while the button is still in its own
    // handler.
    connect(b, &QorGridCell::cellEvent, this, &CDisplayNoCourseCtrl::Relay, Qt::DirectConnection);
    buttons.push_back(b);
    // The index is the button's position in buttons; RecalcLayout relies on that same order.
    return static_cast<int>(buttons.size()) - 1;
}

void CDisplayNoCourseCtrl::RecalcLayout() {
    PoolLayoutInput in;
    in.count = static_cast<int>(buttons.size());
    in.clientWidth = viewport()->width();
    in.clientHeight = viewport()->height();
    in.scrollX = horizontalScrollBar()->value();
    in.scrollY = verticalScrollBar()->value();
    in.columnFlow = columnFlow != 0;
    in.buttonWidth = buttonWidth;
    in.buttonHeight = buttonHeight;
    in.gapX = gapX;
    in.gapY = gapY;
    const PoolLayout layout = LayoutPool(in);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QRect r = qor::ToQRect(layout.buttons[i]);
        // Only changed rectangles are set, to avoid needless moves and repaints.
        if (buttons[i]->geometry() != r) buttons[i]->setGeometry(r);
    }
    SetScrollSizes(layout.canvasWidth, layout.canvasHeight);
}

QSize CDisplayNoCourseCtrl::LeastFloatingSize() const {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Leaves room for one row: with a 17 px bar and a 1 px frame, 10+80+5+17+2 = 114 px.
    return QorScrollWnd::LeastFloatingSize().expandedTo(
        QSize(0, 10 + buttonHeight + gapY + bar + 2 * frameWidth()));
}

void CDisplayNoCourseCtrl::RemoveAll() {
    // Each button is disconnected before its deferred deletion, so no event reaches Relay while it
    // waits.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        (*it)->hide();
        (*it)->disconnect(this);
        (*it)->deleteLater();
    }
    buttons.clear();
    SetScrollSizes(0, 0);
    // Resets the canvas so the next set of buttons starts at the top left.
    ScrollToDevicePosition(QPoint(0, 0));
}

void CDisplayNoCourseCtrl::Relay(const CellEvent& e) {
    // Double-click tag changes use codes outside this list and are dropped here.
    if (e.controlId != cellid::kPoolButton) return;
    switch (e.code) {
    case cellcode::kPoolLButtonDown:
    case cellcode::kPoolLButtonUp:
    case cellcode::kPoolMouseEnter:
    case cellcode::kPoolMouseLeave:
    case cellcode::kPoolRButtonDown:
    case cellcode::kPoolRButtonUp: Q_EMIT cellEvent(e); break;
    default: break;  // the tag change stays in the pool
    }
}

void CDisplayNoCourseCtrl::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    qor::PaintThemeBackground(p, viewport()->rect(), g_ZhutiInfo.FormBKColor1, g_ZhutiInfo.FormBKColor2);
}

void CDisplayNoCourseCtrl::closeEvent(QCloseEvent* e) {
    // The close is refused and the window shrinks to its title strip instead.
    e->ignore();
    qor::ShowAsStrip(*this);
}

void CDisplayNoCourseCtrl::OnSize(QSize) {
    viewport()->update();
    RecalcLayout();
}
