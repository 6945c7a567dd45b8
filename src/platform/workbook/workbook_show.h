#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/workbook/workbook.h"

// Handing an exported workbook to the user: choose a target, save, open it with the
// desktop's default program. The chooser and the opener are injected.

class WorkbookTargetChooser {
public:
    virtual ~WorkbookTargetChooser() = default;
    // The full path to save to, or nothing when the user cancels.
    virtual std::optional<std::string> chooseTarget(const std::string& defaultName) = 0;
};

class WorkbookOpener {
public:
    virtual ~WorkbookOpener() = default;
    virtual bool open(const std::string& path) = 0;
};

// Saves into a fixed folder under the default name, adding " (2)", " (3)" ... before
// the extension while the name is taken.
class FolderTargetChooser : public WorkbookTargetChooser {
public:
    explicit FolderTargetChooser(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> chooseTarget(const std::string& defaultName) override;

private:
    std::string folder_;
};

// Opens nothing; remembers the paths it was given.
class RecordingOpener : public WorkbookOpener {
public:
    bool open(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
    std::vector<std::string> opened;
};

enum class ShowOutcome { Cancelled, SaveFailed, Opened, OpenFailed };

// Cancel ends quietly; a failed save shows the workbook error; a failed open shows
// where the file was saved. `savedPath` receives the target once saved.
ShowOutcome showWorkbook(const Workbook& workbook, const std::string& defaultName, WorkbookTargetChooser& chooser,
                         WorkbookOpener& opener, std::string* savedPath = nullptr);

// The message for a saved workbook that could not be opened.
std::string WorkbookNotOpenedText(const std::string& path);

// QH_EXPORT_DIR: when set (and not empty), exports are saved into that folder without
// a dialog and are not opened. For headless runs.
inline constexpr const char* kExportDirVariable = "QH_EXPORT_DIR";
std::optional<std::string> HeadlessExportFolder();

// The save dialog's filter and default extension for a PDF file printed in place of paper
// (a workbook's are kXlsxFilter and kXlsxDefaultExt).
inline constexpr const char* kPdfFilter = "PDF文件(*.pdf)|*.pdf|";
inline constexpr const char* kPdfDefaultExt = "*.pdf";

// What the file chosen in a dialog is for: written (an export, a printed PDF file) or read
// (an import).
enum class DialogFile { Written, Read };
// Where the dialog of an export or an import starts: the folder of the file chosen last in
// one of them, else the open timetable's folder, else `home`. A folder that is gone, or that
// this user cannot make files in (Written) or list and read (Read), is passed over.
std::string WorkbookDialogFolder(const std::string& lastFolder, const std::string& openCourseFile,
                                 const std::string& home, DialogFile file);
