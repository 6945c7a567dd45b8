#pragma once
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host.h"

// A host for tests: records every call in order and answers questions from a queue.
// An unscripted question or a call from another thread fails the test.
class ScriptedHost : public Host {
public:
    struct Message {
        std::string text;
        std::string caption;
        MsgButtons buttons;
        MsgIcon icon;
        MsgOwner owner;
    };
    struct Hint {
        int hint;
        ViewHandle sender;
        void* object;
    };
    enum class Event { Message, BeginWait, EndWait, Invalidate, Hint, CloseViews, ChooseFile, FileMoved };

    ScriptedHost();
    ~ScriptedHost() override;  // restores the previous current host when installed

    // Makes this the process-wide host for its lifetime.
    ScriptedHost& Install();
    void Answer(MsgResult r) { answers_.push_back(r); }
    // The path the next new-file dialog answers ("" for Cancel).
    void AnswerFile(std::string path) { files_.push_back(std::move(path)); }

    MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                         MsgOwner owner) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void InvalidateMainWindow() override;
    void UpdateAllViews(int hint, ViewHandle sender, void* hintObject) override;
    void CloseDocumentViews() override;
    std::string ChooseNewCourseFile() override;
    void CourseFileMoved(const std::string& path) override;

    std::vector<Message> messages;
    std::vector<Hint> hints;
    // Called with each hint as it is sent, while its hint object still lives.
    std::function<void(const Hint&)> onHint;
    std::vector<Event> events;
    int waitDepth = 0;
    int invalidations = 0;
    int closeViewCalls = 0;
    std::vector<std::string> movedTo;  // every CourseFileMoved path

    std::vector<int> HintCodes() const;
    std::size_t PendingAnswers() const { return answers_.size() + files_.size(); }
    void Clear();

private:
    void CheckThread() const;
    std::deque<MsgResult> answers_;
    std::deque<std::string> files_;
    std::thread::id owner_;
    bool installed_ = false;
    Host* previous_ = nullptr;
};
