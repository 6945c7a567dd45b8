#pragma once
#include <filesystem>
#include <functional>
#include <string>

// Whole-file reads and writes for tests. Never use them on a file while a connection
// to it is open: closing a second descriptor drops sqlite3's locks.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
// Whether `copy` holds `source` byte for byte but for the header's identity (bytes 60-63),
// which is set and another: a backup, told from the timetable it copies by its journals.
bool IsCopyWithItsOwnIdentity(const std::string& copy, const std::string& source);
// Runs `change` on `file`, then puts back its modification time, as a disk fault leaves a
// file: its bytes changed, its size and time not.
void ChangeKeepingTime(const std::filesystem::path& file, const std::function<void()>& change);
