/*
 * Paints each cell of a report list itself. The row's selection picks the highlight or one of two
 * alternating greys, the current row of a focused list gets a navy frame, and the display text is
 * drawn clipped to the cell.
 */
#include "controls/qor_list_row_delegate.h"

#include <QPainter>
#include <QTableView>

CQorListRowDelegate::CQorListRowDelegate(QTableView* list) : QStyledItemDelegate(list), m_list(list) {}

void CQorListRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    const QRect r = option.rect;
    // Selection is asked of the whole row, so every cell of a selected row is highlighted.
    const bool selected = m_list->selectionModel()->isRowSelected(index.row(), QModelIndex());
    const QPalette& pal = m_list->palette();
    QColor text = pal.color(QPalette::Text);
    if (selected) {
        p->fillRect(r, pal.color(QPalette::Active, QPalette::Highlight));
        text = pal.color(QPalette::Active, QPalette::HighlightedText);
    } else {
        p->fillRect(r, index.row() % 2 ? QColor(230, 230, 230) : QColor(245, 245, 245));
    }
    if (m_list->hasFocus() && m_list->currentIndex().row() == index.row()) {
        // One frame round the whole row, drawn piecewise per cell.
        p->setPen(QColor(0, 0, 128));
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        // The left edge goes only on the first column and the right only on the last, so
        // neighbouring cells join into one frame.
        if (index.column() == 0) p->drawLine(r.topLeft(), r.bottomLeft());
        if (index.column() == index.model()->columnCount() - 1) p->drawLine(r.topRight(), r.bottomRight());
    }
    p->setPen(text);
    p->setFont(m_list->font());
    p->setClipRect(r);
    p->drawText(r.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
    // Restoring undoes the pen, font and clip before the next cell is painted.
    p->restore();
}
