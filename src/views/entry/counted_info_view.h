#pragma once
#include <optional>

#include "views/entry_list_view.h"

class CIntegerEdit;
class QLineEdit;

// The form shared by the grade and the classroom-type views: full name, short name and a
// count (班级数, arrows 0..100, three digits typed) over a list of ID, names and count,
// highest ID first, several rows selectable; buttons 增加, 修改, 删除.
class CCountedInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CCountedInfoView(QWidget* parent = nullptr);

    QLineEdit* FullNameEdit() const { return m_quancheng; }
    QLineEdit* ShortNameEdit() const { return m_jiancheng; }
    CIntegerEdit* CountEdit() const { return m_count; }

    virtual void OnBnClickedAdd() = 0;
    virtual void OnBnClickedModify() = 0;
    virtual void OnBnClickedDelete() = 0;

protected:
    // Names from columns 1 and 2, the count from column 3.
    void ShowRow(int row) override;
    // The count for an action; nothing (after "请输入一个整数。") when the edit holds none.
    std::optional<int> ReadCount();
    // After an add: both names emptied, focus on the full name; the count stays.
    void ClearNames();
    void FocusCount();

private:
    QLineEdit* m_quancheng;
    QLineEdit* m_jiancheng;
    CIntegerEdit* m_count;
};
