#pragma once
#include "model/records.h"
#include "views/entry_list_view.h"

class QComboBox;
class QLineEdit;

// 教师信息: the teachers with telephone and teaching-research group, highest ID first;
// a click on a column header sorts by the pinyin of its texts (see TeacherColumnSort).
// 导入 and 导出 read and write the teacher workbook.
class CTeacherInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CTeacherInfoView(QWidget* parent = nullptr);

    QLineEdit* FullNameEdit() const { return m_quancheng; }
    QLineEdit* ShortNameEdit() const { return m_jiancheng; }
    QLineEdit* PhoneEdit() const { return m_phone; }
    QComboBox* GroupCombo() const { return m_group; }

    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();
    void OnBnClickedImport();
    void OnBnClickedExport();
    void OnColumnClicked(int column);

protected:
    std::vector<EntryRow> ListRows() const override;
    // Names and telephone from the row, the group entry by the record's exact group ID.
    void ShowRow(int row) override;
    void InitialUpdateHook() override;

private:
    jgTeacherInfo Draft() const;
    std::optional<std::string> ChosenGroup() const;
    void FillGroupCombo();
    QLineEdit* m_quancheng;
    QLineEdit* m_jiancheng;
    QLineEdit* m_phone;
    QComboBox* m_group;
};
