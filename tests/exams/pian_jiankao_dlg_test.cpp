/*
 * Tests CPianJiankaoDlg against a SchoolDoc filled by GenerateExamPlan plus one KaochangTeacher
 * row, with a ScriptedHost that answers the dialog's questions and records its messages and hint
 * codes. Each test builds the dialog on the fixture's doc, clicks its buttons, and then reads the
 * dialog's widgets, the host's records or the doc. A run finishes on a worker, so a test either
 * waits for the RunFinished signal in a nested event loop or parks the worker inside the engine's
 * onStored callback with latches. While the worker is parked, the test can look at the dialog in
 * the middle of a run.
 */
#include "exams/pian_jiankao_dlg.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>

#include <atomic>
#include <latch>

#include "controls/floating_window.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "support/invigilation_check.h"
#include "support/qt/window_walker.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"

namespace {

struct DialogFixture : ::testing::Test {
    DialogFixture() {
        // The host is installed first and only then handed to the doc with SetHost. Every test
        // reads the host's messages and hints after its clicks.
        host.Install();
        GenerateExamPlan(doc, ExamPlanShape{}, 3);
        // One Kaochang_Teacher row exists before any run. AnswerNoKeepsTheTable relies on this
        // count of one staying unchanged.
        doc.KaochangTeacher("X001", "K001", "T001");
        doc.SetHost(&host);
    }
    // Counts the recorded hint codes equal to 218. The run tests use it to check that each
    // finished run adds exactly one such hint.
    int Count218() const {
        int n = 0;
        for (int h : host.HintCodes()) n += h == 218;
        return n;
    }
    ScriptedHost host;
    SchoolDoc doc;
};

// Runs the event loop until the dialog reports a finished run; false after `ms`.
bool WaitForFinished(CPianJiankaoDlg& dlg, int ms = 30000) {
    QEventLoop loop;
    bool done = false;
    // The slot sets done and leaves the loop. A RunFinished emitted before this connect is missed,
    // which is why callers check their own counter before waiting.
    QObject::connect(&dlg, &CPianJiankaoDlg::RunFinished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // The timeout also quits the loop but leaves done false, so the caller's ASSERT fails instead
    // of the test hanging.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done;
}

TEST_F(DialogFixture, InitialState) {
    CPianJiankaoDlg dlg(doc);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("编排监考表"));
    EXPECT_TRUE(dlg.GradePreference()->isChecked());
    EXPECT_TRUE(dlg.SubjectPreference()->isChecked());
    EXPECT_TRUE(dlg.FastMode()->isChecked());
    // Radio 0 is the default exclusion choice.
    EXPECT_TRUE(dlg.ExclusionRadio(0)->isChecked());
    EXPECT_TRUE(dlg.LogBox()->toPlainText().isEmpty());
    EXPECT_GE(dlg.minimumWidth(), 640);
    EXPECT_GE(dlg.minimumHeight(), 480);
    EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("开始编排"));
    EXPECT_EQ(dlg.StopButton()->text(), QStringLiteral("中断编排"));

    // Only the chosen radio's option reads 1. After radio 2, buneng_kemu is 1 and
    // buneng_banji_kemu is 0. After radio 1, buneng_nianji_kemu is 1 and buneng_kemu is back to 0.
    dlg.ExclusionRadio(2)->click();
    EXPECT_EQ(dlg.Options().buneng_kemu, 1);
    EXPECT_EQ(dlg.Options().buneng_banji_kemu, 0);
    dlg.ExclusionRadio(1)->click();
    EXPECT_EQ(dlg.Options().buneng_nianji_kemu, 1);
    EXPECT_EQ(dlg.Options().buneng_kemu, 0);
}

