#pragma once
#include <filesystem>
#include <string>

#include "platform/settings.h"

class ShellDocument;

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
    // succeeded).
    bool CanClose();
    // Opens the timetable of "CourseFilePath"; empties the setting when it does not open.
    void ReopenLastCourse();

    // The timetable template beside the program.
    static std::filesystem::path TemplatePath();

private:
    // Closes the open timetable before another is opened or made; false ends the command.
    bool CloseCurrent(ShellDocument* doc);

    SettingsStore settings_;
};
