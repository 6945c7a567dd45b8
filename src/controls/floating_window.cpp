#include "controls/floating_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/qor_grid_cell.h"
#include "controls/qor_scroll_wnd.h"
#include "controls/screen_source.h"
#include "controls/title_strip.h"

namespace qor {
namespace {

constexpr int kFloatingGap = 10;
// The cells of one table or header counted at most: a table larger than a screen of them
// counts the rest of its viewport as one filled cell.
constexpr int kMostCells = 4000;
// Windows that stand for one another (a dialog of a view of the main window) followed at most.
constexpr int kMostOwners = 8;

QRect RectOnScreen(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// The frame of a window on the screen, or the rectangle of a widget inside one.
QRect FrameOf(const QWidget& w) {
    return w.isWindow() ? w.geometry().marginsAdded(CurrentScreenSource().FrameMargins(w)) : RectOnScreen(w);
}

// Whether the index shows something: a text, an icon or a check box.
bool ShowsSomething(const QModelIndex& index) {
    const QVariant text = index.data(Qt::DisplayRole);
    return (text.isValid() && !text.toString().isEmpty()) || index.data(Qt::DecorationRole).isValid() ||
           index.data(Qt::CheckStateRole).isValid();
}

// The sections of `header` that lie in the first `length` px of its viewport, in the order
// shown, as logical indexes.
std::vector<int> SectionsInView(const QHeaderView& header, int length) {
    std::vector<int> out;
    for (int visual = 0; visual < header.count() && static_cast<int>(out.size()) < kMostCells; ++visual) {
        const int logical = header.logicalIndex(visual);
        if (header.isSectionHidden(logical)) continue;
        const int from = header.sectionViewportPosition(logical);
        if (from >= length) break;
        if (from + header.sectionSize(logical) > 0) out.push_back(logical);
    }
    return out;
}

// The sections of a header in its viewport `port` (on the screen), each a filled cell.
void AddHeaderCells(const QHeaderView& header, const QRect& port, std::vector<QRect>& filled) {
    const QWidget& viewport = *header.viewport();
    const QPoint origin = viewport.mapToGlobal(QPoint(0, 0));
    const bool across = header.orientation() == Qt::Horizontal;
    for (int logical : SectionsInView(header, across ? viewport.width() : viewport.height())) {
        const int from = header.sectionViewportPosition(logical);
        const int size = header.sectionSize(logical);
        const QRect section = across ? QRect(origin.x() + from, origin.y(), size, viewport.height())
                                     : QRect(origin.x(), origin.y() + from, viewport.width(), size);
        if (const QRect part = section & port; !part.isEmpty()) filled.push_back(part);
    }
}

// The columns of a table or tree in view from left to right, as logical indexes.
std::vector<int> ColumnsInView(const QAbstractItemView& view) {
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(&view)) header = table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) header = tree->header();
    if (!header) return {-1};  // a list: the row's own index
    return SectionsInView(*header, view.viewport()->width());
}

// The cells of a table, tree or list in its viewport, row by row from the top: filled or
// empty by what they show. Below the last row there is no cell.
void AddItemCells(const QAbstractItemView& view, const QRect& shown, FloatingScene& scene) {
    const QWidget& viewport = *view.viewport();
    const QRect port = shown & RectOnScreen(viewport);
    if (port.isEmpty()) return;
    if (const auto* header = qobject_cast<const QHeaderView*>(&view)) return AddHeaderCells(*header, port, scene.filledCells);
    const QPoint origin = viewport.mapToGlobal(QPoint(0, 0));
    const std::vector<int> columns = ColumnsInView(view);
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    // The viewport from `top` down: filled, for rows the walk cannot tell apart.
    const auto rest = [&](int top) {
        const QRect part = port & QRect(origin.x(), origin.y() + top, viewport.width(), viewport.height() - top);
        if (!part.isEmpty()) scene.filledCells.push_back(part);
    };
    QModelIndex row = view.indexAt(QPoint(0, 0));
    if (!row.isValid()) row = view.indexAt(QPoint(2, 2));
    if (!row.isValid()) {
        if (view.model() && view.model()->rowCount(view.rootIndex()) > 0) rest(0);
        return;
    }
    int cells = 0;
    for (int rows = 0; row.isValid() && rows < kMostCells; ++rows) {
        const QRect rowRect = view.visualRect(row);
        if (rowRect.top() >= viewport.height()) break;
        if (cells >= kMostCells) return rest(rowRect.top());
        for (int column : columns) {
            const QModelIndex cell = column < 0 ? row : row.siblingAtColumn(column);
            const QRect part = view.visualRect(cell).translated(origin) & port;
            if (!part.isEmpty()) (ShowsSomething(cell) ? scene.filledCells : scene.emptyCells).push_back(part);
            ++cells;
        }
        const QModelIndex next = tree ? tree->indexBelow(row) : row.sibling(row.row() + 1, row.column());
        // A next row that does not lie lower (an icon beside, a hidden row) ends the walk.
        if (next.isValid() && view.visualRect(next).top() <= rowRect.top()) return rest(rowRect.bottom() + 1);
        row = next;
    }
}

// Whether `view` is a list box: a list of entries, or a table or tree of one column. A table
// of several columns counts by its cells alone.
bool IsListBox(const QAbstractItemView& view) {
    if (const auto* list = qobject_cast<const QListView*>(&view)) return list->viewMode() == QListView::ListMode;
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(&view)) header = table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) header = tree->header();
    return header && header->count() - header->hiddenSectionCount() <= 1;
}

