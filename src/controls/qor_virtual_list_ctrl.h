#pragma once
// Report list whose rows its owner keeps (a virtual list): it holds no items, only the
// number of rows, and asks the owner for a cell's text and a row's item data whenever it
// draws or is read, so a list of many thousand rows costs no memory of its own. It looks
// and behaves as CQorListCtrl: grey rows, highlight, focus frame, grid lines, full-row
// selection, 30 px rows until the first resize, name columns that widen to their names,
// and cut cells with their whole text as tooltip.
//
// The owner changes its rows first and then says so: ResetRows for new rows throughout,
// InsertRow and RemoveRow for one row, which keep the selection of the other rows.
#include <QHash>
#include <QTableView>
#include <functional>
#include <map>
#include <vector>

class CQorCHeaderCtrl;

class CQorVirtualListCtrl : public QTableView {
    Q_OBJECT
public:
    using TextSource = std::function<QString(int row, int column)>;
    using DataSource = std::function<QVariant(int row)>;

    explicit CQorVirtualListCtrl(QWidget* parent = nullptr);
    ~CQorVirtualListCtrl() override;

    CQorCHeaderCtrl* Header() const { return m_header; }

    // Where the cells' texts and the rows' item data come from.
    void SetSource(TextSource text, DataSource data);
    // Appends a column; alignment applies to its header and, from the second column on, its cells.
    int AddColumn(const QString& title, int width, Qt::Alignment alignment = Qt::AlignLeft);
    int ColumnCount() const;
    // Makes `column` a column of names: it is as wide as its widest text needs, up to
    // kNameListMostChars, and never narrower than its own width.
    void SetNameColumn(int column);

    // The owner's rows are now `count` new ones; the selection is cleared.
    void ResetRows(int count);
    // The owner has inserted a row at `row` / removed the row that stood at `row`.
    void InsertRow(int row);
    void RemoveRow(int row);

    int GetItemCount() const;
    QString GetItemText(int row, int column) const;
    QVariant GetItemData(int row) const;
    // Selected rows, top first.
    std::vector<int> SelectedRows() const;
    void SelectRow(int row, bool clearOthers = true);
    void SetSingleSelection(bool single);
    // The widths of the columns together.
    int ColumnsWidth() const;
    int RowHeight() const { return m_rowHeight; }

Q_SIGNALS:
    void RowSelected(int row);  // a row became the current row
    void SelectionChanged();
    void HeaderClicked(int column);
    void RowDoubleClicked(int row);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    class Model;

    void ApplyRowHeight(int h);
    Qt::Alignment CellAlignment(int column) const;
    // The widths of a name column's texts, row by row and counted by width.
    struct NameColumn {
        int ownWidth = 0;
        std::vector<int> advances;
        std::map<int, int> counts;
        void Add(int row, int advance);
        void Remove(int row);
    };

    // Width of a name in the list's font, measured once per name.
    int NameAdvance(const QString& text);
    // Each name column takes the width its widest text needs.
    void FitNameColumns();

    CQorCHeaderCtrl* m_header;
    Model* m_model;
    TextSource m_text;
    DataSource m_data;
    int m_rowHeight = 30;
    std::vector<QString> m_titles;
    std::vector<Qt::Alignment> m_columnAlignment;
    std::map<int, NameColumn> m_nameColumns;
    QHash<QString, int> m_nameAdvances;
};
