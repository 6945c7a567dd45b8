#include "app/file_commands.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "app/shell_document.h"
#include "document/course_doc.h"
#include "document/file_signature.h"
#include "platform/file_replace.h"
#include "platform/globals.h"
#include "platform/host.h"
#include "platform/qt/course_file_dlg.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFilter = "课程文件(*.qh)|*.qh|";
constexpr const char* kExt = "*.qh";

// Runs the file dialog with the command's texts, in `folder`; empty when cancelled.
std::string ChooseFile(bool open, const char* caption, const char* ok, const char* lookIn, const std::string& folder) {
    CCourseFileDlg dlg(open, kExt, "", kFilter);
    dlg.m_strCaption = caption;
    dlg.m_strOkButton = ok;
    dlg.m_strLookIn = lookIn;
    dlg.m_strInitialDir = folder;
    if (dlg.DoModal() != CCourseFileDlg::OK) return {};
    return dlg.GetPathName();
}

// Says that the open of `path` failed: the file on a line of its own, then the reason
// the document found. A file in use was said to be so, and nothing more is said.
void ShowOpenFailed(const std::string& path, CourseFileProblem problem) {
    if (problem == CourseFileProblem::Busy) return;
    std::string text = "打开课程表没有成功!\r\n" + path;
    if (const std::string why = CourseFileProblemText(problem, fs::path(path)); !why.empty()) text += "\r\n" + why;
    HostMessage(text, "错误", MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::None);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

}  // namespace

std::string FileDialogFolder(const std::string& openFile, const std::string& lastFile, const std::string& home) {
    std::error_code ec;
    for (const std::string& file : {openFile, lastFile}) {
        if (file.empty()) continue;
        const fs::path folder = fs::path(file).parent_path();
        if (!folder.empty() && fs::is_directory(folder, ec)) return folder.string();
    }
    return home;
}

std::string NewFileDialogFolder(const std::string& openFile, const std::string& home) {
    std::error_code ec;
    const fs::path folder = fs::path(openFile).parent_path();
    if (folder.empty() || !fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK | X_OK) != 0) return home;
    struct statvfs disk {};
    struct stat file {};
    if (::statvfs(folder.c_str(), &disk) == 0 && ::stat(openFile.c_str(), &file) == 0 &&
        static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize < static_cast<std::uintmax_t>(file.st_size))
        return home;
    return folder.string();
}

std::string CFileCommands::StartFolder(ShellDocument* doc) const {
    const char* home = std::getenv("HOME");
    return FileDialogFolder(doc && doc->IsOpen() ? doc->FilePath() : std::string(), settings_.CourseFilePath(),
                            home ? home : "");
}

fs::path CFileCommands::TemplatePath() { return g_strAppDir / "source" / "source.qh"; }

