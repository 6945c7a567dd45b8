#pragma once
#include "model/records.h"
#include "views/entry_list_view.h"

class QComboBox;
class QLineEdit;

// 科目信息: the subjects with their types, highest ID first; a type must be chosen before
// a subject is added or changed.
class CSubjectInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CSubjectInfoView(QWidget* parent = nullptr);

    QLineEdit* FullNameEdit() const { return m_quancheng; }
    QLineEdit* ShortNameEdit() const { return m_jiancheng; }
    QComboBox* TypeCombo() const { return m_type; }

    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();

protected:
    std::vector<EntryRow> ListRows() const override;
    // Names from the row, the type entry by the record's exact type (none for another value).
    void ShowRow(int row) override;

private:
    jgSubjectInfo Draft() const;
    std::optional<int> ChosenType() const;
    QLineEdit* m_quancheng;
    QLineEdit* m_jiancheng;
    QComboBox* m_type;
};
