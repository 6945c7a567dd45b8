#include "document/file_signature.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "platform/exception.h"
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
constexpr int kSwapLockPolls = 300;  // 3 s: a large timetable's open or save

// The lock of one connection to `file`, taken within the bound. An invalid descriptor when
// the file cannot be opened for writing or has no locks (the restore goes on as without),
// and `busy` when another connection held it all the while.
UniqueFd LockForConnection(const std::filesystem::path& file, bool& busy) {
    busy = false;
    UniqueFd fd = OpenExistingReadWrite(file);
    if (!fd.valid()) return fd;
    for (int poll = 0;; ++poll) {
        const int err = LockFileBytes(fd.get(), kSwapLockByte, 1, false);
        if (err == 0) return fd;
        if (err != EAGAIN && err != EACCES) return UniqueFd();
        if (poll == kSwapLockPolls) break;
        std::this_thread::sleep_for(kSwapLockPoll);
    }
    busy = true;
    return UniqueFd();
}

bool StartsWithPlainHeader(const std::filesystem::path& file) {
    UniqueFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    FileHead head{};
    return ReadFileHead(fd.get(), head) == static_cast<int>(kFileHeadSize) && head == kSqliteFileHeader;
}

}  // namespace

CourseFileProblem DiagnoseCourseFile(const std::filesystem::path& file) {
    UniqueFd fd = OpenExistingReadWrite(file);
    if (!fd.valid()) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return CourseFileProblem::ReadOnly;
        return CourseFileProblem::None;
    }
    FileHead head{};
    if (ReadFileHead(fd.get(), head) != static_cast<int>(kFileHeadSize) || head != kCourseFileSignature)
        return CourseFileProblem::NotACourseFile;
    return CourseFileProblem::None;
}

std::optional<FileFingerprint> TakeFileFingerprint(const std::filesystem::path& file) {
    // Non-blocking, so that a pipe put in the file's place cannot hang the open.
    UniqueFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.valid() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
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
    lock_ = LockForConnection(file_, busy);
    if (busy) {
        host_.MessageBox(DbErrorExplanation(SQLITE_BUSY), "错误提示", MsgButtons::Ok, MsgIcon::Exclamation,
                         MsgOwner::None);
        return;
    }
    if (StartsWithPlainHeader(file_) && !PlainFileHoldsTables(file_, tables)) {
        foreign_ = true;
        return;
    }
    restored_ = WriteJetHeader(file_) != 0;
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
