#include "controls/name_list_fit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"

namespace qor {
namespace {

// Each entry of `list` with its decoration (a tree's indentation, a check box) and the
// advance of its text.
template <class Visit>
void ForEachEntry(const QAbstractItemView& list, Visit&& visit) {
    const QAbstractItemModel* model = list.model();
    if (!model) return;
    const auto* tree = qobject_cast<const QTreeView*>(&list);
    const QFontMetrics fm = list.fontMetrics();
    const int checkBox = list.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list) + 2 * kListEntryMargin;
    const auto walk = [&](const auto& self, const QModelIndex& parent, int depth) -> void {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            int indent = tree ? tree->indentation() * (depth + (tree->rootIsDecorated() ? 1 : 0)) : 0;
            if (i.data(Qt::CheckStateRole).isValid()) indent += checkBox;
            const QString text = i.data(Qt::DisplayRole).toString();
            visit(i, text, indent, fm.horizontalAdvance(text));
            if (tree) self(self, i, depth + 1);
        }
    };
    walk(walk, QModelIndex(), 0);
}

class NameListFit : public QObject {
public:
    NameListFit(QAbstractItemView& list, std::function<void(int)> place)
        : QObject(&list),
          list_(&list),
          watchedList_(&list),
          watchedViewport_(list.viewport()),
          place_(std::move(place)),
          placedByOwner_(static_cast<bool>(place_)) {
        if (!place_)
            place_ = [list = list_](int w) {
                if (list->minimumWidth() == list->maximumWidth())
                    list->setFixedWidth(w);
                else
                    list->setMinimumWidth(w);
            };
        // What the model signals while the entries are marked comes from the marking itself
        // and starts no new pass: a model that rebuilds itself on every tooltip set would
        // otherwise keep the fitting running for ever.
        const auto refill = [this] {
            if (!marking_) Schedule(true);
        };
        QAbstractItemModel* model = list.model();
        connect(model, &QAbstractItemModel::rowsInserted, this, refill);
        connect(model, &QAbstractItemModel::rowsRemoved, this, refill);
        connect(model, &QAbstractItemModel::modelReset, this, refill);
        connect(model, &QAbstractItemModel::layoutChanged, this, refill);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    if (!marking_ && (roles.isEmpty() || roles.contains(Qt::DisplayRole))) Schedule(true);
                });
        // Events still arrive while the list is destroyed (its focus; its viewport's last ones
        // after destroyed(), which comes before the children go): they are told apart by
        // address alone, and none is handled once the list has said it goes.
        connect(&list, &QObject::destroyed, this, [this] { listGoing_ = true; });
        list.installEventFilter(this);
        list.viewport()->installEventFilter(this);
        Schedule(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (listGoing_) return false;
        if (watched == watchedList_ && event->type() == QEvent::FontChange) Schedule(true);
        if (watched == watchedViewport_ && event->type() == QEvent::Resize) Schedule(false);
        return QObject::eventFilter(watched, event);
    }

private:
    // A refill arrives as many row changes: they are measured once, after the last.
    void Schedule(bool measure) {
        measure_ = measure_ || measure;
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(this, [this] { Guarded([this] { Run(); }); }, Qt::QueuedConnection);
    }

    void Run() {
        pending_ = false;
        if (measure_) {
            measure_ = false;
            // The width the owner gave the list, taken once the owner has set it up.
            if (placed_ < 0) placed_ = placedByOwner_ ? list_->width() : list_->minimumWidth();
            const int width = NameListNeed(*list_, placed_);
            if (width != width_) {
                width_ = width;
                place_(width);
            }
        }
        marking_ = true;
        MarkCutEntries(*list_);
        marking_ = false;
    }

    QAbstractItemView* list_;  // outlives this, its child
    const QObject* watchedList_;
    const QObject* watchedViewport_;
    std::function<void(int)> place_;
    bool placedByOwner_;
    int placed_ = -1;
    int width_ = -1;
    bool measure_ = false;
    bool pending_ = false;
    bool marking_ = false;
    bool listGoing_ = false;
};

}  // namespace

int NameListNeed(const QAbstractItemView& list, int placed) {
    const int most = kNameListMostChars * list.fontMetrics().horizontalAdvance(QChar(0x4E2D));
    int widest = 0;
    ForEachEntry(list, [&](const QModelIndex&, const QString&, int decoration, int text) {
        widest = std::max(widest, NameEntryWidth(decoration, text, most));
    });
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    return NameListWidth(placed, widest, scrollBar, list.frameWidth());
}

void MarkCutEntries(QAbstractItemView& list) {
    QAbstractItemModel* model = list.model();
    const int room = list.viewport()->width();
    ForEachEntry(list, [&](const QModelIndex& i, const QString& text, int decoration, int advance) {
        // Name entries carry no tooltips of their own.
        const bool cut = !EntryShowsWhole(decoration + advance, room);
        const QString tip = i.data(Qt::ToolTipRole).toString();
        if (cut && tip != text) model->setData(i, text, Qt::ToolTipRole);
        if (!cut && !tip.isEmpty()) model->setData(i, QVariant(), Qt::ToolTipRole);
    });
}

void KeepNamesWhole(QAbstractItemView& list, std::function<void(int width)> place) {
    new NameListFit(list, std::move(place));
}

}  // namespace qor
