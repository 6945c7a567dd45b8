#include "document/file_signature.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/exception.h"
#include "platform/db_commit.h"
#include "platform/file_replace.h"
#include "platform/format.h"
#include "platform/globals.h"


std::vector<std::string> CourseTableNames() {
    std::vector<std::string> names;
    for (const TableDef& t : CourseTables()) names.emplace_back(t.name);
    return names;
}

bool PlainFileHoldsTables(const std::filesystem::path& file, const std::vector<std::string>& tables,
                          std::optional<DbError>* error) {
    if (error) error->reset();
    try {
        Db probe(file, DbOpenMode::Inspect);
        return probe.HasTables(tables);
    } catch (const DbError& e) {
        if (error) *error = e;
        return false;
    }
}

FileDamage FileDamageOf(const DbError& e) {
    switch (e.PrimaryCode()) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return FileDamage::Damaged;
    // Out of memory reported by the VFS is no fault of the disk.
    case SQLITE_IOERR: return e.code == SQLITE_IOERR_NOMEM ? FileDamage::None : FileDamage::DiskError;
    default: return FileDamage::None;
    }
}

std::vector<std::string> CheckFindings(Db& db, DbCheck check, std::string_view table) {
    constexpr int kMostFindings = 100;  // also SQLite's own bound where a table is named
    const std::string_view pragma = check == DbCheck::Integrity ? "integrity_check" : "quick_check";
    DbStatement s = db.Prepare(table.empty()
                                   ? "PRAGMA " + std::string(pragma) + "(" + std::to_string(kMostFindings) + ")"
                                   : "SELECT * FROM pragma_" + std::string(pragma) + "(?)");
    if (!table.empty()) s.Bind(1, table);
    std::vector<std::string> findings;
    try {
        while (s.Step()) {
            // A row may hold several findings, a line each (the check of the pages reports
            // them in one row).
            const CellValue said = s.Column(0);
            std::string_view rest = said.Is<std::string>() ? said.Get<std::string>() : std::string_view();
            while (!rest.empty()) {
                const std::size_t end = std::min(rest.find('\n'), rest.size());
                const std::string_view line = rest.substr(0, end);
                rest.remove_prefix(std::min(end + 1, rest.size()));
                if (line != "ok" && line != "*** in database main ***") findings.emplace_back(line);
            }
        }
    } catch (const DbError&) {
        // The check of the pages reports first; the check of the indexes' entries that
        // follows stops where a page it needs cannot be read. What was found stands.
        if (findings.empty()) throw;
    }
    return findings;
}

std::string FindingsText(const std::vector<std::string>& findings) {
    constexpr std::size_t kMostKinds = 5;
    std::vector<std::string> kinds;
    std::string text;
    for (const std::string& finding : findings) {
        std::string kind;
        for (char ch : finding)
            if (ch < '0' || ch > '9') kind += ch;
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
        if (kinds.size() == kMostKinds) break;
        kinds.push_back(std::move(kind));
        text += (text.empty() ? "" : "\r\n") + finding;
    }
    return text;
}

std::vector<std::string> FindingsThatLoseRecords(const std::vector<std::string>& findings) {
    // "Page 98 is never used", or in later SQLite "Page 98: never used".
    const auto neverUsed = [](std::string_view finding) {
        if (!finding.starts_with("Page ")) return false;
        finding.remove_prefix(5);
        const std::size_t digits = finding.find_first_not_of("0123456789");
        if (digits == 0 || digits == std::string_view::npos) return false;
        finding.remove_prefix(digits);
        return finding == " is never used" || finding == ": never used";
    };
    std::vector<std::string> left;
    for (const std::string& finding : findings)
        if (!neverUsed(finding)) left.push_back(finding);
    return left;
}

