/*
 * Balloon tooltip driven by relayed events and two timers. A Relay filters the whole application
 * and hands enter, leave and press events of one owner's widgets to RelayEvent, which looks up the
 * registered control at or above the widget and starts the single-shot show timer with that
 * control's delay. OnShowTimer measures the text, places the box beside the cursor unless the
 * owner set m_showX and m_showY, masks the window to a rounded body with a tail, and starts a 100
 * ms watch timer that hides the tip once the cursor has moved away. While m_ownerPositioned is
 * set, Enter and Leave are ignored until the tip hides.
 */
#include "controls/qor_tooltip_ctrl.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <algorithm>

#include "controls/control_geometry.h"
#include "controls/qor_draw.h"
#include "controls/screen_source.h"

namespace {

constexpr Qt::WindowFlags kTipFlags =
    Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

// Pieces of the text with their measured sizes; an empty piece measures as a blank.
std::vector<QSize> MeasurePieces(const QStringList& pieces, const QFontMetrics& fm) {
    std::vector<QSize> sizes;
    for (const QString& piece : pieces) {
        // A blank keeps an empty line's height and gives it a width; paintEvent skips drawing
        // empty pieces but their line still takes its place.
        const QString measured = piece.isEmpty() ? QStringLiteral(" ") : piece;
        sizes.emplace_back(fm.horizontalAdvance(measured), fm.height());
    }
    return sizes;
}

}  // namespace

// Watches the whole application and passes on the events of one owner's widgets, as
// the owner's message pre-translation did.
class CQorToolTipCtrl::Relay : public QObject {
public:
    Relay(CQorToolTipCtrl* tip, QWidget* owner) : QObject(tip), m_tip(tip), m_owner(owner) {
        // The relay is a child of the tip, so it is deleted with it and its destructor removes the
        // filter.
        qApp->installEventFilter(this);
    }
    ~Relay() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_owner && watched->isWidgetType()) {
                auto* w = static_cast<QWidget*>(watched);
                if (w == m_owner || m_owner->isAncestorOf(w)) m_tip->RelayEvent(watched, event);
            }
            break;
        default:
            break;
        }
        // Events are only observed, never consumed, so the widgets still receive them.
        return false;
    }

private:
    CQorToolTipCtrl* m_tip;
    QPointer<QWidget> m_owner;
};

CQorToolTipCtrl::CQorToolTipCtrl() : QWidget(nullptr, kTipFlags), m_font(qor::SongtiFont(12)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Slightly translucent: 230 of 255, about 90 % opaque.
    setWindowOpacity(230.0 / 255.0);
    setFont(m_font);
    m_showTimer.setSingleShot(true);
    m_watchTimer.setInterval(100);
    connect(&m_showTimer, &QTimer::timeout, this, &CQorToolTipCtrl::OnShowTimer);
    connect(&m_watchTimer, &QTimer::timeout, this, &CQorToolTipCtrl::OnWatchTimer);
}

CQorToolTipCtrl::~CQorToolTipCtrl() = default;

