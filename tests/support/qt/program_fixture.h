#pragma once
// The whole program on a fixture timetable, for the end-to-end test of a view: a program
// directory of the test's own, a timetable file written from a document built in memory,
// views opened through their ribbon commands, then save, reopen and read the rows.
//
//   ProgramFixture program;
//   SchoolDoc school;  school.Week(5, 0, 4, 4, 0).Group("000", "语文组");
//   ASSERT_TRUE(program.Start(school));
//   auto* view = program.OpenView<CJiaoyanInfoView>(IDM_JIAOYANZUINFO);
//   ... act through the view, answering questions with program.host.Answer ...
//   ASSERT_TRUE(program.SaveAndReopen());
//   ... read g_pCourseDoc->Data() ...
#include <QMdiSubWindow>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

class CCourseApp;
class CCourseDoc;
class QtHost;

// Answers questions from its script and hands window calls on to the program's host, so
// that hints reach the open views.
class ProgramHost : public ScriptedHost {
public:
    explicit ProgramHost(QtHost& target) : target_(target) {}
    void InvalidateMainWindow() override;
    void UpdateAllViews(int hint, ViewHandle sender, void* hintObject) override;
    void CloseDocumentViews() override;
    // The program's own save dialog (answered through AnswerFileDialog) and its settings.
    std::string ChooseNewCourseFile() override;
    void CourseFileMoved(const std::string& path) override;

private:
    QtHost& target_;
};

class ProgramFixture {
public:
    ProgramFixture();
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Writes `school` to a timetable file (a name in the program's folder, or a path below
    // it), starts the program and opens the file.
    bool Start(const CCourseDoc& school, const std::string& fileName = "fixture.qh");
    // Writes `school` to a timetable file of a new name and opens it in the running program,
    // the open timetable closed without saving.
    bool Open(const CCourseDoc& school, const std::string& fileName);
    CMainFrame* Frame() const;
    // Runs a ribbon command and returns the view of the active child window.
    template <class View>
    View* OpenView(int commandId) {
        Frame()->OnCommand(commandId);
        QMdiSubWindow* active = ActiveChild();
        return active ? qobject_cast<View*>(active->widget()) : nullptr;
    }
    // Queues the answer of the next file dialog (nothing: Cancel).
    void AnswerFileDialog(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    // The folder each file dialog started in, in order.
    std::vector<std::string> dialogFolders;
    // Saves the timetable, closes it and opens the saved file again into the document.
    bool SaveAndReopen();
    const std::filesystem::path& File() const { return file_; }

    ProgramHost host;

private:
    QMdiSubWindow* ActiveChild() const;

    TempDir dir_;
    CCourseApp* app_ = nullptr;
    std::deque<std::optional<std::string>> files_;
    std::filesystem::path file_, savedCwd_, savedAppDir_;
};
