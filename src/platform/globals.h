#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// Objects that exist once for the whole program.

// The program directory: the current directory at start-up, set once. Every file of the
// program ("HanziKu.dat", "User.dat", the INI files, "source/source.qh") lies beside it.
extern std::filesystem::path g_strAppDir;

// Name of the single-instance marker of the main window.
inline constexpr std::string_view g_strWindowProp = "青禾智编2.0-岫川科技";

// Application title (string 57344): the caption of every message box without its own.
inline constexpr std::string_view kAppTitle = "青禾智编2.0";
// Main window title (string 128).
inline constexpr std::string_view kMainFrameTitle = "青禾智编2.0.8";

// The user who logged in: name and type only; the password is never kept after the check.
struct CurrentUser {
    std::string name;
    int type = 0;
};
extern CurrentUser g_CurrentUser;