// Whether `w` is the background of a scrolling area: its viewport or the widget it scrolls.
bool IsScrollBackground(const QWidget& w) {
    const QWidget* parent = w.parentWidget();
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
    if (!area) area = qobject_cast<const QAbstractScrollArea*>(parent);
    if (!area) return false;
    if (area->viewport() == &w) return true;
    const auto* scroll = qobject_cast<const QScrollArea*>(area);
    return scroll && scroll->widget() == &w;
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

void AddShown(const QWidget& w, const QRect& shown, bool inGrid, const QWidget& served, FloatingScene& scene);
void AddParts(const QWidget& w, const QRect& shown, bool inGrid, const QWidget& served, FloatingScene& scene);

// The shown children of `w` under `shown`; false when it has none (it is a leaf).
bool AddChildren(const QWidget& w, const QRect& shown, bool inGrid, const QWidget& served, FloatingScene& scene) {
    const auto* main = qobject_cast<const QMainWindow*>(&w);
    bool parent = false;
    for (QObject* o : w.children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (!c || c->isWindow() || c->isHidden()) continue;
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(c); sub && !InFrontOfItsArea(*sub)) continue;
        parent = true;
        const QRect part = shown & RectOnScreen(*c);
        if (part.isEmpty()) continue;
        // The ribbon, tool bars and status bar of a main window stay in sight whole.
        if (main && c != main->centralWidget())
            scene.keepClear.push_back(part);
        else
            AddShown(*c, part, inGrid, served, scene);
    }
    return parent;
}

// What the user sees of `w`, its part `shown` on the screen (AddParts); of the window `served`,
// besides, each list box whole and the part of each grid or table that its cells take.
void AddShown(const QWidget& w, const QRect& shown, bool inGrid, const QWidget& served, FloatingScene& scene) {
    const auto* view = qobject_cast<const QAbstractItemView*>(&w);
    const QAbstractScrollArea* area = view;
    if (!area) area = qobject_cast<const QorScrollWnd*>(&w);
    if (inGrid || !area || !served.isAncestorOf(&w)) return AddParts(w, shown, inGrid, served, scene);
    if (view && IsListBox(*view)) {
        scene.servedLists.push_back(shown);
        return AddParts(w, shown, inGrid, served, scene);
    }
    const std::size_t filled = scene.filledCells.size(), empty = scene.emptyCells.size();
    AddParts(w, shown, inGrid, served, scene);
    QRect cells;
    for (std::size_t i = filled; i < scene.filledCells.size(); ++i) cells |= scene.filledCells[i];
    for (std::size_t i = empty; i < scene.emptyCells.size(); ++i) cells |= scene.emptyCells[i];
    // Its scroll bars and headers lie outside its viewport.
    cells &= RectOnScreen(*area->viewport());
    if (!cells.isEmpty()) scene.servedGrids.push_back(cells);
}

