#include "controls/qor_virtual_list_ctrl.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

#include "controls/control_geometry.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_report_list.h"

// The rows as the view sees them: a count, and the owner's texts asked cell by cell.
class CQorVirtualListCtrl::Model : public QAbstractTableModel {
public:
    explicit Model(CQorVirtualListCtrl& list) : QAbstractTableModel(&list), m_list(list) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_list.m_titles.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_rows) return {};
        switch (role) {
            case Qt::DisplayRole: return m_list.GetItemText(index.row(), index.column());
            case Qt::TextAlignmentRole: return QVariant::fromValue(m_list.CellAlignment(index.column()));
            case Qt::ToolTipRole: {
                const QString text = m_list.GetItemText(index.row(), index.column());
                const int advance = QFontMetrics(m_list.font()).horizontalAdvance(text);
                return qor::EntryShowsWhole(advance, m_list.columnWidth(index.column())) ? QVariant() : text;
            }
            case Qt::UserRole: return index.column() == 0 ? m_list.GetItemData(index.row()) : QVariant();
            default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        if (role == Qt::DisplayRole) return m_list.m_titles[static_cast<std::size_t>(section)];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_list.m_columnAlignment[static_cast<std::size_t>(section)] | Qt::AlignVCenter);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    void Reset(int rows) {
        beginResetModel();
        m_rows = std::max(0, rows);
        endResetModel();
    }
    void Insert(int row) {
        beginInsertRows({}, row, row);
        ++m_rows;
        endInsertRows();
    }
    void Remove(int row) {
        beginRemoveRows({}, row, row);
        --m_rows;
        endRemoveRows();
    }
    template <class Add>
    void AddColumn(int column, Add&& add) {
        beginInsertColumns({}, column, column);
        add();
        endInsertColumns();
    }

private:
    CQorVirtualListCtrl& m_list;
    int m_rows = 0;
};

CQorVirtualListCtrl::CQorVirtualListCtrl(QWidget* parent)
    : QTableView(parent), m_header(new CQorCHeaderCtrl(this)), m_model(new Model(*this)) {
    setModel(m_model);
    qor::SetUpReportList(*this, *m_header);
    ApplyRowHeight(30);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.isValid() && current.row() != previous.row()) Q_EMIT RowSelected(current.row());
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Q_EMIT SelectionChanged(); });
    connect(m_header, &QHeaderView::sectionClicked, this, &CQorVirtualListCtrl::HeaderClicked);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT RowDoubleClicked(index.row()); });
}

CQorVirtualListCtrl::~CQorVirtualListCtrl() = default;

void CQorVirtualListCtrl::SetSource(TextSource text, DataSource data) {
    m_text = std::move(text);
    m_data = std::move(data);
}

void CQorVirtualListCtrl::ApplyRowHeight(int h) {
    m_rowHeight = h;
    verticalHeader()->setDefaultSectionSize(h);
}

void CQorVirtualListCtrl::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    const int h = qor::ReportRowHeightAfter(*e, font(), m_rowHeight);
    if (h != m_rowHeight) ApplyRowHeight(h);
}

int CQorVirtualListCtrl::AddColumn(const QString& title, int width, Qt::Alignment alignment) {
    const int col = ColumnCount();
    m_model->AddColumn(col, [&] {
        m_titles.push_back(title);
        m_columnAlignment.push_back(alignment);
    });
    setColumnWidth(col, width);
    return col;
}

int CQorVirtualListCtrl::ColumnCount() const { return static_cast<int>(m_titles.size()); }

Qt::Alignment CQorVirtualListCtrl::CellAlignment(int column) const {
    return qor::ReportCellAlignment(m_columnAlignment, column);
}

void CQorVirtualListCtrl::SetNameColumn(int column) {
    if (column < 0 || column >= ColumnCount() || m_nameColumns.count(column)) return;
    NameColumn& names = m_nameColumns[column];
    names.ownWidth = columnWidth(column);
    for (int r = 0; r < GetItemCount(); ++r) names.Add(r, NameAdvance(GetItemText(r, column)));
    FitNameColumns();
}

int CQorVirtualListCtrl::NameAdvance(const QString& text) {
    auto it = m_nameAdvances.constFind(text);
    if (it != m_nameAdvances.constEnd()) return *it;
    const int advance = QFontMetrics(font()).horizontalAdvance(text);
    m_nameAdvances.insert(text, advance);
    return advance;
}

void CQorVirtualListCtrl::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) m_nameAdvances.clear();
    QTableView::changeEvent(e);
}

void CQorVirtualListCtrl::NameColumn::Add(int row, int advance) {
    advances.insert(advances.begin() + row, advance);
    ++counts[advance];
}

void CQorVirtualListCtrl::NameColumn::Remove(int row) {
    const auto at = advances.begin() + row;
    if (--counts[*at] == 0) counts.erase(*at);
    advances.erase(at);
}

void CQorVirtualListCtrl::FitNameColumns() {
    const QFontMetrics fm(font());
    for (const auto& [column, names] : m_nameColumns)
        setColumnWidth(column, names.counts.empty()
                                   ? names.ownWidth
                                   : qor::NameColumnWidth(names.counts.rbegin()->first, names.ownWidth, fm));
}

void CQorVirtualListCtrl::ResetRows(int count) {
    m_model->Reset(count);
    m_nameAdvances.clear();
    for (auto& [column, names] : m_nameColumns) {
        names.advances.clear();
        names.counts.clear();
        for (int r = 0; r < count; ++r) names.Add(r, NameAdvance(GetItemText(r, column)));
    }
    FitNameColumns();
}

void CQorVirtualListCtrl::InsertRow(int row) {
    row = std::clamp(row, 0, GetItemCount());
    m_model->Insert(row);
    for (auto& [column, names] : m_nameColumns) names.Add(row, NameAdvance(GetItemText(row, column)));
    FitNameColumns();
}

void CQorVirtualListCtrl::RemoveRow(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    m_model->Remove(row);
    for (auto& [column, names] : m_nameColumns) names.Remove(row);
    FitNameColumns();
}

int CQorVirtualListCtrl::GetItemCount() const { return m_model->rowCount(); }

QString CQorVirtualListCtrl::GetItemText(int row, int column) const {
    if (!m_text || row < 0 || row >= GetItemCount() || column < 0 || column >= ColumnCount()) return {};
    return m_text(row, column);
}

QVariant CQorVirtualListCtrl::GetItemData(int row) const {
    if (!m_data || row < 0 || row >= GetItemCount()) return {};
    return m_data(row);
}

std::vector<int> CQorVirtualListCtrl::SelectedRows() const { return qor::SelectedReportRows(*this); }

void CQorVirtualListCtrl::SelectRow(int row, bool clearOthers) { qor::SelectReportRow(*this, row, clearOthers); }

void CQorVirtualListCtrl::SetSingleSelection(bool single) {
    setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

int CQorVirtualListCtrl::ColumnsWidth() const { return qor::ReportColumnsWidth(*this, ColumnCount()); }