bool CFileCommands::CloseCurrent(ShellDocument* doc) {
    if (!doc || !doc->IsOpen()) return true;
    if (HostMessage("当前已经打开了课程表,必须关闭当前操作的课程表才能继续.\r\n是否关闭当前操作的课程表?", "提示",
                    MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    doc->CloseCourseFile();
    return !doc->IsOpen();
}

void CFileCommands::OnOpenCourse() {
    ShellDocument* doc = MainDocument();
    if (!CloseCurrent(doc)) return;
    // From here the background may name a timetable that is closed: every path repaints it.
    const std::string path = ChooseFile(true, "打开课程", "打开", "查找位置  ", StartFolder(doc));
    if (path.empty()) {
        CurrentHost().InvalidateMainWindow();
        return;
    }
    if (!FileExists(path)) {
        CurrentHost().InvalidateMainWindow();
        HostMessage(path + " 不存在!");
        return;
    }
    if (doc && doc->OpenCourseFile(path)) {
        settings_.SetCourseFilePath(path);
        CurrentHost().InvalidateMainWindow();
        return;
    }
    CurrentHost().InvalidateMainWindow();
    ShowOpenFailed(path, doc ? doc->OpenProblem() : CourseFileProblem::None);
}

void CFileCommands::OnSaveCourse() {
    ShellDocument* doc = MainDocument();
    const int saved = doc ? doc->SaveCourseFile() : 0;
    if (!saved && !(doc && doc->SaveDeclined())) HostMessage("保存失败!");
}

void CFileCommands::OnBackupCourse() {
    ShellDocument* doc = MainDocument();
    if (!doc || !doc->IsOpen()) {
        HostMessage("请打开一个课程表文件再执行此操作.");
        return;
    }
    // The save dialog asks before an existing file is replaced.
    const std::string path = ChooseFile(false, "备份课程", "备份", "备份位置  ", StartFolder(doc));
    if (path.empty()) return;
    const std::string failed = path + "\r\n备份课程表失败!\r\n";
    // A file gone, unreadable or no longer as the timetable left it is no backup of it; the
    // open timetable, read whole, can still be saved whole elsewhere. One another copy of the
    // program saved since holds the timetable as last saved: that is backed up.
    const OpenFileProblem problem = doc->JudgeOpenFile();
    if (problem.busy) return;  // said already
    // The whole save in place of the backup: the window goes on with the new file, and says so.
    const auto saveWhole = [&](const std::string& why, OthersWork others) {
        doc->SaveWholeToNewFile(why + "\r\n" + std::string(kWholeSaveInsteadOfBackupText), others);
    };
    if (!problem.text.empty() && !problem.SavedElsewhere()) {
        saveWhole(failed + problem.text, problem.others);
        return;
    }
    // The file as its last save left it: unsaved changes are not in the backup.
    std::vector<std::string> damage;
    const int err = CopyCourseFile(path, doc->FilePath(), CurrentHost(), &damage);
    if (err == 0 || err == kReplaceJournalLeft) {
        const std::string said = CourseBackupDoneText(err, damage, problem.SavedElsewhere());
        if (!said.empty()) HostMessage(path + "\r\n" + said, "提示", MsgButtons::Ok, MsgIcon::Information);
    } else if (err != kCopySourceInUse) {  // a file in use was said to be so
        const std::string why = failed + CourseCopyFailureText(err);
        // The open timetable was read whole before its file went bad: it can still be saved
        // whole elsewhere (a failure there says why).
        if (CourseCopyFoundFileDamaged(err)) saveWhole(why, OthersWork::None);
        else HostMessage(why, "失败");
    }
}

void CFileCommands::OnNewCourse() {
    ShellDocument* doc = MainDocument();
    if (!CloseCurrent(doc)) return;
    const std::string path =
        ChooseFile(false, "新建课程--请给新课程选择一个位置及名字", "新建", "新建位置   ", StartFolder(doc));
    if (path.empty()) {
        CurrentHost().InvalidateMainWindow();
        return;
    }
    const int err = NewCourseFile(path, TemplatePath());
    if (err == kReplaceJournalLeft) {
        HostMessage(path + "\r\n" + ReplaceFailureText(err), "提示", MsgButtons::Ok, MsgIcon::Information);
    } else if (err) {
        CurrentHost().InvalidateMainWindow();
        // A template that cannot be read is the maker's to mend; a place that cannot be written says why.
        const bool unreadable = err == kReplaceUnreadableSource || err == kReplaceSourceReadError;
        const std::string why =
            unreadable ? "请打开帮助-关于,查看联系方式,然后联系软件商。\r\n" : ReplaceFailureText(err);
        HostMessage(path + "\r\n新建课程失败!\r\n" + why, "失败");
        return;
    }
    // The new file holds its school record already: the save finds nothing to write.
    if (doc && doc->OpenCourseFile(path)) doc->SaveCourseFile();
    // Remembered even when the open failed: the next start tries it and forgets it.
    settings_.SetCourseFilePath(path);
    CurrentHost().InvalidateMainWindow();
}

bool CFileCommands::CanClose() {
    ShellDocument* doc = MainDocument();
    if (!doc || !doc->IsOpen()) return true;
    if (HostMessage("您当前正在操作课程表:" + doc->CourseName() + "\r\n是否真的要关闭本软件?", "提示",
                    MsgButtons::OkCancel, MsgIcon::Question) != MsgResult::Ok)
        return false;
    // A file that may no longer hold the timetable: the offer of the whole save is the one
    // question, changes or not.
    switch (doc->OfferWholeSaveBeforeClose()) {
    case CloseOffer::Close: return true;
    case CloseOffer::KeepOpen:
        if (!doc->SaveDeclined()) HostMessage("保存失败!");
        return false;
    case CloseOffer::FileAsLeft: break;
    }
    if (!doc->IsModified()) return true;
    switch (HostMessage("课程表数据有变动,是否保存?", "提示", MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case MsgResult::Yes:
        if (doc->SaveCourseFile()) return true;
        // The changes stay, and so does the program.
        if (!doc->SaveDeclined()) HostMessage("保存失败!");
        return false;
    case MsgResult::No: return true;
    default: return false;
    }
}

void CFileCommands::ReopenLastCourse() {
    ShellDocument* doc = MainDocument();
    const std::string path = settings_.CourseFilePath();
    if (path.empty() || !doc) return;
    // At start-up the user chose no file: the messages here name the one tried.
    if (!FileExists(path)) {
        settings_.SetCourseFilePath("");  // said once
        HostMessage("上次打开的课程表文件不存在:\r\n" + path, {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (doc->OpenCourseFile(path)) return;
    const CourseFileProblem problem = doc->OpenProblem();
    ShowOpenFailed(path, problem);
    // A file in use, or one that a read-only file, folder or disk or a failing disk keeps from
    // opening now, may open at the next start.
    if (problem != CourseFileProblem::Busy && problem != CourseFileProblem::ReadOnly &&
        problem != CourseFileProblem::NoWritePermission &&
        problem != CourseFileProblem::HeaderNotWritten &&
        problem != CourseFileProblem::UnfinishedSaveReadOnly && problem != CourseFileProblem::JournalNotMovedAside &&
        problem != CourseFileProblem::JournalOfOtherUser && problem != CourseFileProblem::UnfinishedSaveOtherUsersJournal)
        settings_.SetCourseFilePath("");
}

std::string CFileCommands::ChooseNewCourseFile() {
    ShellDocument* doc = MainDocument();
    const char* home = std::getenv("HOME");
    return ChooseFile(false, "另存为", "保存", "保存位置  ",
                      NewFileDialogFolder(doc && doc->IsOpen() ? doc->FilePath() : std::string(), home ? home : ""));
}

void CFileCommands::CourseFileMoved(const std::string& path) {
    settings_.SetCourseFilePath(path);
    CurrentHost().InvalidateMainWindow();
}
