/*
 * Exercises the invigilation run controller on a scripted host, first through its text helpers for
 * elapsed time, completion and the final report, then through whole runs. Start asks a warning
 * question and, on Yes, runs the engine on a worker. Poll returns the running text until the
 * worker ends; then, once, it returns the final report, applies the run's duties to the document
 * and sends hint 218. The fixture can hold the worker inside its first stored duty with two
 * latches, so a test can see the running state, a refused Start or close, and a Stop that arrives
 * mid-run. A throwing engine hook shows that a failed run leaves the old duties in place.
 */
#include "exams/core/jiankao_run.h"

#include <gtest/gtest.h>

#include "platform/format.h"

#include <atomic>
#include <latch>

#include "support/invigilation_check.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"

namespace {

// The question Start shows before any run; a Yes queued on the host lets the run go ahead, and a
// No cancels it.
constexpr const char* kQuestion = "编排监考表前会自动删除之前已经排好的监考表内容,且不可恢复\r\n是否继续?";

// A generated plan with two old duties, on a scripted host.
struct RunFixture : ::testing::Test {
    // Builds a generated plan plus two old duties, which every run must either replace or, when it
    // fails, keep; the running text below counts 24 rooms for this plan.
    RunFixture() {
        GenerateExamPlan(doc, ExamPlanShape{}, 5);
        doc.KaochangTeacher("X001", "K001", "T001").KaochangTeacher("X002", "K002", "T002");
        doc.SetHost(&host);
    }
    // A failed test may leave the worker held: let it go before the controller joins it.
    ~RunFixture() override {
        // Counting a std::latch down past zero is undefined, so the flag keeps the release latch
        // from being counted down a second time when the test already called Release.
        if (!released) Release();
    }
    // Holds the worker at its first stored duty until Release.
    void HoldAtFirstDuty() {
        // Runs on the worker for each stored duty. exchange returns false only on the first call,
        // so only that duty blocks: it counts entered down, then waits on release. Later duties
        // pass straight through, and so does every duty of a second run in the same fixture.
        ctrl.Engine().onStored = [this](const jgKaochang_Teacher&) {
            if (!held.exchange(true)) {
                entered.count_down();
                release.wait();
            }
        };
    }
    void Release() {
        // Set before the count-down so the destructor never counts the latch down again.
        released = true;
        release.count_down();
    }
    // Hint 218 is sent when Poll applies a run, so this count tells an applied run apart from one
    // that has merely ended.
    int Count218() const {
        int n = 0;
        for (int h : host.HintCodes()) n += h == 218;
        return n;
    }
    // Copies the working duty table in index order for size and content checks.
    std::vector<jgKaochang_Teacher> Duties() const {
        std::vector<jgKaochang_Teacher> out;
        const auto& t = doc.Data().Kaochang_Teacher.working;
        for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i));
        return out;
    }

    SchoolDoc doc;
    ScriptedHost host;
    // held marks that the first duty was reached; entered is counted down by the worker, release
    // by the test.
    std::atomic<bool> held{false};
    std::latch entered{1};
    std::latch release{1};
    bool released = false;
    JiankaoRunController ctrl{doc};  // last: joined before the latches go
};

