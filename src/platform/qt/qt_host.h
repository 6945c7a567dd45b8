#pragma once
#include <QMessageBox>
#include <QPointer>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/host.h"

// The first characters of a longer text a message box shows, and the most it shows of the
// text's last line after "…": a text of megabytes, whatever made it, would take the window
// minutes to lay out.
inline constexpr std::size_t kMessageBoxMaxChars = 4000;
inline constexpr std::size_t kMessageBoxLastLineMaxChars = 1000;

// A message box that behaves like the classic one: Escape answers Cancel only where a Cancel
// button exists (OK where OK is the only button) and does nothing in a Yes/No box, which
// cannot be closed from its title bar either.
class HostMessageBox : public QMessageBox {
    Q_OBJECT
public:
    // "\r\n" in `text` becomes a line break, and a text past kMessageBoxMaxChars loses its
    // middle; an empty caption shows the application title.
    HostMessageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                   QWidget* parent);
    // The answer for the button clicked (the box's Escape answer when none was).
    MsgResult Result() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    MsgButtons buttons_;
};

// The host of the program: message boxes, the wait cursor and the main window.
class QtHost : public Host {
public:
    using UpdateAllViewsHandler = std::function<void(int hint, ViewHandle sender, void* hintObject)>;

    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    QWidget* MainWindow() const { return mainWindow_; }
    // The shell's delivery of update hints to its views.
    void SetUpdateAllViewsHandler(UpdateAllViewsHandler handler) { updateAllViews_ = std::move(handler); }
    // The shell's closing of every child window and its repaint of the main window's background.
    void SetCloseDocumentViewsHandler(std::function<void()> handler) { closeViews_ = std::move(handler); }
    void SetInvalidateHandler(std::function<void()> handler) { invalidate_ = std::move(handler); }
    // The shell's save dialog for a new timetable file, and its note that the open
    // timetable moved to one.
    void SetCourseFileHandlers(std::function<std::string()> choose,
                               std::function<void(const std::string&)> moved) {
        chooseCourseFile_ = std::move(choose);
        courseFileMoved_ = std::move(moved);
    }

    MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                         MsgOwner owner) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void InvalidateMainWindow() override;
    void UpdateAllViews(int hint, ViewHandle sender, void* hintObject) override;
    void CloseDocumentViews() override;
    std::string ChooseNewCourseFile() override;
    void CourseFileMoved(const std::string& path) override;

private:
    // The owner of a box the main window owns: the window the user works in, a dialog or a
    // floating window over the main window, as a box is owned on Windows by the main window's
    // last active popup. A window manager raises a box's owner with the box, so a window
    // that floats over the main window stays in sight while the box is up.
    QWidget* BoxOwner() const;

    QPointer<QWidget> mainWindow_;
    UpdateAllViewsHandler updateAllViews_;
    std::function<void()> closeViews_;
    std::function<void()> invalidate_;
    std::function<std::string()> chooseCourseFile_;
    std::function<void(const std::string&)> courseFileMoved_;
    int waitDepth_ = 0;
};
