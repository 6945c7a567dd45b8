#pragma once
// 科目限制: the period tags of a subject in one grade or in every grade that teaches it
// ("全校"), and its daily and weekly limits in the band under the grid. Every change is
// written to the document at once.
#include <optional>
#include <string>

#include "controls/qor_form_view.h"
#include "views/restrictions/core/restriction_view_rules.h"

class CCourseDoc;
class CResLimitBand;
class CRestrictedCtrl;
class QComboBox;
class QListWidget;
struct CellEvent;

class CSubjectResView : public CQorFormView {
    Q_OBJECT
public:
    explicit CSubjectResView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    void FillSubjectTypeCombo();
    void FillSubjectList();
    void FillGradeList();
    void ShowKepaiTags();
    void SaveKepaiTags();
    void ShowDayNum();
    void ShowWeekKejieNum();
    void ShowWeekWubieNum();
    void SaveDayNum();
    void SaveWeekKejieNum();
    void SaveWeekWubieNum();

    QComboBox* TypeCombo() const { return m_type; }
    QListWidget* SubjectList() const { return m_subjects; }
    QListWidget* GradeList() const { return m_grades; }
    CRestrictedCtrl* Grid() const { return m_grid; }
    CResLimitBand* Band() const { return m_band; }

private:
    // The selected subject's ID while the subject table holds it.
    std::optional<std::string> SelectedSubject() const;
    // The grade shown and the grades written; grades gone from the grade table are left out.
    ListTargets<std::string> GradeTargets() const;
    void OnSubjectSelected();
    void ShowAll();
    void RebuildGrid();
    // The view as the shell knows it: the sender and hint object of its writes.
    void* Self() { return static_cast<QWidget*>(this); }

    CCourseDoc* m_pDoc = nullptr;
    int m_active = 0;
    bool m_writing = false;  // a write (and its message) is under way
    CRestrictedCtrl* m_grid;
    QListWidget* m_subjects;
    QListWidget* m_grades;
    QComboBox* m_type;
    CResLimitBand* m_band;
};
