#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A disk that fails under a timetable, for tests: SQLite's reads, writes and deletes go through
// a shim over the default VFS, registered as the default while one of these lives, and the
// program's own reads of a file's bytes through ReadFileAt's hook; and the order of what
// reaches it.

// Reads of one file fail as a failing disk's or a USB stick's do (EIO), for the scope. Only
// reads that reach past the first `from` bytes fail (0: every read, as of a dead stick); the
// file is told by its device and inode, under any name. Given a folder, the reads of every
// file in it fail so (files made there later included). With Fault::Zeros, SQLite's reads
// give zeros past those bytes instead, as a disk that lost them does (the program's own
// reads still fail).
class FailingReads {
public:
    enum class Fault { Error, Zeros };
    explicit FailingReads(const std::filesystem::path& file, std::int64_t from = 4096, Fault fault = Fault::Error);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};

// The disk of a folder full, for the scope: a write through SQLite that would grow a file of
// the folder (a new journal's every write) fails as on a full disk (SQLITE_FULL); one over
// bytes the file holds takes no room and goes through.
class FullDisk {
public:
    explicit FullDisk(const std::filesystem::path& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// A process cut short at a write, for a forked child (RunInChild), for the scope: the
// `nth` write of SQLite into one file (told by its device and inode, under any name) kills
// the process (SIGKILL) before it is made, as a crash or a power cut would end it there.
class KilledAtWrite {
public:
    KilledAtWrite(const std::filesystem::path& file, int nth);
    ~KilledAtWrite();
    KilledAtWrite(const KilledAtWrite&) = delete;
    KilledAtWrite& operator=(const KilledAtWrite&) = delete;
};

// SQLite's writes into one file (told by its device and inode, under any name) fail as a
// pulled USB stick's do (SQLITE_IOERR_WRITE), for the scope: its `nth` write and, with
// `count`, so many in all (0: every later one too).
class FailingWrites {
public:
    FailingWrites(const std::filesystem::path& file, int nth, int count = 0);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

// The order of what reaches the disk in one folder, for the scope: SQLite's deletes of its
// files, each followed by the sync of the folder where SQLite asks for it, the program's own
// syncs of the folder (SyncFolder), and the program's writes of a file's first bytes (the
// header swaps). Each a line: "delete NAME", "sync folder", "restore header NAME" or
// "sign NAME". Not with FailingHeadWrites or FaultyFolder.
class RecordedFileOrder {
public:
    explicit RecordedFileOrder(const std::filesystem::path& folder);
    ~RecordedFileOrder();
    RecordedFileOrder(const RecordedFileOrder&) = delete;
    RecordedFileOrder& operator=(const RecordedFileOrder&) = delete;

    std::vector<std::string> Events() const;
};

// The program's writes of a file's first bytes (the header swaps) in one folder fail with
// `err` (EIO, ENOSPC, EROFS) for the scope, at the write or at its flush: those that put
// SQLite's header back before a connection, those that write the signature after one, or both.
class FailingHeadWrites {
public:
    enum class Step { Write, Flush };
    enum class Swap { Restore, Sign, Both };
    FailingHeadWrites(const std::filesystem::path& folder, int err, Step step, Swap swap = Swap::Both);
    ~FailingHeadWrites();
    FailingHeadWrites(const FailingHeadWrites&) = delete;
    FailingHeadWrites& operator=(const FailingHeadWrites&) = delete;
};

// A folder whose file system fails SQLite, for the scope. Once SQLite deleted a file there (a
// commit's journal), the file is gone, and then
// - NoFolderSync: the folder cannot be synced, as a VirtualBox shared folder cannot: SQLite's
//   sync of it after the delete, where SQLite asks for one, fails (SQLITE_IOERR_DIR_FSYNC), and
//   so do the program's own (SyncFolder: EINVAL);
// - DeleteReportedFailed: the delete is reported failed (SQLITE_IOERR_DELETE), as by a network
//   share whose answer to the unlink was lost.
// Or, before anything reaches the file:
// - JournalSyncFails: the sync of a journal there fails (SQLITE_IOERR_FSYNC), as on a stick
//   pulled as the commit begins.
// Or once the journal is on the disk:
// - FileSyncFails: every sync of a database file there fails (SQLITE_IOERR_FSYNC), the commit's
//   and that of SQLite's rollback after it, as on a disk that fails every flush from then on;
//   the journal stays beside the file.
// Not with RecordedFileOrder.
class FaultyFolder {
public:
    enum class Fault { NoFolderSync, DeleteReportedFailed, JournalSyncFails, FileSyncFails };
    FaultyFolder(const std::filesystem::path& folder, Fault fault);
    ~FaultyFolder();
    FaultyFolder(const FaultyFolder&) = delete;
    FaultyFolder& operator=(const FaultyFolder&) = delete;
};
