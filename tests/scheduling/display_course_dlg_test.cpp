/*
 * Exercises the read-only timetable viewer. Its class and teacher lists drive what the grid shows,
 * and a separate pool widget lists the chosen class's unplaced lessons. The scheduling dialog
 * opens the viewer through its 1063 button. The fixture builds a small school document and
 * installs a scripted host that records messages. Modal dialogs run through SetModalRunner, so a
 * test can inspect them instead of blocking. Later tests check where the pool is placed and how
 * both dialogs behave when the window system minimises them.
 */
#include "scheduling/display_course_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QScreen>

#include "controls/display_course_ctrl.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/floating_window.h"
#include "controls/modal.h"
#include "controls/screen_source.h"
#include "scheduling/core/paike_run_controller.h"
#include "scheduling/paike_dlg.h"
#include "support/qt/window_walker.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

// Two classes of one grade; 张 teaches both, 3 of 4 lessons of 一班 placed.
struct DisplayCourseDlgTest : ::testing::Test {
    // 一班 gets the first period of days 1 to 3, and 二班 gets one lesson on day 1, period 2. This
    // makes the grid differ between the class view and the teacher view.
    DisplayCourseDlgTest() {
        doc.Week(5, 0, 4, 4, 0).Grade("G01", 2, "高一").Class("G0101", 40, "一班").Class("G0102", 40, "二班");
        doc.Subject("S1", 1, "语文").Teacher("T1", "张老师").GradeCourse("G01", "S1", 4);
        doc.Xuanke("T1", "G0101", "S1", 4).Xuanke("T1", "G0102", "S1", 4);
        for (int day = 1; day <= 3; ++day) doc.Lesson("0000" + std::to_string(day), "G0101", "S1", "T1", Ts(day, 1, 1));
        doc.Lesson("00004", "G0102", "S1", "T1", Ts(1, 2, 1));
        doc.SetHost(&host);
        host.Install();
    }
    // Looks up a cell by its time slot. FindButton returns a negative index when the grid has no
    // such cell, and that becomes nullptr.
    static CDisplayCourseButton* Cell(CDisplayCourseDlg& d, Timeslice ts) {
        const int i = d.Grid()->FindButton(ts.day, ts.period, ts.wubie);
        return i < 0 ? nullptr : d.Grid()->buttons[i];
    }

    SchoolDoc doc;
    ScriptedHost host;
};

