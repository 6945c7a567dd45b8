#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

// INI files ("Ado.ini", "CourseSys.ini", "Course.ini", the settings store).
//
// Section and key names ignore ASCII case; the file name is resolved case-insensitively
// in its folder (an exact match wins). Every call reads the file afresh. Files are written
// as UTF-8 without BOM; a UTF-8 BOM, CRLF and LF are read, and a file's line ends are kept.

// The value as an integer: leading blanks, optional sign, decimal digits up to the first
// other character (no digits give 0). A missing file, section or key, or an empty value,
// gives `defaultValue`.
int GetProfileInt(const std::filesystem::path& path, std::string_view section, std::string_view key,
                  int defaultValue);

// The value without surrounding blanks and one pair of matching quotes, or `defaultValue`
// when the file, section or key is missing; cut to `size` - 1 UTF-16 units without
// splitting a character (size 0 gives "").
std::string GetProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                             std::string_view defaultValue,
                             std::size_t size = std::numeric_limits<std::size_t>::max());

// Sets `key` = `value` in `section`: replaces the section's first line of that key in place,
// else adds the key at the section's end, else appends the section; creates the file when
// missing. Every other line stays as it was. The file is replaced atomically; on failure
// the old file is left untouched and false is returned. Names or values that would break
// the line structure (line breaks, "=" in a key, "]" in a section) are refused.
bool WriteProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                        std::string_view value);

// The file that `path` names, looked up case-insensitively in its folder: the exact name
// when it exists, else the first entry whose name differs only in ASCII case, else `path`.
std::filesystem::path ResolveProfilePath(const std::filesystem::path& path);
