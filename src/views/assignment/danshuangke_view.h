#pragma once
#include <string>
#include <vector>

#include "controls/qor_form_view.h"
#include "views/assignment/core/danshuangke_rules.h"

class CCourseDoc;
class CQorButton;
class CQorListCtrl;
class CQorStatic;
class QComboBox;
class QListWidget;
class QSpinBox;

// 单双周课: a class's weekly lesson that alternates between an odd-week and an even-week
// subject and teacher. The halves are set in a temporary area, then added as one lesson.
// Class, subject and teacher boxes on the left, the temporary list, the selected class's
// and the whole school's lessons on the right. Every entry and the temporary setting
// carry record identifiers, resolved when read.
class CDanshuangkeView : public CQorFormView {
    Q_OBJECT
public:
    explicit CDanshuangkeView(QWidget* parent = nullptr);
    ~CDanshuangkeView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    QComboBox* GradeFilter() const { return m_grade; }
    QComboBox* SubjectTypeFilter() const { return m_subjectType; }
    QComboBox* GroupFilter() const { return m_group; }
    QListWidget* BanjiBox() const { return m_banji; }
    QListWidget* SubjectBox() const { return m_subject; }
    QListWidget* TeacherBox() const { return m_teacher; }
    QSpinBox* CountBox() const { return m_count; }
    CQorStatic* BanjiLabel() const { return m_banjiLabel; }
    CQorListCtrl* LinshiRows() const { return m_linshiList; }
    CQorListCtrl* BanjiRows() const { return m_banjiList; }
    CQorListCtrl* SchoolRows() const { return m_schoolList; }
    CQorButton* SetOddButton() const { return m_setOdd; }
    CQorButton* SetEvenButton() const { return m_setEven; }
    CQorButton* AddButton() const { return m_add; }
    CQorButton* DeleteButton() const { return m_delete; }
    const DanshuangkeSetting& Setting() const { return m_setting; }

    void OnCbnSelchangeJiaoyanzu();
    void OnCbnSelchangeGrade();
    void OnLbnSelchangeBanji();
    void OnCbnSelchangeSubjectType();
    void OnLbnSelchangeSubject();
    void OnBnClickedSetDanzhou();
    void OnBnClickedSetShuangzhou();
    void OnBnClickedAdd();
    void OnBnClickedDelete();

private:
    void FillJiaoyanzuCombo();
    void FillGradeCombo();
    void FillTeacherList();
    void FillBanjiList();
    void FillSubjectList();
    void ShowRemainingNum();
    void FillLinshiList();
    void FillBanjiDanshuangkeList();
    void FillDanshuangkeList();
    void SetHalf(WeekHalf half);

    CCourseDoc* m_pDoc = nullptr;
    QComboBox* m_grade;
    QComboBox* m_subjectType;
    QComboBox* m_group;
    QListWidget* m_banji;
    QListWidget* m_subject;
    QListWidget* m_teacher;
    QSpinBox* m_count;
    CQorStatic* m_banjiLabel;
    CQorStatic* m_schoolLabel;
    CQorListCtrl* m_linshiList;
    CQorListCtrl* m_banjiList;
    CQorListCtrl* m_schoolList;
    CQorButton* m_setOdd;
    CQorButton* m_setEven;
    CQorButton* m_add;
    CQorButton* m_delete;
    DanshuangkeSetting m_setting;
};
