#include "controls/floating_window.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "controls/exception_guard.h"
#include "controls/floating_scene.h"
#include "controls/qor_scroll_wnd.h"
#include "controls/screen_source.h"
#include "controls/title_strip.h"

namespace qor {
namespace {

constexpr int kFloatingGap = 10;
// The least a scrolling window floating for a dialog is made, frame included, where that keeps
// it off the dialog's controls, grids and lists: a few of its cells in sight.
constexpr QSize kSmallestOverADialog(300, 150);

// The least size a floating window is made to find room: its minimum size; a scrolling
// window's as it gives it.
QSize LeastSizeOf(const QWidget& window) {
    const auto* scrolling = qobject_cast<const QorScrollWnd*>(&window);
    return scrolling ? scrolling->LeastFloatingSize().expandedTo(window.minimumSize()) : window.minimumSize();
}

// The least size, frame included, a floating window is made to keep off the window `served`
// that it serves (qor::PlaceFloating's `smallest`): for a scrolling window serving a dialog
// (a window that stands for another), kSmallestOverADialog; for any other, its least size.
QSize SmallestSizeOf(const QWidget& window, const QWidget& served, QSize least, QMargins margins) {
    if (!qobject_cast<const QorScrollWnd*>(&window) || !served.window()->parentWidget()) return least;
    return kSmallestOverADialog.expandedTo(window.minimumSize().grownBy(margins)).boundedTo(least);
}

QMdiSubWindow* SubWindowOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

class FloatingLink;
FloatingLink* LinkOf(const QWidget& window);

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
    // Hides or shows the window as the window it serves now stands.
    void FollowServed() { Follow(); }

    // Places the window for what the window it serves shows now; `asAsked`: at the size it
    // asked when it was placed, where it has not been moved or resized since.
    void Place(bool asAsked = false) {
        // A strip stays at its corner; an icon is not moved.
        if (!served_ || strip_ || window_.isMinimized()) return;
        if (!placed_ || MovedSincePlaced()) asked_ = window_.size();
        const QMargins margins = CurrentScreenSource().FrameMargins(window_);
        const QRect now = window_.geometry().marginsAdded(margins);
        const QRect frame = asAsked ? QRect(window_.geometry().topLeft(), asked_).marginsAdded(margins) : now;
        const QSize least = LeastSizeOf(window_).grownBy(margins);
        const QRect place = PlaceFloating(frame, SceneOf(window_, *served_), kFloatingGap, least,
                                          SmallestSizeOf(window_, *served_, least, margins));
        placedWith_ = margins;
        placed_ = true;
        // The window's own rectangle: without the frame, drawn or not.
        if (place != now) window_.setGeometry(place.marginsRemoved(margins));
        placedAt_ = window_.geometry();
    }

    // Places the window again unless the user moved or resized it since it was last placed.
    void PlaceAgain() {
        if (window_.isVisible() && !MovedSincePlaced()) Place();
    }

    // Moves the window, framed, onto the screen where its frame leaves it.
    void Reframe() {
        placedWith_ = CurrentScreenSource().FrameMargins(window_);
        KeepWholeOnScreen(window_);
        placedAt_ = window_.geometry();
    }

    // Shrinks the window to the strip of its title, in place of an icon, and shows it over
    // the window it serves (the window system may give a minimised window back under it)
    // unless it waits for that window.
    void ShowAsStrip() {
        if (!strip_)
            strip_ = std::make_unique<TitleStrip>(window_, [this] { Later([this] { ShowOnTop(); }); });
        else if (window_.isMinimized())
            window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
        if (hiddenHere_) return;
        if (window_.isHidden()) {
            showingStrip_ = true;
            window_.show();
            showingStrip_ = false;
        }
        CurrentScreenSource().Raise(window_);
    }

    // Gives the window back its rectangle where it is a strip, placed anew where it has
    // never been placed or now covers another floating window, and raises it on top.
    void ShowOnTop() {
        if (strip_) {
            Unstrip();
            if (!placed_ || CoversAnotherFloating()) Place();
        }
        Touch();
        CurrentScreenSource().Raise(window_);
    }

    // Keeps the window above the top-level window of the one it serves. X11 window managers
    // minimise a window with the one it is transient for (openbox minimises that window and
    // all its transients): only a modal window, which has no minimise of its own, is made
    // transient for it; any other is raised, with the other floating windows in their order,
    // whenever that window is pressed or activated. That window's minimise is followed.
    // A modal window blocks every window but those transient for it: one floating for a modal
    // window is made transient for it as well (a plain top-level window, as a pool is, gives
    // the window system no transient hint, which then still minimises it alone).
    void StayAbove() {
        QWindow* handle = window_.windowHandle();
        QWidget* top = served_ ? served_->window() : nullptr;
        QWindow* owner = top ? top->windowHandle() : nullptr;
        const bool modal = window_.isModal() || (top && top->isModal());
        QWindow* parent = modal && owner != handle ? owner : nullptr;
        if (handle && handle->transientParent() != parent) handle->setTransientParent(parent);
        Watch(handle_, handle);
        Watch(owner_, owner != handle ? owner : nullptr);
        if (top != top_) {
            if (top_) top_->removeEventFilter(this);
            top_ = top != &window_ ? top : nullptr;
            if (top_) top_->installEventFilter(this);
        }
    }

