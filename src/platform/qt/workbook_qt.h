#pragma once
#include <string>

#include "platform/settings.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_show.h"

class QWidget;

// The program's save dialog ("另存为") for an exported file: its filter and default
// extension ("*.xlsx" for workbooks), overwrite confirmation, the program's file list. It
// starts in the folder of the file chosen last in an export's or an import's dialog, else in
// the open timetable's folder (the settings name the timetable open last, which is the open
// one while any is), else in the home folder (WorkbookDialogFolder); the folder chosen is
// remembered for the next time.
class SaveDialogTargetChooser : public WorkbookTargetChooser {
public:
    explicit SaveDialogTargetChooser(QWidget* parent, std::string filter = kXlsxFilter,
                                     std::string defaultExt = kXlsxDefaultExt, SettingsStore settings = {});
    std::optional<std::string> chooseTarget(const std::string& defaultName) override;

private:
    QWidget* parent_;
    std::string filter_;
    std::string defaultExt_;
    SettingsStore settings_;
};

class CCourseFileDlg;
// Runs the open dialog of an import, as the caller set it up, where the save dialogs of
// exports start (a folder that can be read will do); the folder of the file chosen is
// remembered for the next export or import. True when a file was chosen.
bool RunImportDialog(CCourseFileDlg& dialog, SettingsStore settings = {});

// Opens a file with the desktop's default program.
class DesktopOpener : public WorkbookOpener {
public:
    bool open(const std::string& path) override;
};

// The program's hand-over of an export: the save dialog and the desktop opener, or,
// with QH_EXPORT_DIR set, that folder and no opening.
ShowOutcome ShowWorkbookToUser(const Workbook& workbook, const std::string& defaultName, QWidget* parent);
