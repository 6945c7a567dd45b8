#pragma once
// 教师限制: the period tags of a teacher, or of every teacher the group filter shows
// ("全部"), and the teacher's daily and weekly limits in the band under the grid. Every
// change is written to the document at once.
#include <optional>
#include <string>

#include "controls/qor_form_view.h"
#include "views/restrictions/core/restriction_view_rules.h"

class CCourseDoc;
class CResLimitBand;
class CRestrictedCtrl;
class QComboBox;
class QListWidget;

class CTeacherResView : public CQorFormView {
    Q_OBJECT
public:
    explicit CTeacherResView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    void FillJiaoyanzuCombo();
    void FillTeacherList();
    void ShowKepaiTags();
    void SaveKepaiTags();
    void ShowDayNum();
    void ShowWeekKejieNum();
    void ShowWeekWubieNum();
    void SaveDayNum();
    void SaveWeekKejieNum();
    void SaveWeekWubieNum();

    QComboBox* GroupCombo() const { return m_groups; }
    QListWidget* TeacherList() const { return m_teachers; }
    CRestrictedCtrl* Grid() const { return m_grid; }
    CResLimitBand* Band() const { return m_band; }

private:
    // The teacher shown and the teachers written; teachers gone from the table are left out.
    ListTargets<std::string> TeacherTargets() const;
    void ShowAll();
    void RebuildGrid();
    void* Self() { return static_cast<QWidget*>(this); }

    CCourseDoc* m_pDoc = nullptr;
    int m_active = 0;
    bool m_writing = false;
    CRestrictedCtrl* m_grid;
    QComboBox* m_groups;
    QListWidget* m_teachers;
    CResLimitBand* m_band;
};
