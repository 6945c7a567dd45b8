#include "platform/under_sqlite_header_vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_head.h"

namespace {

constexpr const char* kUnderSqliteHeaderVfs = "qh-under-sqlite-header";

struct UnderHeaderFile {
    sqlite3_file base;
    struct Open {
        std::filesystem::path path;
        UniqueFd fd;
    }* open;
};

int UnderHeaderClose(sqlite3_file* f) {
    auto* file = reinterpret_cast<UnderHeaderFile*>(f);
    delete file->open;
    file->open = nullptr;
    return SQLITE_OK;
}

// The errno of the failed open, read or size of the main file this thread opened last, which
// SQLite asks for (xGetLastError) as it records the error on the connection.
thread_local int t_lastError = 0;

int FailedWithErrno(int rc) {
    t_lastError = errno ? errno : EIO;
    return rc;
}

int UnderHeaderRead(sqlite3_file* f, void* into, int amount, sqlite3_int64 at) {
    const auto* open = reinterpret_cast<UnderHeaderFile*>(f)->open;
    auto* bytes = static_cast<unsigned char*>(into);
    const auto size = static_cast<std::size_t>(amount);
    const ssize_t n = ReadFileFully(open->path, open->fd.get(), bytes, size, at);
    if (n < 0) return FailedWithErrno(SQLITE_IOERR_READ);
    const auto got = static_cast<std::size_t>(n);
    for (sqlite3_int64 i = at; i < at + amount && i < static_cast<sqlite3_int64>(kFileHeadSize); ++i)
        bytes[i - at] = kSqliteFileHeader[static_cast<std::size_t>(i)];
    if (got == size) return SQLITE_OK;
    std::memset(bytes + got, 0, size - got);  // SQLite asks the rest of a short read to be zeros
    return SQLITE_IOERR_SHORT_READ;
}

int UnderHeaderWrite(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int UnderHeaderTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
int UnderHeaderSync(sqlite3_file*, int) { return SQLITE_OK; }

int UnderHeaderFileSize(sqlite3_file* f, sqlite3_int64* size) {
    struct stat st {};
    if (::fstat(reinterpret_cast<UnderHeaderFile*>(f)->open->fd.get(), &st) != 0) return FailedWithErrno(SQLITE_IOERR_FSTAT);
    *size = static_cast<sqlite3_int64>(st.st_size);
    return SQLITE_OK;
}

int UnderHeaderLock(sqlite3_file*, int) { return SQLITE_OK; }
int UnderHeaderCheckReservedLock(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
int UnderHeaderFileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int UnderHeaderSectorSize(sqlite3_file*) { return 0; }
int UnderHeaderDeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_IMMUTABLE; }

const sqlite3_io_methods kUnderHeaderMethods = {
    1,
    UnderHeaderClose,
    UnderHeaderRead,
    UnderHeaderWrite,
    UnderHeaderTruncate,
    UnderHeaderSync,
    UnderHeaderFileSize,
    UnderHeaderLock,
    UnderHeaderLock,
    UnderHeaderCheckReservedLock,
    UnderHeaderFileControl,
    UnderHeaderSectorSize,
    UnderHeaderDeviceCharacteristics,
    nullptr,  // version 1: no shared memory (no WAL), no memory map
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int UnderHeaderOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    f->pMethods = nullptr;  // SQLite closes only a file given methods
    // A statement's temporary file (a sort) is the system's own.
    auto* system = static_cast<sqlite3_vfs*>(vfs->pAppData);
    if (!(flags & SQLITE_OPEN_MAIN_DB)) return system->xOpen(system, name, f, flags, outFlags);
    if (!name || (flags & SQLITE_OPEN_READWRITE)) return SQLITE_CANTOPEN;
    t_lastError = 0;
    UniqueFd fd = OpenRegularFile(name, O_RDONLY);
    if (!fd.valid()) return FailedWithErrno(SQLITE_CANTOPEN);
    auto* file = reinterpret_cast<UnderHeaderFile*>(f);
    file->open = new UnderHeaderFile::Open{name, std::move(fd)};
    f->pMethods = &kUnderHeaderMethods;
    if (outFlags) *outFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;
    return SQLITE_OK;
}

int UnderHeaderDelete(sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; }
int UnderHeaderAccess(sqlite3_vfs*, const char*, int, int* result) {
    *result = 0;  // no journal, no WAL beside the file
    return SQLITE_OK;
}
// A temporary file's failure is the system VFS's, its errno as it left it.
int UnderHeaderLastError(sqlite3_vfs*, int, char*) { return t_lastError ? t_lastError : errno; }

}  // namespace

// Its names, time and randomness are the system's own.
const char* UnderSqliteHeaderVfs() {
    static const bool registered = [] {
        sqlite3_vfs* system = sqlite3_vfs_find("unix");
        if (!system) return false;
        static sqlite3_vfs vfs = *system;
        vfs.iVersion = 1;
        vfs.pNext = nullptr;
        vfs.zName = kUnderSqliteHeaderVfs;
        vfs.pAppData = system;
        vfs.szOsFile = std::max(static_cast<int>(sizeof(UnderHeaderFile)), system->szOsFile);
        vfs.xOpen = UnderHeaderOpen;
        vfs.xDelete = UnderHeaderDelete;
        vfs.xAccess = UnderHeaderAccess;
        vfs.xGetLastError = UnderHeaderLastError;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? kUnderSqliteHeaderVfs : nullptr;
}
