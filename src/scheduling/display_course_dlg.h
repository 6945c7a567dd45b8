#pragma once
#include <string>

#include "controls/qor_dialog.h"

class QComboBox;
class QListWidget;
class CCourseDoc;
class CDisplayCourseCtrl;
class CDisplayNoCourseCtrl;

// "查看课程表": the timetable of a run, class by class or teacher by teacher, with the
// chosen class's unplaced lessons in a floating pool below the dialog. Reads only.
// Enter and Esc end it.
class CDisplayCourseDlg : public CQorDialog {
    Q_OBJECT
public:
    CDisplayCourseDlg(CCourseDoc* document, QWidget* parent = nullptr);
    ~CDisplayCourseDlg() override;

    QComboBox* GradeCombo() const { return grade_; }
    QComboBox* GroupCombo() const { return group_; }
    QListWidget* ClassList() const { return classes_; }
    QListWidget* TeacherList() const { return teachers_; }
    CDisplayCourseCtrl* Grid() const { return grid_; }
    CDisplayNoCourseCtrl* Pool() const { return pool_; }

    // Refill a list from its filter; the grid is emptied and disabled.
    void FillBanjiList();
    void FillTeacherList();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OnClassChosen();
    void OnTeacherChosen();
    // The grid shows a timetable for the first time.
    void GridFilled();
    // The class and teacher lists at the widths their names need; the filters above them,
    // the teacher list and the grid make way.
    void WidenLists();
    void Relayout();

    CCourseDoc* doc_;
    QComboBox* grade_ = nullptr;
    QComboBox* group_ = nullptr;
    QListWidget* classes_ = nullptr;
    QListWidget* teachers_ = nullptr;
    CDisplayCourseCtrl* grid_ = nullptr;
    CDisplayNoCourseCtrl* pool_ = nullptr;  // a child window: goes with the dialog
    struct Initial;
    Initial* initial_ = nullptr;
    bool poolShown_ = false;
    bool gridFilled_ = false;
};
