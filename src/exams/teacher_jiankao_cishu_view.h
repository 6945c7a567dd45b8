#pragma once
#include "views/entry_list_view.h"

class CIntegerEdit;
class QComboBox;
class QListWidget;

// 设置教师监考次数: the most invigilation duties of a teacher. The teacher list follows
// the group filter; the counts list shows the highest teacher ID first.
class CTeacherJiankaoCishuView : public CEntryListView {
    Q_OBJECT
public:
    explicit CTeacherJiankaoCishuView(QWidget* parent = nullptr);

    QComboBox* GroupCombo() const { return m_group; }
    QListWidget* TeacherBox() const { return m_teacher; }
    CIntegerEdit* MostEdit() const { return m_most; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void OnBnClickedImport();
    void OnBnClickedExport();
    void FillGroupCombo();
    // The teachers of the chosen group, then the counts list.
    void FillTeacherList();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    void OnHintRefresh(int hint);

    QComboBox* m_group;
    QListWidget* m_teacher;
    CIntegerEdit* m_most;
};