// Traced: 一班 has 4 weekly lessons with 3 placed, so choosing it leaves one pool button with a
// count of 1. EnabledFlag reads 0 with nothing chosen, 1 for a class and 2 for a teacher. Cell
// text switches from the teacher's name to the class name.
TEST_F(DisplayCourseDlgTest, OpensEmptyThenShowsClassesAndTeachers) {
    CDisplayCourseDlg d(&doc);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("查看课程表"));
    EXPECT_EQ(d.GradeCombo()->currentIndex(), -1);
    EXPECT_EQ(d.GroupCombo()->currentIndex(), -1);
    ASSERT_EQ(d.GradeCombo()->count(), 2);
    EXPECT_EQ(d.GradeCombo()->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(d.GradeCombo()->itemData(0).toInt(), -100);
    EXPECT_EQ(d.GradeCombo()->itemData(1).toString(), QStringLiteral("G01"));
    ASSERT_EQ(d.ClassList()->count(), 2);
    EXPECT_EQ(d.ClassList()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("G0101"));
    EXPECT_EQ(d.TeacherList()->count(), 1);
    EXPECT_TRUE(d.ClassList()->selectedItems().isEmpty());
    EXPECT_EQ(d.Grid()->EnabledFlag(), 0);
    EXPECT_EQ(Cell(d, Ts(1, 1, 1))->layoutKind, 0);
    ASSERT_TRUE(d.Pool());
    EXPECT_EQ(d.Pool()->parentWidget(), &d);
    EXPECT_TRUE(d.Pool()->buttons.empty());

    d.ClassList()->setCurrentRow(0);
    EXPECT_EQ(d.Grid()->EnabledFlag(), 1);
    EXPECT_EQ(Cell(d, Ts(2, 1, 1))->GetKejieText()[0].str[1], "张老师");
    ASSERT_EQ(d.Pool()->buttons.size(), 1u);
    EXPECT_EQ(d.Pool()->buttons[0]->count, 1);

    // A teacher fills the grid only; the pool keeps the class's lessons.
    d.TeacherList()->setCurrentRow(0);
    EXPECT_EQ(d.Grid()->EnabledFlag(), 2);
    EXPECT_EQ(Cell(d, Ts(1, 2, 1))->GetKejieText()[0].str[1], "二班");
    EXPECT_EQ(d.Pool()->buttons.size(), 1u);
    EXPECT_EQ(d.ClassList()->currentRow(), 0);

    // "全部" refills the list and empties and disables the grid.
    d.GradeCombo()->setCurrentIndex(0);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
    // raised by hand to run the dialog's handler.
    Q_EMIT d.GradeCombo()->activated(0);
    EXPECT_EQ(d.ClassList()->count(), 2);
    EXPECT_TRUE(d.ClassList()->selectedItems().isEmpty());
    EXPECT_EQ(d.Grid()->EnabledFlag(), 0);
    EXPECT_EQ(Cell(d, Ts(1, 2, 1))->layoutKind, 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DisplayCourseDlgTest, EnterAndEscEndIt) {
    // sendEvent delivers the key at once, so visibility and result can be checked right after.
    // Return ends the dialog with Accepted, and Escape ends it with Rejected.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        CDisplayCourseDlg d(&doc);
        d.show();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &press);
        EXPECT_FALSE(d.isVisible()) << key;
        EXPECT_EQ(d.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(DisplayCourseDlgTest, SchedulingDialogOpensItOnTheRunsTimetable) {
    CPaikeDlg p(nullptr, &doc);
    auto* view = qobject_cast<QAbstractButton*>(p.Control(1063));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->isHidden());
    QString title;
    int classes = 0;
    // Replaces the modal loop. The lambda records the dialog's title and class count, then returns
    // Accepted at once.
    SetModalRunner([&](QDialog& dlg) {
        title = dlg.windowTitle();
        if (auto* v = qobject_cast<CDisplayCourseDlg*>(&dlg)) classes = v->ClassList()->count();
        return int(QDialog::Accepted);
    });
    view->click();
    EXPECT_EQ(title, QStringLiteral("查看课程表"));
    EXPECT_EQ(classes, 2);

    // Refused while a run goes on.
    title.clear();
    // While the engine is marked as running, the view button refuses with a message instead of
    // opening the viewer. The flag is cleared again before the runner is reset.
    p.Controller().Engine().m_Progress.running = 1;
    view->click();
    p.Controller().Engine().m_Progress.running = 0;
    SetModalRunner(nullptr);
    EXPECT_TRUE(title.isEmpty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "电脑正在排课中,请稍后再操作.");
}

// The pool is placed while the grid is still empty; when the grid first shows a timetable
// it is placed again, over as few of the lessons as it can, unless the user has moved it.
TEST_F(DisplayCourseDlgTest, ThePoolIsPlacedAgainWhenTheGridFirstFills) {
    // 二班 has a lesson in every afternoon period, where the pool first goes: below the grid.
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 4; ++period)
            doc.Lesson("1" + std::to_string(day) + std::to_string(period) + "00", "G0102", "S1", "T1",
                       Ts(day, period, 2));
    // Counts filled cells whose rectangle, mapped to global coordinates, overlaps the pool's
    // frame. The placement rule expects zero.
    const auto lessonsUnder = [](CDisplayCourseDlg& d) {
        const QRect pool = d.Pool()->frameGeometry();
        int n = 0;
        for (CDisplayCourseButton* b : d.Grid()->buttons)
            if (b->Filled() && pool.intersects(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) ++n;
        return n;
    };
    // The screen the dialog fills.
    struct Screen : qor::ScreenSource {
        QPoint CursorPos() const override { return {}; }
        QSize ScreenSize() const override { return WorkArea({}).size(); }
        // Screen size and work area both come from the primary screen's available geometry, and
        // the cursor is pinned at the origin, so placement does not depend on the real cursor.
        QRect WorkArea(QPoint) const override { return QGuiApplication::primaryScreen()->availableGeometry(); }
    };
    // Set for the whole loop and reset to nullptr after it, so later tests get the default source.
    qor::SetScreenSource(std::make_shared<Screen>());
    for (const bool moved : {false, true}) {
        CDisplayCourseDlg d(&doc);
        d.show();
        QCoreApplication::processEvents();
        const QRect first = d.Pool()->geometry();
        // Moving the pool 100 px up acts as a user's move. After that the later placement must
        // leave the pool where it is.
        if (moved) d.Pool()->move(first.topLeft() - QPoint(0, 100));
        const QRect before = d.Pool()->geometry();
        // Choosing 二班 is the grid's first fill. It has a lesson in every afternoon period, which
        // is where the pool first sits.
        d.ClassList()->setCurrentRow(1);
        QCoreApplication::processEvents();
        if (moved) {
            EXPECT_EQ(d.Pool()->geometry(), before);
        } else {
            EXPECT_EQ(lessonsUnder(d), 0);
        }
    }
    qor::SetScreenSource(nullptr);
}

// Runs three passes, so events posted during one pass are also handled before a test reads
// geometry.
void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Both dialogs offer a minimise box. Minimised, the one in front becomes the strip of its
// title over the windows under it, which come back whole; the viewer's pool waits for it,
// and comes back with it.
TEST_F(DisplayCourseDlgTest, MinimisedTheDialogInFrontIsAStripOverTheWindowsUnderItThatStay) {
    // paikeNormal is kept so the test can check that restoring from the strip gives back exactly
    // this geometry.
    QMainWindow main;
    main.setGeometry(0, 0, 1200, 800);
    main.show();
    CPaikeDlg paike(&main, &doc);
    paike.setModal(true);
    paike.show();
    Settle();
    const QRect paikeNormal = paike.geometry();
    // After minimising, neither window reports minimised. The dialog stays at its old top-left as
    // a strip, and clicking the strip restores its full geometry.
    MinimiseAsTheWindowSystem({&main, &paike});
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(paike.isMinimized());
    EXPECT_EQ(paike.geometry().topLeft(), paikeNormal.topLeft());
    ASSERT_TRUE(ClickTitleStrip(paike));
    EXPECT_EQ(paike.geometry(), paikeNormal);

    bool viewed = false;
    // This runs inside the scheduling dialog's modal call, so both dialogs are open. The viewer
    // opens maximised and shows its pool once a class is chosen.
    SetModalRunner([&](QDialog& dlg) {
        auto& viewer = dynamic_cast<CDisplayCourseDlg&>(dlg);
        viewer.setModal(true);
        viewer.show();
        Settle();
        viewer.ClassList()->setCurrentRow(0);
        EXPECT_TRUE(viewer.isMaximized());
        EXPECT_TRUE(viewer.Pool()->isVisible());

        // Only the viewer, the window in front, becomes a strip. The scheduling dialog has no
        // strip and keeps its normal geometry, and the pool stays hidden until the viewer is
        // restored.
        MinimiseAsTheWindowSystem({&main, &paike, &viewer});
        EXPECT_FALSE(main.isMinimized());
        EXPECT_FALSE(paike.isMinimized());
        EXPECT_EQ(qor::TitleStripOf(paike), nullptr);
        EXPECT_EQ(paike.geometry(), paikeNormal);
        EXPECT_FALSE(viewer.isMinimized());
        EXPECT_NE(qor::TitleStripOf(viewer), nullptr);
        EXPECT_FALSE(viewer.Pool()->isVisible());

        EXPECT_TRUE(ClickTitleStrip(viewer));
        EXPECT_TRUE(viewer.isMaximized());
        EXPECT_TRUE(viewer.Pool()->isVisible());
        EXPECT_EQ(viewer.Pool()->buttons.size(), 1u);
        viewed = true;
        viewer.hide();
        return int(QDialog::Accepted);
    });
    // Opens the viewer through button 1063, which enters the runner above.
    qobject_cast<QAbstractButton*>(paike.Control(1063))->click();
    SetModalRunner(nullptr);
    EXPECT_TRUE(viewed);
    paike.hide();
}

}  // namespace
