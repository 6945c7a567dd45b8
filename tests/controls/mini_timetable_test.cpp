/*
 * Drives CGuanliXiaokebiao, which opens mini timetable windows for classes, teachers and rooms
 * over a small school document. The fixture builds a five-day week, eight classes C1 to C8 and two
 * lessons of C1 on day 1: a regular one with teacher T1 and room R1, and a self-study one with
 * neither. The tests cover where and how large a window opens, the right-click menu through a hook
 * that answers in place of the user, reuse and reopening after a close, refreshing with GengxinAll
 * and replacing a teacher window. Closed windows are deleted only through posted DeferredDelete
 * events, which tests and TearDown send before reading the manager's lists.
 */
#include <QMenu>
#include <QPointer>
#include <QScrollBar>

#include "controls/display_min_biao_ctrl.h"
#include "controls/guanli_xiaokebiao.h"
#include "controls/menu_exec.h"
#include "grid_test_support.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

class MiniTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        // The scripted host catches message boxes, so a test can check that none came up.
        host.Install();
        doc.Week(5, 1, 4, 4, 0).Subject("S1", 1, "语文").Subject("S4", 4, "自习");
        doc.Teacher("T1", "张老师").Teacher("T2", "李老师").Room("R1", 50, "101");
        for (int i = 1; i <= 8; ++i) doc.Class("C" + std::to_string(i), 40, std::to_string(i) + "班");
        jgCourseAll l;
        l.id = "00001";
        l.banji = "C1";
        l.subject = "S1";
        l.teacher = "T1";
        l.JiaoshiBanji = "R1";
        l.ts = Ts(1, 1, 1);
        l.type = 1;
        doc.Lesson(l);
        // The same jgCourseAll is reused: id, subject, slot and type change, and teacher and room
        // are cleared, so 00002 is a type-4 lesson at day 1 period 2 with no teacher and no room.
        l.id = "00002";
        l.teacher = "";
        l.JiaoshiBanji = "";
        l.subject = "S4";
        l.ts = Ts(1, 2, 1);
        l.type = 4;
        doc.Lesson(l);
        owner.resize(800, 600);
        // The manager reads lessons from doc and parents its windows to owner.
        manager.doc = &doc;
        manager.owner = &owner;
    }
    void TearDown() override {
        // The hook is cleared first, since it captures a finished test's locals by reference; then
        // the windows are closed and deleted while owner and doc still exist.
        qor::SetCellMenuHook(nullptr);
        manager.CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GridTest::TearDown();
    }
    static CDisplayCourseButton* CellOf(CDisplayMinBiaoCtrl* w, Timeslice ts) {
        // Maps a slot to its cell through the index FindButton returns.
        return w->Cell(w->FindButton(ts.day, ts.period, ts.wubie));
    }
    // The user closes a window: it is deleted soon after.
    static void UserCloses(CDisplayMinBiaoCtrl* w) {
        w->close();
        // close only posts the deletion; sending it now nulls the QPointer held in the manager's
        // list before the test reads that list again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ScriptedHost host;
    SchoolDoc doc;
    QWidget owner;
    CGuanliXiaokebiao manager;
};

TEST_F(MiniTest, MinimumCanvasAndFill) {
    manager.ShowBanjiXiaokebiao("C1");
    ASSERT_EQ(manager.banjis.size(), 1u);
    CDisplayMinBiaoCtrl* w = manager.banjis[0].window;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), &owner);
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    EXPECT_EQ(w->windowTitle(), "1班 的课表");
    EXPECT_EQ(manager.banjis[0].name, "1班");
    // At the cascade's place, as large as the school's days and periods need to show whole.
    EXPECT_EQ(w->geometry().topLeft(), QPoint(40, 60));
    EXPECT_GE(w->width(), 473);
    EXPECT_GE(w->height(), 454 + 30);
    QApplication::processEvents();
    // A zero scroll range at the opening size means the whole canvas fits.
    EXPECT_EQ(w->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(w->verticalScrollBar()->maximum(), 0);
    w->resize(200, 200);
    QApplication::processEvents();
    // Below its minimum it scrolls over 80-px days after a head column that keeps its
    // labels at 9 pt, and rows of at least 45 px.
    EXPECT_EQ(w->TotalSize().width(), CellOf(w, Ts(1, 1, 1))->x() + 5 * 80);
    EXPECT_GE(w->TotalSize().height(), 454);
    CDisplayCourseButton* cell = CellOf(w, Ts(1, 1, 1));
    EXPECT_EQ(cell->GetKejieText()[0].str[0], "语文");
    EXPECT_EQ(cell->GetKejieText()[0].str[2], "[101]");
    EXPECT_EQ(cell->layoutKind, 1);
    EXPECT_EQ(cell->GetCourseAll().id, "00001");
}

