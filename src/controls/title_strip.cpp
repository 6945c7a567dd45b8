#include "controls/title_strip.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "controls/control_geometry.h"
#include "controls/screen_source.h"

namespace qor {
namespace {

constexpr int kStripEnd = 8;  // px between either end of the strip and its title or button
const char* const kBarName = "titleStrip";

// The title and the restore button over the whole of a shrunk window; a click anywhere on
// it asks for the window back.
class StripBar : public QWidget {
public:
    StripBar(QWidget& window, std::function<void()> clicked) : QWidget(&window), clicked_(std::move(clicked)) {
        setObjectName(QLatin1String(kBarName));
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("还原"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
            if (event->type() == QEvent::WindowTitleChange) update();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Highlight));
        const int side = height();
        const QRect button(width() - kStripEnd - side, 0, side, side);
        const QRect title(kStripEnd, 0, std::max(0, button.left() - kStripEnd), height());
        p.setPen(palette().color(QPalette::HighlightedText));
        const QString text = parentWidget()->windowTitle();
        p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text, Qt::ElideRight, title.width()));
        const QRect face = button.adjusted(3, 3, -3, -3);
        p.fillRect(face, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(face.adjusted(0, 0, -1, -1));
        style()->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, this).paint(&p, face.adjusted(2, 2, -2, -2));
    }

    void mousePressEvent(QMouseEvent* e) override {
        pressed_ = e->button() == Qt::LeftButton;
        e->accept();
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        pressed_ = false;
        if (click && clicked_) clicked_();
    }

private:
    std::function<void()> clicked_;
    bool pressed_ = false;
};

}  // namespace

TitleStrip::TitleStrip(QWidget& window, std::function<void()> clicked) : window_(window) {
    maximised_ = window.isMaximized();
    normal_ = maximised_ ? window.normalGeometry() : window.geometry();
    least_ = window.minimumSize();
    most_ = window.maximumSize();
    // An icon comes back (the window system minimised it); a maximised window gives up the
    // screen.
    const Qt::WindowStates states = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (window.windowState() & states) window.setWindowState(window.windowState() & ~states);
    // A scroll area would show its bars again over the strip.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&window)) {
        bars_ = {area->horizontalScrollBarPolicy(), area->verticalScrollBarPolicy()};
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    for (QObject* o : window.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(&window)) continue;
        w->hide();
        hidden_.emplace_back(w);
    }
    bar_ = new StripBar(window, std::move(clicked));
    const ScreenSource& screen = CurrentScreenSource();
    const QMargins frame = screen.FrameMargins(window);
    const QPoint corner = normal_.topLeft() - QPoint(frame.left(), frame.top());
    const QFontMetrics fm(bar_->font());
    const QRect strip =
        TitleStripFrame(corner, fm.horizontalAdvance(window.windowTitle()), fm.height(), frame, screen.WorkArea(corner))
            .marginsRemoved(frame);
    window.setMinimumSize(strip.size());
    window.setMaximumSize(strip.size());
    window.setGeometry(strip);
    bar_->setGeometry(window.rect());
    bar_->show();
    bar_->raise();
}

TitleStrip::~TitleStrip() { delete bar_; }

QWidget* TitleStrip::BarOf(const QWidget& window) {
    return window.findChild<QWidget*>(QLatin1String(kBarName), Qt::FindDirectChildrenOnly);
}

void TitleStrip::Restore() {
    delete bar_;
    for (const QPointer<QWidget>& w : hidden_)
        if (w) w->show();
    hidden_.clear();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&window_)) {
        area->setHorizontalScrollBarPolicy(bars_.first);
        area->setVerticalScrollBarPolicy(bars_.second);
    }
    window_.setMinimumSize(least_);
    window_.setMaximumSize(most_);
    window_.setGeometry(normal_);
    if (maximised_) {
        // The window system's word on the strip may pass the window for maximised still (its
        // state read before it took the strip), in the widget's state or, where the geometry set
        // above dropped that, in its window's: both cleared, then asked afresh.
        window_.setWindowState(window_.windowState() & ~Qt::WindowMaximized);
        if (QWindow* handle = window_.windowHandle())
            handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    }
}

}  // namespace qor
