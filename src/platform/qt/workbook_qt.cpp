/*
 * Connects workbook export and import to Qt's dialogs and desktop. SaveDialogTargetChooser and
 * RunImportDialog both start their dialogs in a folder that WorkbookDialogFolder picks, and both
 * store the chosen file's folder back into the settings, so exports and imports share one
 * remembered folder. ShowWorkbookToUser chooses between this interactive pair and a folder-based,
 * non-opening pair.
 */
#include "platform/qt/workbook_qt.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <filesystem>

#include "platform/qt/course_file_dlg.h"
#include "platform/qt/qt_text.h"

SaveDialogTargetChooser::SaveDialogTargetChooser(QWidget* parent, std::string filter, std::string defaultExt,
                                                 SettingsStore settings)
    : parent_(parent), filter_(std::move(filter)), defaultExt_(std::move(defaultExt)), settings_(std::move(settings)) {}

std::optional<std::string> SaveDialogTargetChooser::chooseTarget(const std::string& defaultName) {
    CCourseFileDlg dialog(false, defaultExt_, defaultName, filter_, parent_);
    // DialogFile::Written asks for a folder the file can be written to.
    dialog.m_strInitialDir = WorkbookDialogFolder(settings_.LastExportImportFolder(), settings_.CourseFilePath(),
                                                  ToStdString(QDir::homePath()), DialogFile::Written);
    // On cancel, nothing is returned and the remembered folder is left as it was.
    if (dialog.DoModal() != CCourseFileDlg::OK) return std::nullopt;
    const std::string path = dialog.GetPathName();
    settings_.SetLastExportImportFolder(std::filesystem::path(path).parent_path().string());
    return path;
}

bool RunImportDialog(CCourseFileDlg& dialog, SettingsStore settings) {
    dialog.m_strInitialDir = WorkbookDialogFolder(settings.LastExportImportFolder(), settings.CourseFilePath(),
                                                  ToStdString(QDir::homePath()), DialogFile::Read);
    if (dialog.DoModal() != CCourseFileDlg::OK) return false;
    settings.SetLastExportImportFolder(std::filesystem::path(dialog.GetPathName()).parent_path().string());
    return true;
}

bool DesktopOpener::open(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

ShowOutcome ShowWorkbookToUser(const Workbook& workbook, const std::string& defaultName, QWidget* parent) {
    // When HeadlessExportFolder gives a folder, the file is written there, and the opener only
    // records the path instead of launching a program.
    if (const auto folder = HeadlessExportFolder()) {
        FolderTargetChooser chooser(*folder);
        RecordingOpener opener;
        return showWorkbook(workbook, defaultName, chooser, opener);
    }
    SaveDialogTargetChooser chooser(parent);
    DesktopOpener opener;
    return showWorkbook(workbook, defaultName, chooser, opener);
}
