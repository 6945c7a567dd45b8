// The program's modal dialogs on an X server under openbox, a window manager without a task
// bar that minimises a dialog together with every window it is transient for. Minimised as
// the window manager's button does: a dialog whose template has a minimise box becomes the
// strip of its title, in sight over the windows under it, which stay; a click gives it back.
// 编排监考表 asks for no minimise and comes back whole, also when a message over it is
// minimised. A pool minimised over its maximised viewer is a strip in sight. A floating
// window's strip stays above the window it serves whatever took the focus in between.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <initializer_list>
#include <string>

#include "app/command_table.h"
#include "controls/display_min_biao_ctrl.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/floating_window.h"
#include "controls/guanli_xiaokebiao.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "exams/kaochang_teacher_view.h"
#include "exams/pian_jiankao_dlg.h"
#include "platform/qt/qt_host.h"
#include "scheduling/display_course_dlg.h"
#include "scheduling/paike_dlg.h"
#include "substitute/add_daike_dlg.h"
#include "substitute/daike_view.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "x11_probe.h"

namespace {

constexpr int kNormal = 1;
constexpr int kMinimiseAttempts = 3;
constexpr int kRoundsPerAttempt = 150;
// Rounds a state must hold to be the window manager's last word (about half a second).
constexpr int kSteadyRounds = 25;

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

    // Whether `state` comes to hold and stays so for a while: the window manager may restack
    // once more, and the program hear of it, as the focus settles.
    static bool Steadily(const std::function<bool()>& state) {
        int held = 0;
        return X11Probe::Await([&] {
            held = state() ? held + 1 : 0;
            return held >= kSteadyRounds;
        });
    }

    // Shows a dialog modally, as its runner would, and waits until the window manager shows
    // and activates it, in its own word as well as the program's (an activation still on its
    // way would give back a window minimised before it, or raise the dialog's owner after the
    // dialog is gone).
    bool ShowModal(QDialog& dialog) {
        dialog.setModal(true);
        dialog.show();
        return Steadily([&] {
            return x.WmState(dialog) == kNormal && x.InSight(dialog) && x.Active(dialog) && dialog.isActiveWindow();
        });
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

    // Whether `window` is shrunk to its strip and stays so for a while, the strip in sight at
    // its own size and its window exposed to the program: the program has heard the window
    // system show it, and has done what it does then (it raises a strip shown again).
    bool StripShown(const QWidget& window) {
        return Steadily([&] {
            const QWindow* handle = window.windowHandle();
            return qor::TitleStripOf(window) && handle && handle->isExposed() && x.InSight(window) &&
                   x.RectOnScreen(window).size() == window.size();
        });
    }

    // A click on the strip of `window`'s title; true once it shows whole again. A user's click
    // comes through the X server after the window system's word on the strip it lands on;
    // QTest's comes straight to the widget, so it waits until the program has that word.
    bool ClickStrip(QWidget& window) {
        if (!StripShown(window)) return false;
        QWidget* strip = qor::TitleStripOf(window);
        if (!strip) return false;
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->rect().center());
        return X11Probe::Await([&] { return !qor::TitleStripOf(window) && x.InSight(window); });
    }

    // Whether `strip`, the strip of a floating window, stands above `served`, the window it
    // serves, in the stacking and in sight, and stays so for a while: the window manager may
    // restack once more as the focus settles.
    bool StripStaysAbove(const QWidget& strip, const QWidget& served) {
        return Steadily([&] { return x.StackingPlace(strip) > x.StackingPlace(served) && x.InSight(strip); });
    }

    // Whether each window of `over` stands above each of `under` in the stacking, and stays so
    // for a while.
    bool StaysOver(std::initializer_list<const QWidget*> over, std::initializer_list<const QWidget*> under) {
        return Steadily([&] {
            bool above = true;
            for (const QWidget* high : over)
                for (const QWidget* low : under) above = above && x.StackingPlace(*high) > x.StackingPlace(*low);
            return above;
        });
    }

    std::string Stacking(std::initializer_list<const QWidget*> windows) {
        std::string places;
        for (const QWidget* w : windows)
            places += w->windowTitle().toStdString() + " at " + std::to_string(x.StackingPlace(*w)) + "; ";
        return places;
    }

