#pragma once
#include "views/entry_list_view.h"

class QComboBox;
class QListWidget;

// 教师课节互斥: teacher pairs who must not teach in one period. Each side has a group
// filter over its teacher list; choosing a group refills that side's list at once.
class CTeacherKejieHuchiView : public CEntryListView {
    Q_OBJECT
public:
    explicit CTeacherKejieHuchiView(QWidget* parent = nullptr);

    QComboBox* Group1Filter() const { return m_group1; }
    QComboBox* Group2Filter() const { return m_group2; }
    QListWidget* Teacher1Box() const { return m_teacher1; }
    QListWidget* Teacher2Box() const { return m_teacher2; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void FillJiaoyanzuCombos();
    void FillTeacher1List();
    void FillTeacher2List();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    QComboBox* m_group1;
    QComboBox* m_group2;
    QListWidget* m_teacher1;
    QListWidget* m_teacher2;
};
