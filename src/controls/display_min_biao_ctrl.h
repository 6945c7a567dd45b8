#pragma once
// A mini timetable: the compact read-only weekly timetable of one class, teacher or
// classroom in a floating tool window. Its cells relay nothing; a right press on a
// lesson offers to open the mini timetable of that lesson's class, teacher or classroom
// through the manager. Closing the window deletes it. It is never narrower than its caption.
#include <QPointer>

#include "controls/display_course_button.h"
#include "controls/qor_weekly_grid_wnd.h"

class CGuanliXiaokebiao;

class CDisplayMinBiaoCtrl : public QorWeeklyGridWnd {
    Q_OBJECT
public:
    explicit CDisplayMinBiaoCtrl(QWidget* parent = nullptr);

    // Builds heads and cells once; unscheduled slots get disabled cells.
    void ChushiHuaCtrl(const SchoolStructure& school);

    int kind = 0;  // 1 class, 2 teacher, 3 classroom
    CGuanliXiaokebiao* manager = nullptr;

    // A command of the context menu, for the cell that opened it; the cell is forgotten
    // afterwards.
    void OnMenuCommand(int command);
    CDisplayCourseButton* ClickedCell() const { return m_clicked; }
    CDisplayCourseButton* Cell(int index) const { return CellAt(index); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void OnCellEvent(const CellEvent& e);

    QPointer<CDisplayCourseButton> m_clicked;
};
