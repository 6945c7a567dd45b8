/*
 * Checks the text lines of an automatic scheduling run and the controller that drives it. The
 * controller asks before deleting the ticked classes' lessons and calls the class collector only
 * when a run really starts. It refuses commands while the engine's progress says a run is going,
 * hands a finished run's report through Poll, and lets Save copy the engine's new lessons into the
 * main document with a single hint. Tests hold the engine "running" by writing its progress block
 * directly. The dialog layout and the grade/class tree are covered at the end.
 */
#include "scheduling/core/paike_run_controller.h"

#include <gtest/gtest.h>

#include "document/course_doc_hint.h"
#include "engine/engine_fixture.h"
#include "scheduling/core/paike_texts.h"
#include "support/scripted_host.h"

namespace {

TEST(PaikeTexts, LinesAndCompletion) {
    // This is 1 h + 2 min + 3 s + 4 005 000 ns: the elapsed line stops at 4 ms, while the final
    // report also shows the remaining 5 µs.
    const std::int64_t ns = 3'600'000'000'000LL + 2 * 60'000'000'000LL + 3'000'000'000LL + 4'005'000LL;
    EXPECT_EQ(PaikeElapsedLine(ns), "已用时:1小时 2分钟 3秒  4毫秒\r\n");
    EXPECT_EQ(PaikeElapsedLine(0), "已用时:0小时 0分钟 0秒  0毫秒\r\n");
    EXPECT_EQ(PaikeCountLine(3, 4), "已完成排课/总节数:3 / 4");
    struct Case {
        int placed, total;
        const char* text;
    };
    // Two decimals are shown except at full completion, which reads "100%"; a total of 0 also
    // counts as full.
    for (const Case& c : {Case{3, 4, "75.00%"}, Case{0, 0, "100%"}, Case{4, 4, "100%"}, Case{1, 3, "33.33%"},
                          Case{0, 7, "0.00%"}})
        EXPECT_EQ(PaikeCompletion(c.placed, c.total), c.text) << c.placed << "/" << c.total;
    EXPECT_EQ(PaikeFinalReport(3, 4, ns, "LOG"),
              "已完成排课/总节数:3 / 4\r\n\r\n排课完成!完成度:75.00%\r\n用时:1小时 2分钟 3秒  4毫秒  5微妙\r\n"
              "\r\n\r\n以下是排课过程中的信息:\r\n\r\nLOG");
}

// Three class/subject selections plus one stored lesson of G0102 at slot (1,1,1); the host records
// messages and hints and answers questions from a script.
struct RunSchool : EngineSchool {
    RunSchool() {
        doc.Xuanke("T01", "G0101", "S01", 5).Xuanke("T02", "G0101", "S02", 4).Xuanke("T01", "G0102", "S01", 5);
        doc.Lesson("00007", "G0102", "S02", "T03", Ts(1, 1, 1));
        doc.SetHost(&host);
        host.Install();
    }
    ScriptedHost host;
    std::vector<std::string> ticked{"G0101", "G0102"};
    int collected = 0;
    // The collector the controller calls for the ticked classes; collected counts the calls, so
    // tests can see whether a run began.
    PaikeRunController::CollectClasses Collect() {
        return [this] {
            ++collected;
            return ticked;
        };
    }
};

TEST(PaikeRunController, RunReportsOnceThenSaveBringsOnlyNewLessons) {
    RunSchool s;
    PaikeRunController c(s.doc, s.Collect());
    EXPECT_TRUE(c.Poll().finished);  // nothing to report before a run
    c.Start();                       // keeps existing lessons: no question
    c.WaitForRunEnd();
    EXPECT_TRUE(s.host.messages.empty());
    const PaikeRunController::Progress report = c.Poll();
    EXPECT_TRUE(report.finished);
    // 18 of 18 placed, so the completion reads 100%.
    EXPECT_EQ(report.text.rfind("已完成排课/总节数:18 / 18\r\n\r\n排课完成!完成度:100%\r\n用时:", 0), 0u);
    EXPECT_NE(report.text.find("\r\n\r\n以下是排课过程中的信息:\r\n\r\n排课开始."), std::string::npos);
    EXPECT_EQ(c.Poll().text, report.text);  // given once, then kept

    s.host.Clear();
    c.Save();
    // 19 is the kept stored lesson plus the 18 placed by the run.
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 19);
    EXPECT_EQ(s.host.HintCodes(), std::vector<int>{HINT_COURSEALL_ADD});
    // The engine starts again from the main document: a second save adds nothing, still hints.
    EXPECT_EQ(c.Engine().m_pWorkDoc->Data().CourseAll.working.GetCount(), 19);
    s.host.Clear();
    c.Save();
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 19);
    EXPECT_EQ(s.host.HintCodes(), std::vector<int>{HINT_COURSEALL_ADD});
}

