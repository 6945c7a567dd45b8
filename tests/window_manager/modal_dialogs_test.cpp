// The program's modal dialogs on an X server under openbox, a window manager without a task
// bar that minimises a dialog together with every window it is transient for. Minimised as
// the window manager's button does: a dialog whose template has a minimise box becomes the
// strip of its title, in sight over the windows under it, which stay; a click gives it back.
// 编排监考表 asks for no minimise and comes back whole. A pool minimised over its maximised
// viewer is a strip in sight.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <initializer_list>

#include "app/command_table.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/floating_window.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "exams/kaochang_teacher_view.h"
#include "exams/pian_jiankao_dlg.h"
#include "scheduling/display_course_dlg.h"
#include "scheduling/paike_dlg.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "x11_probe.h"

namespace {

constexpr int kNormal = 1;
constexpr int kMinimiseAttempts = 3;
constexpr int kRoundsPerAttempt = 150;

// Whether the program heard that one of its windows was minimised.
class MinimiseHeard : public QObject {
public:
    explicit MinimiseHeard(std::initializer_list<QWidget*> windows) {
        for (QWidget* w : windows) w->installEventFilter(this);
    }
    bool heard = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized()) heard = true;
        return false;
    }
};

// One grade of two classes, a lesson of 一班 still to place.
void BuildSchool(SchoolDoc& school) {
    school.Week(5, 0, 4, 4, 0).Grade("G01", 2, "高一").Class("G0101", 40, "一班").Class("G0102", 40, "二班");
    school.Subject("S1", 1, "语文").Teacher("T1", "张老师").GradeCourse("G01", "S1", 2);
    school.Xuanke("T1", "G0101", "S1", 2).Xuanke("T1", "G0102", "S1", 2);
    school.Lesson("00001", "G0101", "S1", "T1", Ts(1, 1, 1));
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Connected()) << "no X server";
        ASSERT_TRUE(X11Probe::Await([&] { return x.WindowManagerRuns(); })) << "no window manager";
    }
    void TearDown() override { SetModalRunner(nullptr); }

    // Shows a dialog modally, as its runner would, and waits until the window manager shows
    // and activates it (an activation still on its way would give back a window minimised
    // before it).
    bool ShowModal(QDialog& dialog) {
        dialog.setModal(true);
        dialog.show();
        return X11Probe::Await(
            [&] { return x.WmState(dialog) == kNormal && x.InSight(dialog) && dialog.isActiveWindow(); });
    }

    // Minimises `window` as the window manager's button does, until the program heard that
    // one of `windows` was minimised and `done` holds. Qt asks the window manager to activate
    // the modal window whenever a window it blocks gains or loses the focus, which at times
    // gives the windows back before the program hears of the minimise: the minimise is then
    // asked again, a few times at most.
    bool Minimise(const QWidget& window, std::initializer_list<QWidget*> windows, const std::function<bool()>& done) {
        MinimiseHeard heard(windows);
        for (int attempt = 0; attempt < kMinimiseAttempts; ++attempt) {
            x.Iconify(window);
            if (X11Probe::Await([&] { return heard.heard && done(); }, kRoundsPerAttempt)) return true;
        }
        return false;
    }

    // Starts the program on the school and waits until the window manager shows its main
    // window; nullptr when it did not start.
    QWidget* StartProgram(ProgramFixture& program) {
        SchoolDoc school;
        BuildSchool(school);
        if (!program.Start(school)) return nullptr;
        QWidget* main = program.Frame();
        return X11Probe::Await([&] { return x.WmState(*main) == kNormal; }) ? main : nullptr;
    }

    // A click on the strip of `window`'s title; true once it shows whole again.
    bool ClickStrip(QWidget& window) {
        QWidget* strip = qor::TitleStripOf(window);
        if (!strip) return false;
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->rect().center());
        return X11Probe::Await([&] { return !qor::TitleStripOf(window) && x.InSight(window); });
    }

    X11Probe x;
};