TEST_F(DialogFixture, RunShowsTheReportAndRunsAgain) {
    CPianJiankaoDlg dlg(doc);
    dlg.show();
    int finished = 0;
    // This counter is kept apart from WaitForFinished, because a fast run can emit RunFinished
    // before the nested loop connects.
    QObject::connect(&dlg, &CPianJiankaoDlg::RunFinished, [&] { ++finished; });
    for (int run = 1; run <= 2; ++run) {
        // Each start first asks a yes/no question. A queued Yes lets the run go ahead;
        // AnswerNoKeepsTheTable shows that No stops it.
        host.Answer(MsgResult::Yes);
        dlg.StartButton()->click();
        // Wait only if this run has not already finished during the click. On run 2 the counter
        // must reach 2, so run 1's count does not satisfy it.
        if (finished < run) {
            ASSERT_TRUE(WaitForFinished(dlg));
        }
        EXPECT_EQ(finished, run);
        EXPECT_FALSE(dlg.TimerActive());
        // Hints add up across runs: after run 2 the total is 2, so each run sends one 218 hint of
        // its own.
        EXPECT_EQ(Count218(), run);
        const QString text = dlg.LogBox()->toPlainText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("已完成排监考表/总考场数:")));
        // The log box text carries no carriage returns, only plain line breaks.
        EXPECT_FALSE(text.contains(QLatin1Char('\r')));
        EXPECT_TRUE(text.contains(QStringLiteral("已经完成编排排监考表..")));
    }
    // After the second run, the produced tables, the working Kaochang_Teacher rows, the options,
    // and the engine's placed count and log go through every invariant check. An empty result
    // means nothing was breached.
    EXPECT_TRUE(CheckInvigilationInvariants(JiankaoTables::Of(doc), doc.Data().Kaochang_Teacher.working,
                                            dlg.Options(), dlg.Controller().Engine().m_Progress.placed.load(),
                                            dlg.Controller().Engine().m_Progress.GetLog())
                    .empty());
    // Saves a picture of the finished dialog to the test artifact directory.
    EXPECT_TRUE(dlg.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/pian_jiankao_dlg.png")));
}

TEST_F(DialogFixture, CloseAndStartRefusedWhileUnfinished) {
    // held lets only the first onStored call block. Later stored rows pass straight through, so
    // the stopped run can still end.
    std::atomic<bool> held{false};
    std::latch entered{1}, release{1};
    CPianJiankaoDlg dlg(doc);  // after the latches: its controller joins the worker first
    dlg.show();
    // This runs on the worker. The first stored row counts down entered and then waits on release,
    // freezing the run while the UI thread checks the dialog.
    dlg.Controller().Engine().onStored = [&](const jgKaochang_Teacher&) {
        if (!held.exchange(true)) {
            entered.count_down();
            release.wait();
        }
    };
    host.Answer(MsgResult::Yes);
    dlg.StartButton()->click();
    // From here the worker is parked inside onStored, so the run is certainly unfinished for the
    // checks below.
    entered.wait();

    dlg.reject();  // Esc and the close box
    // The refused close keeps the dialog on screen, and the host records the busy text under its
    // caption instead.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(host.messages.back().text, "电脑正在编排监考表,请稍后再操作.");
    EXPECT_EQ(host.messages.back().caption, "提示");

    dlg.accept();  // Enter starts: refused
    EXPECT_EQ(host.messages.back().text, "正在编排中....");

    // Stop is clicked before release, so the worker meets the stop when it resumes. The run still
    // ends with RunFinished and a single 218 hint.
    dlg.StopButton()->click();
    release.count_down();
    ASSERT_TRUE(WaitForFinished(dlg));
    EXPECT_EQ(Count218(), 1);
    // Once the run is finished, reject does close the dialog.
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DialogFixture, AnswerNoKeepsTheTable) {
    CPianJiankaoDlg dlg(doc);
    // Answering No to the opening question starts no timer. The fixture's single Kaochang_Teacher
    // row stays, and no hint is sent.
    host.Answer(MsgResult::No);
    dlg.StartButton()->click();
    EXPECT_FALSE(dlg.TimerActive());
    EXPECT_EQ(doc.Data().Kaochang_Teacher.working.GetCount(), 1);
    EXPECT_TRUE(host.hints.empty());
}

// Its template gives it no minimise box. A window system that minimises it all the same (with
// the main window it is transient for) has both back at once, it whole.
TEST_F(DialogFixture, OffersNoMinimiseAndComesBackWholeWithTheMainWindow) {
    QMainWindow main;
    main.setGeometry(0, 0, 1000, 700);
    main.show();
    CPianJiankaoDlg dlg(doc, &main);
    // The flags carry a maximise box but no minimise box.
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
    dlg.setModal(true);
    dlg.show();
    QCoreApplication::processEvents();
    const QRect normal = dlg.geometry();

    // Both windows are minimised together as a window system would do it. Afterwards neither is
    // minimised, the dialog is visible at its earlier geometry, and TitleStripOf finds no title
    // strip on it.
    MinimiseAsTheWindowSystem({&main, &dlg});
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(dlg.isMinimized());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(qor::TitleStripOf(dlg), nullptr);
    EXPECT_EQ(dlg.geometry(), normal);
    dlg.hide();
}

}  // namespace
