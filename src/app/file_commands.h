#pragma once
#include <filesystem>
#include <string>

#include "platform/settings.h"

class ShellDocument;

// The folder of the open timetable, else of the last one opened, else `home`; a folder
// that no longer exists is passed over.
std::string FileDialogFolder(const std::string& openFile, const std::string& lastFile, const std::string& home);
// Where the dialog that names a new file for the open timetable starts: the open file's
// folder, else `home` where that folder is gone, no file can be made in it (a read-only
// disk, no permission) or its disk has no room for a file the size of the open one.
std::string NewFileDialogFolder(const std::string& openFile, const std::string& home);

// The commands on the timetable file as a whole: new from the template, open, save, back
// up, the questions before the program closes, and the reopening at start-up. They work on
// the main document and remember the last timetable in the settings.
class CFileCommands {
public:
    explicit CFileCommands(SettingsStore settings = {}) : settings_(std::move(settings)) {}

    void OnNewCourse();
    void OnOpenCourse();
    void OnSaveCourse();
    void OnBackupCourse();
    // True when the program may close (nothing open, or the user agreed and any save
    // succeeded). Where the open file may no longer hold the timetable, the whole save is
    // offered in place of the question on changes, changes or not.
    bool CanClose();
    // Opens the timetable of "CourseFilePath". A file that is gone is reported with its
    // path; one that cannot be opened is explained as the Open command does, naming the
    // file. The setting is kept for a file in use or read-only, so that the next start
    // tries again, and emptied for any other file that does not open.
    void ReopenLastCourse();

    // The save dialog in which the user names a new file for the open timetable; empty
    // when cancelled.
    std::string ChooseNewCourseFile();
    // The open timetable now lives in `path`: the next start reopens it there.
    void CourseFileMoved(const std::string& path);

    // The timetable template beside the program.
    static std::filesystem::path TemplatePath();

private:
    // Where the file dialogs start: the open timetable's folder, else the last one's.
    std::string StartFolder(ShellDocument* doc) const;
    // Closes the open timetable before another is opened or made; false ends the command.
    bool CloseCurrent(ShellDocument* doc);

    SettingsStore settings_;
};
