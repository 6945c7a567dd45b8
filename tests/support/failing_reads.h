#pragma once
#include <cstdint>
#include <filesystem>

// Reads of one file that fail as a failing disk's or a USB stick's do (EIO), for the scope:
// SQLite's reads through a shim over the default VFS, registered as the default, and the
// byte copies of the file through the copy's read hook. Only reads that reach past the
// first `from` bytes fail, so that the file's header still reads; the file is told by its
// device and inode, under any name.
class FailingReads {
public:
    explicit FailingReads(const std::filesystem::path& file, std::int64_t from = 4096);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};
