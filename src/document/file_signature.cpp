#include "document/file_signature.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/exception.h"
#include "platform/file_replace.h"
#include "platform/format.h"
#include "platform/globals.h"


std::vector<std::string> CourseTableNames() {
    std::vector<std::string> names;
    for (const TableDef& t : CourseTables()) names.emplace_back(t.name);
    return names;
}

bool PlainFileHoldsTables(const std::filesystem::path& file, const std::vector<std::string>& tables) {
    try {
        Db probe(file, DbOpenMode::Inspect);
        return probe.HasTables(tables);
    } catch (const DbError&) {
        return false;
    }
}

namespace {

// The byte a connection's lock takes: just past the bytes SQLite locks (from 1 GiB on),
// far beyond a timetable's data, so that no reader of the file (on a file system whose
// locks are mandatory too), no lock of SQLite and no part file's lock ever meets it.
constexpr off_t kSwapLockByte = 0x40000000 + 512;
constexpr auto kSwapLockPoll = std::chrono::milliseconds(10);
// Files renamed over the path one after another while the lock was taken: past these the
// file counts as in use (another program is writing it).
constexpr int kSwapLockReopens = 8;

std::atomic<std::int64_t> g_connectionWaitMs{0};  // 0: kConnectionWait

std::chrono::milliseconds ConnectionWait() {
    const std::int64_t ms = g_connectionWaitMs.load();
    return ms > 0 ? std::chrono::milliseconds(ms) : kConnectionWait;
}

std::function<void()>& BeforeConnectionLockHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& CourseFileCopyReadHook() {
    static std::function<void()> hook;
    return hook;
}

// True when `fd` is the file the path names now (device and inode).
bool IsFileAtPath(int fd, const std::filesystem::path& file) {
    struct stat held {}, named {};
    return fstat(fd, &held) == 0 && stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// The lock of one connection to the file `file` names, taken within the wait (the wait
// cursor on while another connection holds it). An invalid descriptor when the file
// cannot be opened for writing or has no locks (the restore goes on as without), and
// `busy` when another connection held it all the while or new files kept taking its place.
UniqueFd WaitForConnectionLock(const std::filesystem::path& file, Host& host, bool& busy) {
    busy = false;
    const auto deadline = std::chrono::steady_clock::now() + ConnectionWait();
    std::optional<WaitCursorGuard> wait;
    for (int reopen = 0; reopen <= kSwapLockReopens; ++reopen) {
        UniqueFd fd = OpenExistingReadWrite(file);
        if (!fd.valid()) return fd;
        if (BeforeConnectionLockHook()) BeforeConnectionLockHook()();
        for (;;) {
            const int err = LockFileBytes(fd.get(), kSwapLockByte, 1, false);
            if (err == 0) break;
            if (err != EAGAIN && err != EACCES) return UniqueFd();
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                busy = true;
                return UniqueFd();
            }
            if (!wait) wait.emplace(host);
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kSwapLockPoll, deadline - now));
        }
        // Another program's save may have renamed a new file over the path meanwhile: the
        // lock must be that file's.
        if (IsFileAtPath(fd.get(), file)) return fd;
    }
    busy = true;
    return UniqueFd();
}

bool StartsWithPlainHeader(const std::filesystem::path& file) {
    UniqueFd fd = OpenRegularFile(file, O_RDONLY);
    if (!fd.valid()) return false;
    FileHead head{};
    return ReadFileHead(fd.get(), head) == static_cast<int>(kFileHeadSize) && head == kSqliteFileHeader;
}

// Why WriteJetHeader refused the file.
CourseFileProblem DiagnoseRefusal(const std::filesystem::path& file) {
    UniqueFd fd = OpenExistingReadWrite(file);
    if (!fd.valid()) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return CourseFileProblem::ReadOnly;
        if (errno == EINVAL) return CourseFileProblem::NotACourseFile;  // a FIFO, socket, device or folder
        return CourseFileProblem::None;
    }
    FileHead head{};
    if (ReadFileHead(fd.get(), head) != static_cast<int>(kFileHeadSize) || head != kCourseFileSignature)
        return CourseFileProblem::NotACourseFile;
    return CourseFileProblem::None;
}

