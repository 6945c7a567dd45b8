/*
 * Makes SQLite's file access, and the program's own hooks for reading files, swapping file headers
 * and syncing folders, fail or record events on chosen files and folders during a test. Each guard
 * object stores its target as a device-and-inode Node in a global while it lives. Most guards also
 * put a shim VFS in front of SQLite's default one. The shim's Open marks each file from those
 * globals, and its methods check the marks on every call, passing unmarked files straight through.
 * Only one guard of each kind may live at a time. Guards share the shim through a count, and it is
 * unregistered when the last one leaves.
 */
#include "support/failing_disk.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/file_head.h"
#include "platform/file_replace.h"

namespace {

// A node told by its device and inode, under any name.
struct Node {
    // False marks an unset node, so Is always fails and a cleared global matches no path.
    bool on = false;
    dev_t device = 0;
    ino_t inode = 0;

    // Throws rather than returning an unset node, so a guard on a missing path fails in its
    // constructor before it registers the shim.
    static Node Of(const std::filesystem::path& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("nothing at " + path.string());
        return {true, st.st_dev, st.st_ino};
    }
    // Stats the path on every check, so a file reached under another name still matches, but a
    // file replaced under the same name has a new inode and does not.
    bool Is(const std::filesystem::path& path) const {
        struct stat st {};
        return on && ::stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
    }
};

Node g_failingFile;  // a file, or a folder whose files' reads fail
bool g_failingFolder = false;
// Byte offset from which reads fail.
std::int64_t g_failingFrom = 0;
// When true, reads return their data zeroed from g_failingFrom on instead of an error.
bool g_failingZeros = false;
Node g_fullFolder;
Node g_killingFile;
// Counted from 1: the process dies on the g_killAt-th write to the file since the guard was made.
int g_killAt = 0;
int g_writesToKillingFile = 0;
Node g_headFolder;
Node g_failingWritesFile;
// Writes are numbered from 1. Those from g_failWritesFrom on fail, g_failWritesCount of them, or
// all of them where the count is 0.
int g_failWritesFrom = 0;
int g_failWritesCount = 0;
int g_writesToFailingFile = 0;
Node g_recordedFolder;
std::vector<std::string> g_recorded;
Node g_faultyFolder;
FaultyFolder::Fault g_folderFault = FaultyFolder::Fault::NoFolderSync;

// The path a descriptor of this process names, as the kernel tells it.
std::filesystem::path PathOfDescriptor(int fd) {
    // readlink writes no terminator, so the string is cut to the returned length. A failed
    // readlink gives an empty path, which matches no node.
    std::string path(4096, '\0');
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path.data(), path.size());
    path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return path;
}

// For example, with 100 as the start, a read of 50 bytes at 60 reaches 110 and fails, while a read
// of 60 bytes at 40 ends exactly at 100 and passes.
bool ReachesPastFrom(std::int64_t at, std::int64_t size) { return at + size > g_failingFrom; }

// In folder mode, any file directly inside the folder counts.
bool ReadsFail(const std::filesystem::path& file) {
    return g_failingFolder ? g_failingFile.Is(file.parent_path()) : g_failingFile.Is(file);
}

