#pragma once
#include "views/entry_list_view.h"

class QComboBox;
class QListWidget;

// 班主任设置: pairs a class with its head teacher. The class list follows the grade
// filter, the teacher list the group filter; the pair list shows every pair.
class CBanzhurenView : public CEntryListView {
    Q_OBJECT
public:
    explicit CBanzhurenView(QWidget* parent = nullptr);

    QComboBox* GradeFilter() const { return m_grade; }
    QComboBox* GroupFilter() const { return m_group; }
    QListWidget* BanjiBox() const { return m_banji; }
    QListWidget* TeacherBox() const { return m_teacher; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void OnBnClickedImport();
    void OnBnClickedExport();
    void FillBanjiBox();
    void FillTeacherBox();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    QComboBox* m_grade;
    QComboBox* m_group;
    QListWidget* m_banji;
    QListWidget* m_teacher;
};
