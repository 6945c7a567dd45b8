#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// Whole-file reads and writes for tests. Never use them on a file while a connection
// to it is open: closing a second descriptor drops sqlite3's locks.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
// Whether `actual` and `expected` hold the same bytes. A difference is told in a few lines, however
// large the two: both sizes, the first byte where they differ and up to 16 bytes of each about it,
// in hex. For whole files: EXPECT_EQ would print both of them.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);
// SameBytes on what `file` holds; a file that cannot be read fails, naming why.
::testing::AssertionResult FileHolds(const std::filesystem::path& file, const std::string& expected);
// Whether `copy` holds `source` byte for byte but for the header's identity (bytes 60-63),
// which is set and another: a backup, told from the timetable it copies by its journals.
bool IsCopyWithItsOwnIdentity(const std::string& copy, const std::string& source);
// Runs `change` on `file`, then puts back its modification time, as a disk fault leaves a
// file: its bytes changed, its size and time not.
void ChangeKeepingTime(const std::filesystem::path& file, const std::function<void()>& change);
// The bytes this process has read through the system's calls (read, pread, sendfile and the
// like, of any file, from the disk or its cache): the kernel's count in /proc/self/io. -1 where
// it cannot be read.
std::int64_t BytesReadByThisProcess();
