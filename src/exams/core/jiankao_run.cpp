/*
 * Formats the progress and report texts and drives one run. Start snapshots the plan and launches
 * JiankaoPaike::Run on worker_, and a GUI timer calls Poll. The first Poll that sees running at 0
 * joins the worker and calls Apply. Until that join, the progress record is the only state that
 * both threads touch.
 */
#include "exams/core/jiankao_run.h"

#include <vector>

#include "document/course_doc.h"
#include "platform/format.h"
#include "platform/host.h"
#include "platform/run_report.h"

std::string JiankaoElapsedLine(std::int64_t ns) { return "已用时:" + ElapsedText(ns) + "\r\n"; }

std::string JiankaoCountLine(int placed, int total) {
    return "已完成排监考表/总考场数:" + FormatInt(placed) + " / " + FormatInt(total);
}

std::string JiankaoCompletion(int placed, int total) { return CompletionText(placed, total); }

std::string JiankaoFinalReport(int placed, int total, std::int64_t elapsedNs, const std::string& log) {
    return JiankaoCountLine(placed, total) + "\r\n" + "\r\n排监考表完成!完成度:" + CompletionText(placed, total) +
           "\r\n" + "用时:" + ElapsedTextWithMicros(elapsedNs) + "\r\n" +
           "\r\n\r\n以下是排监考表过程中的信息:\r\n\r\n" + log;
}

JiankaoRunController::JiankaoRunController(CCourseDoc& doc) : doc_(doc) {}

// Stop is raised first so a running engine leaves at its next check, and the join keeps the worker
// from outliving engine_. Nothing is applied here.
JiankaoRunController::~JiankaoRunController() {
    engine_.m_Progress.stop.store(1);
    if (worker_.joinable()) worker_.join();
}

bool JiankaoRunController::Start(const JiankaoOptions& options) {
    if (unfinished_) {
        doc_.host().MessageBox("正在编排中....", {}, MsgButtons::Ok, MsgIcon::None, MsgOwner::MainWindow);
        return false;
    }
    if (doc_.host().MessageBox("编排监考表前会自动删除之前已经排好的监考表内容,且不可恢复\r\n是否继续?", "提示",
                               MsgButtons::YesNo, MsgIcon::Warning, MsgOwner::MainWindow) != MsgResult::Yes)
        return false;
    // unfinished_ is false here, so only an ended run can still be joinable; it is joined before
    // worker_ is reassigned below.
    if (worker_.joinable()) worker_.join();  // an ended run, already applied

    engine_.buneng_banji_kemu = options.buneng_banji_kemu;
    engine_.youxian_nianji_kemu = options.youxian_nianji_kemu;
    engine_.youxian_kemu = options.youxian_kemu;
    engine_.buneng_nianji_kemu = options.buneng_nianji_kemu;
    engine_.buneng_kemu = options.buneng_kemu;
    engine_.kuaisu_bianpai = options.kuaisu_bianpai;
    // The options and the snapshot are set before the thread exists, so the worker never reads
    // them while they change.
    engine_.SetTables(JiankaoTables::Of(doc_));

    PaikeProgress& p = engine_.m_Progress;
    p.clock.Restart();
    // running is set here as well as in Run, so a Poll that comes before the worker starts does
    // not take the run as ended and block on the join.
    p.running.store(1);
    p.stop.store(0);
    p.logChanged.store(1);
    p.total.store(0);
    p.placed.store(0);
    countLine_.clear();
    unfinished_ = true;
    worker_ = std::jthread([this] { engine_.Run(); });
    return true;
}

void JiankaoRunController::Stop() { engine_.m_Progress.stop.store(1); }

JiankaoRunController::PollResult JiankaoRunController::Poll() {
    if (!unfinished_) return {lastText_, false};
    PaikeProgress& p = engine_.m_Progress;
    // This acquire load pairs with the release store that ends JiankaoPaike::Run.
    if (p.running.load(std::memory_order_acquire) == 1) {
        // The count line is rebuilt only when the engine has flagged a change; the elapsed line is
        // rebuilt on every poll.
        if (p.logChanged.exchange(0) == 1) countLine_ = JiankaoCountLine(p.placed.load(), p.total.load());
        lastText_ = JiankaoElapsedLine(p.clock.GetElapsedNs()) + countLine_;
        return {lastText_, false};
    }
    // Reached once per run. After it unfinished_ is false, and later polls return the final report
    // unchanged.
    if (worker_.joinable()) worker_.join();
    unfinished_ = false;
    Apply();
    lastText_ = JiankaoFinalReport(p.placed.load(), p.total.load(), p.elapsed.load(), p.GetLog());
    return {lastText_, true};
}

bool JiankaoRunController::RequestClose() {
    if (CanClose()) return true;
    doc_.host().MessageBox("电脑正在编排监考表,请稍后再操作.", "提示", MsgButtons::Ok, MsgIcon::Warning,
                           MsgOwner::MainWindow);
    return false;
}

void JiankaoRunController::WaitForRunEnd() {
    if (worker_.joinable()) worker_.join();
}

void JiankaoRunController::Apply() {
    if (!engine_.Failed()) {
        const Kaochang_TeacherIndex& duties = doc_.Data().Kaochang_Teacher.working;
        std::vector<jgKaochang_Teacher> old;
        old.reserve(static_cast<std::size_t>(duties.GetCount()));
        // All current duties are collected, last index first, before DeleteMany runs, and the
        // run's duties are then added in placement order. A failed run skips both steps.
        for (int i = duties.GetCount() - 1; i >= 0; --i) old.push_back(duties.GetAt(i));
        doc_.DeleteMany(old);
        doc_.AddMany(engine_.Result());
    }
    doc_.UpdateAllViews(218);
}
