#pragma once
#include "views/entry_list_view.h"

class CIntegerEdit;
class QComboBox;
class QListWidget;

// 科目全校限制: how many classes may have a subject in one period. A limit is added for
// the subject selected in the subject list and changed (修改) on the row selected in the
// limit list.
class CSubjectResQuanxiaoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CSubjectResQuanxiaoView(QWidget* parent = nullptr);

    QComboBox* TypeFilter() const { return m_filter; }
    QListWidget* SubjectBox() const { return m_subject; }
    CIntegerEdit* LimitEdit() const { return m_limit; }

    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();
    void FillSubjectList();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    QComboBox* m_filter;
    QListWidget* m_subject;
    CIntegerEdit* m_limit;
};