TEST_F(WindowManagerTest, AMinimisedDialogIsAStripInSightOverTheWindowsUnderItThatStay) {
    ProgramFixture program;
    QWidget* started = StartProgram(program);
    ASSERT_NE(started, nullptr);
    QWidget& main = *started;

    bool viewed = false;
    SetModalRunner([&](QDialog& dlg) {
        if (auto* viewer = qobject_cast<CDisplayCourseDlg*>(&dlg)) {
            QWidget& paike = *viewer->parentWidget();
            EXPECT_TRUE(ShowModal(*viewer));
            viewer->ClassList()->setCurrentRow(0);
            QWidget& pool = *viewer->Pool();
            // The pool over the maximised viewer, as the user last left it.
            EXPECT_TRUE(X11Probe::Await([&] { return x.Maximised(*viewer) && x.WmState(pool) == kNormal; }));
            qor::ShowOnTop(pool);
            EXPECT_TRUE(X11Probe::Await([&] { return x.InSight(pool); })) << "pool state " << x.WmState(pool);

            // The pool minimised over its maximised viewer: a strip in sight.
            EXPECT_TRUE(Minimise(pool, {&pool}, [&] { return qor::TitleStripOf(pool) && x.InSight(pool); }))
                << "pool strip " << (qor::TitleStripOf(pool) != nullptr) << ", state " << x.WmState(pool);
            EXPECT_TRUE(ClickStrip(pool));

            // The viewer minimised: it is a strip in sight, its pool waits for it.
            EXPECT_TRUE(Minimise(*viewer, {&main, &paike, viewer}, [&] {
                return qor::TitleStripOf(*viewer) && x.InSight(*viewer) && x.WmState(main) == kNormal &&
                       x.WmState(paike) == kNormal && !pool.isVisible();
            })) << "main " << x.WmState(main) << ", 电脑自动排课 " << x.WmState(paike) << ", viewer "
                << x.WmState(*viewer) << ", strip " << (qor::TitleStripOf(*viewer) != nullptr);
            EXPECT_EQ(qor::TitleStripOf(paike), nullptr);
            EXPECT_TRUE(ClickStrip(*viewer));
            EXPECT_TRUE(X11Probe::Await([&] { return x.Maximised(*viewer) && x.InSight(pool); }))
                << "viewer maximised " << x.Maximised(*viewer) << " (Qt " << viewer->isMaximized() << "), pool shown "
                << pool.isVisible() << ", state " << x.WmState(pool);
            viewed = true;
            viewer->hide();
            return int(QDialog::Accepted);
        }
        auto& paike = dynamic_cast<CPaikeDlg&>(dlg);
        EXPECT_TRUE(paike.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(ShowModal(paike));
        const QRect normal = x.RectOnScreen(paike);

        // A strip at its place: the window manager may still be drawing the window on its way
        // to its icon and back.
        const auto stripAtItsPlace = [&] {
            const QRect strip = x.RectOnScreen(paike);
            return strip.topLeft() == normal.topLeft() && strip.height() < normal.height() / 4;
        };
        EXPECT_TRUE(Minimise(paike, {&main, &paike}, [&] {
            return qor::TitleStripOf(paike) && x.InSight(paike) && x.WmState(main) == kNormal && stripAtItsPlace();
        })) << "main " << x.WmState(main) << ", 电脑自动排课 " << x.WmState(paike) << ", strip "
            << (qor::TitleStripOf(paike) != nullptr) << " at " << x.RectOnScreen(paike).x() << ","
            << x.RectOnScreen(paike).y() << " " << x.RectOnScreen(paike).height() << " px high";
        EXPECT_TRUE(ClickStrip(paike));
        EXPECT_TRUE(X11Probe::Await([&] { return x.RectOnScreen(paike) == normal; }));

        qobject_cast<QAbstractButton*>(paike.Control(1063))->click();
        paike.hide();
        return int(QDialog::Accepted);
    });
    program.Frame()->OnCommand(IDM_PAIKE);
    EXPECT_TRUE(viewed);
}

TEST_F(WindowManagerTest, TheInvigilationDialogAsksForNoMinimiseAndComesBackWhole) {
    ProgramFixture program;
    QWidget* started = StartProgram(program);
    ASSERT_NE(started, nullptr);
    QWidget& main = *started;
    auto* view = program.OpenView<CKaochangTeacherView>(IDM_KAOCHANGTEACHER);
    ASSERT_NE(view, nullptr);

    bool shown = false;
    SetModalRunner([&](QDialog& dlg) {
        EXPECT_TRUE(dynamic_cast<CPianJiankaoDlg*>(&dlg));
        shown = ShowModal(dlg);
        EXPECT_TRUE(shown);
        EXPECT_EQ(x.MotifFunctions(dlg) & kMwmFuncMinimize, 0u);
        EXPECT_EQ(x.MotifDecorations(dlg) & kMwmDecorMinimize, 0u);
        const QRect normal = x.RectOnScreen(dlg);

        EXPECT_TRUE(Minimise(dlg, {&main, &dlg}, [&] {
            return x.WmState(main) == kNormal && x.WmState(dlg) == kNormal && x.InSight(dlg) &&
                   x.RectOnScreen(dlg) == normal;
        })) << "main " << x.WmState(main) << ", 编排监考表 " << x.WmState(dlg);
        EXPECT_EQ(qor::TitleStripOf(dlg), nullptr);
        dlg.hide();
        return int(QDialog::Rejected);
    });
    view->ArrangeButton()->click();
    EXPECT_TRUE(shown);
}

}  // namespace