// Whether the database `db` is sound as far as SQLite can tell: every page, record and
// index entry in its place.
bool PassesIntegrityCheck(Db& db) {
    DbStatement check = db.Prepare("PRAGMA integrity_check(1)");
    return check.Step() && check.Column(0).Get<std::string>() == "ok";
}

// Signs a copy of a timetable file, with the signature or left with the plain SQLite
// header, once it is found whole: every table of a timetable in a database SQLite finds
// sound. 0, kCopyNotCourseFile or the errno of signing it.
int SignCourseFileCopy(const std::filesystem::path& copy) {
    if (!WriteJetHeader(copy)) return kCopyNotCourseFile;
    bool whole = false;
    try {
        Db db(copy, DbOpenMode::Inspect);
        whole = db.HasTables(CourseTableNames()) && PassesIntegrityCheck(db);
    } catch (const DbError&) {
    }
    if (!whole) return kCopyNotCourseFile;
    return SignFileInPlace(copy);
}

}  // namespace

void SetConnectionWaitForTesting(std::chrono::milliseconds wait) { g_connectionWaitMs = wait.count(); }

void SetBeforeConnectionLockForTesting(std::function<void()> hook) { BeforeConnectionLockHook() = std::move(hook); }

UniqueFd LockForConnection(const std::filesystem::path& file, Host& host, bool& busy) {
    UniqueFd lock = WaitForConnectionLock(file, host, busy);
    // Said once the wait cursor is gone.
    if (busy)
        host.MessageBox(DbErrorExplanation(SQLITE_BUSY), "错误提示", MsgButtons::Ok, MsgIcon::Exclamation,
                        MsgOwner::None);
    return lock;
}

