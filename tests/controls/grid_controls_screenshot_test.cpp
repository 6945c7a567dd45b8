// Renders a pool, a restriction grid, a school-period grid and a class's mini timetable
// into the test artifact folder, for a developer to look at once.
#include <QDir>

#include "controls/display_min_biao_ctrl.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/guanli_xiaokebiao.h"
#include "controls/restricted_ctrl.h"
#include "controls/school_ts_ctrl.h"
#include "grid_test_support.h"
#include "support/school_builder.h"

namespace {

// Grabs the widget as it is drawn now and writes it under the artifact folder next to the program
// directory; mkpath also succeeds when the folder exists. The ASSERT ends only this helper, so a
// null grab skips the save while the test goes on.
void Save(QWidget& w, const QString& name) {
    const QImage img = w.grab().toImage();
    ASSERT_FALSE(img.isNull());
    const QString dir = QStringLiteral(QH_PROGRAM_DIR "/../test-artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + "/" + name));
}

// Packs the three text lines of one pool block; an all-empty Block fills the second block of a row
// that has no second half.
NoCourseButtonText Block(std::string a, std::string b, std::string c) {
    NoCourseButtonText t;
    t.str[0] = std::move(a);
    t.str[1] = std::move(b);
    t.str[2] = std::move(c);
    return t;
}

class GridControlsScreenshotTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        // Resets the pool button style global on top of the cell style that GridTest resets, so
        // the images do not depend on an earlier test.
        g_CourseRBtnYangshi = DefaultCourseRBtnYangshi();
    }
};

TEST_F(GridControlsScreenshotTest, PoolRestrictionSchoolAndMini) {
    CDisplayNoCourseCtrl pool;
    pool.resize(640, 280);
    pool.show();
    // Four rows, one per lesson type; only the third fills its second block, so one button shows
    // two lessons.
    const NoCourseButtonText kinds[4][2] = {
        {Block("语文(正课)", "张老师", "普通教室"), Block("", "", "")},
        {Block("数学(正课)", "李老师(合班)", "多媒体教室"), Block("", "", "")},
        {Block("英语(正课)", "王老师(单)", "语音室"), Block("物理(正课)", "赵老师(双)", "实验室")},
        {Block("自习(自习)", "", "普通教室"), Block("", "", "")},
    };
    for (int k = 0; k < 4; ++k) {
        jgCourseAll lesson;
        // type runs from 1 to 4, one per row of kinds.
        lesson.type = k + 1;
        pool.AddCourse(lesson, k, k + 1, kinds[k]);
    }
    // The layout is recalculated before the second button is marked selected, and events are
    // processed so the grab shows that state.
    pool.RecalcLayout();
    pool.buttons[1]->selected = 1;
    QApplication::processEvents();
    Save(pool, "unplaced_pool.png");

    SchoolDoc doc;
    // One slot, day 3, period 4, wubie 2, is dropped, so both school grids below show a gap.
    doc.Week(5, 1, 4, 4, 0).DropSlot(Ts(3, 4, 2));
    CRestrictedCtrl restricted;
    restricted.resize(600, 400);
    restricted.show();
    restricted.ChushiHuaCtrl(doc.WorkingSchool(), 0);
    for (int t = 0; t < 5; ++t) restricted.SetKepaiTag(t + 1, 1, 1, t);
    Save(restricted, "restriction_grid.png");

    CSchoolTSCtrl school;
    school.resize(600, 400);
    school.show();
    school.ChushiHuaCtrl(doc.WorkingSchool());
    // Clears yaopai on every day-5 button, so that column draws differently from the rest.
    for (CSchoolTSButton* b : school.buttons)
        if (b->GetTimeslice().day == 5) b->yaopai = 0;
    Save(school, "school_period_grid.png");

    doc.Subject("S1", 1, "语文").Subject("S2", 1, "数学").Teacher("T1", "张老师").Teacher("T2", "李老师");
    doc.Class("C1", 40, "一班").Room("R1", 50, "多媒体教室");
    doc.Lesson("00001", "C1", "S1", "T1", Ts(1, 1, 1));
    doc.Lesson("00002", "C1", "S2", "T2", Ts(2, 2, 1));
    QWidget owner;
    owner.resize(800, 700);
    CGuanliXiaokebiao manager;
    manager.doc = &doc;
    manager.owner = &owner;
    manager.ShowBanjiXiaokebiao("C1");
    ASSERT_EQ(manager.banjis.size(), 1u);
    QApplication::processEvents();
    Save(*manager.banjis[0].window, "mini_timetable.png");
    // CloseAll only schedules the deletion; the posted deletes run before doc and owner, which the
    // window uses, leave the stack.
    manager.CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