    // After the events now queued, raises the shown floating windows of the window that this
    // one serves, in the order the user last touched them, the last on top: once, however
    // many of them ask in the meantime.
    void RestackLater() {
        QWidget* top = served_ ? served_->window() : nullptr;
        if (!top || !PendingRestacks().insert(top).second) return;
        QMetaObject::invokeMethod(
            qApp,
            [top, alive = QPointer<QWidget>(top)] {
                PendingRestacks().erase(top);
                if (alive) Guarded([&] { Restack(*alive); });
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (handle_ && watched == handle_.data()) {
            // Framed by the window system with another frame than it was placed with: kept
            // whole on the screen.
            if (type == QEvent::Expose && handle_->isExposed() && !window_.isMinimized() &&
                CurrentScreenSource().FrameMargins(window_) != placedWith_)
                Later([this] { Reframe(); });
            // Shown by the window system, which puts a window that does not take the focus
            // under the focused one at times, and a strip given back from its minimise at the
            // bottom of the stacking: raised over the window it serves again once shown, the
            // first time or as a strip, and restacked with the others when it came back with
            // the window it serves.
            if (type == QEvent::Expose) {
                const bool exposed = handle_->isExposed();
                if (exposed && !exposed_ && !window_.isModal()) {
                    if (comingBack_)
                        RestackLater();
                    else if (strip_ || !everExposed_)
                        Later([this] { CurrentScreenSource().Raise(window_); });
                }
                if (exposed) {
                    everExposed_ = true;
                    comingBack_ = false;
                }
                exposed_ = exposed;
            }
            if (type == QEvent::MouseButtonPress) Touch();
            return false;
        }
        if (owner_ && watched == owner_.data()) {
            if ((type == QEvent::MouseButtonPress || type == QEvent::FocusIn) && !window_.isModal())
                RestackLater();
            return false;
        }
        // The window it serves minimised or given back: it goes or comes with that window.
        if (top_ && watched == top_.data()) {
            if (type == QEvent::WindowStateChange) Later([this] { Follow(); });
            if (watched != servedObject_) return false;
        }
        if (watched == &window_) {
            // Minimised by the window system: a strip instead of an icon that no task bar
            // may show; with the window it serves, it goes with that window. A modal one is
            // answered as every modal window is (controls/modal_minimise.h).
            if (type == QEvent::WindowStateChange && window_.isMinimized() && !window_.isModal())
                Later([this] {
                    if (!window_.isMinimized()) return;
                    if (OwnerMinimized())
                        Follow();
                    else
                        ShowAsStrip();
                });
            // Activated as it comes back with the window it serves: not the user's touch.
            if (type == QEvent::WindowActivate && !comingBack_) Touch();
        }
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || following_) return false;
        if (watched == &window_) {
            hiddenHere_ = false;
            if (type == QEvent::Show) {
                window_.setAttribute(Qt::WA_ShowWithoutActivating, !window_.isModal());
                StayAbove();
                WatchArea();
                // Shown again by its owner, it comes whole.
                if (!showingStrip_) {
                    if (strip_) Unstrip();
                    Touch();
                }
                Place();
                // Shown while the window it serves is away: it waits for that window.
                if (!InSight()) Later([this] { Follow(); });
            }
        } else if (watched == servedObject_) {
            const bool reopened = type == QEvent::Show && servedClosed_;
            servedClosed_ = type == QEvent::Hide;
            WatchArea();
            // Shown again, the window it serves may stand elsewhere: it comes back placed as
            // when it opened, against that window once that window has its place.
            if (reopened && hiddenHere_)
                Later([this] {
                    Place(true);
                    Follow();
                });
            else
                Follow();
        }
        return false;
    }

private:
    // Floating windows of floating windows followed at most (a mini timetable of a dialog of a view).
    static constexpr std::size_t kMostNested = 8;

    template <class F>
    void Later(F f) {
        QMetaObject::invokeMethod(this, [f] { Guarded(f); }, Qt::QueuedConnection);
    }

    // Watches `now` in place of `watched`.
    void Watch(QPointer<QWindow>& watched, QWindow* now) {
        if (watched == now) return;
        if (watched) watched->removeEventFilter(this);
        watched = now;
        if (now) now->installEventFilter(this);
    }

    // The window it serves is minimised, or, modal, shrunk to its strip: the strip stands for
    // its minimise there (controls/modal_minimise.h).
    bool OwnerMinimized() const {
        const QWidget* top = served_ ? served_->window() : nullptr;
        return top && (top->isMinimized() || (top->isModal() && TitleStrip::BarOf(*top)));
    }

    bool InSight() const {
        if (!served_ || servedClosed_ || OwnerMinimized()) return false;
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
            following_ = true;
            window_.hide();
            following_ = false;
            hiddenHere_ = true;
        } else if (inSight && hiddenHere_) {
            hiddenHere_ = false;
            comingBack_ = true;
            following_ = true;
            StayAbove();
            // Minimised with the window it serves, it comes back as it was before.
            if (window_.isMinimized()) window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
            window_.show();
            following_ = false;
            // Shown in turn, the windows that come back stand as the user left them.
            RestackLater();
        }
    }

