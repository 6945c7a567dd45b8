#pragma once
// What the two report lists share, CQorListCtrl (rows of items) and CQorVirtualListCtrl
// (rows their owner keeps): how a cell is drawn, the look set up at construction, the row
// height, the cells' alignment, the width of name columns and the selection of rows.
#include <QStyledItemDelegate>
#include <vector>

class QFontMetrics;
class QHeaderView;
class QResizeEvent;
class QTableView;

// Draws a cell: alternating grey rows, the palette's highlight for selected rows, a navy
// frame round the focused row, and the text left-aligned on one line from 5 px in, cut at
// the cell's edge.
class CQorListRowDelegate : public QStyledItemDelegate {
public:
    explicit CQorListRowDelegate(QTableView* list);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTableView* m_list;
};

namespace qor {

// The report look: `header` as the clickable column header, no row header, rows of fixed
// height, whole rows selected (several at once), no editing, grid lines, texts on one line
// and never elided, cells drawn by CQorListRowDelegate.
void SetUpReportList(QTableView& list, QHeaderView& header);
// The row height after a resize: the font's once the list is really resized (not the
// resize of showing it), else `current`.
int ReportRowHeightAfter(const QResizeEvent& e, const QFont& font, int current);
// The alignment of the cells of `column` given the columns' alignments: the column's
// horizontal one, but the first column's cells stay left-aligned; centred vertically.
Qt::Alignment ReportCellAlignment(const std::vector<Qt::Alignment>& columns, int column);
// The width of a name column of `width` px once it holds a name `advance` px wide: wide
// enough to show it whole, up to kNameListMostChars characters, never narrower.
int NameColumnWidth(int advance, int width, const QFontMetrics& fm);
// The selected rows, top first.
std::vector<int> SelectedReportRows(const QTableView& list);
// Makes `row` the current row and selects it, alone or beside the rows selected already.
void SelectReportRow(QTableView& list, int row, bool clearOthers);
// The widths of the first `columns` columns together.
int ReportColumnsWidth(const QTableView& list, int columns);

}  // namespace qor
