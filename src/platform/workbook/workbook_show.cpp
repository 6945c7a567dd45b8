/*
 * Saves an exported workbook and opens it, and picks the folders that exports and dialogs use.
 * showWorkbook asks the injected chooser for a target, saves while the wait cursor shows, and then
 * asks the injected opener to open the file. Each failure ends the call with its own outcome and
 * message.
 */
#include "platform/workbook/workbook_show.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/format.h"
#include "platform/host.h"

std::optional<std::string> FolderTargetChooser::chooseTarget(const std::string& defaultName) {
    namespace fs = std::filesystem;
    const fs::path name(defaultName);
    const std::string stem = name.stem().string();
    const std::string ext = name.extension().string();
    fs::path candidate = fs::path(folder_) / name;
    std::error_code ec;
    // When exists() fails it returns false with `ec` set, so the candidate is taken as it is. A
    // taken "课表.xlsx" becomes "课表 (2).xlsx", then "课表 (3).xlsx".
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = fs::path(folder_) / (stem + " (" + FormatInt(n) + ")" + ext);
    return candidate.string();
}

std::string WorkbookNotOpenedText(const std::string& path) {
    return "工作簿已保存到:" + path + "\r\n但无法用默认程序打开它。";
}

ShowOutcome showWorkbook(const Workbook& workbook, const std::string& defaultName, WorkbookTargetChooser& chooser,
                         WorkbookOpener& opener, std::string* savedPath) {
    const std::optional<std::string> target = chooser.chooseTarget(defaultName);
    if (!target) return ShowOutcome::Cancelled;
    std::optional<WorkbookError> error;
    {
        // The guard's scope ends before any error box is shown, so the wait cursor is never up
        // over the message.
        WaitCursorGuard wait;
        error = workbook.save(*target);
    }
    if (error) {
        ShowWorkbookError(*error);
        return ShowOutcome::SaveFailed;
    }
    // The path is set before opening, so a caller still learns where the file went when the open
    // fails.
    if (savedPath) *savedPath = *target;
    if (!opener.open(*target)) {
        HostMessage(WorkbookNotOpenedText(*target), {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return ShowOutcome::OpenFailed;
    }
    return ShowOutcome::Opened;
}

std::optional<std::string> HeadlessExportFolder() {
    const char* v = std::getenv(kExportDirVariable);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

std::string WorkbookDialogFolder(const std::string& lastFolder, const std::string& openCourseFile,
                                 const std::string& home, DialogFile file) {
    namespace fs = std::filesystem;
    // X_OK is asked for too, because a folder must be searchable before files in it can be made or
    // read.
    const int mode = (file == DialogFile::Written ? W_OK : R_OK) | X_OK;
    const auto usable = [mode](const fs::path& folder) {
        std::error_code ec;
        return !folder.empty() && fs::is_directory(folder, ec) && ::access(folder.c_str(), mode) == 0;
    };
    if (usable(lastFolder)) return lastFolder;
    if (!openCourseFile.empty()) {
        const fs::path folder = fs::path(openCourseFile).parent_path();
        if (usable(folder)) return folder.string();
    }
    return home;
}
