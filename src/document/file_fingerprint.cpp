#include "document/file_fingerprint.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "document/file_signature.h"
#include "platform/db.h"
#include "platform/file_head.h"

namespace {

// Zeroes the bytes of kCommitOnlyFields among `n` bytes read at `at`.
void PassOverCommitOnlyFields(unsigned char* bytes, std::int64_t at, std::size_t n) {
    for (const auto& [offset, length] : kCommitOnlyFields) {
        for (std::size_t i = 0; i < length; ++i) {
            const std::int64_t byte = static_cast<std::int64_t>(offset + i) - at;
            if (byte >= 0 && byte < static_cast<std::int64_t>(n)) bytes[byte] = 0;
        }
    }
}

// The digest of the bytes of `file` (open as `fd`) past its first 15, to its end, those of
// kCommitOnlyFields taken as zero: 0, or the errno of a failed read.
int DigestPastSignature(const std::filesystem::path& file, int fd,
                        std::array<unsigned char, kFingerprintDigestSize>& digest) {
    static const bool ready = sodium_init() >= 0;
    (void)ready;  // BLAKE2b works without it, only slower
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, digest.size());
    std::vector<unsigned char> chunk(1 << 16);
    // Each read advances or ends the walk.
    for (std::int64_t at = static_cast<std::int64_t>(kFileHeadSize);;) {
        const ssize_t n = ReadFileAt(file, fd, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno ? errno : EIO;
        if (n == 0) break;
        if (at < static_cast<std::int64_t>(kFingerprintHeadSize))
            PassOverCommitOnlyFields(chunk.data(), at, static_cast<std::size_t>(n));
        crypto_generichash_update(&state, chunk.data(), static_cast<unsigned long long>(n));
        at += n;
    }
    crypto_generichash_final(&state, digest.data(), digest.size());
    return 0;
}

// The fingerprint of the file `file` names now into `f`, its digest only `withDigest`: 0, or
// the errno of the failure (EINVAL for a folder, FIFO, socket or device).
int ReadFingerprint(const std::filesystem::path& file, FileFingerprint& f, bool withDigest) {
    errno = 0;
    UniqueFd fd = OpenRegularFile(file, O_RDONLY);
    struct stat st {};
    if (!fd.valid() || fstat(fd.get(), &st) != 0) return errno ? errno : EIO;
    std::array<unsigned char, kFingerprintHeadSize> head{};
    std::size_t done = 0;
    while (done < head.size()) {
        const ssize_t n =
            ReadFileAt(file, fd.get(), head.data() + done, head.size() - done, static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno ? errno : EIO;
        if (n == 0) break;  // a short file: the bytes missing count as zero
        done += static_cast<std::size_t>(n);
    }
    f.device = static_cast<std::uint64_t>(st.st_dev);
    f.inode = static_cast<std::uint64_t>(st.st_ino);
    f.size = static_cast<std::int64_t>(st.st_size);
    f.mtimeSec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    f.mtimeNsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    f.changeCounter = BigEndian32(head.data() + 24);
    f.head = head;
    f.digest = {};
    return withDigest ? DigestPastSignature(file, fd.get(), f.digest) : 0;
}

FileSince FileSinceError(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ESTALE: return FileSince::Gone;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ENOTCONN:
    case ETIMEDOUT:
    case EREMOTEIO: return FileSince::Unreadable;
    default: return FileSince::Changed;  // a folder or FIFO in its place, its read forbidden
    }
}

using FingerprintHead = std::array<unsigned char, kFingerprintHeadSize>;

std::uint32_t HeadField(const FingerprintHead& head, std::size_t at) { return BigEndian32(head.data() + at); }

constexpr std::size_t kIdentityField = 60;
constexpr std::size_t kPageCountField = 28;
constexpr std::size_t kValidForField = 92;

// The head with the signature in place of SQLite's header (an open cut short leaves that)
// and the fields of kCommitOnlyFields zero.
FingerprintHead HeadPastCommitOnlyFields(FingerprintHead head) {
    if (std::equal(kSqliteFileHeader.begin(), kSqliteFileHeader.end(), head.begin()))
        std::copy(kCourseFileSignature.begin(), kCourseFileSignature.end(), head.begin());
    PassOverCommitOnlyFields(head.data(), 0, head.size());
    return head;
}

// The change counter as a commit leaves it: SQLite writes the version-valid-for number with it.
bool CommittedCounter(const FileFingerprint& f) { return HeadField(f.head, kValidForField) == f.changeCounter; }

// Whether the header `now` is the one `known` holds but for commits since that changed no row:
// a later counter each commit left, an identity given where there was none.
bool HeadAsLeftButForCommits(const FileFingerprint& now, const FileFingerprint& known) {
    const std::uint32_t identity = HeadField(known.head, kIdentityField);
    if (identity != 0 && HeadField(now.head, kIdentityField) != identity) return false;
    if (now.changeCounter != known.changeCounter && !(now.changeCounter > known.changeCounter && CommittedCounter(now)))
        return false;
    return HeadPastCommitOnlyFields(now.head) == HeadPastCommitOnlyFields(known.head);
}

// Whether `f` is a whole database as a commit leaves it: either first form, a page size SQLite
// takes, and the size its header gives.
bool WholeDatabase(const FileFingerprint& f) {
    const FingerprintHead head = HeadPastCommitOnlyFields(f.head);
    if (!std::equal(kCourseFileSignature.begin(), kCourseFileSignature.end(), head.begin())) return false;
    const std::uint32_t pageSize = SqlitePageSize(f.head.data());
    return pageSize != 0 && CommittedCounter(f) && std::int64_t{HeadField(f.head, kPageCountField)} * pageSize == f.size;
}

// Whether `now` is the timetable `known` names (its identity, set) at a later commit, whole.
bool LaterCommitOfTheSameFile(const FileFingerprint& now, const FileFingerprint& known) {
    const std::uint32_t identity = HeadField(known.head, kIdentityField);
    if (identity == 0 || HeadField(now.head, kIdentityField) != identity) return false;
    return now.changeCounter > known.changeCounter && WholeDatabase(now);
}

// Whether `file` still holds the header `head` (past its first 15 bytes, either form) and the
// save mark `mark`, read whole into memory: nothing is written. False where it cannot be read.
bool FileHoldsSaveMark(const std::filesystem::path& file, const FingerprintHead& head, std::int64_t mark) {
    const std::optional<std::string> image = SqliteImageOf(file);
    if (!image || image->size() < head.size() ||
        !std::equal(head.begin() + kFileHeadSize, head.end(), image->begin() + kFileHeadSize,
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
        return false;
    try {
        Db db = Db::FromImage(*image);
        DbStatement s = db.Prepare("SELECT 1 FROM BaocunJilu WHERE biaoji=?");
        s.Bind(1, mark);
        return s.Step();
    } catch (const DbError&) {
        return false;  // no such table, or no database: nothing shows the save
    }
}

}  // namespace

std::optional<FileFingerprint> TakeFileFingerprint(const std::filesystem::path& file) {
    FileFingerprint f;
    if (ReadFingerprint(file, f, true) != 0) return std::nullopt;
    return f;
}

std::optional<FileFingerprint> LookOfFile(const std::filesystem::path& file) {
    FileFingerprint f;
    if (ReadFingerprint(file, f, false) != 0) return std::nullopt;
    return f;
}

FileSince JudgeFileSince(const std::filesystem::path& file, const std::optional<FileFingerprint>& known,
                         std::optional<FileFingerprint>* asLeft, std::optional<std::int64_t> ownSave) {
    FileFingerprint now;
    if (const int err = ReadFingerprint(file, now, false)) return FileSinceError(err);
    if (!known) return FileSince::Changed;
    const bool sameNode = now.device == known->device && now.inode == known->inode;
    const bool sameTime = now.mtimeSec == known->mtimeSec && now.mtimeNsec == known->mtimeNsec;
    const bool sameState = sameTime && now.size == known->size && now.changeCounter == known->changeCounter;
    // The same node is SQLite's to judge further; another one must hold the same header too.
    if (sameState && (sameNode || now.head == known->head)) return FileSince::Unchanged;
    // The time, the node or the header moved: the file is as left where it holds the bytes left,
    // its first 15 either form, but for commits that changed no row.
    if (now.size == known->size && HeadAsLeftButForCommits(now, *known)) {
        if (const int err = ReadFingerprint(file, now, true)) return FileSinceError(err);
        if (now.size == known->size && now.digest == known->digest && HeadAsLeftButForCommits(now, *known)) {
            if (asLeft) *asLeft = now;
            return FileSince::Unchanged;
        }
    }
    // Another copy's save follows this copy's own last one; a copy taken before it does not.
    if (LaterCommitOfTheSameFile(now, *known) && (!ownSave || FileHoldsSaveMark(file, now.head, *ownSave)))
        return FileSince::SavedElsewhere;
    // Within the tick of the file's time on its node, only a whole database of a counter as late
    // was put in its place; anything else is the disk's fault.
    const bool replaced = WholeDatabase(now) && now.changeCounter >= known->changeCounter;
    return sameNode && sameTime && !replaced ? FileSince::Garbled : FileSince::Changed;
}

bool FileUnchangedSince(const std::filesystem::path& file, const std::optional<FileFingerprint>& known,
                        std::optional<FileFingerprint>* asLeft) {
    return JudgeFileSince(file, known, asLeft) == FileSince::Unchanged;
}

std::int64_t RecordSaveMark(Db& db) {
    // Looked up in the schema the connection holds, without a statement to compile.
    if (sqlite3_table_column_metadata(db.Handle(), "main", "BaocunJilu", nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr) != SQLITE_OK)
        db.Exec("CREATE TABLE IF NOT EXISTS BaocunJilu(xuhao INTEGER PRIMARY KEY, biaoji INTEGER NOT NULL)");
    std::int64_t mark = 0;
    sqlite3_randomness(sizeof mark, &mark);
    if (mark == 0) mark = 1;  // one draw in 2^64
    DbStatement insert = db.Prepare("INSERT INTO BaocunJilu(biaoji) VALUES(?)");
    insert.Bind(1, mark);
    insert.Run();
    // The older marks go with every kSaveMarksKept-th save: the others only add theirs.
    const std::int64_t number = sqlite3_last_insert_rowid(db.Handle());
    if (number % kSaveMarksKept == 0) {
        DbStatement trim = db.Prepare("DELETE FROM BaocunJilu WHERE xuhao<=?");
        trim.Bind(1, number - kSaveMarksKept);
        trim.Run();
    }
    return mark;
}
