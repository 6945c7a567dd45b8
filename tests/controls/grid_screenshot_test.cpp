// Renders a filled timetable grid and a period picker into the test artifact folder, for a
// developer to look at once.
#include <QDir>

#include "controls/add_daike_course_ctrl.h"
#include "controls/display_course_ctrl.h"
#include "grid_test_support.h"
#include "support/school_builder.h"

namespace {

// Three text lines of one cell; an empty STR3_RCT() passed as the second block leaves a cell with
// a single lesson.
STR3_RCT Block(std::string a, std::string b, std::string c) {
    STR3_RCT t;
    t.str[0] = std::move(a);
    t.str[1] = std::move(b);
    t.str[2] = std::move(c);
    return t;
}

// Grabs the widget as drawn and saves it beside the other artifacts; a null grab ends only this
// helper, not the test.
void Save(QWidget& w, const QString& name) {
    const QImage img = w.grab().toImage();
    ASSERT_FALSE(img.isNull());
    const QString dir = QStringLiteral(QH_PROGRAM_DIR "/../test-artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + "/" + name));
}

using GridScreenshotTest = GridTest;

TEST_F(GridScreenshotTest, FilledGridAndPicker) {
    SchoolDoc doc;
    // One slot, day 3, period 4, wubie 2, is removed, so the grid shows a gap there.
    doc.Week(5, 1, 4, 4, 2).DropSlot(Ts(3, 4, 2));
    CDisplayCourseCtrl grid;
    grid.resize(900, 620);
    grid.show();
    grid.ChushiHuaCtrl(doc.WorkingSchool());
    // The first three arguments are day, period and wubie, as FindButton takes them; the fourth
    // and fifth are the cell's two lesson blocks.
    grid.SetKejieText(1, 1, 1, Block("语文", "张老师", ""), STR3_RCT(), 1);
    grid.SetKejieText(1, 2, 1, Block("数学", "李老师(合班)", "[多媒体教室]"), STR3_RCT(), 2);
    grid.SetKejieText(1, 3, 1, Block("英语", "王老师(单)", "[语音室]"), Block("物理", "赵老师(双)", ""), 3);
    grid.SetKejieText(1, 1, 3, Block("自习", "", "[101]"), STR3_RCT(), 4);
    // A long subject name beside the short ones, in a cell that is also given a locked lesson.
    grid.SetKejieText(2, 1, 1, Block("化学实验与探究", "钱老师", ""), STR3_RCT(), 1);
    jgCourseAll locked;
    locked.type = 1;
    locked.lock = 1;
    grid.SetKejieCourseAll(2, 1, 1, locked);
    // Three neighbouring day-2 cells each get one draw state or the selection, so every state
    // shows once in the image.
    grid.buttons[grid.FindButton(2, 2, 1)]->drawState = 2;
    grid.buttons[grid.FindButton(2, 3, 1)]->drawState = 3;
    grid.buttons[grid.FindButton(2, 4, 1)]->selected = 1;
    Save(grid, "timetable_grid.png");

    CAddDaikeCourseCtrl picker;
    picker.resize(500, 420);
    picker.show();
    picker.ChushiHuaCtrl(doc.WorkingSchool());
    // Two cells are clicked, day 1 period 2 and day 4 period 1 wubie 2, so the picker's chosen
    // state appears in its image.
    Click(picker.buttons[picker.FindButton(1, 2, 1)]);
    Click(picker.buttons[picker.FindButton(4, 1, 2)]);
    Save(picker, "period_picker.png");
}

}  // namespace
