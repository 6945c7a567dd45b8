/*
 * Checks how a GridFill built from the school data is applied to the timetable grid and to the
 * pool of unplaced lessons. BuildGridFill turns a mode, an id and a host kind into a fill.
 * ApplyGridFill writes texts, layout kind and lesson into the cells, and ApplyPoolFill replaces
 * the pool's buttons.
 */
#include "scheduling/grid_fill_apply.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "controls/core/grid_fill.h"
#include "controls/display_course_ctrl.h"
#include "controls/display_no_course_ctrl.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

struct GridFillApplyTest : ::testing::Test {
    // Two weekly 语文 lessons are wanted and one is placed, leaving one for the pool. The self-study
    // lesson of type 4 sits on day 2.
    GridFillApplyTest() {
        doc.Week(5, 0, 4, 4, 0).Grade("G01", 1).Class("G0101", 40, "一班").Subject("S1", 1, "语文");
        doc.Subject("S4", 4, "自习").Teacher("T1", "张老师").GradeCourse("G01", "S1", 2);
        doc.Xuanke("T1", "G0101", "S1", 2);
        doc.Lesson("00001", "G0101", "S1", "T1", Ts(1, 1, 1));
        doc.Lesson("00002", "G0101", "S4", "T1", Ts(2, 1, 1), 4);  // not shown in teacher mode
        grid.ChushiHuaCtrl(doc.WorkingSchool());
        host.Install();
    }
    CDisplayCourseButton* CellAt(Timeslice ts) {
        const int i = grid.FindButton(ts.day, ts.period, ts.wubie);
        return i < 0 ? nullptr : grid.buttons[i];
    }
    // Builds the fill from the document's current data, so a lesson added later in a test is seen
    // by the next call.
    GridFill Fill(GridFillMode mode, const std::string& id, GridFillHost host) {
        return BuildGridFill(doc.Data(), mode, id, host);
    }

    SchoolDoc doc;
    ScriptedHost host;
    CDisplayCourseCtrl grid;
    CDisplayNoCourseCtrl pool;
};

TEST_F(GridFillApplyTest, CellsTakeTextsKindAndLessonAndUnshownTypesStay) {
    ApplyGridFill(grid, Fill(GridFillMode::Banji, "G0101", GridFillHost::Viewer));
    CDisplayCourseButton* lesson = CellAt(Ts(1, 1, 1));
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->GetKejieText()[0].str[1], "张老师");
    EXPECT_EQ(lesson->layoutKind, 1);
    EXPECT_EQ(lesson->GetCourseAll().id, "00001");
    // The type-4 cell keeps layout kind 4, and an empty cell still carries its own time slot.
    EXPECT_EQ(CellAt(Ts(2, 1, 1))->layoutKind, 4);
    EXPECT_EQ(CellAt(Ts(3, 1, 1))->layoutKind, 0);
    EXPECT_EQ(CellAt(Ts(3, 1, 1))->GetCourseAll().ts, Ts(3, 1, 1));

    // Teacher mode: the self-study cell keeps what the class fill put there.
    ApplyGridFill(grid, Fill(GridFillMode::Teacher, "T1", GridFillHost::Viewer));
    EXPECT_EQ(lesson->GetKejieText()[0].str[1], "一班");
    EXPECT_EQ(CellAt(Ts(2, 1, 1))->layoutKind, 4);
    // The id is still 00002, which shows that the teacher fill left this cell as the class fill
    // set it.
    EXPECT_EQ(CellAt(Ts(2, 1, 1))->GetCourseAll().id, "00002");
}

TEST_F(GridFillApplyTest, PoolIsReplacedOnlyByAPoolFill) {
    ApplyPoolFill(pool, Fill(GridFillMode::Banji, "G0101", GridFillHost::Viewer));
    ASSERT_EQ(pool.buttons.size(), 1u);
    EXPECT_EQ(pool.buttons[0]->count, 1);
    EXPECT_EQ(pool.buttons[0]->layoutKind, 1);
    EXPECT_EQ(pool.buttons[0]->text[0].str[0], "语文(正课)");
    EXPECT_EQ(pool.buttons[0]->lesson.teacher, "T1");

    ApplyPoolFill(pool, Fill(GridFillMode::Teacher, "T1", GridFillHost::Viewer));
    ASSERT_EQ(pool.buttons.size(), 1u);
    EXPECT_EQ(pool.buttons[0]->text[0].str[1], "张老师");

    doc.Lesson("00003", "G0101", "S1", "T1", Ts(4, 1, 1));
    // Lesson 00003 places the second 语文 lesson, so none is left and the pool empties. Deferred
    // deletions are run before the check.
    ApplyPoolFill(pool, Fill(GridFillMode::Teacher, "T1", GridFillHost::Adjustment));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pool.buttons.empty());
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
