/*
 * A table widget that acts as the report list; its CQorCHeaderCtrl header can be made taller by an
 * integer factor. Each row keeps item data on its column 0 item, and text changes go through
 * FitCell, which widens registered name columns and sets tooltips on cut cells. A column resize or
 * font change runs FitCell down the column again. SortItems reorders rows by that data while the
 * current row and selection follow their items.
 */
#include "controls/qor_list_ctrl.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>
#include <numeric>

#include "controls/control_geometry.h"
#include "controls/qor_draw.h"
#include "controls/qor_report_list.h"

CQorCHeaderCtrl::CQorCHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CQorCHeaderCtrl::SetFactor(int factor) {
    // Factors below 1 become 1; the owning list is then asked by name to lay out its header and
    // viewport again.
    m_factor = std::max(1, factor);
    updateGeometry();
    if (auto* list = qobject_cast<QAbstractItemView*>(parentWidget()))
        QMetaObject::invokeMethod(list, "updateGeometries");
}

QSize CQorCHeaderCtrl::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(s.height() * m_factor);
    return s;
}

namespace {

const int kDataRole = Qt::UserRole;

}  // namespace

CQorListCtrl::CQorListCtrl(QWidget* parent) : QTableWidget(parent), m_header(new CQorCHeaderCtrl(this)) {
    qor::SetUpReportList(*this, *m_header);
    ApplyRowHeight(30);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                // Moving between columns of one row emits nothing; a current row of -1 never
                // emits.
                if (row >= 0 && row != previous) Q_EMIT RowSelected(row);
            });
    connect(m_header, &QHeaderView::sectionClicked, this, &CQorListCtrl::HeaderClicked);
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Q_EMIT RowDoubleClicked(row); });
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // An empty role list means every role changed; changes that leave the text alone
                // skip the fit.
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole)) return;
                for (int r = from.row(); r <= to.row(); ++r)
                    for (int c = from.column(); c <= to.column(); ++c) FitCell(r, c);
            });
    // A resized column can cut or uncut its texts, so the tooltips of the whole column are checked
    // again.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int) { MarkCutCells(column); });
}

CQorListCtrl::~CQorListCtrl() = default;

void CQorListCtrl::ApplyRowHeight(int h) {
    m_rowHeight = h;
    verticalHeader()->setDefaultSectionSize(h);
    // Rows are in Fixed mode, so existing rows are resized as well as the default changed.
    for (int r = 0; r < rowCount(); ++r) verticalHeader()->resizeSection(r, h);
}

void CQorListCtrl::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    const int h = qor::ReportRowHeightAfter(*e, font(), m_rowHeight);
    if (h != m_rowHeight) ApplyRowHeight(h);
}

int CQorListCtrl::AddColumn(const QString& title, int width, Qt::Alignment alignment) {
    const int col = columnCount();
    setColumnCount(col + 1);
    auto* item = new QTableWidgetItem(title);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    setHorizontalHeaderItem(col, item);
    // Resizing to col first puts the new alignment at index col, so the index always equals the
    // column number.
    m_columnAlignment.resize(col);
    m_columnAlignment.push_back(alignment);
    setColumnWidth(col, width);
    return col;
}

Qt::Alignment CQorListCtrl::CellAlignment(int column) const { return qor::ReportCellAlignment(m_columnAlignment, column); }

void CQorListCtrl::DeleteAllItems() {
    clearSelection();
    setRowCount(0);
    // Emptying the list gives each name column back the width recorded when SetNameColumn
    // registered it.
    for (const auto& [column, width] : m_nameColumns) setColumnWidth(column, width);
}

void CQorListCtrl::SetNameColumn(int column) {
    // A registered column is skipped, so its recorded width is never replaced by a widened one.
    if (column < 0 || column >= columnCount() || m_nameColumns.count(column)) return;
    m_nameColumns[column] = columnWidth(column);
    for (int r = 0; r < rowCount(); ++r) FitCell(r, column);
}

void CQorListCtrl::changeEvent(QEvent* e) {
    QTableWidget::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    for (const auto& [column, width] : m_nameColumns) {
        setColumnWidth(column, width);
        MarkCutCells(column);
    }
}