TEST(PaikeRunController, StartWithoutKeepingAsksFirstThenDeletesTheTickedClasses) {
    RunSchool s;
    PaikeRunController c(s.doc, s.Collect());
    // When existing lessons are not kept, Start first asks whether to delete; answering No stops
    // before any collection or deletion.
    c.Engine().m_bKeepExisting = 0;
    s.host.Answer(MsgResult::No);
    c.Start();
    EXPECT_EQ(s.collected, 0);
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 1);
    ASSERT_EQ(s.host.messages.size(), 1u);
    EXPECT_EQ(s.host.messages[0].caption, "提示");
    EXPECT_EQ(s.host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(s.host.messages[0].icon, MsgIcon::Warning);

    s.host.Clear();
    s.host.Answer(MsgResult::Yes);
    c.Start();
    c.WaitForRunEnd();
    EXPECT_EQ(s.collected, 1);
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 0);  // G0102's lesson went
    EXPECT_EQ(s.host.HintCodes(), std::vector<int>{HINT_COURSEALL_DELETE});
    EXPECT_TRUE(c.Poll().finished);
    c.Save();
    // After the deletion, saving leaves the 18 placed lessons alone.
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 18);
}

TEST(PaikeRunController, NothingTickedStillHintsAndReportsFullCompletion) {
    RunSchool s;
    s.ticked.clear();
    PaikeRunController c(s.doc, s.Collect());
    c.Engine().m_bKeepExisting = 0;
    s.host.Answer(MsgResult::Yes);
    c.Start();
    c.WaitForRunEnd();
    // Even with no class ticked the delete hint is sent; with nothing to place, the report shows 0
    // / 0 and 100%.
    EXPECT_EQ(s.host.HintCodes(), std::vector<int>{HINT_COURSEALL_DELETE});
    EXPECT_EQ(c.Poll().text.rfind("已完成排课/总节数:0 / 0\r\n\r\n排课完成!完成度:100%", 0), 0u);
    // G0102 was not ticked, so its lesson stays.
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 1);
}

TEST(PaikeRunController, WhileRunningCommandsAreRefusedAndPollShowsProgress) {
    RunSchool s;
    PaikeRunController c(s.doc, s.Collect());
    c.Start();
    c.WaitForRunEnd();
    c.Poll();
    // Stand in for an engine mid-run.
    PaikeProgress& p = c.Engine().m_Progress;
    p.running = 1;
    p.placed = 3;
    p.total = 4;
    p.logChanged = 1;
    s.host.Clear();
    c.Start();  // keeps existing: no question, then the refusal
    c.Save();
    c.DeleteClasses();
    // While running, RefuseWhileRunning returns false and shows the same warning as Save and
    // DeleteClasses, giving the fourth message.
    EXPECT_FALSE(c.RefuseWhileRunning());
    ASSERT_EQ(s.host.messages.size(), 4u);
    // Start's refusal differs from the other three: it has its own text and no caption.
    EXPECT_EQ(s.host.messages[0].text, "正在排课中....");
    EXPECT_EQ(s.host.messages[0].caption, "");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(s.host.messages[i].text, "电脑正在排课中,请稍后再操作.");
        EXPECT_EQ(s.host.messages[i].caption, "提示");
        EXPECT_EQ(s.host.messages[i].icon, MsgIcon::Warning);
    }
    // No command went through: no hint was sent and the lesson count is unchanged.
    EXPECT_TRUE(s.host.hints.empty());
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 1);
    EXPECT_EQ(s.collected, 1);  // only the first run collected

    // No report is pending after the finished run, so Poll reports nothing new...
    EXPECT_TRUE(c.Poll().finished);
    p.running = 0;
    p.stop = 0;
    // Stop sets the engine's stop flag even when the progress says no run is going.
    c.Stop();
    EXPECT_EQ(p.stop.load(), 1);
}

