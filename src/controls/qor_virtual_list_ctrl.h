#pragma once
// Report list whose rows its owner keeps (a virtual list): it holds no items, only the
// number of rows, and asks the owner for a cell's text and a row's item data whenever it
// draws or is read, so a list of many thousand rows costs no memory of its own. It looks
// and behaves as CQorListCtrl: grey rows, highlight, focus frame, grid lines, full-row
// selection, 30 px rows until the first resize, name columns that widen to their names,
// and cut cells with their whole text as tooltip.
//
// The owner changes its rows first and then says so: ResetRows for new rows throughout,
// InsertRow and RemoveRow for one row, which keep the selection of the other rows. While the
// list takes such a change in, RowSelected and SelectionChanged wait: each is sent once
// after it, with the rows' new numbering, if the change moved the current row or the
// selection, so that a listener only ever meets row numbers of the owner's rows.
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
    // Makes `column` a column of names: it widens to its widest text, up to
    // kNameListMostChars, and takes its own width again when new rows come throughout; a new
    // font measures it again.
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
    // Width of a name in the list's font, measured once per name.
    int NameAdvance(const QString& text);
    // Each name column widens for the name in `row`.
    void WidenNameColumns(int row);
    // Each name column takes its own width and widens for every row.
    void FitNameColumns();
    // Runs a change of the rows with RowSelected and SelectionChanged held back, then sends
    // the ones the change called for.
    void TakeInRows(const std::function<void()>& change);

    CQorCHeaderCtrl* m_header;
    Model* m_model;
    TextSource m_text;
    DataSource m_data;
    int m_rowHeight = 30;
    std::vector<QString> m_titles;
    std::vector<Qt::Alignment> m_columnAlignment;
    std::map<int, int> m_nameColumns;  // column -> its own width
    QHash<QString, int> m_nameAdvances;
    // While a change of rows is taken in: whether it moved the current row, the selection.
    bool m_changing = false;
    bool m_currentMoved = false;
    bool m_selectionMoved = false;
};
