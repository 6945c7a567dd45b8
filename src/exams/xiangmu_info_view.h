#pragma once
#include <string>

#include "controls/qor_date_time_edit.h"
#include "views/entry_list_view.h"

class QComboBox;
class QLineEdit;

// 项目信息: the exam items in ID order; an item is added inside the times of the session
// chosen in the form, for one regular subject; add and delete.
class CXiangmuInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CXiangmuInfoView(QWidget* parent = nullptr);

    QComboBox* ChangciCombo() const { return m_changci; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* SubjectCombo() const { return m_subject; }
    CQorDateEdit* DateEdit() const { return m_riqi; }
    CQorTimeEdit* StartEdit() const { return m_sdt; }
    CQorTimeEdit* EndEdit() const { return m_edt; }

    // A session chosen in the combo: the pickers take its date and times.
    void OnChangciChosen();
    void OnBnClickedAdd();
    void OnBnClickedDelete();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    void FillChangciCombo();
    void FillSubjectCombo();

    QComboBox* m_changci;
    QLineEdit* m_name;
    QComboBox* m_subject;
    CQorDateEdit* m_riqi;
    CQorTimeEdit* m_sdt;
    CQorTimeEdit* m_edt;
    // The name the last add read; a chosen session writes it back into the name edit.
    std::string m_lastName;
};
