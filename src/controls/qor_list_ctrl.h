#pragma once
#include <QHeaderView>
#include <QTableWidget>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

// Header of the report list whose height is multiplied by a factor (1 by default).
class CQorCHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit CQorCHeaderCtrl(QWidget* parent = nullptr);
    void SetFactor(int factor);
    int Factor() const { return m_factor; }
    QSize sizeHint() const override;

private:
    int m_factor = 1;
};

// Report list: alternating grey rows, the palette's highlight for selected rows, a
// navy frame round the focused row, grid lines and full-row selection. Cell texts are
// cut at the column edge; a cut cell has its whole text as its tooltip. Rows are 30 px
// high until the first resize, then follow the font.
class CQorListCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CQorListCtrl(QWidget* parent = nullptr);
    ~CQorListCtrl() override;

    CQorCHeaderCtrl* Header() const { return m_header; }

    // Appends a column; alignment applies to its header and, from the second column on, its cells.
    int AddColumn(const QString& title, int width, Qt::Alignment alignment = Qt::AlignLeft);
    void DeleteAllItems();
    // Inserts a row at row (0 = top; past the end appends); returns its index.
    int InsertItem(int row, const QString& text, const QVariant& data = {});
    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    void SetItemData(int row, const QVariant& data);
    QVariant GetItemData(int row) const;
    int GetItemCount() const { return rowCount(); }
    // Selected rows, top first.
    std::vector<int> SelectedRows() const;
    void SelectRow(int row, bool clearOthers = true);
    void SetSingleSelection(bool single);
    // Stable sort of the rows by their item data; less must be a strict order.
    void SortItems(const std::function<bool(const QVariant&, const QVariant&)>& less);
    // Switches painting off during a refill.
    void SetRedraw(bool on);
    // Makes `column` a column of names: it widens to its widest text, up to
    // kNameListMostChars, and takes its own width again when every row is deleted; a new
    // font measures it again.
    void SetNameColumn(int column);
    // The widths of the columns together.
    int ColumnsWidth() const;

    int RowHeight() const { return m_rowHeight; }

Q_SIGNALS:
    void RowSelected(int row);  // a row became the current row
    void HeaderClicked(int column);
    void RowDoubleClicked(int row);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ApplyRowHeight(int h);
    Qt::Alignment CellAlignment(int column) const;
    // A cell's text changed: a name column widens for it, a cut cell gets its tooltip.
    void FitCell(int row, int column);
    void MarkCutCells(int column);

    CQorCHeaderCtrl* m_header;
    int m_rowHeight = 30;
    std::vector<Qt::Alignment> m_columnAlignment;
    std::map<int, int> m_nameColumns;  // column -> its own width
};
