#include "document/file_signature.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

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
    return signResult_;
}
