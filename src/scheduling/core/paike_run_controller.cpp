/*
 * Runs the scheduling engine on a worker thread and reports its progress to the dialog. Start
 * collects the ticked classes into the engine, may delete their lessons from the main document,
 * resets the progress atomics and launches the worker. Poll reads those atomics until running
 * drops, then builds the final report once. Save and DeleteClasses refuse while a run is going and
 * reset the engine when they are done.
 */
#include "scheduling/core/paike_run_controller.h"

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/host.h"
#include "scheduling/core/paike_texts.h"

namespace {
constexpr const char* kBusy = "电脑正在排课中,请稍后再操作.";
}

PaikeRunController::PaikeRunController(CCourseDoc& mainDoc, CollectClasses collect)
    : mainDoc_(mainDoc), collect_(std::move(collect)), engine_(&mainDoc) {
    engine_.CreateWorkDoc();
}

PaikeRunController::~PaikeRunController() {
    // The stop flag is set before the join so that a running engine can end early instead of
    // making the destructor wait out the whole run.
    engine_.m_Progress.stop.store(1);
    WaitForRunEnd();
}

bool PaikeRunController::Running() const { return engine_.m_Progress.running.load(std::memory_order_acquire) != 0; }

void PaikeRunController::WaitForRunEnd() {
    if (worker_.joinable()) worker_.join();
}

bool PaikeRunController::RefuseWhileRunning() {
    if (!Running()) return true;
    HostMessage(kBusy, "提示", MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

void PaikeRunController::CollectIntoEngine() {
    engine_.m_Banji.RemoveAll();
    const BanjiInfoIndex& classes = mainDoc_.Data().BanjiInfo.working;
    // With no callback, the engine gets no classes. An ID that is missing from the main document,
    // or that was already collected, is skipped, so a duplicate ID is inserted only once.
    for (const std::string& id : collect_ ? collect_() : std::vector<std::string>{}) {
        const int i = classes.FindById(id);
        if (i >= 0 && engine_.m_Banji.FindById(id) < 0) engine_.m_Banji.Insert(classes.GetAt(i));
    }
}

void PaikeRunController::DeleteCollected() {
    // The lessons of the engine's classes, taken from the main document in one batch.
    const WaitCursorGuard wait;
    std::vector<jgCourseAll> lessons;
    const CourseAllIndex& held = mainDoc_.Data().CourseAll.working;
    for (int c = 0; c < engine_.m_Banji.GetCount(); ++c) {
        const std::string id = engine_.m_Banji.GetAt(c).ID;
        const int first = held.FindFirstBanji(id);
        if (first < 0) continue;
        // Walks the class's range of the by-class index from its end and copies every lesson into
        // the batch before any deletion happens.
        for (int i = held.FindLastBanji(id); i >= first; --i) lessons.push_back(held.GetAtByBanji(i));
    }
    mainDoc_.DeleteMany(lessons);
    mainDoc_.UpdateAllViews(HINT_COURSEALL_DELETE);
}

void PaikeRunController::ResetEngine() {
    WaitForRunEnd();
    engine_.Reset();
}

void PaikeRunController::Start() {
    // Keeping the existing lessons skips both the confirmation and the deletion.
    const bool keep = engine_.m_bKeepExisting.load() != 0;
    if (!keep && HostMessage("当前的排课方式会删除总课表中选中班级的所有课程,且不可恢复\r\n是否继续?", "提示",
                             MsgButtons::YesNo, MsgIcon::Warning) != MsgResult::Yes)
        return;
    if (Running()) {
        HostMessage("正在排课中....");
        return;
    }
    CollectIntoEngine();
    if (!keep) DeleteCollected();
    // The previous worker is joined before the reset, so the reset and the new thread never
    // overlap with it.
    WaitForRunEnd();
    if (reportPending_) Poll();  // every run gets its one report
    engine_.Reset();
    PaikeProgress& p = engine_.m_Progress;
    p.clock.Restart();
    // running is set before the thread starts, so a Poll right after Start sees the run and does
    // not treat it as finished.
    p.running.store(1, std::memory_order_release);
    p.stop.store(0);
    p.logChanged.store(1);
    p.total.store(0);
    p.placed.store(0);
    countLine_.clear();
    reportPending_ = true;
    worker_ = std::jthread([this] { engine_.Run(); });
}

void PaikeRunController::Stop() { engine_.m_Progress.stop.store(1); }

void PaikeRunController::Save() {
    if (!RefuseWhileRunning()) return;
    WaitForRunEnd();
    // Read only after the join, so the worker is no longer writing these inserts.
    const CourseAllIndex& made = engine_.m_pWorkDoc->Data().CourseAll.inserts;
    // Lessons the main document still had pending when it was copied are there already.
    std::vector<jgCourseAll> fresh;
    for (int i = 0; i < made.GetCount(); ++i) {
        const jgCourseAll& lesson = made.GetAtById(i);
        if (mainDoc_.Data().CourseAll.inserts.FindById(lesson.id) < 0) fresh.push_back(lesson);
    }
    const WaitCursorGuard wait;
    mainDoc_.AddMany(fresh);
    mainDoc_.UpdateAllViews(HINT_COURSEALL_ADD);
    ResetEngine();
}

void PaikeRunController::DeleteClasses() {
    if (!RefuseWhileRunning()) return;
    if (HostMessage("此操作会删除选中班级已经排好的所有课程!!!\r\n是否继续?", "警告", MsgButtons::YesNo,
                    MsgIcon::Warning) != MsgResult::Yes)
        return;
    CollectIntoEngine();
    DeleteCollected();
    ResetEngine();
}

PaikeRunController::Progress PaikeRunController::Poll() {
    if (!reportPending_) return {text_, true};
    PaikeProgress& p = engine_.m_Progress;
    if (p.running.load(std::memory_order_acquire) != 0) {
        // The count line is rebuilt only when the engine flags a change. The exchange clears the
        // flag, so each change is taken once.
        if (p.logChanged.exchange(0) == 1) countLine_ = PaikeCountLine(p.placed.load(), p.total.load());
        text_ = PaikeElapsedLine(p.clock.GetElapsedNs()) + countLine_;
        return {text_, false};
    }
    // Once running drops, the report is built from the run's totals and its full log. Later calls
    // return it unchanged, with finished set.
    text_ = PaikeFinalReport(p.placed.load(), p.total.load(), p.elapsed.load(), p.GetLog());
    reportPending_ = false;
    return {text_, true};
}
