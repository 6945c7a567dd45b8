/*
 * Holds the setup and the arithmetic that both report lists share. SetUpReportList installs the
 * header and the row delegate. The free functions work only through QTableView and its selection
 * model, so each list passes itself in, and either list gets the same cell drawing from the
 * delegate.
 */
#include "controls/qor_report_list.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QTableView>
#include <algorithm>

#include "controls/control_geometry.h"

CQorListRowDelegate::CQorListRowDelegate(QTableView* list) : QStyledItemDelegate(list), m_list(list) {}

void CQorListRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    const QRect r = option.rect;
    // Selection is tested for the row, so a selected row is highlighted across all its cells.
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
        if (index.column() == 0) p->drawLine(r.topLeft(), r.bottomLeft());
        if (index.column() == index.model()->columnCount() - 1) p->drawLine(r.topRight(), r.bottomRight());
    }
    p->setPen(text);
    p->setFont(m_list->font());
    p->setClipRect(r);
    p->drawText(r.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
    p->restore();
}

namespace qor {

void SetUpReportList(QTableView& list, QHeaderView& header) {
    list.setHorizontalHeader(&header);
    header.setSectionsClickable(true);
    header.setHighlightSections(false);
    header.setStretchLastSection(false);
    list.verticalHeader()->hide();
    // A minimum of 1 lets small row heights stand; the Fixed mode keeps users from dragging rows.
    list.verticalHeader()->setMinimumSectionSize(1);
    list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setShowGrid(true);
    list.setWordWrap(false);
    list.setTextElideMode(Qt::ElideNone);
    // The delegate is parented to the list and is destroyed with it.
    list.setItemDelegate(new CQorListRowDelegate(&list));
}

int ReportRowHeightAfter(const QResizeEvent& e, const QFont& font, int current) {
    // An invalid old size marks the first show, and an equal size is no real resize; both keep the
    // current height.
    if (!e.oldSize().isValid() || e.oldSize() == e.size()) return current;
    const QFontMetrics fm(font);
    return ListRowHeight(fm.height() + std::max(0, fm.leading()));
}

Qt::Alignment ReportCellAlignment(const std::vector<Qt::Alignment>& columns, int column) {
    const Qt::Alignment h = column > 0 && column < static_cast<int>(columns.size())
                                ? columns[static_cast<std::size_t>(column)] & Qt::AlignHorizontal_Mask
                                : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

int NameColumnWidth(int advance, int width, const QFontMetrics& fm) {
    // A name that already fits leaves the width alone.
    if (EntryShowsWhole(advance, width)) return width;
    const int most = kNameListMostChars * fm.horizontalAdvance(QChar(0x4E2D));
    // The name's width is capped at kNameListMostChars times the advance of one character and
    // passed through ListWidthFor; max keeps the column from narrowing.
    return std::max(width, ListWidthFor(std::min(advance, most), 0, 0));
}

std::vector<int> SelectedReportRows(const QTableView& list) {
    std::vector<int> rows;
    // selectedRows gives rows selected in full, not in row order, hence the sort.
    for (const QModelIndex& i : list.selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SelectReportRow(QTableView& list, int row, bool clearOthers) {
    // Rows outside the model are ignored; the Rows flag widens the selection from column 0 to the
    // whole row.
    if (row < 0 || row >= list.model()->rowCount()) return;
    const auto flags = (clearOthers ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                       QItemSelectionModel::Rows;
    list.selectionModel()->setCurrentIndex(list.model()->index(row, 0), flags);
}

int ReportColumnsWidth(const QTableView& list, int columns) {
    int width = 0;
    for (int c = 0; c < columns; ++c) width += list.columnWidth(c);
    return width;
}

}  // namespace qor
