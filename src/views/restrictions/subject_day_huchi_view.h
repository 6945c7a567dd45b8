#pragma once
#include "views/entry_list_view.h"

class QListWidget;

// 科目每天互斥: subject pairs a class of a grade must not have on one day. Both subject
// lists show the selected grade's course selections; a pair is added from the two
// selections and deleted from the pair list, never changed in place.
class CSubjectResDayHuchiView : public CEntryListView {
    Q_OBJECT
public:
    explicit CSubjectResDayHuchiView(QWidget* parent = nullptr);

    QListWidget* GradeBox() const { return m_grade; }
    QListWidget* Subject1Box() const { return m_subject1; }
    QListWidget* Subject2Box() const { return m_subject2; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void FillGradeList();
    // Refills both subject lists from the selected grade.
    void FillSubjectLists();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    QListWidget* m_grade;
    QListWidget* m_subject1;
    QListWidget* m_subject2;
};
