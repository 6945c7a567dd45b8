#pragma once
#include <string>
#include <string_view>

// The core's only way to the user. The Qt layer installs a host at start-up; tests use
// a scripted one. Host calls come from the GUI thread only.

// YesNoDefaultNo: 是 and 否 with 否 the default (Enter) and the answer of Escape, for a question
// whose 是 loses work.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgIcon { None, Stop, Exclamation, Warning, Question, Information };
enum class MsgResult { Ok, Cancel, Yes, No };
enum class MsgOwner { MainWindow, None };

// A view as the core sees it: an opaque handle that the Qt layer maps back to its widget.
using ViewHandle = const void*;

class Host {
public:
    virtual ~Host() = default;

    // An empty caption stands for the program's title "青禾智编2.0".
    virtual MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                 MsgIcon icon, MsgOwner owner) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Repaints the main window's client area (its background names the open timetable).
    virtual void InvalidateMainWindow() = 0;
    // Delivers an update hint to every view but `sender`, synchronously.
    virtual void UpdateAllViews(int hint, ViewHandle sender, void* hintObject) = 0;
    // Closes the document's views except the one captioned "隐藏".
    virtual void CloseDocumentViews() {}
    // Asks where to write the open timetable as a new file (the program's save dialog for
    // timetable files); empty when the user cancels, as here.
    virtual std::string ChooseNewCourseFile() { return {}; }
    // The open timetable was written whole into the new file `path` and lives there now:
    // the shell remembers it for the next start and repaints the main window.
    virtual void CourseFileMoved(const std::string& path) {
        (void)path;
        InvalidateMainWindow();
    }
};

// Answers every question with its default (OK / Cancel / No), shows nothing.
// For the scheduling engine's private document copy and for headless work.
class SilentHost : public Host {
public:
    MsgResult MessageBox(std::string_view, std::string_view, MsgButtons buttons, MsgIcon, MsgOwner) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void InvalidateMainWindow() override {}
    void UpdateAllViews(int, ViewHandle, void*) override {}
};

// The process-wide host (a SilentHost until one is installed).
Host& CurrentHost();
// Installs `host` (nullptr restores the silent one); returns the previous host.
Host* SetCurrentHost(Host* host);

// Shorthand for a message through the current host.
MsgResult HostMessage(std::string_view text, std::string_view caption = {},
                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                      MsgOwner owner = MsgOwner::MainWindow);

// Wait cursor for the lifetime of the guard.
class WaitCursorGuard {
public:
    explicit WaitCursorGuard(Host& host = CurrentHost()) : host_(host) { host_.BeginWaitCursor(); }
    ~WaitCursorGuard() { host_.EndWaitCursor(); }
    WaitCursorGuard(const WaitCursorGuard&) = delete;
    WaitCursorGuard& operator=(const WaitCursorGuard&) = delete;

private:
    Host& host_;
};
