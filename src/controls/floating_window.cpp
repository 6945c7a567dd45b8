#include "controls/floating_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <vector>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/screen_source.h"

namespace qor {
namespace {

constexpr int kFloatingGap = 10;

// The columns' header of a table or tree whose viewport `w` is, or of a header itself.
const QHeaderView* ColumnsOf(const QWidget& w) {
    const auto* view = qobject_cast<const QAbstractItemView*>(w.parentWidget());
    if (!view || view->viewport() != &w) return nullptr;
    if (const auto* header = qobject_cast<const QHeaderView*>(view))
        return header->orientation() == Qt::Horizontal ? header : nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(view)) return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view)) return tree->header();
    return nullptr;
}

// The controls under `shown`, the part of `w` that its ancestors let the user see: the
// leaves of the widget tree, each cut to its own shown part (a table's to its columns), in
// screen coordinates.
void AddShownControls(const QWidget& w, const QRect& shown, std::vector<QRect>& out) {
    bool parent = false;
    for (QObject* o : w.children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (!c || c->isWindow() || c->isHidden()) continue;
        parent = true;
        const QRect part = shown & QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
        if (!part.isEmpty()) AddShownControls(*c, part, out);
    }
    if (parent) return;
    QRect control = shown;
    if (const QHeaderView* columns = ColumnsOf(w))
        control.setRight(std::min(control.right(), w.mapToGlobal(QPoint(0, 0)).x() + columns->length() -
                                                       columns->offset() - 1));
    if (!control.isEmpty()) out.push_back(control);
}

std::vector<QRect> ShownControlsOf(const QWidget& w) {
    std::vector<QRect> out;
    const QRect all(w.mapToGlobal(QPoint(0, 0)), w.size());
    for (QObject* o : w.children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (!c || c->isWindow() || c->isHidden()) continue;
        const QRect part = all & QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
        if (!part.isEmpty()) AddShownControls(*c, part, out);
    }
    return out;
}

// The frame of `window`; before the window system has framed it, its rectangle with the
// frame of `framed`.
QRect FrameOf(const QWidget& window, const QWidget& framed) {
    if (window.frameGeometry() != window.geometry()) return window.frameGeometry();
    const QRect outer = framed.frameGeometry();
    const QRect inner = framed.geometry();
    return window.geometry().marginsAdded(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                   outer.right() - inner.right(), outer.bottom() - inner.bottom()));
}

// Whether `sub` is the view in front of its area: the last shown one in stacking order.
bool InFrontOfItsArea(const QMdiSubWindow& sub) {
    const QMdiArea* area = sub.mdiArea();
    if (!area) return true;
    const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (!(*it)->isHidden()) return *it == &sub;
    return true;
}

QMdiSubWindow* SubWindowOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

// Ties a floating window to the window it serves; a child of the floating window.
class FloatingLink : public QObject {
public:
    FloatingLink(QWidget& window, QWidget& served)
        : QObject(&window),
          window_(window),
          served_(&served),
          servedObject_(&served),
          servedClosed_(served.testAttribute(Qt::WA_WState_ExplicitShowHide) && served.isHidden()) {
        window.installEventFilter(this);
        served.installEventFilter(this);
    }

    QWidget* Served() const { return served_; }

    void Place() {
        // Moving an icon would open it: it is placed when it opens.
        if (!served_ || window_.isMinimized()) return;
        QWidget& served = *served_;
        const QRect servedRect =
            served.isWindow() ? served.frameGeometry() : QRect(served.mapToGlobal(QPoint(0, 0)), served.size());
        std::vector<QRect> taken;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &window_ && w != served.window() && w->isVisible() && !w->isMinimized() && ServedWindow(*w))
                taken.push_back(w->frameGeometry());
        const QRect frame = FrameOf(window_, *served.window());
        const QRect screen = CurrentScreenSource().WorkArea(servedRect.center());
        const QPoint place = PlaceFloating(frame, servedRect, ShownControlsOf(served), taken, screen, kFloatingGap);
        // The window's own rectangle: the frame the window system has not drawn yet is not
        // counted when it is moved.
        if (place != frame.topLeft())
            window_.setGeometry(QRect(place + window_.geometry().topLeft() - frame.topLeft(), window_.size()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Restored from an icon, it opens anew.
        if (watched == &window_ && type == QEvent::WindowStateChange &&
            (static_cast<const QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) &&
            !window_.isMinimized())
            Place();
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || following_) return false;
        if (watched == &window_) {
            hiddenHere_ = false;
            if (type == QEvent::Show) {
                window_.setAttribute(Qt::WA_ShowWithoutActivating, !window_.isModal());
                WatchArea();
                Place();
                // Shown while the window it serves is away: it waits for that window.
                if (!InSight())
                    QMetaObject::invokeMethod(this, [this] { Guarded([this] { Follow(); }); }, Qt::QueuedConnection);
            }
        } else if (watched == servedObject_) {
            servedClosed_ = type == QEvent::Hide;
            WatchArea();
            Follow();
        }
        return false;
    }

private:
    bool InSight() const {
        if (!served_ || servedClosed_) return false;
        const QMdiSubWindow* sub = SubWindowOf(served_);
        return !sub || InFrontOfItsArea(*sub);
    }

    // Views come to the front through their area: it says so on every activation.
    void WatchArea() {
        QMdiSubWindow* sub = served_ ? SubWindowOf(served_) : nullptr;
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (area == area_) return;
        if (area_) disconnect(area_, nullptr, this, nullptr);
        area_ = area;
        if (area) connect(area, &QMdiArea::subWindowActivated, this, GuardSlot([this](QMdiSubWindow*) { Follow(); }));
    }

    void Follow() {
        if (!served_) return;
        const bool inSight = InSight();
        // Hiding a modal window would end its dialog.
        if (!inSight && window_.isVisible() && !window_.isModal()) {
            iconified_ = window_.isMinimized();
            following_ = true;
            window_.hide();
            following_ = false;
            hiddenHere_ = true;
        } else if (inSight && hiddenHere_) {
            hiddenHere_ = false;
            following_ = true;
            // The window system may forget the icon of a hidden window.
            if (iconified_)
                window_.showMinimized();
            else
                window_.show();
            following_ = false;
        }
    }

    QWidget& window_;
    QPointer<QWidget> served_;
    // Compared with the watched object only: it may be part-destroyed when its last events come.
    const QObject* servedObject_;
    QPointer<QMdiArea> area_;
    bool servedClosed_;          // the served window is hidden and has not shown since
    bool hiddenHere_ = false;    // hidden because the served window went away
    bool following_ = false;     // a hide or show of our own is under way
    bool iconified_ = false;     // it was an icon when it hid here
};

FloatingLink* LinkOf(const QWidget& window) {
    for (QObject* o : window.children())
        if (auto* link = dynamic_cast<FloatingLink*>(o)) return link;
    return nullptr;
}

}  // namespace

void MakeFloating(QWidget& window, QWidget& served) {
    if (LinkOf(window)) return;
    auto* link = new FloatingLink(window, served);
    window.setAttribute(Qt::WA_ShowWithoutActivating, !window.isModal());
    if (window.isVisible()) link->Place();
}

QWidget* ServedWindow(const QWidget& window) {
    const FloatingLink* link = LinkOf(window);
    return link ? link->Served() : nullptr;
}

}  // namespace qor