int CQorListCtrl::ColumnsWidth() const { return qor::ReportColumnsWidth(*this, columnCount()); }

void CQorListCtrl::FitCell(int row, int column) {
    QTableWidgetItem* it = item(row, column);
    if (!it) return;
    const QFontMetrics fm(font());
    const int advance = fm.horizontalAdvance(it->text());
    if (m_nameColumns.count(column)) {
        const int width = qor::NameColumnWidth(advance, columnWidth(column), fm);
        if (width > columnWidth(column)) {
            // setColumnWidth fires sectionResized, whose handler refits every cell of the column,
            // this one included.
            setColumnWidth(column, width);  // marks the whole column
            return;
        }
    }
    const bool cut = !qor::EntryShowsWhole(advance, columnWidth(column));
    // The tooltip is written only when it differs and cleared only when set.
    if (cut && it->toolTip() != it->text()) it->setToolTip(it->text());
    if (!cut && !it->toolTip().isEmpty()) it->setToolTip(QString());
}

void CQorListCtrl::MarkCutCells(int column) {
    for (int r = 0; r < rowCount(); ++r) FitCell(r, column);
}

int CQorListCtrl::InsertItem(int row, const QString& text, const QVariant& data) {
    // With 5 rows, -3 inserts at 0 and 9 appends at 5.
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    verticalHeader()->resizeSection(row, m_rowHeight);
    // Every column gets an item so SetItemText and the data role find one; only column 0 gets
    // text.
    for (int c = 0; c < columnCount(); ++c) {
        auto* item = new QTableWidgetItem(c == 0 ? text : QString());
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setTextAlignment(CellAlignment(c));
        setItem(row, c, item);
    }
    SetItemData(row, data);
    return row;
}

void CQorListCtrl::SetItemText(int row, int column, const QString& text) {
    // Cells outside the table are ignored; a missing item is created with the column's flags and
    // alignment.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        it->setTextAlignment(CellAlignment(column));
        setItem(row, column, it);
    }
    it->setText(text);
}

QString CQorListCtrl::GetItemText(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void CQorListCtrl::SetItemData(int row, const QVariant& data) {
    if (QTableWidgetItem* it = item(row, 0)) it->setData(kDataRole, data);
}

QVariant CQorListCtrl::GetItemData(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->data(kDataRole) : QVariant();
}

std::vector<int> CQorListCtrl::SelectedRows() const { return qor::SelectedReportRows(*this); }

void CQorListCtrl::SelectRow(int row, bool clearOthers) { qor::SelectReportRow(*this, row, clearOthers); }

void CQorListCtrl::SetSingleSelection(bool single) {
    setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

void CQorListCtrl::SortItems(const std::function<bool(const QVariant&, const QVariant&)>& less) {
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows < 2) return;
    const int current = currentRow();
    std::vector<bool> selected(rows, false);
    // Flags indexed by old row, so the selection can follow its items.
    for (int r : SelectedRows()) selected[r] = true;
    std::vector<std::vector<QTableWidgetItem*>> taken(rows, std::vector<QTableWidgetItem*>(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) taken[r][c] = takeItem(r, c);
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    auto dataOf = [&](int r) { return taken[r][0] ? taken[r][0]->data(kDataRole) : QVariant(); };
    // Data 3, 1, 2 give order 1, 2, 0: row 0 receives old row 1's items. Stability keeps equal
    // rows in their old order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(dataOf(a), dataOf(b)); });
    // With the selection model silent, restoring the current row emits no RowSelected.
    const bool blocked = selectionModel()->blockSignals(true);
    clearSelection();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) setItem(r, c, taken[order[r]][c]);
    for (int r = 0; r < rows; ++r) {
        // order[r] is the old index of the row now at r.
        if (order[r] == current)
            selectionModel()->setCurrentIndex(model()->index(r, 0), QItemSelectionModel::NoUpdate);
        if (selected[order[r]])
            selectionModel()->select(model()->index(r, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    selectionModel()->blockSignals(blocked);
    // The view got no selection signals, so a repaint is requested here.
    viewport()->update();
}

void CQorListCtrl::SetRedraw(bool on) {
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}