TEST(JiankaoTexts, TimeSplitAndCompletion) {
    struct Case {
        std::int64_t ns;
        std::string line;
    };
    // Minutes and seconds are padded to two places and milliseconds to three, while hours are not
    // padded. For 2 h 13 min 5 s 7 ns the line shows 2, 13, a space before 5 and two spaces before
    // 0; the 7 ns fall below a millisecond.
    const Case cases[] = {
        {0, "已用时:0小时 0分钟 0秒  0毫秒\r\n"},
        {1'234'567'890, "已用时:0小时 0分钟 1秒234毫秒\r\n"},
        {3'600'000'000'000 * 2 + 60'000'000'000 * 13 + 5'000'000'007, "已用时:2小时13分钟 5秒  0毫秒\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(JiankaoElapsedLine(c.ns), c.line);
    // 1'002'003'004 ns splits into 1 s, 2 ms, 3 µs and 4 ns; the two fields checked are the middle
    // ones.
    const DurationParts t = SplitNanoseconds(1'002'003'004);
    EXPECT_EQ(t.milliseconds, 2);
    EXPECT_EQ(t.microseconds, 3);
    // A real ratio gets two decimals, so 7 of 8 gives 87.50%; a plan of 0 rooms counts as fully
    // done and prints 100% with no decimals.
    EXPECT_EQ(JiankaoCompletion(7, 8), "87.50%");
    EXPECT_EQ(JiankaoCompletion(0, 0), "100%");
    EXPECT_EQ(JiankaoCompletion(0, 1), "0.00%");
    // Unlike the running line, the final time line adds microseconds, and the run's log follows
    // the fixed header unchanged.
    EXPECT_EQ(JiankaoFinalReport(0, 0, 1'002'003'004, "LOG"),
              "已完成排监考表/总考场数:0 / 0\r\n\r\n排监考表完成!完成度:100%\r\n"
              "用时:0小时 0分钟 1秒  2毫秒  3微妙\r\n\r\n\r\n以下是排监考表过程中的信息:\r\n\r\nLOG");
}

TEST(JiankaoTexts, EmptyPlanReport) {
    SchoolDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    JiankaoRunController ctrl(doc);
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(ctrl.Start(JiankaoOptions{}));
    // Waiting for the worker first makes the next Poll the finishing one. With no rooms, the log
    // still lists every step from start to end.
    ctrl.WaitForRunEnd();
    const auto r = ctrl.Poll();
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.text.starts_with("已完成排监考表/总考场数:0 / 0\r\n\r\n排监考表完成!完成度:100%\r\n用时:"));
    EXPECT_TRUE(r.text.ends_with(
        "以下是排监考表过程中的信息:\r\n\r\n排监考表开始.\r\n删除原有的监考表数据.\r\n正在准备数据....\r\n"
        "数据准备结束....\r\n总共要安排 0 间考场..\r\n\r\n已经完成编排排监考表..\r\n"));
}

TEST_F(RunFixture, AnswerNoChangesNothing) {
    // A No answer makes Start return false after the single warning question: both old duties
    // stay, no hint is sent, and the controller may close.
    host.Answer(MsgResult::No);
    EXPECT_FALSE(ctrl.Start(JiankaoOptions{}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kQuestion);
    EXPECT_EQ(host.messages[0].caption, "提示");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(Duties().size(), 2u);
    EXPECT_TRUE(ctrl.CanClose());
    EXPECT_TRUE(host.hints.empty());
}

TEST_F(RunFixture, HeldRunRefusesStartAndCloseUntilApplied) {
    HoldAtFirstDuty();
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(ctrl.Start(JiankaoOptions{}));
    // Once entered is counted down, the worker is blocked inside the run, so every check below
    // sees it running.
    entered.wait();

    // Running text: time line and count line; the count is reformatted only on logChanged.
    auto r = ctrl.Poll();
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(r.text.starts_with("已用时:"));
    EXPECT_TRUE(r.text.ends_with("已完成排监考表/总考场数:0 / 24"));
    // With logChanged cleared, the count line is reused, so a total of 9 still shows / 24. Both
    // values are put back so the run ends as before.
    ctrl.Engine().m_Progress.logChanged.store(0);
    ctrl.Engine().m_Progress.total.store(9);
    EXPECT_TRUE(ctrl.Poll().text.ends_with(" / 24"));
    ctrl.Engine().m_Progress.total.store(24);
    ctrl.Engine().m_Progress.logChanged.store(1);

    // While the run is going, Start and RequestClose each refuse with a message and leave the run
    // alone.
    EXPECT_FALSE(ctrl.Start(JiankaoOptions{}));
    EXPECT_EQ(host.messages.back().text, "正在编排中....");
    EXPECT_FALSE(ctrl.RequestClose());
    EXPECT_EQ(host.messages.back().text, "电脑正在编排监考表,请稍后再操作.");
    EXPECT_EQ(host.messages.back().icon, MsgIcon::Warning);

    // Ended but not yet applied: still unfinished.
    Release();
    // The worker has ended and running is 0, yet Start is still refused and no hint 218 has been
    // sent: the controller stays busy until a Poll applies the result.
    ctrl.WaitForRunEnd();
    EXPECT_EQ(ctrl.Engine().m_Progress.running.load(), 0);
    EXPECT_FALSE(ctrl.Start(JiankaoOptions{}));
    EXPECT_EQ(host.messages.back().text, "正在编排中....");
    EXPECT_EQ(Count218(), 0);

    // This Poll applies the run, sends one hint, and lets the controller close again.
    r = ctrl.Poll();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(Count218(), 1);
    EXPECT_TRUE(ctrl.CanClose());
    EXPECT_FALSE(ctrl.Poll().finished);  // one report per run
    EXPECT_EQ(Count218(), 1);

    // The applied table is exactly the run's duties; the old ones are pending deletes.
    const auto& result = ctrl.Engine().Result();
    // Every duty in the engine's result is in the working table, the sizes match, and the
    // invariant check returns no violations.
    auto duties = Duties();
    ASSERT_EQ(duties.size(), result.size());
    for (const jgKaochang_Teacher& d : result)
        EXPECT_GE(doc.Data().Kaochang_Teacher.working.Find(d), 0);
    EXPECT_TRUE(CheckInvigilationInvariants(JiankaoTables::Of(doc), doc.Data().Kaochang_Teacher.working,
                                            JiankaoOptions{}, ctrl.Engine().m_Progress.placed.load(),
                                            ctrl.Engine().m_Progress.GetLog())
                    .empty());

    // A second run in the same controller.
    const std::size_t asked = host.messages.size();
    // held stays true from the first run, so this run is not held and can be awaited directly.
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(ctrl.Start(JiankaoOptions{}));
    EXPECT_EQ(host.messages[asked].text, kQuestion);
    ctrl.WaitForRunEnd();
    EXPECT_TRUE(ctrl.Poll().finished);
    EXPECT_EQ(Count218(), 2);
    EXPECT_EQ(Duties().size(), ctrl.Engine().Result().size());
}

// Stop is requested while the worker is held in the first room's first duty. After release, the
// run finishes that room only, so every result duty shares its room, placed is at most 1, and the
// two old duties are pending deletes.
TEST_F(RunFixture, StopEndsEarlyAndAppliesWhatWasPlaced) {
    HoldAtFirstDuty();
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(ctrl.Start(JiankaoOptions{}));
    entered.wait();
    ctrl.Stop();
    Release();
    ctrl.WaitForRunEnd();
    const auto r = ctrl.Poll();
    EXPECT_TRUE(r.finished);
    EXPECT_NE(r.text.find("\r\n已经完成编排排监考表..\r\n"), std::string::npos);
    // The old duties are gone; the duties of the room being served when stop came are
    // in, and no other room was served.
    const auto& result = ctrl.Engine().Result();
    ASSERT_GE(result.size(), 1u);
    EXPECT_EQ(Duties().size(), result.size());
    for (const jgKaochang_Teacher& d : result) {
        EXPECT_GE(doc.Data().Kaochang_Teacher.working.Find(d), 0);
        EXPECT_EQ(d.kaochang, result[0].kaochang);
    }
    EXPECT_LE(ctrl.Engine().m_Progress.placed.load(), 1);
    EXPECT_EQ(Count218(), 1);
    EXPECT_EQ(doc.Data().Kaochang_Teacher.deletes.GetCount(), 2);
}

TEST_F(RunFixture, FailedRunKeepsTheOldDuties) {
    // The hook throws on the first stored duty. The report carries the exception text, the two old
    // duties stay with none pending deletion, and the run is still reported with one hint 218.
    ctrl.Engine().onStored = [](const jgKaochang_Teacher&) { throw std::runtime_error("x"); };
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(ctrl.Start(JiankaoOptions{}));
    ctrl.WaitForRunEnd();
    const auto r = ctrl.Poll();
    EXPECT_TRUE(r.finished);
    EXPECT_NE(r.text.find("编排监考表出错,已停止:x"), std::string::npos);
    ASSERT_EQ(Duties().size(), 2u);
    EXPECT_EQ(Duties()[0].teacher, "T001");
    EXPECT_EQ(Count218(), 1);
    EXPECT_EQ(doc.Data().Kaochang_Teacher.deletes.GetCount(), 0);
}

TEST_F(RunFixture, InterruptWithNothingRunningOnlySetsTheFlag) {
    // With no run going, Stop only sets the stop flag to 1. The run started next goes on past its
    // first duty, so Start has to clear that flag.
    ctrl.Stop();
    EXPECT_EQ(ctrl.Engine().m_Progress.stop.load(), 1);
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(ctrl.Start(JiankaoOptions{}));
    ctrl.WaitForRunEnd();
    ctrl.Poll();
    EXPECT_GT(ctrl.Engine().Result().size(), 1u);  // the cleared flag let the run go on
}

}  // namespace
