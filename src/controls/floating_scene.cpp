#include "controls/floating_scene.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <vector>

#include "controls/floating_window.h"
#include "controls/qor_grid_cell.h"
#include "controls/qor_scroll_wnd.h"
#include "controls/screen_source.h"

namespace qor {
namespace {

// The cells of one table or header counted at most: a table larger than a screen of them
// counts the rest of its viewport as one filled cell.
constexpr int kMostCells = 4000;
// Windows that stand for one another (a dialog of a view of the main window) followed at most.
constexpr int kMostOwners = 8;

QRect RectOnScreen(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

}  // namespace

QRect FrameOf(const QWidget& w) {
    return w.isWindow() ? w.geometry().marginsAdded(CurrentScreenSource().FrameMargins(w)) : RectOnScreen(w);
}

namespace {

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

}  // namespace

bool InFrontOfItsArea(const QMdiSubWindow& sub) {
    const QMdiArea* area = sub.mdiArea();
    if (!area) return true;
    const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (!(*it)->isHidden()) return *it == &sub;
    return true;
}

namespace {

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
// besides, each list box whole, the part of each grid or table that its cells take and the
// filled cells of its grids of periods.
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
    const QRect port = RectOnScreen(*area->viewport());
    cells &= port;
    if (!cells.isEmpty()) scene.servedGrids.push_back(cells);
    // The cells of a grid of periods, where the user marks and picks; not the heads of its days
    // and periods, nor a table's rows, which the user reads and scrolls.
    if (view) return;
    for (const QorGridCell* cell : w.findChildren<const QorGridCell*>())
        if (cell->Filled() && cell->isVisibleTo(&w))
            if (const QRect part = RectOnScreen(*cell) & shown & port; !part.isEmpty()) scene.servedCells.push_back(part);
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

}  // namespace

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
            // What the windows behind a dialog keep in sight is not in use while the user works
            // in the dialog.
            add(own.keepClear, w == top ? scene.keepClear : scene.behind);
            add(own.lists, scene.lists);
            add(own.filledCells, scene.filledCells);
            add(own.emptyCells, scene.emptyCells);
            add(own.servedGrids, scene.servedGrids);
            add(own.servedCells, scene.servedCells);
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

}  // namespace qor