    void Unstrip() {
        strip_->Restore();
        strip_.reset();
    }

    void Touch() { touched_ = ++Touches(); }

    // Raises the shown floating windows of `top` in the order the user last touched them, each
    // followed by the floating windows it serves in turn (增加代课's mini timetable over 增加代课),
    // so that every one stands above the window it serves.
    static void Restack(const QWidget& top) {
        std::vector<FloatingLink*> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            FloatingLink* link = w->isVisible() ? LinkOf(*w) : nullptr;
            if (link && link->served_) shown.push_back(link);
        }
        std::sort(shown.begin(), shown.end(), [](const FloatingLink* a, const FloatingLink* b) { return a->touched_ < b->touched_; });
        RaiseOver(top, shown, 0);
    }

    // Raises those of `shown` that float for `top`, in their order, each followed by its own.
    static void RaiseOver(const QWidget& top, const std::vector<FloatingLink*>& shown, std::size_t depth) {
        for (FloatingLink* link : shown) {
            if (&link->window_ == &top || link->served_->window() != &top) continue;
            CurrentScreenSource().Raise(link->window_);
            if (depth < kMostNested) RaiseOver(link->window_, shown, depth + 1);
        }
    }

    // The top-level windows whose floating windows are to be raised after the queued events.
    static std::set<const QWidget*>& PendingRestacks() {
        static std::set<const QWidget*> pending;
        return pending;
    }

    static unsigned long long& Touches() {
        static unsigned long long touches = 0;
        return touches;
    }

    // Whether the user moved or resized the window since it was last placed. The window system
    // may shift a placed window by a few pixels of its frame; an edge moved less than the gap
    // is where it was placed.
    bool MovedSincePlaced() const {
        const QRect now = window_.geometry();
        return std::abs(now.left() - placedAt_.left()) >= kFloatingGap ||
               std::abs(now.top() - placedAt_.top()) >= kFloatingGap ||
               std::abs(now.right() - placedAt_.right()) >= kFloatingGap ||
               std::abs(now.bottom() - placedAt_.bottom()) >= kFloatingGap;
    }

    bool CoversAnotherFloating() const {
        if (!served_) return false;
        const QRect frame = FrameOf(window_);
        const std::vector<QRect> taken = SceneOf(window_, *served_).taken;
        return std::any_of(taken.begin(), taken.end(), [&](const QRect& r) { return r.intersects(frame); });
    }

    QWidget& window_;
    QPointer<QWidget> served_;
    // Compared with the watched object only: it may be part-destroyed when its last events come.
    const QObject* servedObject_;
    QPointer<QMdiArea> area_;
    QPointer<QWindow> handle_;  // the window's own, watched for its first frame
    QPointer<QWindow> owner_;   // the served top-level window, watched to raise this one
    QPointer<QWidget> top_;     // the same window's widget, watched for its minimise
    QMargins placedWith_;       // the frame it was last placed with
    QRect placedAt_;            // where it was last placed
    QSize asked_;               // the size it asked when it was placed
    bool servedClosed_;         // the served window is hidden and has not shown since
    bool hiddenHere_ = false;   // hidden because the served window went away
    bool following_ = false;    // a hide or show of our own is under way
    bool showingStrip_ = false;  // a strip is being shown
    bool placed_ = false;       // placed once at least
    bool exposed_ = false;      // the window system shows it
    bool everExposed_ = false;  // the window system has shown it once at least
    bool comingBack_ = false;   // shown again with the window it serves, not yet by the window system
    std::unique_ptr<TitleStrip> strip_;  // while shrunk to its title strip
    unsigned long long touched_ = 0;     // when the user last touched it, among all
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
    if (window.isVisible()) {
        link->StayAbove();
        link->Place();
    }
}

void PlaceFloatingAgain(QWidget& window) {
    if (FloatingLink* link = LinkOf(window)) link->PlaceAgain();
}

QWidget* ServedWindow(const QWidget& window) {
    const FloatingLink* link = LinkOf(window);
    return link ? link->Served() : nullptr;
}

void ShowAsStrip(QWidget& window) {
    if (FloatingLink* link = LinkOf(window)) link->ShowAsStrip();
}

void ShowOnTop(QWidget& window) {
    if (FloatingLink* link = LinkOf(window))
        link->ShowOnTop();
    else
        window.raise();
}

QWidget* TitleStripOf(const QWidget& window) { return TitleStrip::BarOf(window); }

void FollowWindow(const QWidget& window) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        FloatingLink* link = LinkOf(*w);
        if (link && link->Served() && link->Served()->window() == &window) link->FollowServed();
    }
}

}  // namespace qor
