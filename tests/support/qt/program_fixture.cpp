/*
 * Drives the whole application for end-to-end tests. ProgramHost stands in front of the
 * application's QtHost: it answers questions from the script and passes window calls on, so open
 * views still get their hints. ProgramFixture copies the program's data files into a temporary
 * folder and makes that folder the working directory. It points the application's start host,
 * instance key and file dialog seam at itself, and its destructor undoes all of these. Start and
 * Open write a timetable and open it through IDM_OPEN, and the file dialog is answered from the
 * fixture's queue.
 */
#include "support/qt/program_fixture.h"

#include <QCoreApplication>
#include <QFileDialog>

#include "app/command_table.h"
#include "app/course_app.h"
#include "app/mdi_area.h"
#include "document/course_doc.h"
#include "document/style_settings.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/qt/qt_host.h"
#include "platform/settings.h"
#include "support/school_file.h"

namespace fs = std::filesystem;

namespace {
// The application object that the test entry created; the constructor dereferences it at once, so
// a CCourseApp must exist before any fixture is built.
CCourseApp* App() { return qobject_cast<CCourseApp*>(QCoreApplication::instance()); }
// The single slot where a fixture keeps g_ZhutiInfo as it was at construction, so that the
// destructor can put it back.
ZhutiInfo g_savedZhuti;
}  // namespace

void ProgramHost::InvalidateMainWindow() {
    ScriptedHost::InvalidateMainWindow();
    target_.InvalidateMainWindow();
}

void ProgramHost::UpdateAllViews(int hint, ViewHandle sender, void* hintObject) {
    ScriptedHost::UpdateAllViews(hint, sender, hintObject);
    target_.UpdateAllViews(hint, sender, hintObject);
}

void ProgramHost::CloseDocumentViews() {
    ScriptedHost::CloseDocumentViews();
    target_.CloseDocumentViews();
}

// Not run through ScriptedHost, so the program's real save dialog opens and gets its answer from
// the queue through the seam.
std::string ProgramHost::ChooseNewCourseFile() { return target_.ChooseNewCourseFile(); }

// Each path is recorded in movedTo before it is passed on, so a test can check every move in
// order.
void ProgramHost::CourseFileMoved(const std::string& path) {
    movedTo.push_back(path);
    target_.CourseFileMoved(path);
}

// The working directory, the program folder and g_ZhutiInfo are saved before anything changes
// them, so the destructor can restore them.
ProgramFixture::ProgramFixture() : host(App()->AppHost()), app_(App()) {
    savedCwd_ = fs::current_path();
    savedAppDir_ = g_strAppDir;
    g_savedZhuti = g_ZhutiInfo;
    const fs::path programDir(QH_PROGRAM_DIR);
    fs::create_directories(dir_ / "source");
    fs::copy_file(programDir / "User.dat", dir_ / "User.dat");
    fs::copy_file(programDir / "HanziKu.dat", dir_ / "HanziKu.dat");
    fs::copy_file(programDir / "source" / "source.qh", dir_ / "source" / "source.qh");
    fs::current_path(dir_.path());
    // Lock and socket paths inside the temp folder give this run its own single-instance key.
    app_->SetInstanceKey({QString::fromStdString((dir_ / "app.lock").string()),
                          QString::fromStdString((dir_ / "app.sock").string())});
    app_->SetStartHost(&host);
    SettingsStore().SetCourseFilePath("");
    // Each file dialog records the folder it starts in, then takes the next queued answer. An
    // empty queue and a queued nullopt both return nullopt, which stands for Cancel.
    CCourseFileDlg::SetSeam([this](QFileDialog& dialog) -> std::optional<std::string> {
        dialogFolders.push_back(dialog.directory().absolutePath().toStdString());
        if (files_.empty()) return std::nullopt;
        std::optional<std::string> f = files_.front();
        files_.pop_front();
        return f;
    });
}

ProgramFixture::~ProgramFixture() {
    if (g_pCourseDoc && g_pCourseDoc->IsOpen()) {
        // No is queued before the close, so any question the close asks is answered without saving
        // the test's changes.
        host.Answer(MsgResult::No);
        g_pCourseDoc->CloseCourseFile();
    }
    if (app_->MainFrame()) app_->MainFrame()->hide();
    CCourseFileDlg::SetSeam(nullptr);
    SettingsStore().SetCourseFilePath("");
    app_->RestoreHost();
    app_->SetStartHost(nullptr);
    fs::current_path(savedCwd_);
    g_strAppDir = savedAppDir_;
    g_HanziKu.clear();
    g_ZhutiInfo = g_savedZhuti;
}

bool ProgramFixture::Start(const CCourseDoc& school, const std::string& fileName) {
    if (!app_->InitInstance() || !Frame()) return false;
    return Open(school, fileName);
}

bool ProgramFixture::Open(const CCourseDoc& school, const std::string& fileName) {
    file_ = dir_ / fileName;
    fs::create_directories(file_.parent_path());
    WriteSchoolFile(file_, school);
    if (g_pCourseDoc && g_pCourseDoc->IsOpen()) {
        host.Answer(MsgResult::Yes);  // close the open timetable
        // The second answer is queued only when the timetable has changes; No drops them.
        if (g_pCourseDoc->IsChanged()) host.Answer(MsgResult::No);
    }
    // Replaces any answers still queued, so the IDM_OPEN dialog gets exactly this file.
    files_ = {file_.string()};
    Frame()->OnCommand(IDM_OPEN);
    // True only when the document is open and its path is the file just written, not an earlier
    // one.
    return g_pCourseDoc && g_pCourseDoc->IsOpen() && fs::path(g_pCourseDoc->FilePath()) == file_;
}

CMainFrame* ProgramFixture::Frame() const { return app_->MainFrame(); }

QMdiSubWindow* ProgramFixture::ActiveChild() const { return Frame()->MdiArea()->activeSubWindow(); }

bool ProgramFixture::SaveAndReopen() {
    Frame()->OnCommand(IDM_SAVE);
    // A timetable that is still marked as changed after IDM_SAVE means the save did not go
    // through, so the reopen is skipped.
    if (g_pCourseDoc->IsChanged()) return false;
    host.Answer(MsgResult::Yes);  // close the open timetable
    files_ = {file_.string()};
    Frame()->OnCommand(IDM_OPEN);
    // Delivers deferred deletes so that widgets scheduled for deletion by the close and reopen are
    // gone before the result is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return g_pCourseDoc->IsOpen() && fs::path(g_pCourseDoc->FilePath()) == file_;
}
