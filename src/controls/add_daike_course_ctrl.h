#pragma once
// The period picker: a weekly grid whose cells the user picks by clicking. It relays
// nothing; the hosts read the cells' selected flags. White gaps between the cells.
#include <vector>

#include "controls/add_daike_course_button.h"
#include "controls/qor_weekly_grid_wnd.h"

class CAddDaikeCourseCtrl : public QorWeeklyGridWnd {
    Q_OBJECT
public:
    explicit CAddDaikeCourseCtrl(QWidget* parent = nullptr);

    // Builds (or rebuilds) heads and cells for the school; unscheduled slots cannot be picked.
    void ChushiHuaCtrl(const SchoolStructure& school);

    std::vector<CAddDaikeCourseButton*> buttons;  // the cells in build order
};