// A file of the shim: its methods and marks, then the default VFS's own file.
struct ShimFile {
    // Must come first, because SQLite passes back this sqlite3_file pointer and it is cast to
    // ShimFile. The default VFS's own file follows in the extra space that UseShim reserves
    // through szOsFile.
    sqlite3_file base;
    bool failing;  // the main file whose reads fail
    bool full;     // a file on the full disk
    bool killing;  // the file at whose write the process ends
    bool failingWrites;  // the file whose writes fail
    bool unsyncable;     // a journal, or a database file, of the faulty folder whose syncs fail
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile& Shim(sqlite3_file* f) { return *reinterpret_cast<ShimFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Shim(f).Real(); }
const sqlite3_io_methods& Methods(sqlite3_file* f) { return *Real(f)->pMethods; }

int Close(sqlite3_file* f) { return Methods(f).xClose(Real(f)); }
int Read(sqlite3_file* f, void* into, int amount, sqlite3_int64 at) {
    if (!Shim(f).failing || !g_failingFile.on || !ReachesPastFrom(at, amount))
        return Methods(f).xRead(Real(f), into, amount, at);
    if (!g_failingZeros) return SQLITE_IOERR_READ;
    const int rc = Methods(f).xRead(Real(f), into, amount, at);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    // For example, with 100 as the start, a 4096-byte read at 0 keeps bytes 0 to 99 and zeroes the
    // other 3996. A read starting past the start keeps nothing.
    const std::int64_t kept = std::max<std::int64_t>(0, g_failingFrom - at);
    std::memset(static_cast<char*>(into) + kept, 0, static_cast<std::size_t>(amount - kept));
    return SQLITE_IOERR_SHORT_READ;
}
int Write(sqlite3_file* f, const void* from, int amount, sqlite3_int64 at) {
    // SIGKILL allows no cleanup, so the file is left as a crash mid-save would leave it. The count
    // grows only while the guard lives.
    if (Shim(f).killing && g_killingFile.on && ++g_writesToKillingFile == g_killAt) ::kill(::getpid(), SIGKILL);
    // For example, with 3 as the start and 2 as the count, writes 3 and 4 fail and write 5 goes
    // through.
    if (Shim(f).failingWrites && g_failingWritesFile.on && ++g_writesToFailingFile >= g_failWritesFrom &&
        (g_failWritesCount == 0 || g_writesToFailingFile < g_failWritesFrom + g_failWritesCount))
        return SQLITE_IOERR_WRITE;
    if (Shim(f).full && g_fullFolder.on) {
        sqlite3_int64 size = 0;
        // On a full disk, writes that only overwrite existing bytes succeed, and any write that
        // would grow the file gets SQLITE_FULL.
        if (Methods(f).xFileSize(Real(f), &size) != SQLITE_OK || at + amount > size) return SQLITE_FULL;
    }
    return Methods(f).xWrite(Real(f), from, amount, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Methods(f).xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    // Only files that Open marked, and only while the faulty folder's guard lives.
    if (Shim(f).unsyncable && g_faultyFolder.on) return SQLITE_IOERR_FSYNC;
    return Methods(f).xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Methods(f).xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Methods(f).xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Methods(f).xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Methods(f).xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Methods(f).xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Methods(f).xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Methods(f).xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return Methods(f).xShmMap(Real(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Methods(f).xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Methods(f).xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Methods(f).xShmUnmap(Real(f), deleteFlag); }
// A failing file is never mapped: every page goes through Read.
int Fetch(sqlite3_file* f, sqlite3_int64 at, int amount, void** p) {
    if (Shim(f).failing) {
        *p = nullptr;
        return SQLITE_OK;
    }
    return Methods(f).xFetch(Real(f), at, amount, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Methods(f).xUnfetch(Real(f), at, p); }

// Version 3, matching UseShim's demand for a version 3 default VFS, so every entry forwards to a
// method that exists.
const sqlite3_io_methods kMethods = {3,        Close,     Read,      Write,        Truncate,          Sync,
                                     FileSize, Lock,      Unlock,    CheckReservedLock, FileControl,   SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

// A copy of the default VFS with only open and delete replaced. All other VFS methods are the
// default's own.
sqlite3_vfs g_shim;
int g_shimUsers = 0;

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile& shim = Shim(f);
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    // Read, kill and write faults apply only to the main database file, so journals pass. A full
    // disk applies to every file in its folder.
    shim.failing = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name && ReadsFail(name);
    shim.full = name && g_fullFolder.Is(std::filesystem::path(name).parent_path());
    shim.killing = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name && g_killingFile.Is(name);
    shim.failingWrites = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name && g_failingWritesFile.Is(name);
    // Zero for the other faults, so no file is unsyncable.
    const int unsyncableKind =
        g_folderFault == FaultyFolder::Fault::JournalSyncFails ? SQLITE_OPEN_MAIN_JOURNAL
        : g_folderFault == FaultyFolder::Fault::FileSyncFails  ? SQLITE_OPEN_MAIN_DB
                                                               : 0;
    shim.unsyncable = (flags & unsyncableKind) != 0 && name &&
                      g_faultyFolder.Is(std::filesystem::path(name).parent_path());
    // Cleared so that an open that fails before setting methods leaves null, which the next check
    // tests.
    shim.Real()->pMethods = nullptr;
    const int rc = real->xOpen(real, name, shim.Real(), flags, outFlags);
    // SQLite closes a file whose open failed only where it has methods.
    f->pMethods = shim.Real()->pMethods ? &kMethods : nullptr;
    return rc;
}

// A delete of the VFS below, recorded where its folder is the one recorded, and failed after
// the unlink where its folder is the faulty one.
int Delete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const std::filesystem::path folder = name ? std::filesystem::path(name).parent_path() : std::filesystem::path();
    const bool recorded = name && g_recordedFolder.Is(folder);
    const bool faulty = name &&
                        (g_folderFault == FaultyFolder::Fault::NoFolderSync ||
                         g_folderFault == FaultyFolder::Fault::DeleteReportedFailed) &&
                        g_faultyFolder.Is(folder);
    // The default VFS syncs the folder after the unlink where it is asked to; a faulty folder's
    // sync is the shim's, which fails.
    const int rc = real->xDelete(real, name, faulty ? 0 : syncFolder);
    // Only successful deletes are recorded, with the folder sync listed after the delete, as the
    // default VFS does it.
    if (recorded && rc == SQLITE_OK) {
        g_recorded.push_back("delete " + std::filesystem::path(name).filename().string());
        if (syncFolder) g_recorded.push_back("sync folder");
    }
    if (faulty && rc == SQLITE_OK) {
        // The file is already unlinked, yet the delete is reported as failed.
        if (g_folderFault == FaultyFolder::Fault::DeleteReportedFailed) return SQLITE_IOERR_DELETE;
        if (g_folderFault == FaultyFolder::Fault::NoFolderSync && syncFolder) return SQLITE_IOERR_DIR_FSYNC;
    }
    return rc;
}

// The shim as the default VFS while a user lives. Connections opened meanwhile keep it after,
// and it lives on.
void UseShim() {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real || real->iVersion < 3) throw std::runtime_error("no default VFS to put a shim over");
    // On a later use the default is already the shim. Copying it again would stack the shim over
    // itself, so g_shim is kept and only registered again.
    if (real->xOpen != Open) {
        g_shim = *real;
        g_shim.pNext = nullptr;
        g_shim.zName = "qh-failing-disk";
        g_shim.pAppData = real;
        // Room for the ShimFile marks, then the default VFS's file right after them.
        g_shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
        g_shim.xOpen = Open;
        g_shim.xDelete = Delete;
    }
    // The 1 makes the shim the default for connections opened from now on.
    if (sqlite3_vfs_register(&g_shim, 1) != SQLITE_OK) throw std::runtime_error("cannot register the VFS shim");
    ++g_shimUsers;
}

// Must pair with each UseShim. The count reaching 0 is what removes the shim.
void LeaveShim() {
    // The default VFS is the one below the shim again.
    if (--g_shimUsers == 0) sqlite3_vfs_unregister(&g_shim);
}

}  // namespace

FailingReads::FailingReads(const std::filesystem::path& file, std::int64_t from, Fault fault) {
    // Checked before UseShim, so a refused guard leaves the user count unchanged.
    if (g_failingFile.on) throw std::logic_error("reads of one file fail at a time");
    const Node node = Node::Of(file);
    UseShim();
    g_failingFile = node;
    // A folder as the target makes reads of every file in it fail.
    g_failingFolder = std::filesystem::is_directory(file);
    g_failingFrom = from;
    g_failingZeros = fault == Fault::Zeros;
    // Applies the same rule to reads the program makes outside SQLite.
    SetFileReadForTesting([](const std::filesystem::path& read, std::int64_t at, std::size_t size) {
        return ReadsFail(read) && ReachesPastFrom(at, static_cast<std::int64_t>(size));
    });
}

FailingReads::~FailingReads() {
    SetFileReadForTesting(nullptr);
    g_failingFile = {};
    g_failingFolder = false;
    LeaveShim();
}

FullDisk::FullDisk(const std::filesystem::path& folder) {
    if (g_fullFolder.on) throw std::logic_error("one disk is full at a time");
    const Node node = Node::Of(folder);
    UseShim();
    g_fullFolder = node;
}

FullDisk::~FullDisk() {
    g_fullFolder = {};
    LeaveShim();
}

KilledAtWrite::KilledAtWrite(const std::filesystem::path& file, int nth) {
    if (g_killingFile.on) throw std::logic_error("one file kills at a time");
    const Node node = Node::Of(file);
    UseShim();
    g_killingFile = node;
    g_killAt = nth;
    // The count restarts, so the target write is numbered from this guard's creation.
    g_writesToKillingFile = 0;
}

KilledAtWrite::~KilledAtWrite() {
    g_killingFile = {};
    LeaveShim();
}

FailingHeadWrites::FailingHeadWrites(const std::filesystem::path& folder, int err, Step step, Swap swap) {
    if (g_headFolder.on) throw std::logic_error("the header swaps of one folder fail at a time");
    // Uses no shim: header writes go only through the program's hook.
    g_headFolder = Node::Of(folder);
    SetFileHeadWriteForTesting([err, step, swap](int fd, const FileHead& head, bool flush) {
        // Returning err fails the call and 0 lets it proceed. Only descriptors in the folder are
        // affected, and only the chosen step, either the write or its flush.
        if (!g_headFolder.Is(PathOfDescriptor(fd).parent_path()) || flush != (step == Step::Flush)) return 0;
        // The signature starts with a byte no SQLite header has.
        const bool signing = head[0] == 0x80;
        // Both fails every header swap. Otherwise, Sign fails only the writes that sign, and the
        // other choice fails only header restores.
        return swap == Swap::Both || signing == (swap == Swap::Sign) ? err : 0;
    });
}

FailingHeadWrites::~FailingHeadWrites() {
    SetFileHeadWriteForTesting(nullptr);
    g_headFolder = {};
}

FailingWrites::FailingWrites(const std::filesystem::path& file, int nth, int count) {
    if (g_failingWritesFile.on) throw std::logic_error("the writes of one file fail at a time");
    const Node node = Node::Of(file);
    UseShim();
    g_failingWritesFile = node;
    g_failWritesFrom = nth;
    g_failWritesCount = count;
    g_writesToFailingFile = 0;
}

FailingWrites::~FailingWrites() {
    g_failingWritesFile = {};
    LeaveShim();
}

RecordedFileOrder::RecordedFileOrder(const std::filesystem::path& folder) {
    if (g_recordedFolder.on) throw std::logic_error("one folder is recorded at a time");
    const Node node = Node::Of(folder);
    UseShim();
    g_recordedFolder = node;
    g_recorded.clear();
    // Records unflushed header writes only, so each swap appears once in the log.
    SetFileHeadWriteForTesting([](int fd, const FileHead& head, bool flush) {
        const std::filesystem::path file = PathOfDescriptor(fd);
        if (!flush && g_recordedFolder.Is(file.parent_path()))
            g_recorded.push_back((head[0] == 0x80 ? "sign " : "restore header ") + file.filename().string());
        return 0;
    });
    SetFolderSyncForTesting([](const std::filesystem::path& folder) {
        if (g_recordedFolder.Is(folder)) g_recorded.push_back("sync folder");
        return 0;
    });
}

RecordedFileOrder::~RecordedFileOrder() {
    SetFolderSyncForTesting(nullptr);
    SetFileHeadWriteForTesting(nullptr);
    g_recordedFolder = {};
    LeaveShim();
}

// Returns a copy, so later events do not change a list already taken.
std::vector<std::string> RecordedFileOrder::Events() const { return g_recorded; }

FaultyFolder::FaultyFolder(const std::filesystem::path& folder, Fault fault) {
    if (g_faultyFolder.on) throw std::logic_error("one folder is faulty at a time");
    const Node node = Node::Of(folder);
    UseShim();
    g_faultyFolder = node;
    g_folderFault = fault;
    // The other faults act through the shim's sync and delete, so they leave the folder-sync hook
    // alone.
    if (fault == Fault::NoFolderSync)
        SetFolderSyncForTesting([](const std::filesystem::path& synced) { return g_faultyFolder.Is(synced) ? EINVAL : 0; });
}

FaultyFolder::~FaultyFolder() {
    SetFolderSyncForTesting(nullptr);
    g_faultyFolder = {};
    LeaveShim();
}