    // Once the strip of `floating` is shown, a message box of the program's host while
    // `served` is in use, then another modal dialog over `served`, as 请假性质's picker, each
    // shown and closed: while the box is up, `served` and the strip stay above the main window;
    // the strip stays above `served` after each.
    void ExpectTheStripToStayAbove(QWidget& floating, QWidget& served, QWidget& main) {
        ASSERT_TRUE(StripShown(floating)) << "strip " << (qor::TitleStripOf(floating) != nullptr) << ", in sight "
                                          << x.InSight(floating);
        served.activateWindow();
        ASSERT_TRUE(Steadily([&] { return served.isActiveWindow() && x.Active(served); }));
        QtHost host;
        host.SetMainWindow(&main);
        bool stacked = false;
        std::string whileUp;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                stacked = StaysOver({&served, &floating}, {&main}) && StaysOver({box}, {&served, &floating});
                whileUp = Stacking({&main, &served, &floating, box});
                box->button(QMessageBox::Ok)->click();
            }
        });
        host.MessageBox("请设置请假性质.", "", MsgButtons::Ok, MsgIcon::Warning, MsgOwner::MainWindow);
        EXPECT_TRUE(stacked) << "while a message is up: " << whileUp;
        EXPECT_TRUE(StripStaysAbove(floating, served))
            << "after a message: strip at " << x.StackingPlace(floating) << ", the window it serves at "
            << x.StackingPlace(served) << ", main window at " << x.StackingPlace(main);

        QDialog picker(&served);
        picker.setWindowTitle(QStringLiteral("选择请假性质"));
        picker.resize(300, 200);
        EXPECT_TRUE(ShowModal(picker));
        picker.reject();
        EXPECT_TRUE(StripStaysAbove(floating, served))
            << "after a dialog: strip at " << x.StackingPlace(floating) << ", the window it serves at "
            << x.StackingPlace(served) << ", main window at " << x.StackingPlace(main);
        EXPECT_NE(qor::TitleStripOf(floating), nullptr);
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

        // A message over it, as the program's host shows one, minimised: the window manager
        // takes the dialog with it; the dialog, a floating window too, comes back whole.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("青禾智编2.0"), QStringLiteral("监考教师不足."),
                        QMessageBox::Ok, &main);
        EXPECT_TRUE(ShowModal(box));
        EXPECT_TRUE(Minimise(box, {&main, &dlg, &box}, [&] {
            return x.WmState(main) == kNormal && x.WmState(dlg) == kNormal && x.InSight(box) &&
                   !qor::TitleStripOf(dlg) && x.RectOnScreen(dlg) == normal;
        })) << "main " << x.WmState(main) << ", 编排监考表 " << x.WmState(dlg) << ", strip "
            << (qor::TitleStripOf(dlg) != nullptr);
        box.button(QMessageBox::Ok)->click();
        EXPECT_TRUE(X11Probe::Await([&] { return x.InSight(dlg) && x.RectOnScreen(dlg) == normal; }));
        dlg.hide();
        return int(QDialog::Rejected);
    });
    view->ArrangeButton()->click();
    EXPECT_TRUE(shown);
}

// The main window maximised, as on a laptop: 增加代课 floats for 代课管理, its mini timetable
// for 增加代课; a modal dialog has a floating window of its own. Each floating window minimised
// to its strip stays above the window it serves whatever takes the focus in between.
TEST_F(WindowManagerTest, AStripStaysAboveTheWindowItServesAfterAMessageOrAnotherDialog) {
    ProgramFixture program;
    QWidget* started = StartProgram(program);
    ASSERT_NE(started, nullptr);
    QWidget& main = *started;
    main.showMaximized();
    ASSERT_TRUE(X11Probe::Await([&] { return x.Maximised(main); }));

    auto* view = program.OpenView<CDaikeView>(IDM_DAIKE);
    ASSERT_NE(view, nullptr);
    view->OnBnClickedZengjia();
    CAddDaikeDlg& add = *view->AddDialog();
    add.DaikeTeacherList()->setCurrentRow(0);
    ASSERT_EQ(add.Xiaokebiao().teachers.size(), 1u);
    CDisplayMinBiaoCtrl& mini = *add.Xiaokebiao().teachers[0].window;
    ASSERT_TRUE(X11Probe::Await([&] { return x.InSight(mini) && x.WmState(add) == kNormal; }));
    ASSERT_TRUE(Minimise(mini, {&mini}, [&] { return qor::TitleStripOf(mini) && x.InSight(mini); }));
    {
        SCOPED_TRACE("the mini timetable of 增加代课");
        ExpectTheStripToStayAbove(mini, add, main);
    }
    add.hide();

    QDialog modal(&main);
    modal.setWindowTitle(QStringLiteral("查看排课结果"));
    modal.setGeometry(200, 200, 600, 400);
    ASSERT_TRUE(ShowModal(modal));
    QWidget pool(&modal, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint);
    pool.setWindowTitle(QStringLiteral("未排课课程"));
    pool.resize(400, 150);
    qor::MakeFloating(pool, modal);
    pool.show();
    ASSERT_TRUE(X11Probe::Await([&] { return x.InSight(pool); }));
    ASSERT_TRUE(Minimise(pool, {&pool}, [&] { return qor::TitleStripOf(pool) && x.InSight(pool); }));
    {
        SCOPED_TRACE("the floating window of a modal dialog");
        ExpectTheStripToStayAbove(pool, modal, main);
    }
    modal.hide();
}

}  // namespace
