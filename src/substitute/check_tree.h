#pragma once
#include <QTreeWidget>

#include <string>
#include <vector>

#include "substitute/core/check_tree_entries.h"

// A two-level tree with check boxes: groups and their teachers, grades and their classes.
// Item data (Qt::UserRole) is the record's ID. The user's click on a root's box gives
// every child the root's new state and makes the root current; a child's box changes only
// itself. Checks made by the program never spread.
class CCheckTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CCheckTree(QWidget* parent = nullptr);

    // Replaces every item: roots in the given order, each with its children, a child
    // checked when its entry says so; roots unchecked and expanded.
    void Fill(const std::vector<CheckTreeRoot>& roots);
    // Checks or unchecks every root alone.
    void SetRootsChecked(bool checked);
    // IDs of the checked children, root by root in shown order; the roots' boxes are not read.
    std::vector<std::string> CheckedIds() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);
    template <class F>
    void ByUser(F&& base);

    int m_userDepth = 0;  // > 0 while a mouse or key event of the user is handled
};
