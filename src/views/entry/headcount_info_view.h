#pragma once
#include <string>

#include "views/entry_list_view.h"

class CIntegerEdit;
class QLineEdit;

// The form shared by the class and the classroom views, whose records the document makes
// and removes from the counts of other tables: full name, short name and 人数 (arrows
// 0..100, a sign allowed) over a list of ID, names and 人数 in ascending ID order, one row
// selectable; button 修改.
class CHeadcountInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CHeadcountInfoView(QWidget* parent = nullptr);

    QLineEdit* FullNameEdit() const { return m_quancheng; }
    QLineEdit* ShortNameEdit() const { return m_jiancheng; }

    virtual void OnBnClickedModify() = 0;

protected:
    // Names from columns 1 and 2, 人数 from the record of the row's ID.
    void ShowRow(int row) override;
    // 人数 of the record `id` in a fresh copy of the view's table; 0 when it is gone.
    virtual int HeadcountOf(const std::string& id) const = 0;
    template <class Table>
    static int HeadcountIn(const Table& table, const std::string& id) {
        const int i = table.FindById(id);
        return i >= 0 ? table.GetAt(i).num : 0;
    }
    CIntegerEdit* HeadcountEdit() const { return m_num; }
    // The record of a modify: the names as typed, every other field empty.
    template <class Record>
    Record Draft() const {
        Record r{};
        r.quancheng = FullName();
        r.jiancheng = ShortName();
        return r;
    }

private:
    std::string FullName() const;
    std::string ShortName() const;

    QLineEdit* m_quancheng;
    QLineEdit* m_jiancheng;
    CIntegerEdit* m_num;
};