TEST_F(MiniTest, ContextMenuOpensTheLessonsWindows) {
    manager.ShowBanjiXiaokebiao("C1");
    ASSERT_EQ(manager.banjis.size(), 1u);
    CDisplayMinBiaoCtrl* w = manager.banjis[0].window;
    QStringList shown;
    int answer = 0;
    qor::SetCellMenuHook([&](QMenu& menu, QPoint) {
        for (QAction* a : menu.actions()) shown << a->text();
        return answer;
    });
    Mouse(CellOf(w, Ts(1, 3, 1)), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    EXPECT_TRUE(shown.isEmpty());  // an empty cell has no menu

    // From here on the hook returns this value for each menu it is shown; after the press the
    // teacher list holds T1 only.
    answer = 9070;
    Mouse(CellOf(w, Ts(1, 1, 1)), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    EXPECT_EQ(shown, (QStringList{"查看教师课表", "查看教室班级课表"}));
    ASSERT_EQ(manager.teachers.size(), 1u);
    EXPECT_EQ(manager.teachers[0].key, "T1");
    // No cell stays marked as clicked once the menu is done.
    EXPECT_EQ(w->ClickedCell(), nullptr);

    // A self-study lesson has no teacher and no room: nothing opens.
    for (int command : {9070, 9074}) {
        answer = command;
        Mouse(CellOf(w, Ts(1, 2, 1)), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    }
    // The two commands on the self-study cell add no teacher window and no room window.
    ASSERT_EQ(manager.teachers.size(), 1u);
    EXPECT_TRUE(manager.jiaoshiBanjis.empty());

    // A teacher window offers the class; a classroom window brings itself forward.
    CDisplayMinBiaoCtrl* t = manager.teachers[0].window;
    shown.clear();
    answer = 9067;
    Mouse(CellOf(t, Ts(1, 1, 1)), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    // From a teacher window the menu offers the class instead of the teacher; after the choice
    // banjis still has one entry.
    EXPECT_EQ(shown, (QStringList{"查看班级课表", "查看教室班级课表"}));
    EXPECT_EQ(manager.banjis.size(), 1u);
    manager.ShowJiaoshiBanjiXiaokebiao("R1");
    ASSERT_EQ(manager.jiaoshiBanjis.size(), 1u);
    CDisplayMinBiaoCtrl* r = manager.jiaoshiBanjis[0].window;
    // In a room window the third line of a cell shows the teacher where a class window shows the
    // room, "[101]".
    EXPECT_EQ(CellOf(r, Ts(1, 1, 1))->GetKejieText()[0].str[2], "张老师");
    answer = 9074;
    Mouse(CellOf(r, Ts(1, 1, 1)), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    // The press adds no room window; the list keeps r as its only entry.
    ASSERT_EQ(manager.jiaoshiBanjis.size(), 1u);
    EXPECT_EQ(manager.jiaoshiBanjis[0].window, r);
}

TEST_F(MiniTest, ShowRaisesWithoutRefillAndReopensAfterClose) {
    manager.ShowBanjiXiaokebiao("C1");
    ASSERT_EQ(manager.banjis.size(), 1u);
    CDisplayMinBiaoCtrl* w = manager.banjis[0].window;
    STR3_RCT mark;
    mark.str[0] = "标记";
    w->SetKejieText(1, 1, 1, mark, STR3_RCT(), 1);
    // The marker survives ShowXiaokebiao for C1 with kind 1, so showing an open window does not
    // refill its cells.
    manager.ShowXiaokebiao("C1", 1);
    EXPECT_EQ(manager.banjis.size(), 1u);
    EXPECT_EQ(CellOf(w, Ts(1, 1, 1))->GetKejieText()[0].str[0], "标记");

    UserCloses(w);
    ASSERT_EQ(manager.banjis.size(), 1u);  // dead until touched
    EXPECT_TRUE(manager.banjis[0].window.isNull());
    manager.ShowBanjiXiaokebiao("C1");
    ASSERT_EQ(manager.banjis.size(), 1u);
    // Reopened, the window takes another cascade place, (70, 110) after the first (40, 60).
    EXPECT_EQ(manager.banjis[0].window->geometry().topLeft(), QPoint(70, 110));
    manager.ShowXiaokebiao("C9", 1);  // not in the table
    manager.ShowXiaokebiao("C2", 4);  // no such kind
    EXPECT_EQ(manager.banjis.size(), 1u);
}

TEST_F(MiniTest, OpenApartGengxinAllAndReplace) {
    // The first opens at the cascade's place; the next, whose place would cover it, beside it.
    for (int i = 0; i < 8; ++i) manager.ShowBanjiXiaokebiao("C" + std::to_string(i + 1));
    ASSERT_GE(manager.banjis.size(), 2u);
    EXPECT_EQ(manager.banjis[0].window->geometry().topLeft(), QPoint(40, 60));
    EXPECT_FALSE(manager.banjis[1].window->frameGeometry().intersects(manager.banjis[0].window->frameGeometry()));
    UserCloses(manager.banjis[2].window);
    UserCloses(manager.banjis[5].window);
    // GengxinAll drops the two closed entries: eight become six, C3 is gone, and C7, at index 6
    // before, moves to 4 because the entries of C3 and C6 ahead of it were removed.
    manager.GengxinAll();
    ASSERT_EQ(manager.banjis.size(), 6u);
    EXPECT_EQ(manager.FindBanjiXiaokebiao("C3"), -1);
    EXPECT_EQ(manager.FindBanjiXiaokebiao("C7"), 4);

    manager.ReplaceTeacherXiaokebiao("T1");  // none yet: opens one
    ASSERT_EQ(manager.TeacherCount(), 1);
    CDisplayMinBiaoCtrl* t = manager.teachers[0].window;
    EXPECT_EQ(t->windowTitle(), "张老师 的课表");
    const QRect before = t->geometry();
    // Replacing keeps the same window and geometry and only rekeys it to T2; its title then takes
    // a wording different from the one a newly opened window gets.
    manager.ReplaceTeacherXiaokebiao("T2");
    ASSERT_EQ(manager.TeacherCount(), 1);
    EXPECT_EQ(manager.teachers[0].window, t);
    EXPECT_EQ(manager.teachers[0].key, "T2");
    EXPECT_EQ(t->windowTitle(), "李老师 老师的课程表");
    EXPECT_EQ(t->geometry(), before);
    // A teacher window lays its cells out with layoutKind 0, where a class window uses 1.
    EXPECT_EQ(CellOf(t, Ts(1, 1, 1))->layoutKind, 0);
}

TEST_F(MiniTest, DeletedTeacherClosesItsWindowAtTheNextRefresh) {
    manager.ShowTeacherXiaokebiao("T1");
    manager.ShowTeacherXiaokebiao("T2");
    manager.ShowBanjiXiaokebiao("C1");
    ASSERT_EQ(manager.teachers.size(), 2u);
    QPointer<CDisplayMinBiaoCtrl> gone = manager.teachers[0].window;
    // T1 is deleted from the working data while its window is still open.
    doc.DeleteTeacherInfo(doc.Data().TeacherInfo.working.GetById("T1"), 0);
    // The refresh must not throw on the missing teacher; it closes T1's window, whose deletion
    // runs with the posted events sent next.
    EXPECT_NO_THROW(manager.GengxinAll());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(manager.TeacherCount(), 1);
    EXPECT_EQ(manager.teachers[0].key, "T2");
    EXPECT_EQ(manager.banjis.size(), 1u);
    EXPECT_TRUE(host.messages.empty());
    // Neither showing nor replacing with the deleted T1 opens a window; T2's window stays the only
    // teacher entry.
    manager.ShowTeacherXiaokebiao("T1");
    manager.ReplaceTeacherXiaokebiao("T1");
    ASSERT_EQ(manager.TeacherCount(), 1);
    EXPECT_EQ(manager.teachers[0].key, "T2");
}

}  // namespace
