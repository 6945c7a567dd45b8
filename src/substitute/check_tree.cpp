/*
 * Implements the two-level check tree, in which a user's click on a root's box spreads to its
 * children while checks set by the program do not. Each root keeps its last seen state under
 * kStateRole, so OnItemChanged can tell a check change from any other item change. m_userDepth,
 * raised by ByUser around the mouse and key handlers, tells whether the change came from the user.
 * Fill and SetRootsChecked block signals and store the new state themselves, so OnItemChanged
 * never sees their edits.
 */
#include "substitute/check_tree.h"

#include <QSignalBlocker>

#include "controls/exception_guard.h"
#include "platform/qt/qt_text.h"

namespace {
constexpr int kStateRole = Qt::UserRole + 1;  // the root's state as last seen

// Children keep the record ID under Qt::UserRole for CheckedIds; the flags make each item
// checkable but not editable.
QTreeWidgetItem* NewItem(const std::string& text, const std::string& id, bool checked) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQString(text));
    item->setData(0, Qt::UserRole, ToQString(id));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return item;
}
}  // namespace

CCheckTree::CCheckTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSortingEnabled(false);
    connect(this, &QTreeWidget::itemChanged, this,
            GuardSlot([this](QTreeWidgetItem* item, int column) { OnItemChanged(item, column); }));
}

void CCheckTree::Fill(const std::vector<CheckTreeRoot>& roots) {
    const QSignalBlocker block(this);
    clear();
    for (const CheckTreeRoot& r : roots) {
        QTreeWidgetItem* root = NewItem(r.text, r.id, false);
        // The stored state must equal the root's box, or OnItemChanged would mistake the next
        // unrelated change for a check change.
        root->setData(0, kStateRole, static_cast<int>(Qt::Unchecked));
        for (const CheckTreeChild& c : r.children) root->addChild(NewItem(c.text, c.id, c.checked));
        addTopLevelItem(root);
        root->setExpanded(true);
    }
}

void CCheckTree::SetRootsChecked(bool checked) {
    const QSignalBlocker block(this);
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        topLevelItem(i)->setCheckState(0, state);
        // With signals blocked OnItemChanged does not run, so the stored state is updated here by
        // hand.
        topLevelItem(i)->setData(0, kStateRole, static_cast<int>(state));
    }
}

std::vector<std::string> CCheckTree::CheckedIds() const {
    std::vector<std::string> ids;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* root = topLevelItem(i);
        for (int k = 0; k < root->childCount(); ++k)
            if (root->child(k)->checkState(0) == Qt::Checked)
                ids.push_back(ToStdString(root->child(k)->data(0, Qt::UserRole).toString()));
    }
    return ids;
}

template <class F>
void CCheckTree::ByUser(F&& base) {
    // A counter rather than a flag, so a handler entered from inside another still leaves it above
    // zero until the outer one returns.
    ++m_userDepth;
    base();
    --m_userDepth;
}

void CCheckTree::mousePressEvent(QMouseEvent* e) { ByUser([&] { QTreeWidget::mousePressEvent(e); }); }
void CCheckTree::mouseReleaseEvent(QMouseEvent* e) { ByUser([&] { QTreeWidget::mouseReleaseEvent(e); }); }
void CCheckTree::mouseDoubleClickEvent(QMouseEvent* e) { ByUser([&] { QTreeWidget::mouseDoubleClickEvent(e); }); }
void CCheckTree::keyPressEvent(QKeyEvent* e) { ByUser([&] { QTreeWidget::keyPressEvent(e); }); }

void CCheckTree::OnItemChanged(QTreeWidgetItem* item, int column) {
    // Only root items in column 0 matter; a child's box changes only itself.
    if (!item || column != 0 || item->parent()) return;
    const Qt::CheckState state = item->checkState(0);
    // Text or data changes also emit itemChanged; an unchanged box state means this was one of
    // them.
    if (item->data(0, kStateRole).toInt() == static_cast<int>(state)) return;  // not a check change
    // Blocked so that the state write and the children's setCheckState calls below do not re-enter
    // this slot.
    const QSignalBlocker block(this);
    item->setData(0, kStateRole, static_cast<int>(state));
    // A change made by the program is recorded but not spread.
    if (m_userDepth == 0) return;
    for (int k = 0; k < item->childCount(); ++k) item->child(k)->setCheckState(0, state);
    setCurrentItem(item);
}
