/*
 * Gives window placement a replaceable view of the screen: CurrentScreenSource returns the
 * installed source or a RealScreen over Qt's screens. FrameMargins estimates a top-level window's
 * frame even before one is drawn. KeepWholeOnScreen uses both to move the window, and shrink it if
 * needed, so that its frame fits the work area around its centre.
 */
#include "controls/screen_source.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "controls/control_geometry.h"

namespace qor {

namespace {

class RealScreen : public ScreenSource {
public:
    QPoint CursorPos() const override { return QCursor::pos(); }
    QSize ScreenSize() const override {
        const QScreen* s = QGuiApplication::primaryScreen();
        // Without a primary screen the size falls back to 1024×768.
        return s ? s->geometry().size() : QSize(1024, 768);
    }
    QRect WorkArea(QPoint near) const override {
        const QScreen* s = QGuiApplication::screenAt(near);
        // A point on no screen uses the primary screen; with no screen at all, the whole
        // ScreenSize counts as work area.
        if (!s) s = QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : ScreenSource::WorkArea(near);
    }
};

std::shared_ptr<ScreenSource>& Slot() {
    // The static local is created on first use and starts empty, which selects the real screen.
    static std::shared_ptr<ScreenSource> slot;
    return slot;
}

}  // namespace

QRect ScreenSource::WorkArea(QPoint) const { return QRect(QPoint(0, 0), ScreenSize()); }

QMargins DrawnFrame(const QRect& frame, const QRect& window) {
    const QMargins drawn(window.left() - frame.left(), window.top() - frame.top(), frame.right() - window.right(),
                         frame.bottom() - window.bottom());
    // A negative side means the frame is not yet larger than the window, so all four margins are
    // zero. For example, a frame from (0,0) to (809,629) around a window from (5,30) to (804,624)
    // gives margins of 5, 30, 5 and 5.
    return drawn.left() < 0 || drawn.top() < 0 || drawn.right() < 0 || drawn.bottom() < 0 ? QMargins() : drawn;
}

namespace {

QMargins DrawnFrameOf(const QWidget& w) { return DrawnFrame(w.frameGeometry(), w.geometry()); }

QMargins Larger(const QMargins& a, const QMargins& b) {
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

}  // namespace

QMargins ScreenSource::FrameMargins(const QWidget& window) const {
    const QMargins drawn = DrawnFrameOf(window);
    const Qt::WindowType type = window.windowType();
    // Drawn, or never given one.
    if (!drawn.isNull() || !window.isWindow() || (window.windowFlags() & Qt::FramelessWindowHint) ||
        type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
        return drawn;
    QMargins seen, titles;
    // The frame is borrowed from other visible windows. Normal windows count with their whole
    // frame; maximized and full-screen windows count only with their top.
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown == &window || !shown->isVisible() || shown->isMinimized()) continue;
        const QMargins frame = DrawnFrameOf(*shown);
        if (shown->isMaximized() || shown->isFullScreen())
            titles = Larger(titles, QMargins(0, frame.top(), 0, 0));
        else
            seen = Larger(seen, frame);
    }
    // The largest frame seen on a normal window wins.
    if (!seen.isNull()) return seen;
    const QStyle* style = window.style();
    // Otherwise the style is asked for a guess: the subwindow border on three sides and the
    // title-bar height on top, raised to any title height seen on a maximized window.
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const QMargins guess(border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), border, border);
    return Larger(guess, titles);
}

void ScreenSource::Raise(QWidget& window) const { window.raise(); }

const ScreenSource& CurrentScreenSource() {
    static RealScreen real;
    const auto& s = Slot();
    return s ? *s : static_cast<const ScreenSource&>(real);
}

// Passing null returns to the real screen.
void SetScreenSource(std::shared_ptr<ScreenSource> source) { Slot() = std::move(source); }

void KeepWholeOnScreen(QWidget& window) {
    const ScreenSource& screen = CurrentScreenSource();
    const QMargins margins = screen.FrameMargins(window);
    // The frame, not the client area, is compared with the work area.
    const QRect frame = window.geometry().marginsAdded(margins);
    const QRect kept = KeepOnScreen(frame, screen.WorkArea(frame.center())).marginsRemoved(margins);
    // The minimum size is lowered first so that setGeometry can shrink the window. For example, a
    // minimum of 800×600 and a kept size of 700×650 give a new minimum of 700×600.
    if (kept.size() != window.size()) window.setMinimumSize(window.minimumSize().boundedTo(kept.size()));
    if (kept != window.geometry()) window.setGeometry(kept);
}

}  // namespace qor
