/*
 * Implements the test host. Each Host call first checks that it runs on the thread that built the
 * host, then appends to its own typed record and to the shared events list, so a test can check
 * both contents and order. Questions and new-file dialogs take the answers queued by Answer and
 * AnswerFile, oldest first. Install swaps this host in, and the destructor swaps the saved one
 * back.
 */
#include "support/scripted_host.h"

#include <gtest/gtest.h>

ScriptedHost::ScriptedHost() : owner_(std::this_thread::get_id()) {}

ScriptedHost::~ScriptedHost() {
    // Only an installed host restores, so one that was never installed leaves the current host
    // alone.
    if (installed_) SetCurrentHost(previous_);
}

ScriptedHost& ScriptedHost::Install() {
    // A second Install keeps the host saved the first time instead of saving this one.
    if (!installed_) {
        previous_ = SetCurrentHost(this);
        installed_ = true;
    }
    return *this;
}

void ScriptedHost::CheckThread() const {
    if (std::this_thread::get_id() != owner_) ADD_FAILURE() << "host called from a thread other than the GUI thread";
}

MsgResult ScriptedHost::MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                   MsgIcon icon, MsgOwner owner) {
    CheckThread();
    messages.push_back({std::string(text), std::string(caption), buttons, icon, owner});
    events.push_back(Event::Message);
    // A plain Ok box with nothing queued is accepted without failing; when answers are queued, the
    // next box of any kind, Ok included, consumes one.
    if (buttons == MsgButtons::Ok && answers_.empty()) return MsgResult::Ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        // After failing the test, an unscripted question gets No for yes/no boxes and Cancel for
        // the rest.
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ? MsgResult::No : MsgResult::Cancel;
    }
    const MsgResult r = answers_.front();
    answers_.pop_front();
    return r;
}

void ScriptedHost::BeginWaitCursor() {
    CheckThread();
    ++waitDepth;
    events.push_back(Event::BeginWait);
}

void ScriptedHost::EndWaitCursor() {
    CheckThread();
    --waitDepth;
    events.push_back(Event::EndWait);
}

void ScriptedHost::InvalidateMainWindow() {
    CheckThread();
    ++invalidations;
    events.push_back(Event::Invalidate);
}

void ScriptedHost::UpdateAllViews(int hint, ViewHandle sender, void* hintObject) {
    CheckThread();
    hints.push_back({hint, sender, hintObject});
    events.push_back(Event::Hint);
    // The callback sees the entry just recorded.
    if (onHint) onHint(hints.back());
}

void ScriptedHost::CloseDocumentViews() {
    CheckThread();
    ++closeViewCalls;
    events.push_back(Event::CloseViews);
}

std::string ScriptedHost::ChooseNewCourseFile() {
    CheckThread();
    events.push_back(Event::ChooseFile);
    if (files_.empty()) {
        ADD_FAILURE() << "unscripted file dialog";
        // Fails the test and gives "", which callers see the same as a queued Cancel.
        return {};
    }
    std::string path = std::move(files_.front());
    files_.pop_front();
    return path;
}

void ScriptedHost::CourseFileMoved(const std::string& path) {
    CheckThread();
    movedTo.push_back(path);
    events.push_back(Event::FileMoved);
    // Also counts as an invalidation, so events gets FileMoved followed by Invalidate.
    InvalidateMainWindow();
}

std::vector<int> ScriptedHost::HintCodes() const {
    std::vector<int> codes;
    for (const auto& h : hints) codes.push_back(h.hint);
    return codes;
}

void ScriptedHost::Clear() {
    // Queued answers, queued files and waitDepth are kept.
    messages.clear();
    hints.clear();
    events.clear();
    invalidations = 0;
    closeViewCalls = 0;
    movedTo.clear();
}
