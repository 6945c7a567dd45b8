#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The per-user settings in place of the registry: one INI file,
// $XDG_CONFIG_HOME/qinghe-course/settings.ini ($HOME/.config when XDG_CONFIG_HOME is unset
// or not absolute). The location is read from the environment at every call unless a file
// is given. The folder is created on the first write; failed writes are ignored.
class SettingsStore {
public:
    SettingsStore() = default;
    explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

    // The settings file as the environment names it now.
    static std::filesystem::path DefaultFilePath();
    std::filesystem::path FilePath() const { return file_ ? *file_ : DefaultFilePath(); }

    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;
    bool WriteInt(std::string_view section, std::string_view key, int value) const;

    // [Ado] CourseFilePath: the timetable open last ("" when none).
    std::string CourseFilePath() const;
    void SetCourseFilePath(std::string_view path) const;

    // [Workspace] ApplicationLook: command id of the visual theme.
    static constexpr int kDefaultApplicationLook = 215;
    int ApplicationLook() const;
    void SetApplicationLook(int themeId) const;

    // [Export] LastFolder: the folder of the file chosen last in the dialog of an export, a
    // printed PDF file or an import.
    std::string LastExportImportFolder() const;
    void SetLastExportImportFolder(std::string_view folder) const;

private:
    std::optional<std::filesystem::path> file_;
};