// What the user sees of `w`, its part `shown` on the screen: the cells of tables and grids,
// filled or empty, the list boxes, and every other control (a chooser, a button, a label) to
// keep in sight.
void AddParts(const QWidget& w, const QRect& shown, bool inGrid, const QWidget& served, FloatingScene& scene) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&w)) {
        if (!inGrid && IsListBox(*view)) scene.lists.push_back(shown);
        AddItemCells(*view, shown, scene);
        // Its headers and scroll bars.
        for (QObject* o : w.children()) {
            const auto* c = qobject_cast<const QWidget*>(o);
            if (!c || c == view->viewport() || c->isWindow() || c->isHidden()) continue;
            if (const QRect part = shown & RectOnScreen(*c); !part.isEmpty()) AddShown(*c, part, true, served, scene);
        }
        return;
    }
    if (qobject_cast<const QScrollBar*>(&w)) return scene.emptyCells.push_back(shown);
    if (const auto* cell = qobject_cast<const QorGridCell*>(&w))
        return (cell->Filled() ? scene.filledCells : scene.emptyCells).push_back(shown);
    const bool grid = inGrid || qobject_cast<const QorScrollWnd*>(&w);
    // A chooser, a button, a field or a tab strip stays in sight whole, with the parts it
    // is made of.
    if (!grid && (qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
                  qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
                  qobject_cast<const QTabBar*>(&w)))
        return scene.keepClear.push_back(shown);
    if (AddChildren(w, shown, grid, served, scene)) return;
    if (!grid)
        scene.keepClear.push_back(shown);
    else
        (IsScrollBackground(w) ? scene.emptyCells : scene.filledCells).push_back(shown);
}

// What `window`, floating for `served`, finds on the screen: the window that `served` is
// part of and those it stands for (a dialog's view and main window), each with its title
// bar, and the other floating windows but its own. What the served window's own frame hides
// of the windows behind it does not count.
FloatingScene SceneOf(const QWidget& window, const QWidget& served) {
    FloatingScene scene;
    scene.served = FrameOf(served);
    scene.screen = CurrentScreenSource().WorkArea(scene.served.center());
    const QWidget* top = served.window();
    const QRect topFrame = FrameOf(*top);
    const QWidget* w = top;
    for (int owners = 0; w && owners < kMostOwners; ++owners) {
        if (w->isVisible() && !w->isMinimized()) {
            FloatingScene own;
            const QRect frame = FrameOf(*w);
            const int title = w->geometry().top() - frame.top();
            if (title > 0) own.keepClear.emplace_back(frame.left(), frame.top(), frame.width(), title);
            AddChildren(*w, RectOnScreen(*w), false, served, own);
            const auto add = [&](const std::vector<QRect>& from, std::vector<QRect>& to) {
                for (const QRect& r : from)
                    if (w == top || !topFrame.contains(r)) to.push_back(r);
            };
            add(own.keepClear, scene.keepClear);
            add(own.lists, scene.lists);
            add(own.filledCells, scene.filledCells);
            add(own.emptyCells, scene.emptyCells);
            add(own.servedGrids, scene.servedGrids);
            add(own.servedLists, scene.servedLists);
        }
        const QWidget* owner = w->parentWidget();
        w = owner ? owner->window() : nullptr;
    }
    for (QWidget* other : QApplication::topLevelWidgets()) {
        const QWidget* itsServed = ServedWindow(*other);
        // Its own floating windows are placed against it, not it against them.
        if (other != &window && other != top && other->isVisible() && !other->isMinimized() && itsServed &&
            itsServed->window() != &window)
            scene.taken.push_back(FrameOf(*other));
    }
    return scene;
}

// The least size a floating window is made to find room: its minimum size; a scrolling
// window's as it gives it.
QSize LeastSizeOf(const QWidget& window) {
    const auto* scrolling = qobject_cast<const QorScrollWnd*>(&window);
    return scrolling ? scrolling->LeastFloatingSize().expandedTo(window.minimumSize()) : window.minimumSize();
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

    void Place() {
        // A strip stays at its corner; an icon is not moved.
        if (!served_ || strip_ || window_.isMinimized()) return;
        const QMargins margins = CurrentScreenSource().FrameMargins(window_);
        const QRect frame = window_.geometry().marginsAdded(margins);
        const QRect place =
            PlaceFloating(frame, SceneOf(window_, *served_), kFloatingGap, LeastSizeOf(window_).grownBy(margins));
        placedWith_ = margins;
        placed_ = true;
        // The window's own rectangle: without the frame, drawn or not.
        if (place != frame) window_.setGeometry(place.marginsRemoved(margins));
        placedAt_ = window_.geometry();
    }

    // Places the window again unless the user moved or resized it since it was last placed.
    // The window system may shift a placed window by a few pixels of its frame; an edge moved
    // less than the gap is where it was placed.
    void PlaceAgain() {
        const QRect now = window_.geometry();
        const bool moved = std::abs(now.left() - placedAt_.left()) >= kFloatingGap ||
                           std::abs(now.top() - placedAt_.top()) >= kFloatingGap ||
                           std::abs(now.right() - placedAt_.right()) >= kFloatingGap ||
                           std::abs(now.bottom() - placedAt_.bottom()) >= kFloatingGap;
        if (window_.isVisible() && !moved) Place();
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
            servedClosed_ = type == QEvent::Hide;
            WatchArea();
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
