/*
 * Virtual table: the model stores nothing but a row count, and every text and row value is asked
 * from the owner's callbacks set by SetSource. Owners change rows through ResetRows, InsertRow and
 * RemoveRow once their data already holds the change; each goes through TakeInRows, which holds
 * back the selection signals while rows renumber and emits them once afterwards. Columns chosen as
 * name columns grow to fit their widest text, with measured advances cached per text until the
 * font changes or the rows are reset. Row height follows the font on resize, starting at 30 px.
 */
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

    // The table is flat: a valid parent has no children.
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
                // The tooltip appears only when the cell's text does not fit its column's current
                // width.
                return qor::EntryShowsWhole(advance, m_list.columnWidth(index.column())) ? QVariant() : text;
            }
            // Row data is given only on column 0, so one value answers for the whole row.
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
        // A negative count is taken as 0.
        m_rows = std::max(0, rows);
        endResetModel();
    }
    void Insert(int row) {
        // Only the count changes; the owner's callbacks must already answer for the new row when
        // the view asks.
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
        // The titles and alignments grow between the begin and end calls, so the view sees the
        // column count change at the right moment.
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
    // While rows come and go the selection model speaks in the old numbering: TakeInRows
    // notes the moves and speaks afterwards.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Set rather than emitted while TakeInRows runs, since row numbers are then still
                // shifting.
                if (m_changing)
                    m_currentMoved = true;
                else if (current.isValid() && current.row() != previous.row())
                    Q_EMIT RowSelected(current.row());
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_changing)
            m_selectionMoved = true;
        else
            Q_EMIT SelectionChanged();
    });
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
    // The row height is set again only when ReportRowHeightAfter gives a different height, sparing
    // a relayout on every resize.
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
    // The column's current width is kept as its own width, the base FitNameColumns measures from;
    // an out-of-range or already-set column is ignored, so a second call keeps the first width.
    m_nameColumns[column] = columnWidth(column);
    for (int r = 0; r < GetItemCount(); ++r) WidenNameColumns(r);
}

int CQorVirtualListCtrl::NameAdvance(const QString& text) {
    auto it = m_nameAdvances.constFind(text);
    if (it != m_nameAdvances.constEnd()) return *it;
    const int advance = QFontMetrics(font()).horizontalAdvance(text);
    m_nameAdvances.insert(text, advance);
    return advance;
}

void CQorVirtualListCtrl::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    // Cached advances depend on the font, so they are dropped and the name columns refitted with
    // the new metrics.
    m_nameAdvances.clear();
    FitNameColumns();
}

void CQorVirtualListCtrl::WidenNameColumns(int row) {
    const QFontMetrics fm(font());
    for (const auto& names : m_nameColumns) {
        const int column = names.first;
        // Measured against the column's present width, one row at a time, as rows are added.
        const int width = qor::NameColumnWidth(NameAdvance(GetItemText(row, column)), columnWidth(column), fm);
        if (width != columnWidth(column)) setColumnWidth(column, width);
    }
}

void CQorVirtualListCtrl::FitNameColumns() {
    const QFontMetrics fm(font());
    for (const auto& [column, ownWidth] : m_nameColumns) {
        int widest = 0;
        for (int r = 0; r < GetItemCount(); ++r) widest = std::max(widest, NameAdvance(GetItemText(r, column)));
        // A full refit over every row from the width kept in SetNameColumn, so a column can come
        // back to that base after a reset.
        setColumnWidth(column, qor::NameColumnWidth(widest, ownWidth, fm));
    }
}

void CQorVirtualListCtrl::TakeInRows(const std::function<void()>& change) {
    struct Done {
        bool& changing;
        // Clears m_changing on every exit, even if change throws.
        ~Done() { changing = false; }
    } done{m_changing};
    m_changing = true;
    m_currentMoved = false;
    m_selectionMoved = false;
    change();
    // The flags are read before m_changing is cleared, because currentIndex and the emits below
    // may start further selection signals.
    const bool currentMoved = m_currentMoved;
    const bool selectionMoved = m_selectionMoved;
    m_changing = false;
    const QModelIndex current = currentIndex();
    // However many current-row changes came in during change, at most one RowSelected goes out,
    // with the row currentIndex holds afterwards.
    if (currentMoved && current.isValid()) Q_EMIT RowSelected(current.row());
    if (selectionMoved) Q_EMIT SelectionChanged();
}

void CQorVirtualListCtrl::ResetRows(int count) {
    TakeInRows([&] {
        m_model->Reset(count);
        // New rows mean new texts, so the advance cache is emptied before the columns are fitted.
        m_nameAdvances.clear();
        FitNameColumns();
    });
}

void CQorVirtualListCtrl::InsertRow(int row) {
    // Out-of-range rows are clamped: -3 inserts at 0, and any row past the end appends.
    row = std::clamp(row, 0, GetItemCount());
    TakeInRows([&] {
        m_model->Insert(row);
        WidenNameColumns(row);
    });
}

void CQorVirtualListCtrl::RemoveRow(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    TakeInRows([&] { m_model->Remove(row); });
}

int CQorVirtualListCtrl::GetItemCount() const { return m_model->rowCount(); }

QString CQorVirtualListCtrl::GetItemText(int row, int column) const {
    // Without a text source, or outside the rows and columns, the text is empty.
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