std::optional<FileFingerprint> TakeFileFingerprint(const std::filesystem::path& file) {
    UniqueFd fd = OpenRegularFile(file, O_RDONLY);
    struct stat st {};
    if (!fd.valid() || fstat(fd.get(), &st) != 0) return std::nullopt;
    unsigned char b[4] = {};
    std::size_t done = 0;
    while (done < sizeof b) {
        const ssize_t n = pread(fd.get(), b + done, sizeof b - done, static_cast<off_t>(24 + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;  // a short file: the bytes missing count as zero
        done += static_cast<std::size_t>(n);
    }
    FileFingerprint f;
    f.device = static_cast<std::uint64_t>(st.st_dev);
    f.inode = static_cast<std::uint64_t>(st.st_ino);
    f.size = static_cast<std::int64_t>(st.st_size);
    f.mtimeSec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    f.mtimeNsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    f.changeCounter = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    return f;
}

bool FileUnchangedSince(const std::filesystem::path& file, const std::optional<FileFingerprint>& known) {
    return known && TakeFileFingerprint(file) == known;
}

bool FileUnchangedSince(Db& db, const std::optional<FileFingerprint>& known) {
    return known && db.FileChangeCounter() == known->changeCounter;
}

int WriteJetHeader(const std::filesystem::path& file) {
    UniqueFd fd = OpenExistingReadWrite(file);
    if (!fd.valid()) return 0;
    FileHead head{};
    if (ReadFileHead(fd.get(), head) != static_cast<int>(kFileHeadSize)) return 0;
    if (head == kSqliteFileHeader) return 1;
    if (head != kCourseFileSignature) return 0;
    return WriteFileHead(fd.get(), kSqliteFileHeader) ? 1 : 0;
}

int SignFileInPlace(const std::filesystem::path& file) {
    UniqueFd fd = OpenExistingReadWrite(file);
    if (!fd.valid()) return errno ? errno : EIO;
    FileHead head{};
    const int n = ReadFileHead(fd.get(), head);
    if (n < 0) return errno ? errno : EIO;
    if (n == static_cast<int>(kFileHeadSize) && head == kCourseFileSignature) return 0;
    if (n != static_cast<int>(kFileHeadSize) || head != kSqliteFileHeader) return EINVAL;
    if (!WriteFileHead(fd.get(), kCourseFileSignature)) return errno ? errno : EIO;
    return 0;
}

int WriteCourseFileSignature(const std::filesystem::path& file, const std::filesystem::path& appDir, Host& host) {
    if (!appDir.empty()) {
        std::error_code ec;
        std::filesystem::remove(appDir / "CourseData.dat", ec);
    }
    errno = 0;
    const int err = SignFileInPlace(file);
    if (err == 0) return 1;
    host.MessageBox("出现致命错误\r\n错误代码:" + FormatInt(err), "Error! ", MsgButtons::Ok, MsgIcon::None,
                    MsgOwner::None);
    return 0;
}

int WriteCourseFileSignature(const std::filesystem::path& file, Host& host) {
    return WriteCourseFileSignature(file, g_strAppDir, host);
}

SignedFileConnection::SignedFileConnection(std::filesystem::path file, Host& host, std::vector<std::string> tables)
    : SignedFileConnection(std::move(file), g_strAppDir, host, std::move(tables)) {}

SignedFileConnection::SignedFileConnection(std::filesystem::path file, std::filesystem::path appDir, Host& host,
                                           std::vector<std::string> tables)
    : file_(std::move(file)), appDir_(std::move(appDir)), host_(host) {
    bool busy = false;
    lock_ = LockForConnection(file_, host_, busy);
    if (busy) {
        problem_ = CourseFileProblem::Busy;
        return;
    }
    if (StartsWithPlainHeader(file_) && !PlainFileHoldsTables(file_, tables)) {
        foreign_ = true;
        problem_ = CourseFileProblem::NotACourseFile;
        return;
    }
    restored_ = WriteJetHeader(file_) != 0;
    if (!restored_) problem_ = DiagnoseRefusal(file_);
}

SignedFileConnection::~SignedFileConnection() {
    try {
        Sign();
    } catch (...) {
    }
}

Db& SignedFileConnection::Connect(DbOpenMode mode) {
    if (!restored_ || signed_) throw InvalidArgException("connection to a file whose header is not restored");
    db_ = Db(file_, mode);
    return db_;
}

void SignedFileConnection::Disconnect() { db_.Close(); }

int SignedFileConnection::Sign() {
    if (!restored_) return 0;
    if (signed_) return signResult_;
    db_ = Db();  // closes quietly if still open
    signed_ = true;
    signResult_ = WriteCourseFileSignature(file_, appDir_, host_);
    lock_ = UniqueFd();  // the next connection may go on
    return signResult_;
}

int CopyCourseFile(const std::filesystem::path& target, const std::filesystem::path& source, Host& host) {
    return ReplaceFileWithCopy(target, source, [&host](const std::filesystem::path& file, const FileReplacement& part) {
        bool busy = false;
        UniqueFd lock = LockForConnection(file, host, busy);
        if (busy) return kCopySourceInUse;
        const std::optional<FileFingerprint> before = TakeFileFingerprint(file);
        if (!before) return kReplaceUnreadableSource;
        if (const int err = CopyFileBytesTo(file, part.PartFd())) return err;
        if (CourseFileCopyReadHook()) CourseFileCopyReadHook()();
        // Every byte written, and no write to the file meanwhile that its fingerprint tells
        // (from a program that does not take the lock).
        struct stat copied {};
        if (fstat(part.PartFd(), &copied) != 0 || copied.st_size != before->size || TakeFileFingerprint(file) != before)
            return kReplaceSourceChanged;
        lock = UniqueFd();  // the next connection may go on: the copy is judged on its own
        // A write within one tick of the file's clock leaves its fingerprint as it was: the
        // copy itself must be whole. One that is not is blamed on such a write while the file
        // keeps changing.
        const int whole = SignCourseFileCopy(part.PartPath());
        if (whole == kCopyNotCourseFile && TakeFileFingerprint(file) != before) return kReplaceSourceChanged;
        return whole;
    });
}

std::string CourseCopyFailureText(int err) {
    if (err == kCopyNotCourseFile) return "要复制的文件不是完整的课程表文件,没有备份.";
    return ReplaceFailureText(err);
}

void SetCourseFileCopyReadForTesting(std::function<void()> hook) { CourseFileCopyReadHook() = std::move(hook); }
