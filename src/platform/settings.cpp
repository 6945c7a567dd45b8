/*
 * Reads and writes the application's settings as sections and keys of an INI file, each accessor
 * passing FilePath() to the profile helpers. The default file is qinghe-course/settings.ini under
 * XDG_CONFIG_HOME, or else ~/.config. Writers create the file's folder first. Typed accessors map
 * the course file, the look and the export folder to fixed section and key names.
 */
#include "platform/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/format.h"
#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {
// The limit on a value's length that GetString passes to GetProfileString.
constexpr std::size_t kMaxValue = 32768;

// HOME when set and not empty, else the current user's password entry, else the temporary folder.
fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::temp_directory_path();
}
}  // namespace

fs::path SettingsStore::DefaultFilePath() {
    fs::path config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is ignored, as the XDG base-directory rules require.
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        config = xdg;
    else
        config = HomeFolder() / ".config";
    return config / "qinghe-course" / "settings.ini";
}

std::string SettingsStore::GetString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
    return GetProfileString(FilePath(), section, key, defaultValue, kMaxValue);
}

int SettingsStore::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    return GetProfileInt(FilePath(), section, key, defaultValue);
}

bool SettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
    const fs::path file = FilePath();
    std::error_code ec;
    // Folder creation errors stay in ec unchecked, so the write is still tried and its result
    // alone is returned.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    return WriteProfileString(file, section, key, value);
}

bool SettingsStore::WriteInt(std::string_view section, std::string_view key, int value) const {
    return WriteString(section, key, FormatInt(value));
}

std::string SettingsStore::CourseFilePath() const { return GetString("Ado", "CourseFilePath"); }

// The write's result is dropped, so the setter reports no failure.
void SettingsStore::SetCourseFilePath(std::string_view path) const { WriteString("Ado", "CourseFilePath", path); }

int SettingsStore::ApplicationLook() const { return GetInt("Workspace", "ApplicationLook", kDefaultApplicationLook); }

void SettingsStore::SetApplicationLook(int themeId) const { WriteInt("Workspace", "ApplicationLook", themeId); }

std::string SettingsStore::LastExportImportFolder() const { return GetString("Export", "LastFolder"); }

void SettingsStore::SetLastExportImportFolder(std::string_view folder) const {
    WriteString("Export", "LastFolder", folder);
}
