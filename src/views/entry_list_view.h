#pragma once
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "controls/qor_form_view.h"
#include "views/entry/core/entry_rules.h"

class CCourseDoc;
class CQorButton;
class CQorListCtrl;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;

// Base of the data-entry views that keep a list of records: a row of fields, the report
// list, a separator and a row of buttons, over a form that scrolls below its minimum size.
// The list is refilled from the view's rows on the hints the view names; every handler
// runs under the exception guard. The add/modify/delete steps themselves are the Qt-free
// flows of views/entry/core/entry_flow.h; a view gathers fields and selection for them.
class CEntryListView : public CQorFormView {
    Q_OBJECT
public:
    // Where a refill puts each row: at the top (highest ID first) or appended in the given order.
    enum class RowOrder { InsertAtTop, Append };
    struct Column {
        QString title;
        int width;
        bool centred;
    };

    explicit CEntryListView(QWidget* parent = nullptr);

    // Takes the main document, sets the columns, lets the view finish its form, fills the list.
    void OnInitialUpdate() override;
    // Runs the action the view named for the hint, under the guard; others are ignored.
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    // The document the view works on (null before the initial update).
    CCourseDoc* Document() const { return m_pDoc; }
    CQorListCtrl* List() const { return m_list; }
    // The selected rows' IDs, top first.
    std::vector<std::string> SelectedIds() const;
    // Refills the list from ListRows(); the selection is lost.
    void FillList();

protected:
    // The rows to show, from a fresh copy of the working table.
    virtual std::vector<EntryRow> ListRows() const = 0;
    // Copies row `row` (its texts, or the record of its ID) into the fields.
    virtual void ShowRow(int row) { (void)row; }
    // Called once in the initial update, before the first fill (combos, extra columns).
    virtual void InitialUpdateHook() {}

    // ---- form building, called from the view's constructor ----
    // Adds a label and its field to the field row.
    void AddField(const QString& label, QWidget* field);
    // A line edit in the field row.
    QLineEdit* AddLineEdit(const QString& label, int width = 120);
    // A button in the bottom row; `handler` runs under the guard.
    CQorButton* AddButton(const QString& text, std::function<void()> handler);
    void SetColumns(std::initializer_list<Column> columns);
    void SetRowOrder(RowOrder order) { m_order = order; }
    // The action for an update hint (refill the list, a combo, or both).
    void OnHint(int hint, std::function<void()> action);
    // Shorthand: each of the hints refills the list.
    void RefillOn(std::initializer_list<int> hints);
    // Puts `body` where the list stands, for a view that lays out its list (added to
    // `body` by the view) among other controls.
    void SetBody(QLayout* body);
    // Refills a report list from rows in the view's row order, signals blocked, the
    // selection lost (the way the view's own list is filled).
    void FillRows(CQorListCtrl& list, const std::vector<EntryRow>& rows) const;


private:
    CCourseDoc* m_pDoc = nullptr;
    CQorListCtrl* m_list;
    QFrame* m_separator;
    QHBoxLayout* m_fieldRow;
    QHBoxLayout* m_buttonRow;
    std::vector<Column> m_columns;
    std::map<int, std::function<void()>> m_hints;
    RowOrder m_order = RowOrder::InsertAtTop;
};
