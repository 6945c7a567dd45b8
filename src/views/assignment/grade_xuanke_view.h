#pragma once
#include <string>
#include <utility>
#include <vector>

#include "views/entry_list_view.h"

class CIntegerEdit;
class QLineEdit;
class QListWidget;

// 年级选课: the lessons a week of each subject in each grade and the classroom type they
// need. The grade, subject and classroom-type boxes choose what 增加 adds; the grade
// list (this view's list, several rows may be selected) shows the chosen grade's
// courses with its summary, the subject list those of the chosen subject. 导入/导出
// exchange the grade x subject workbook.
class CGradeXuankeView : public CEntryListView {
    Q_OBJECT
public:
    explicit CGradeXuankeView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;

    QListWidget* GradeBox() const { return m_gradeBox; }
    QListWidget* SubjectBox() const { return m_subjectBox; }
    QListWidget* JiaoshiBox() const { return m_jiaoshiBox; }
    CIntegerEdit* CountEdit() const { return m_countEdit; }
    QLineEdit* SummaryEdit() const { return m_summary; }
    CQorListCtrl* SubjectList() const { return m_subjectList; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void OnBnClickedImport();
    void OnBnClickedExport();

protected:
    std::vector<EntryRow> ListRows() const override;

private:
    void OnHintRefresh(int hint);
    // List 1010 (with the summary when a grade is chosen), then list 1011.
    void FillGradeList();
    void FillSubjectList();
    void FillGradeBox();
    void FillSubjectBox();
    void FillJiaoshiBox();
    // The chosen record's ID; empty when none is chosen or its record is gone.
    std::string SelectedGrade() const;
    std::string SelectedSubject() const;
    std::string SelectedJiaoshi() const;
    // (grade, subject) of the grade list's selected rows, top first.
    std::vector<std::pair<std::string, std::string>> SelectedKeys() const;

    QListWidget* m_gradeBox;
    QListWidget* m_subjectBox;
    QListWidget* m_jiaoshiBox;
    CIntegerEdit* m_countEdit;
    QLineEdit* m_summary;
    CQorListCtrl* m_subjectList;
    int m_count = 0;  // the lesson count as last read from the edit
};