bool CQorToolTipCtrl::Create(QWidget* parent) {
    // setParent replaces the window flags, so the tooltip flags are passed again to keep the tip a
    // frameless top-level window.
    setParent(parent, kTipFlags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    return true;
}

void CQorToolTipCtrl::AddTool(QWidget* control, const QString& text, int delayMs) {
    if (!control) return;
    if (!m_tools.contains(control)) {
        // The destroyed hook is connected only on the first registration, so re-registering
        // neither stacks connections nor loses it; it also forgets the control if it was the last
        // one entered.
        connect(control, &QObject::destroyed, this, [this](QObject* o) {
            m_tools.remove(static_cast<QWidget*>(o));
            if (m_lastControl == o) m_lastControl = nullptr;
        });
    }
    // Only a negative delay becomes 1000 ms; a delay of 0 is kept and shows at once.
    m_tools.insert(control, Tool{text, control, delayMs < 0 ? 1000 : delayMs});
}

QWidget* CQorToolTipCtrl::RegisteredAncestor(QObject* object) const {
    for (QObject* o = object; o; o = o->parent()) {
        // The walk stops at a non-widget parent or at a window boundary, so a widget in another
        // window never takes a tooltip registered in this one.
        if (!o->isWidgetType()) return nullptr;
        auto* w = static_cast<QWidget*>(o);
        if (m_tools.contains(w)) return w;
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

void CQorToolTipCtrl::RelayEvent(QObject* object, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter: {
        if (m_ownerPositioned) return;
        QWidget* tool = RegisteredAncestor(object);
        if (!tool) {
            m_showTimer.stop();
        } else if (tool != m_lastControl) {
            const Tool& t = m_tools[tool];
            m_text = t.text;
            m_ownerPositioned = false;
            m_showTimer.start(t.delay);
        }
        m_lastControl = tool;
        break;
    }
    case QEvent::Leave:
        // The cursor left a registered control: the next entry starts the delay again.
        if (m_ownerPositioned) return;
        // Only a Leave from the exact widget recorded as the last control cancels the pending
        // show.
        if (object == m_lastControl) {
            m_showTimer.stop();
            m_lastControl = nullptr;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        hide();
        break;
    default:
        break;
    }
}

void CQorToolTipCtrl::RelayFrom(QWidget* owner) {
    delete m_relay;
    // Any earlier relay, and with it its filter, is removed first; a null owner stops relaying
    // altogether.
    m_relay = owner ? new Relay(this, owner) : nullptr;
}

void CQorToolTipCtrl::SetText(const QString& text, bool redraw) {
    m_text = text;
    const qor::TipLayout l =
        qor::LayoutTip(MeasurePieces(qor::SplitTipText(text), QFontMetrics(m_font)), kMargin);
    m_width = l.width;
    m_height = l.height;
    if (redraw) update();
}

void CQorToolTipCtrl::StartShowTimer(int ms) { m_showTimer.start(ms); }

void CQorToolTipCtrl::Pop() {
    m_showTimer.stop();
    m_watchTimer.stop();
    hide();
    // Cleared so the next show is placed at the cursor again.
    m_ownerPositioned = false;
}

void CQorToolTipCtrl::OnShowTimer() {
    m_showTimer.stop();
    m_watchTimer.stop();
    SetText(m_text, true);
    const qor::ScreenSource& screen = qor::CurrentScreenSource();
    const QPoint cursor = screen.CursorPos();
    if (!m_ownerPositioned) {
        m_showX = std::max(0, cursor.x() + 10);
        // The box sits 10 px right of the cursor with its tail's tip level with it: for a cursor
        // at y = 300 and a 40 px box, y = 300 - 40 - 25 = 235; negative results become 0 before
        // FitToScreen.
        m_showY = std::max(0, cursor.y() - m_height - kTail);
    }
    const QPoint origin =
        qor::FitToScreen({m_showX, m_showY}, {m_width, m_height}, screen.ScreenSize());
    setGeometry(origin.x(), origin.y(), m_width, m_height + kTail);
    resizeEvent(nullptr);  // the mask follows the text box even when the size is unchanged
    show();
    update();
    // OnWatchTimer hides the tip only after the cursor has left this spot.
    m_cursorAtShow = cursor;
    m_watchTimer.start();
}

void CQorToolTipCtrl::OnWatchTimer() {
    const QPoint cursor = qor::CurrentScreenSource().CursorPos();
    // The tip is a top-level window, so geometry() is in the same screen coordinates as the
    // cursor; resting over the tip itself keeps it shown.
    if (cursor == m_cursorAtShow || geometry().contains(cursor)) return;
    m_watchTimer.stop();
    hide();
    m_ownerPositioned = false;
}

void CQorToolTipCtrl::resizeEvent(QResizeEvent*) {
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, m_width, m_height), 6, 5);
    QRegion region(body.toFillPolygon().toPolygon());
    // The tail's base runs from x = 12 to x = 37 on a box 37 px wide or more, and to width - 12 on
    // a narrower one (30 px gives 18); it starts 2 px inside the body so the two regions join.
    const int tailRight = m_width < 37 ? m_width - 12 : 37;
    QPolygon tail;
    tail << QPoint(12, m_height - 2) << QPoint(tailRight, m_height - 2)
         << QPoint(0, m_height + kTail);
    region = region.united(QRegion(tail));
    setMask(region);
}

void CQorToolTipCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    qor::PaintTwoPartGradient(p, r, RGB(160, 160, 160), RGB(80, 80, 80), RGB(20, 20, 20),
                              r.height() / 2);
    p.setFont(m_font);
    p.setPen(qor::ToQColor(RGB(230, 230, 50)));
    const QStringList pieces = qor::SplitTipText(m_text);
    const qor::TipLayout l = qor::LayoutTip(MeasurePieces(pieces, QFontMetrics(m_font)), kMargin);
    for (int i = 0; i < pieces.size(); ++i) {
        if (pieces[i].isEmpty()) continue;
        const QRect& line = l.lines[i];
        // Each line's rectangle runs to the right edge of the tip and one margin below the line,
        // so no glyph is clipped.
        p.drawText(QRect(line.left(), line.top(), r.width() - line.left(), line.height() + kMargin),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, pieces[i]);
    }
}

void CQorToolTipCtrl::mousePressEvent(QMouseEvent*) { hide(); }
