#pragma once
#include "views/entry_list_view.h"

class CIntegerEdit;
class QComboBox;
class QListWidget;

// 科目连堂设置: runs of consecutive periods per grade and subject. The subject list shows
// the selected grade's course selections through the type filter; a rule is added from
// the two numbers and deleted from the rule list, never changed in place.
class CSubjectLiantangView : public CEntryListView {
    Q_OBJECT
public:
    explicit CSubjectLiantangView(QWidget* parent = nullptr);

    QListWidget* GradeBox() const { return m_grade; }
    QComboBox* TypeFilter() const { return m_filter; }
    QListWidget* SubjectBox() const { return m_subject; }
    CIntegerEdit* NumEdit() const { return m_num; }
    CIntegerEdit* CishuEdit() const { return m_cishu; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void FillGradeList();
    void FillSubjectList();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    QListWidget* m_grade;
    QComboBox* m_filter;
    QListWidget* m_subject;
    CIntegerEdit* m_num;
    CIntegerEdit* m_cishu;
};