namespace {

std::function<void()>& CourseFileCopyReadHook() {
    static std::function<void()> hook;
    return hook;
}

bool StartsWithPlainHeader(const std::filesystem::path& file) {
    UniqueFd fd = OpenRegularFile(file, O_RDONLY);
    if (!fd.valid()) return false;
    FileHead head{};
    return ReadFileHead(fd.get(), head) == static_cast<int>(kFileHeadSize) && head == kSqliteFileHeader;
}

// Puts SQLite's header back (WriteJetHeader's work, below).
int RestoreSqliteHeader(const std::filesystem::path& file);

// Why WriteJetHeader refused the file.
CourseFileProblem DiagnoseRefusal(const std::filesystem::path& file) {
    UniqueFd fd = OpenExistingReadWrite(file);
    if (!fd.valid()) {
        const int err = errno;
        if (err == EACCES && OwnerWhoseFileThisUserMayNotWrite(file)) return CourseFileProblem::NoWritePermission;
        if (err == EACCES || err == EPERM || err == EROFS) return CourseFileProblem::ReadOnly;
        if (err == EINVAL) return CourseFileProblem::NotACourseFile;  // a FIFO, socket, device or folder
        return CourseFileProblem::None;
    }
    FileHead head{};
    if (ReadFileHead(fd.get(), head) != static_cast<int>(kFileHeadSize) || head != kCourseFileSignature)
        return CourseFileProblem::NotACourseFile;
    return CourseFileProblem::None;
}

// Reads every record of every table of `db`, each table from its own pages (no index);
// DbError where a page of a table is damaged.
void ReadEveryRecord(Db& db) {
    std::vector<std::string> tables;
    {
        // A virtual table (no pages of its own) has nothing to read.
        DbStatement names = db.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND rootpage > 0");
        while (names.Step()) tables.push_back(names.Column(0).Get<std::string>());
    }
    for (const std::string& table : tables) {
        DbStatement rows = db.Prepare("SELECT * FROM " + QuoteIdentifier(table) + " NOT INDEXED");
        while (rows.Step()) {
        }
    }
}

// SQLite's least page size: a shorter file holds no page of a database.
constexpr std::uintmax_t kLeastPageSize = 512;

// What SQLite finds of a copy of a timetable file.
struct CopyFinding {
    enum class Kind {
        Sound,           // every page, record and index entry in its place
        ReadableDamage,  // every record of every table reads, but the check finds fault (an
                         // index, the free-page list, a value against NOT NULL or CHECK)
        Unreadable,      // a timetable some of whose records cannot be read
        NotCourseFile,   // no database, or not a timetable
    };
    Kind kind = Kind::NotCourseFile;
    std::vector<std::string> findings{};  // for ReadableDamage, what the integrity check reports
    int diskError = 0;  // the errno where the copy's own disk failed its write or read: no finding
};

// Puts the SQLite header back in a copy of a timetable file (it carries the signature or
// the plain SQLite header) and judges it: every table of a timetable, and how sound.
CopyFinding JudgeCourseFileCopy(const std::filesystem::path& copy) {
    const int restored = RestoreSqliteHeader(copy);
    if (restored < 0) return {.diskError = -restored};
    if (restored == 0) return {};
    try {
        Db db(copy, DbOpenMode::Inspect);
        if (!db.HasTables(CourseTableNames())) return {};
        std::vector<std::string> findings = CheckFindings(db, DbCheck::Integrity);
        if (findings.empty()) return {CopyFinding::Kind::Sound, {}};
        ReadEveryRecord(db);
        return {CopyFinding::Kind::ReadableDamage, std::move(findings)};
    } catch (const DbError& e) {
        if (FileDamageOf(e) == FileDamage::DiskError) return {.diskError = EIO};
        // A page damaged, or a header no database has in a file that holds a page at least:
        // what a fault of the disk leaves.
        std::error_code ec;
        if (FileDamageOf(e) == FileDamage::Damaged && std::filesystem::file_size(copy, ec) >= kLeastPageSize)
            return {CopyFinding::Kind::Unreadable, {}};
    }
    return {};
}

// Reads `size` bytes at `offset`, or fewer at the end of the file; false on an error.
bool ReadAt(int fd, char* into, std::size_t size, off_t offset, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the file `file` holds every byte of the copy open as `copyFd`; the first 15 may
// be the signature in one and the SQLite header in the other.
bool FileHoldsCopy(const std::filesystem::path& file, int copyFd) {
    UniqueFd in = OpenRegularFile(file, O_RDONLY);
    struct stat held {}, copied {};
    if (!in.valid() || ::fstat(in.get(), &held) != 0 || ::fstat(copyFd, &copied) != 0 ||
        held.st_size != copied.st_size)
        return false;
    FileHead fileHead{}, copyHead{};
    const int fileHeadSize = ReadFileHead(in.get(), fileHead);
    if (fileHeadSize < 0 || ReadFileHead(copyFd, copyHead) != fileHeadSize) return false;
    const auto asSqlite = [](const FileHead& head) { return head == kCourseFileSignature ? kSqliteFileHeader : head; };
    if (asSqlite(fileHead) != asSqlite(copyHead)) return false;
    std::vector<char> a(1 << 16), b(1 << 16);
    for (off_t at = static_cast<off_t>(kFileHeadSize);;) {
        std::size_t gotA = 0, gotB = 0;
        if (!ReadAt(in.get(), a.data(), a.size(), at, gotA) || !ReadAt(copyFd, b.data(), b.size(), at, gotB) ||
            gotA != gotB || std::memcmp(a.data(), b.data(), gotA) != 0)
            return false;
        if (gotA < a.size()) return true;
        at += static_cast<off_t>(gotA);
    }
}

}  // namespace

std::optional<std::string> SqliteImageOf(const std::filesystem::path& file) {
    UniqueFd fd = OpenRegularFile(file, O_RDONLY);
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    // A failed read, or a file cut short while read: no image.
    if (ReadFileFully(file, fd.get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return std::nullopt;
    if (bytes.size() >= kFileHeadSize &&
        std::equal(kCourseFileSignature.begin(), kCourseFileSignature.end(), bytes.begin(),
                   [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
        std::copy(kSqliteFileHeader.begin(), kSqliteFileHeader.end(), bytes.begin());
    return bytes;
}

bool CourseFileIsSound(const std::filesystem::path& file) {
    const std::optional<std::string> image = SqliteImageOf(file);
    if (!image) return false;
    try {
        Db db = Db::FromImage(*image);
        return db.HasTables(CourseTableNames()) && CheckFindings(db, DbCheck::Quick).empty();
    } catch (const DbError&) {
        return false;
    }
}

UniqueFd LockForConnection(const std::filesystem::path& file, Host& host, bool& busy) {
    UniqueFd lock = WaitForConnectionLock(file, host, busy);
    // Said once the wait cursor is gone.
    if (busy)
        host.MessageBox(DbErrorExplanation(SQLITE_BUSY), "错误提示", MsgButtons::Ok, MsgIcon::Exclamation,
                        MsgOwner::None);
    return lock;
}


namespace {

// WriteJetHeader's work: 1 for a file found with SQLite's header, 2 for one found signed, 0
// for a file it refuses, or the negated errno where the write or the flush of the header
// failed.
int RestoreSqliteHeader(const std::filesystem::path& file) {
    UniqueFd fd = OpenExistingReadWrite(file);
    if (!fd.valid()) return 0;
    FileHead head{};
    if (ReadFileHead(fd.get(), head) != static_cast<int>(kFileHeadSize)) return 0;
    if (head == kSqliteFileHeader) return 1;
    if (head != kCourseFileSignature) return 0;
    errno = 0;
    if (WriteFileHead(fd.get(), kSqliteFileHeader)) return 2;
    return errno ? -errno : -EIO;
}

}  // namespace

bool JournalFolderReadOnly(const std::filesystem::path& file) {
    const std::filesystem::path folder = RollbackJournalPath(file).parent_path();
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

bool HoldsUnfinishedSave(const std::filesystem::path& file) { return StartsWithPlainHeader(file) && HasHotJournal(file); }

int WriteJetHeader(const std::filesystem::path& file) { return RestoreSqliteHeader(file) > 0 ? 1 : 0; }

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

namespace {

// WriteCourseFileSignature without a word: 0, or the errno of the failure.
int SignAndClearStaleCopy(const std::filesystem::path& file, const std::filesystem::path& appDir) {
    if (!appDir.empty()) {
        std::error_code ec;
        std::filesystem::remove(appDir / "CourseData.dat", ec);
    }
    errno = 0;
    return SignFileInPlace(file);
}

void ShowSignatureFailure(Host& host, int err) {
    host.MessageBox("出现致命错误\r\n错误代码:" + FormatInt(err), "Error! ", MsgButtons::Ok, MsgIcon::None,
                    MsgOwner::None);
}

}  // namespace

int WriteCourseFileSignature(const std::filesystem::path& file, const std::filesystem::path& appDir, Host& host) {
    const int err = SignAndClearStaleCopy(file, appDir);
    if (err) ShowSignatureFailure(host, err);
    return err ? 0 : 1;
}

int WriteCourseFileSignature(const std::filesystem::path& file, Host& host) {
    return WriteCourseFileSignature(file, g_strAppDir, host);
}

std::string JournalShownName(const std::filesystem::path& file, const std::filesystem::path& journal) {
    const std::filesystem::path shown = journal.empty() ? RollbackJournalPath(file) : journal;
    // The folder the path names, its own links followed as SQLite follows them.
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec).parent_path(), ec);
    return !ec && shown.parent_path() == folder ? shown.filename().string() : shown.string();
}

std::string JournalSetAsideText(const std::filesystem::path& file, const std::filesystem::path& aside,
                                bool anotherFiles) {
    return std::string(anotherFiles ? "" : "该文件上次的保存已经完成,") + "旁边的日志文件(" + JournalShownName(file) +
           ")不属于" + (anotherFiles ? "该文件" : "它") + ",没有使用,已改名为" + JournalShownName(file, aside) + "保留.";
}

namespace {

// What a journal that cannot be used leaves the user to do.
constexpr std::string_view kJournalWayOnText =
    "可以改用这个课程表的备份;也可以把这个日志文件移到别的文件夹后再打开,课程表将按现在的样子打开,"
    "其中可能有那次保存只写了一部分的内容.";

// The user `uid`, by name where the system knows one, else as kUserNumberText and the number.
constexpr std::string_view kUserNumberText = "用户号";
std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::string(kUserNumberText) + FormatInt(uid);
}

// The user who owns the journal beside `file`.
std::string JournalOwnerName(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(RollbackJournalPath(file).c_str(), &st) != 0) return "其他用户";
    return UserName(st.st_uid);
}

std::string_view JournalNodeName(JournalNode node) {
    switch (node) {
    case JournalNode::Folder: return "文件夹";
    case JournalNode::Fifo: return "管道(FIFO)";
    case JournalNode::Socket: return "套接字";
    case JournalNode::Device: return "设备";
    case JournalNode::Link: return "符号链接";
    case JournalNode::Nothing:
    case JournalNode::File: break;
    }
    return "文件";
}

}  // namespace

std::optional<std::string> OwnerWhoseFileThisUserMayNotWrite(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return std::nullopt;
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES) return std::nullopt;
    return UserName(st.st_uid);
}

namespace {

// The owner as the texts name it: the user's name, the user's number (UserName), or another user
// where neither is known.
std::string OwnerShown(std::string_view owner) {
    if (owner.empty()) return "其他用户";
    return owner.starts_with(kUserNumberText) ? std::string(owner) : "用户" + std::string(owner);
}

}  // namespace

std::string NoWritePermissionText(std::string_view owner) {
    return "当前用户没有写入课程表文件的权限(文件属于" + OwnerShown(owner) + "),不能保存到这个文件.";
}

std::string CourseFileProblemText(CourseFileProblem problem, const std::filesystem::path& file) {
    const std::string journal = JournalShownName(file);
    switch (problem) {
    case CourseFileProblem::ReadOnly: return "该文件是只读的(只读文件或只读磁盘),不能打开.";
    case CourseFileProblem::NoWritePermission: {
        const std::string owner = OwnerShown(OwnerWhoseFileThisUserMayNotWrite(file).value_or(""));
        return "当前用户没有写入该文件的权限(文件属于" + owner + "),不能打开.可以请" + owner +
               "或管理员给当前用户写入这个文件的权限.";
    }
    case CourseFileProblem::NotACourseFile: return "该文件不是课程表文件.";
    case CourseFileProblem::UnfinishedSaveReadOnly:
        return "该课程表上次的保存没有完成,要先用旁边的日志文件(" + journal +
               ")把它恢复为那次保存之前的内容才能打开,但文件或所在的文件夹不能写入(只读文件、只读文件夹或只读磁盘),没有恢复.";
    case CourseFileProblem::UnfinishedSaveDamaged:
        return "该课程表上次的保存没有完成,而能把它恢复为那次保存之前的内容的日志文件(" + journal +
               ")已损坏或无法读取,没有恢复.该文件和日志文件都原样保留.\r\n" + std::string(kJournalWayOnText);
    case CourseFileProblem::UnfinishedSaveNotOwnJournal:
        return "该课程表上次的保存没有完成,但旁边的日志文件(" + journal +
               ")不能确认是这个课程表那次保存留下的(可能来自另一个课程表,或同一个课程表的另一个版本),没有用它恢复."
               "该文件和日志文件都原样保留.\r\n" +
               std::string(kJournalWayOnText);
    case CourseFileProblem::UnfinishedSaveTornFile:
        return "该文件的开头已损坏(既不是课程表文件的标记,也不是SQLite数据库的标记),看来是上次的保存没有完成;旁边的日志文件(" +
               journal +
               ")已损坏或不能确认是这个文件的,不能用它恢复,没有恢复.该文件和日志文件都原样保留.\r\n请改用这个课程表的备份.";
    case CourseFileProblem::JournalNotAFile:
        return "课程表文件旁边的日志文件的位置上(" + journal + ")是一个" + std::string(JournalNodeName(JournalNodeOf(file))) +
               ",不是SQLite的日志文件,没有打开.请把它移到别处或删除后再打开.";
    case CourseFileProblem::JournalNotMovedAside:
        return "该课程表上次的保存已经完成,旁边的日志文件(" + journal +
               ")不属于它,要先把它改名保留才能打开,但不能在所在的文件夹中改名(只读文件夹、只读磁盘或磁盘出错),没有打开.";
    case CourseFileProblem::JournalOfOtherUser: {
        const std::string owner = JournalOwnerName(file);
        return "旁边的日志文件(" + journal + ")不属于该文件,要先把它改名保留才能打开,但它是其他用户(" + owner +
               ")的文件,这个共享文件夹只允许它的主人改名或删除它,没有打开.请让" + owner + "或管理员把它移到别处后再打开.";
    }
    case CourseFileProblem::UnfinishedSaveOtherUsersJournal: {
        const std::string owner = JournalOwnerName(file);
        return "该课程表上次的保存没有完成,要先用旁边的日志文件(" + journal +
               ")把它恢复为那次保存之前的内容才能打开,但这个日志文件是其他用户(" + owner +
               ")的,这个共享文件夹只允许它的主人删除它,没有恢复.该文件和日志文件都原样保留.\r\n请让" + owner +
               "打开这个课程表(会先恢复它),或请管理员处理.";
    }
    case CourseFileProblem::HeaderNotWritten:
        return "打开时写入该文件的开头出错(磁盘故障、U盘被拔出或网络中断),没有打开;文件中的课程表没有改动."
               "请检查磁盘或U盘后再打开,或改用这个课程表的备份.";
    case CourseFileProblem::Busy:
    case CourseFileProblem::None: break;
    }
    return {};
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
    if (!SettleJournal()) return;
    if (StartsWithPlainHeader(file_) && !PlainFileHoldsTables(file_, tables, &foreignError_)) {
        foreign_ = true;
        problem_ = CourseFileProblem::NotACourseFile;
        return;
    }
    const int restored = RestoreSqliteHeader(file_);
    restored_ = restored > 0;
    foundSigned_ = restored == 2;
    if (restored < 0) {
        headerWriteError_ = -restored;
        // A flush that failed may leave the SQLite header in the file: the signature back
        // where the disk takes it (a file left so still opens).
        SignFileInPlace(file_);
    } else if (!restored_) {
        problem_ = DiagnoseRefusal(file_);
    }
}

bool SignedFileConnection::SettleJournal() {
    switch (JournalNodeOf(file_)) {
    case JournalNode::Nothing: return true;
    case JournalNode::File: break;
    default: problem_ = CourseFileProblem::JournalNotAFile; return false;
    }
    UniqueFd fd = OpenRegularFile(file_, O_RDONLY);
    FileHead head{};
    // A file that cannot be read, or is no regular file, is refused as it is: its journal
    // stays.
    const int headSize = fd.valid() ? ReadFileHead(fd.get(), head) : -1;
    fd = UniqueFd();
    if (headSize < 0) return true;
    const bool whole = headSize == static_cast<int>(kFileHeadSize);
    if (whole && head == kCourseFileSignature) return SetJournalAside();
    return RollBackUnfinishedWrite(whole && head == kSqliteFileHeader);
}

bool SignedFileConnection::SetJournalAside() {
    if (!HasHotJournal(file_)) return true;  // SQLite leaves it as it is
    const std::filesystem::path journal = RollbackJournalPath(file_);
    const bool anotherFiles = JournalIsAnotherFiles(file_);
    const std::filesystem::path aside = RenameAside(journal, kJournalSetAsideSuffix);
    if (aside.empty()) {
        if (errno == ENOENT) return true;  // gone meanwhile: nothing to set aside
        problem_ = OtherUsersFileInStickyFolder(journal) ? CourseFileProblem::JournalOfOtherUser
                                                         : CourseFileProblem::JournalNotMovedAside;
        return false;
    }
    host_.MessageBox(JournalSetAsideText(file_, aside, anotherFiles), "提示", MsgButtons::Ok, MsgIcon::Information,
                     MsgOwner::None);
    return true;
}

bool SignedFileConnection::RollBackUnfinishedWrite(bool plain) {
    const JournalJudgement judged = JudgeRollbackJournal(file_);
    switch (judged.verdict) {
    case RollbackJournal::None: return true;
    case RollbackJournal::NotAFile: problem_ = CourseFileProblem::JournalNotAFile; return false;
    case RollbackJournal::Damaged:
        problem_ = plain ? CourseFileProblem::UnfinishedSaveDamaged : CourseFileProblem::UnfinishedSaveTornFile;
        return false;
    case RollbackJournal::NotOwn:
        problem_ = plain ? CourseFileProblem::UnfinishedSaveNotOwnJournal : CourseFileProblem::UnfinishedSaveTornFile;
        return false;
    case RollbackJournal::Whole: break;
    }
    // SQLite writes the journal's pages into the file, then deletes the journal: where it
    // cannot, it would stop part way, with a text of a failing disk.
    if (OtherUsersFileInStickyFolder(RollbackJournalPath(file_))) {
        problem_ = CourseFileProblem::UnfinishedSaveOtherUsersJournal;
        return false;
    }
    const bool fileReadOnly = ::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0 &&
                              (errno == EACCES || errno == EPERM || errno == EROFS);
    if (fileReadOnly || JournalFolderReadOnly(file_)) {
        problem_ = CourseFileProblem::UnfinishedSaveReadOnly;
        return false;
    }
    try {
        Db recovering(file_, DbOpenMode::Recover);
        recovering.Close();
    } catch (const DbError& e) {
        // SQLite leaves the journal where its rollback fails, for the next try. One it cannot
        // open for writing lies in a folder that cannot be written.
        if (e.PrimaryCode() == SQLITE_READONLY || e.PrimaryCode() == SQLITE_CANTOPEN) {
            problem_ = CourseFileProblem::UnfinishedSaveReadOnly;
        } else {
            ShowDbError(e, host_);
        }
        return false;
    }
    // The identity's commit of an open cut short takes back no save: nothing to say.
    std::error_code ec;
    rolledBack_ = judged.restores && !judged.identityCommit &&
                  !std::filesystem::exists(RollbackJournalPath(file_), ec) && !ec;
    return true;
}

SignedFileConnection::~SignedFileConnection() {
    try {
        if (!signed_) LeaveAsFound();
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
    const bool said = signed_;
    const int err = SignSilently();
    if (err && err != kUnsignedBesideJournal && !said) ShowSignatureFailure(host_, err);
    return err ? 0 : 1;
}

int SignedFileConnection::LeaveAsFound() {
    if (foundSigned_ || signed_) return SignSilently();
    db_ = Db();  // closes quietly if still open
    lock_ = UniqueFd();
    return 0;
}

int SignedFileConnection::SignSilently() {
    if (!restored_) return EINVAL;
    if (!signed_) {
        db_ = Db();  // closes quietly if still open
        signed_ = true;
        // The signature goes on only once the write's journal is gone, so that a signed file's
        // journal is never its own.
        signError_ = HasHotJournal(file_) ? kUnsignedBesideJournal : SignAndClearStaleCopy(file_, appDir_);
        lock_ = UniqueFd();  // the next connection may go on
    }
    return signError_;
}

int CopyCourseFile(const std::filesystem::path& target, const std::filesystem::path& source, Host& host,
                   std::vector<std::string>* damage) {
    std::vector<std::string> found;
    const auto copy = [&host, &found](const std::filesystem::path& file, const FileReplacement& part) {
        bool busy = false;
        UniqueFd lock = LockForConnection(file, host, busy);
        if (busy) return kCopySourceInUse;
        const std::optional<FileFingerprint> before = LookOfFile(file);
        if (!before) return kReplaceUnreadableSource;
        if (const int err = CopyFileBytesTo(file, part.PartFd())) return err;
        if (CourseFileCopyReadHook()) CourseFileCopyReadHook()();
        // Every byte written, and no write to the file meanwhile that its fingerprint tells
        // (from a program that does not take the lock).
        struct stat copied {};
        if (fstat(part.PartFd(), &copied) != 0 || copied.st_size != before->size || LookOfFile(file) != before)
            return kReplaceSourceChanged;
        lock = UniqueFd();  // the next connection may go on: the copy is judged on its own
        const CopyFinding judged = JudgeCourseFileCopy(part.PartPath());
        // The place's disk failed: nothing is told of the file.
        if (judged.diskError) return judged.diskError;
        if (judged.kind != CopyFinding::Kind::Sound) {
            // A write within one tick of the file's clock leaves its fingerprint as it was: what
            // SQLite finds in the copy is the file's own only while the file, under the lock
            // again, holds the copy byte for byte.
            lock = LockForConnection(file, host, busy);
            if (busy) return kCopySourceInUse;
            if (LookOfFile(file) != before || !FileHoldsCopy(file, part.PartFd())) return kReplaceSourceChanged;
            lock = UniqueFd();
            if (judged.kind == CopyFinding::Kind::NotCourseFile) return kCopyNotCourseFile;
            if (judged.kind == CopyFinding::Kind::Unreadable) return kCopyDamagedCourseFile;
            found = judged.findings;
        }
        // A backup edited apart from its original is told from it by its journals.
        if (const int err = GiveCopyNewIdentity(part.PartFd())) return err;
        return SignFileInPlace(part.PartPath());
    };
    const int err = ReplaceFileWithCopy(target, source, copy, host);
    if (damage) *damage = err ? std::vector<std::string>() : found;
    return err;
}

int NewFileFromTemplate(const std::filesystem::path& target, const std::filesystem::path& templ,
                        const std::function<void(Db&)>& firstRows, Host& host) {
    const auto copy = [&host, &firstRows](const std::filesystem::path& file, const FileReplacement& part) {
        if (const int err = CopyFileBytesTo(file, part.PartFd())) return err;
        SignedFileConnection c(part.PartPath(), host);
        if (!c.HeaderRestored()) return c.HeaderWriteError() ? c.HeaderWriteError() : kReplaceUnreadableSource;
        try {
            Db& db = c.Connect();
            const std::optional<std::uint32_t> counter = BeginFileWrite(db, FileIdentity::New);
            if (firstRows) firstRows(db);
            CommitWrite(db, *counter);
            c.Disconnect();
        } catch (const DbError& e) {
            c.LeaveAsFound();
            if (e.PrimaryCode() == SQLITE_FULL) return ENOSPC;
            return FileDamageOf(e) == FileDamage::DiskError ? EIO : kReplaceUnreadableSource;
        }
        const int signError = c.SignSilently();
        return signError == kUnsignedBesideJournal ? EIO : signError;
    };
    return ReplaceFileWithCopy(target, templ, copy, host, NewCopyMode::Usual);
}

std::string CourseCopyFailureText(int err) {
    if (err == kCopyNotCourseFile) return "要复制的文件不是完整的课程表文件,没有备份.";
    if (err == kCopyDamagedCourseFile) return "要复制的文件已损坏(例如磁盘或U盘出错),其中有的记录无法读取,没有备份.";
    return ReplaceFailureText(err);
}

bool CourseCopyFoundFileDamaged(int err) { return err == kCopyDamagedCourseFile || err == kReplaceSourceReadError; }

std::string CourseCopyDamageText(const std::vector<std::string>& damage) {
    // An index that holds a row its table lacks, or lacks one its table holds: SQLite cannot
    // tell which of the two lost it.
    const bool rowsDiffer = std::any_of(damage.begin(), damage.end(), [](const std::string& finding) {
        return finding.starts_with("wrong # of entries in index ") ||
               (finding.starts_with("row ") && finding.find(" missing from index ") != std::string::npos);
    });
    return "课程表已备份.\r\nSQLite检查发现课程表文件有损坏,备份按文件原样保存,其中也有这个损坏.\r\n" +
           std::string(rowsDiffer ? "有的索引与其表的记录不符,表中可能缺少了记录." : "表中现有的记录都能读取.") +
           "\r\nSQLite的检查结果:" + FindingsText(damage);
}

std::string CourseBackupDoneText(int err, const std::vector<std::string>& damage, bool savedElsewhere) {
    std::string text = damage.empty() ? std::string() : CourseCopyDamageText(damage);
    const auto add = [&text](std::string_view line) {
        text = (text.empty() ? std::string("课程表已备份.") : text) + "\r\n" + std::string(line);
    };
    if (err == kReplaceJournalLeft) add(ReplaceFailureText(err));
    if (savedElsewhere) add(kBackupOfSaveElsewhereText);
    return text;
}

void SetCourseFileCopyReadForTesting(std::function<void()> hook) { CourseFileCopyReadHook() = std::move(hook); }
