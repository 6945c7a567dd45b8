#pragma once
// 检测课节有课的教师: the teachers busy at every marked period and those free at all of
// them, each list filtered by teaching-research group; a selected teacher's mini
// timetable floats over the view.
#include "controls/guanli_xiaokebiao.h"
#include "controls/qor_form_view.h"
#include "model/name_tables.h"
#include "model/timeslice.h"

class CAddDaikeCourseCtrl;
class CQorButton;
class CQorListCtrl;
class QComboBox;

class CCheckTeacherView : public CQorFormView {
    Q_OBJECT
public:
    explicit CCheckTeacherView(QWidget* parent = nullptr);
    ~CCheckTeacherView() override;

    void OnInitialUpdate() override;

    void FillJiaoyanzuCombo();
    // 检  测: the marked periods, then both tables; nothing marked is told and keeps them.
    void CheckTeacher();
    void FillYoukeList();
    void FillWukeList();

    CAddDaikeCourseCtrl* Picker() const { return m_picker; }
    QComboBox* YoukeCombo() const { return m_youkeCombo; }
    QComboBox* WukeCombo() const { return m_wukeCombo; }
    CQorListCtrl* YoukeList() const { return m_youkeList; }
    CQorListCtrl* WukeList() const { return m_wukeList; }
    CQorButton* CheckButton() const { return m_check; }
    const TimesliceList& ChosenKejie() const { return m_kejie; }
    CGuanliXiaokebiao& Xiaokebiao() { return m_xiaokebiao; }

private:
    void FillList(CQorListCtrl& list, const TeacherInfoIndex& table, const QComboBox& combo);
    void ShowTeacher(CQorListCtrl& list, int row);
    void UpdateMinimumSize();

    CCourseDoc* m_pDoc = nullptr;
    TimesliceList m_kejie;
    CAddDaikeCourseCtrl* m_picker;
    TeacherInfoIndex m_youke;
    TeacherInfoIndex m_wuke;
    CGuanliXiaokebiao m_xiaokebiao;
    QComboBox* m_youkeCombo;
    QComboBox* m_wukeCombo;
    CQorListCtrl* m_youkeList;
    CQorListCtrl* m_wukeList;
    CQorButton* m_check;
};