TEST(PaikeRunController, PollWhileRunningReformatsTheCountOnlyWhenChanged) {
    RunSchool s;
    PaikeRunController c(s.doc, s.Collect());
    c.Start();
    c.WaitForRunEnd();
    // A new run's report is pending; hold the engine in "running" by hand.
    PaikeProgress& p = c.Engine().m_Progress;
    p.running = 1;
    p.total = 4;
    p.placed = 3;
    p.logChanged = 1;
    // While running, Poll returns the elapsed line followed by the count line, and finished stays
    // false.
    PaikeRunController::Progress r = c.Poll();
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.text.rfind("已用时:", 0), 0u);
    EXPECT_NE(r.text.find("毫秒\r\n已完成排课/总节数:3 / 4"), std::string::npos);
    p.placed = 4;  // not flagged: the count line stays
    EXPECT_NE(c.Poll().text.find("3 / 4"), std::string::npos);
    // Setting logChanged again makes the next Poll rebuild the count line from the current
    // numbers.
    p.logChanged = 1;
    EXPECT_NE(c.Poll().text.find("4 / 4"), std::string::npos);
    p.running = 0;
    // Once running is cleared, Poll reports finished.
    EXPECT_TRUE(c.Poll().finished);
}

}  // namespace

#include "scheduling/core/paike_dlg_layout.h"

namespace {

TEST(PaikeDlgLayout, FollowsTheClientAboveTheMinimumAndScrollsBelowIt) {
    PaikeDlgRects from;
    for (int i = 0; i < 6; ++i) from.buttons[i] = Rect{20 + 80 * i, 400, 90 + 80 * i, 424};
    from.line = Rect{0, 390, 500, 391};
    from.tree = Rect{10, 24, 180, 380};
    from.log = Rect{190, 200, 520, 380};

    // At 900 × 700 the buttons end at 700 − 10, and the divider line sits at 655 across the full
    // width. The tree and log end at 645, and the log's right edge is 900 − 5.
    const PaikeDlgRects big = LayoutPaikeDlg(from, 900, 700);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(big.buttons[i].bottom, 690);
        EXPECT_EQ(big.buttons[i].Height(), 24);
        EXPECT_EQ(big.buttons[i].left, from.buttons[i].left);
        EXPECT_EQ(big.buttons[i].Width(), 70);
    }
    EXPECT_EQ(big.line, (Rect{0, 655, 900, 656}));
    EXPECT_EQ(big.tree, (Rect{10, 24, 180, 645}));
    EXPECT_EQ(big.log, (Rect{190, 200, 895, 645}));

    // Below 640 × 480 the layout is that of 640 × 480; the log keeps clear of the bar.
    const PaikeDlgRects small = LayoutPaikeDlg(from, 300, 200);
    EXPECT_EQ(small.buttons[0].bottom, 470);
    EXPECT_EQ(small.line.right, 640);
    // When the height is also below the floor, the log's right edge is 630. That is 5 less than
    // the 635 it gets when only the width is too small.
    EXPECT_EQ(small.log.right, 630);
    EXPECT_EQ(LayoutPaikeDlg(from, 300, 600).log.right, 635);
}

}  // namespace

#include "scheduling/core/paike_class_tree.h"

namespace {

// Grades are ordered by id and each grade's classes by name. G0103 has no class row and is
// skipped, while grade G02 with a count of 100 lists both G0201 and G02100.
TEST(PaikeClassTree, GradesByIdClassesByNameSkippingMissingOnesAndPastNinetyNine) {
    GradeInfoIndex grades;
    grades.Insert(jgGradeInfo{"G02", "高二", "二", 100});
    grades.Insert(jgGradeInfo{"G01", "高一", "一", 3});  // class 3 does not exist
    BanjiInfoIndex classes;
    for (const jgBanjiInfo& c : {jgBanjiInfo{"G0102", "二班", "二班", "", 40}, jgBanjiInfo{"G0101", "一班", "一班", "", 40},
                                 jgBanjiInfo{"G0201", "B", "B", "", 40}, jgBanjiInfo{"G02100", "A", "A", "", 40}})
        classes.Insert(c);
    const auto tree = BuildPaikeClassTree(grades, classes);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].text, "高一");
    ASSERT_EQ(tree[0].classes.size(), 2u);
    EXPECT_EQ(tree[0].classes[0].text, "一班");  // U+4E00 before U+4E8C
    EXPECT_EQ(tree[0].classes[1].id, "G0102");
    ASSERT_EQ(tree[1].classes.size(), 2u);
    // "A" sorts before "B", so G02100 precedes G0201 despite its longer id.
    EXPECT_EQ(tree[1].classes[0].id, "G02100");
    EXPECT_EQ(tree[1].classes[1].id, "G0201");
}

}  // namespace
