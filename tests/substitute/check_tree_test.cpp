// The check tree of the statistics and holiday views, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

#include "substitute/check_tree.h"

namespace {

// Subclassing gives access to the tree view's protected helpers (initViewItemOption,
// indexFromItem, visualRect). With them a click can land on the style's own check-indicator
// rectangle.
class ClickableTree : public CCheckTree {
public:
    // Presses and releases the mouse on the item's check box.
    void ClickBox(QTreeWidgetItem* item) {
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        const QModelIndex index = indexFromItem(item);
        opt.rect = visualRect(index);
        // The style places the indicator from this option, so it must declare a check indicator
        // and carry the item's current state.
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        opt.checkState = item->checkState(0);
        const QPoint at = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // Sent to the viewport, where the item view takes mouse events. sendEvent is synchronous,
        // so the check state has changed when ClickBox returns.
        QApplication::sendEvent(viewport(), &press);
        QApplication::sendEvent(viewport(), &release);
    }
};

// Two roots carrying group ids 001 and 002. The children carry teacher ids and start checked or
// not by their third field: T01 and T02 checked, T03 unchecked.
std::vector<CheckTreeRoot> Entries() {
    return {{"语文组", "001", {{"Li", "T01", true}, {"Wang", "T03", false}}},
            {"数学组", "002", {{"Zhao", "T02", true}}}};
}

TEST(CheckTree, RootClicksSpreadChildClicksDoNot) {
    ClickableTree tree;
    tree.resize(300, 300);
    tree.show();
    tree.Fill(Entries());
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->data(0, Qt::UserRole).toString(), QStringLiteral("001"));
    EXPECT_EQ(root->child(1)->data(0, Qt::UserRole).toString(), QStringLiteral("T03"));
    // Roots are not auto-tristate, so Qt itself does not tie roots and children. Any spreading
    // below comes from the tree's handling of user clicks.
    EXPECT_FALSE(root->flags() & Qt::ItemIsAutoTristate);
    // CheckedIds lists checked children in tree order. Root ids never appear, even when a root is
    // checked.
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T01", "T02"}));

    // A click on the unchecked root checks it and all its children and makes it current. The
    // second click unchecks them all, leaving only the other group's T02.
    tree.ClickBox(root);
    EXPECT_EQ(root->checkState(0), Qt::Checked);
    EXPECT_EQ(tree.currentItem(), root);
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T01", "T03", "T02"}));
    tree.ClickBox(root);
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T02"}));

    // A child's box changes only itself; the root stays as it was.
    tree.ClickBox(root->child(0));
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T01", "T02"}));
    EXPECT_EQ(root->checkState(0), Qt::Unchecked);

    // The keyboard's space is a user's click as well.
    tree.setCurrentItem(tree.topLevelItem(1));
    // Space acts on the current item. The first press checks the second root without adding ids,
    // since T02 was already checked; the second press unchecks the root and T02.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&tree, &space);
    EXPECT_EQ(tree.topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T01", "T02"}));
    QApplication::sendEvent(&tree, &space);
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T01"}));
}

TEST(CheckTree, ChecksByTheProgramDoNotSpread) {
    CCheckTree tree;
    tree.Fill(Entries());
    // SetRootsChecked and direct setCheckState change roots only. The children's checked ids stay
    // T01 and T02 throughout.
    tree.SetRootsChecked(true);
    EXPECT_EQ(tree.topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T01", "T02"}));
    tree.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T01", "T02"}));
    tree.topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tree.CheckedIds(), (std::vector<std::string>{"T01", "T02"}));
}

}  // namespace
