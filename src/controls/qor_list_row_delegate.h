#pragma once
// How the report lists draw a cell: alternating grey rows, the palette's highlight for
// selected rows, a navy frame round the focused row, and the text left-aligned on one line
// from 5 px in, cut at the cell's edge.
#include <QStyledItemDelegate>

class QTableView;

class CQorListRowDelegate : public QStyledItemDelegate {
public:
    explicit CQorListRowDelegate(QTableView* list);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTableView* m_list;
};
