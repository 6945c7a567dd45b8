#pragma once
#include <string>
#include <vector>

#include "views/entry/core/entry_flow.h"
#include "views/entry_list_view.h"

class QLineEdit;

// The form of the lists that hold names only (teaching groups, leave types): full and short
// name over a list of ID and names, highest ID first; buttons 增加, 修改, 删除.
class CNameInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CNameInfoView(QWidget* parent = nullptr);

    QLineEdit* FullNameEdit() const { return m_quancheng; }
    QLineEdit* ShortNameEdit() const { return m_jiancheng; }

    virtual void OnBnClickedAdd() = 0;
    virtual void OnBnClickedModify() = 0;
    virtual void OnBnClickedDelete() = 0;

protected:
    // Names from columns 1 and 2.
    void ShowRow(int row) override;
    // The names as typed.
    std::string FullName() const;
    std::string ShortName() const;
    // After an add: both names emptied, focus on the full name.
    void ClearNames();

private:
    QLineEdit* m_quancheng;
    QLineEdit* m_jiancheng;
};

// A name list over one table: the rows and the three buttons go through the table's entry
// steps, which `ops` builds on the document.
template <class Table>
class TNameInfoView : public CNameInfoView {
public:
    using Record = typename EntryOps<Table>::Record;
    using OpsOf = EntryOps<Table> (*)(CCourseDoc&);

    explicit TNameInfoView(OpsOf ops, QWidget* parent = nullptr) : CNameInfoView(parent), m_ops(ops) {}

    void OnBnClickedAdd() override {
        if (!Document()) return;
        if (AddEntry(m_ops(*Document()), Draft())) ClearNames();
    }
    void OnBnClickedModify() override {
        if (!Document()) return;
        ModifyEntry(m_ops(*Document()), SelectedIds(), Draft());
    }
    void OnBnClickedDelete() override {
        if (!Document()) return;
        DeleteEntries(m_ops(*Document()), SelectedIds());
    }

protected:
    std::vector<EntryRow> ListRows() const override { return IdNameRows(m_ops(*Document()).working()); }

private:
    Record Draft() const { return Record{"", FullName(), ShortName()}; }

    OpsOf m_ops;
};
