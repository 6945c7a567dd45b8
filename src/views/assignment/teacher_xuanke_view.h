#pragma once
#include <string>
#include <vector>

#include "controls/qor_form_view.h"
#include "views/assignment/core/teacher_xuanke_rules.h"
#include "views/assignment/core/teacher_xuanke_workbook.h"

class CCourseDoc;
class CDisplayAllKecheng;
class CDisplayGongzuoliangDlg;
class CQorButton;
class CQorCheckBox;
class CQorListCtrl;
class CQorStatic;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

// 教师选课: hands a class's subject lessons to a teacher. Teacher, class and subject lists
// on the left, the selected teacher's and class's assignments on the right, the totals
// below them; two floating dialogs show the whole school's grid and the workloads.
// Every entry carries its record's identifier and is resolved when read.
class CTeacherXuankeView : public CQorFormView {
    Q_OBJECT
public:
    explicit CTeacherXuankeView(QWidget* parent = nullptr);
    ~CTeacherXuankeView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    QComboBox* GroupFilter() const { return m_group; }
    QListWidget* TeacherBox() const { return m_teacher; }
    QListWidget* BanjiBox() const { return m_banji; }
    QListWidget* SubjectBox() const { return m_subject; }
    QSpinBox* CountBox() const { return m_count; }
    CQorListCtrl* TeacherRows() const { return m_teacherList; }
    CQorListCtrl* BanjiRows() const { return m_banjiList; }
    CQorStatic* TeacherLabel() const { return m_teacherLabel; }
    CQorStatic* BanjiLabel() const { return m_banjiLabel; }
    QPlainTextEdit* TotalsEdit() const { return m_totals; }
    CQorCheckBox* ShowWorkloadCheck() const { return m_showWorkload; }
    CQorCheckBox* ShowAllKechengCheck() const { return m_showAllKecheng; }
    CDisplayGongzuoliangDlg* WorkloadDialog() const { return m_gongzuoliang; }
    CDisplayAllKecheng* AllKechengDialog() const { return m_allKecheng; }
    CQorButton* Button(const QString& text) const;

    // The selection chain, as run on the user's choices.
    void OnLbnSelchangeTeacher();
    void OnLbnSelchangeBanji();
    void OnLbnSelchangeSubject();
    void OnLbnDblclkSubject();
    void OnCbnSelchangeJiaoyanzu();

    void OnBnClickedAdd();
    void OnBnClickedDeleteTeacherXuanke();
    void OnBnClickedDeleteBanjiXuanke();
    void OnBnClickedDeleteAll();
    void OnBnClickedShowGongzuoliang();
    void OnBnClickedShowAllKecheng();
    void OnBnClickedImport(XuankeGridMode mode);
    void OnBnClickedExport(XuankeGridMode mode);
    void OnBnClickedExportGongzuoliang();

private:
    void FillJiaoyanzuCombo();
    void FillTeacherList();
    void FillBanjiList();
    void FillSubjectList();
    void ShowRemainingNum();
    void FillTeacherXuankeList();
    void FillBanjiXuankeList();
    void ShowTotals();
    void RunStep(TeacherXuankeStep step);
    void PlaceDialogs();
    void OnDialogClose(bool workload);
    CQorButton* AddButton(const QString& text, void (CTeacherXuankeView::*handler)());
    void FillRows(CQorListCtrl& list, const std::vector<TeacherXuankeListRow>& rows);
    std::vector<TeacherXuankeListRow> SelectedRows(CQorListCtrl& list, const std::vector<TeacherXuankeListRow>& rows) const;

    CCourseDoc* m_pDoc = nullptr;
    QComboBox* m_group;
    QListWidget* m_teacher;
    QListWidget* m_banji;
    QListWidget* m_subject;
    QSpinBox* m_count;
    CQorCheckBox* m_showWorkload;
    CQorCheckBox* m_showAllKecheng;
    CQorStatic* m_teacherLabel;
    CQorStatic* m_banjiLabel;
    CQorListCtrl* m_teacherList;
    CQorListCtrl* m_banjiList;
    QPlainTextEdit* m_totals;
    std::vector<CQorButton*> m_buttons;
    CDisplayGongzuoliangDlg* m_gongzuoliang = nullptr;
    CDisplayAllKecheng* m_allKecheng = nullptr;
    bool m_bShowGongzuoliang = false;
    bool m_bShowAllKecheng = false;
    // The rows lists 1044 and 1046 show, indexed by each row's item data (-1: self-study).
    std::vector<TeacherXuankeListRow> m_teacherRows;
    std::vector<TeacherXuankeListRow> m_banjiRows;
};
