#pragma once
// 统计科目分布: which classes have a subject in each slot of the week, in the weekly grid
// with a tip per cell, and the export as a weekly timetable.
#include <string>
#include <vector>

#include "controls/qor_form_view.h"
#include "substitute/core/subject_fenbu.h"

class CCourseDoc;
class CDisplayCourseCtrl;
class CQorButton;
class QComboBox;
class QListWidget;
struct CellEvent;

class CSubjectFenbuView : public CQorFormView {
    Q_OBJECT
public:
    explicit CSubjectFenbuView(QWidget* parent = nullptr);
    ~CSubjectFenbuView() override;

    void OnInitialUpdate() override;

    void FillTypeCombo();
    void FillSubjectList();
    void FillGradeList();
    // 统 计
    void CountFenbu();
    void ShowFenbu();
    // 导 出
    void OnBnClickedExport();
    void OnCellEnter(const CellEvent& event);

    QComboBox* TypeCombo() const { return m_type; }
    QListWidget* SubjectList() const { return m_subjects; }
    QListWidget* GradeList() const { return m_grades; }
    CDisplayCourseCtrl* Grid() const { return m_grid; }
    CQorButton* CountButton() const { return m_count; }
    CQorButton* ExportButton() const { return m_export; }
    CQorToolTipCtrl* CellTip() const { return m_cellTip; }
    const std::vector<jgSubjectFenbu>& FenbuList() const { return fenbuList; }

private:
    CCourseDoc* m_pDoc = nullptr;
    QComboBox* m_type;
    QListWidget* m_subjects;
    QListWidget* m_grades;
    CQorButton* m_count;
    CQorButton* m_export;
    CDisplayCourseCtrl* m_grid;
    CQorToolTipCtrl* m_cellTip;  // the second tip, used only for cells
    std::vector<jgSubjectFenbu> fenbuList;
};
