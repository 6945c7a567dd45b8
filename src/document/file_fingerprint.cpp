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
#include "platform/sqlite_table_row.h"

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
// the errno of the failure (EINVAL for a folder, FIFO, socket or device). `kept`, when given,
// keeps the descriptor it was read through.
int ReadFingerprint(const std::filesystem::path& file, FileFingerprint& f, bool withDigest, UniqueFd* kept = nullptr) {
    errno = 0;
    UniqueFd fd = OpenRegularFile(file, O_RDONLY);
    struct stat st {};
    if (!fd.valid() || fstat(fd.get(), &st) != 0) return errno ? errno : EIO;
    std::array<unsigned char, kFingerprintHeadSize> head{};
    // A short file: the bytes missing count as zero.
    if (ReadFileFully(file, fd.get(), head.data(), head.size(), 0) < 0) return errno ? errno : EIO;
    f.device = static_cast<std::uint64_t>(st.st_dev);
    f.inode = static_cast<std::uint64_t>(st.st_ino);
    f.size = static_cast<std::int64_t>(st.st_size);
    f.mtimeSec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    f.mtimeNsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    f.changeCounter = BigEndian32(head.data() + 24);
    f.head = head;
    f.digest = {};
    const int err = withDigest ? DigestPastSignature(file, fd.get(), f.digest) : 0;
    if (kept) *kept = std::move(fd);
    return err;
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

// What a look for a save mark in a file finds.
enum class MarkRead { Held, Lacking, Failed };

// Whether `file` holds the save mark `mark`, and still the node, size and header of `now` (past
// its first 15 bytes, either form) once the mark is read: only the pages that show the marks are
// read, and nothing is written. A file that is no database, or whose marks table is not the
// program's, lacks it. Failed, with the errno in `err`, where a read of the file failed.
MarkRead ReadSaveMark(const std::filesystem::path& file, const FileFingerprint& now, std::int64_t mark, int& err) {
    try {
        Db db = Db::InspectUnderSqliteHeader(file);
        if (SaveMarksTableOf(db) != SaveMarksTable::Ours) return MarkRead::Lacking;
        DbStatement s = db.Prepare("SELECT 1 FROM BaocunJilu WHERE biaoji=?");
        s.Bind(1, mark);
        if (!s.Step()) return MarkRead::Lacking;
    } catch (const DbError& e) {
        // Anything but the disk's fault: no database, nothing shows the save.
        if (e.PrimaryCode() != SQLITE_IOERR && e.PrimaryCode() != SQLITE_CANTOPEN) return MarkRead::Lacking;
        err = e.systemErrno ? e.systemErrno : EIO;
        return MarkRead::Failed;
    }
    FileFingerprint after;
    if ((err = ReadFingerprint(file, after, false)) != 0) return MarkRead::Failed;
    const bool same = after.device == now.device && after.inode == now.inode && after.size == now.size &&
                      std::equal(after.head.begin() + kFileHeadSize, after.head.end(), now.head.begin() + kFileHeadSize);
    return same ? MarkRead::Held : MarkRead::Lacking;
}

// Whether `file`, open as `fd`, holds the row of the known mark where it lay (its place known),
// or else holds the mark (ReadSaveMark, `now` its fingerprint as read through `fd`).
MarkRead HoldsKnownMark(const std::filesystem::path& file, int fd, const FileFingerprint& now,
                        const KnownSaveMark& known, int& err) {
    if (known.at < 0) return ReadSaveMark(file, now, known.mark, err);
    std::string bytes(known.cell.size(), '\0');
    const ssize_t n = ReadFileFully(file, fd, bytes.data(), bytes.size(), known.at);
    if (n < 0) {
        err = errno ? errno : EIO;
        return MarkRead::Failed;
    }
    return static_cast<std::size_t>(n) == bytes.size() && bytes == known.cell ? MarkRead::Held : MarkRead::Lacking;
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
                         std::optional<FileFingerprint>* asLeft, const std::optional<KnownSaveMark>& knownMark) {
    FileFingerprint now;
    UniqueFd fd;
    if (const int err = ReadFingerprint(file, now, false, &fd)) return FileSinceError(err);
    if (!known) return FileSince::Changed;
    const bool sameNode = now.device == known->device && now.inode == known->inode;
    const bool sameTime = now.mtimeSec == known->mtimeSec && now.mtimeNsec == known->mtimeNsec;
    int err = 0;
    // The same node at the same time, size and counter is SQLite's to judge further, but within
    // one tick of a coarse clock an older copy of that size and counter written in place looks
    // the same: a file that held a mark must still hold the one this copy knew, or is judged by
    // its bytes. Another node is judged by what it holds, whatever its header and time say.
    if (sameNode && sameTime && now.size == known->size && now.changeCounter == known->changeCounter) {
        if (!knownMark) return FileSince::Unchanged;
        switch (HoldsKnownMark(file, fd.get(), now, *knownMark, err)) {
        case MarkRead::Held: return FileSince::Unchanged;
        case MarkRead::Failed: return FileSinceError(err);
        case MarkRead::Lacking: break;
        }
    }
    // The time, the node or the header moved: the file is as left where it holds the bytes left,
    // its first 15 either form, but for commits that changed no row.
    if (now.size == known->size && HeadAsLeftButForCommits(now, *known)) {
        if ((err = ReadFingerprint(file, now, true)) != 0) return FileSinceError(err);
        if (now.size == known->size && now.digest == known->digest && HeadAsLeftButForCommits(now, *known)) {
            if (asLeft) *asLeft = now;
            return FileSince::Unchanged;
        }
    }
    // Another copy's save follows what this copy knew of the file; a copy taken before does not.
    if (LaterCommitOfTheSameFile(now, *known)) {
        if (!knownMark) return FileSince::SavedElsewhere;
        switch (ReadSaveMark(file, now, knownMark->mark, err)) {
        case MarkRead::Held: return FileSince::SavedElsewhere;
        case MarkRead::Failed: return FileSinceError(err);
        case MarkRead::Lacking: break;
        }
    }
    // Within the tick of the file's time on its node, a whole database was put in its place
    // (whatever its identity and counter: a colleague's new timetable, an older copy put back);
    // anything else is the disk's fault.
    return sameNode && sameTime && !WholeDatabase(now) ? FileSince::Garbled : FileSince::Changed;
}

bool FileUnchangedSince(const std::filesystem::path& file, const std::optional<FileFingerprint>& known,
                        std::optional<FileFingerprint>* asLeft) {
    return JudgeFileSince(file, known, asLeft) == FileSince::Unchanged;
}

SaveMarksTable SaveMarksTableOf(Db& db) {
    // The table, and whatever else bears its name or hangs on it (an index, a trigger).
    DbStatement s = db.Prepare(
        "SELECT type, sql FROM main.sqlite_master WHERE name=?1 COLLATE NOCASE OR tbl_name=?1 COLLATE NOCASE");
    s.Bind(1, kSaveMarksTableName);
    if (!s.Step()) return SaveMarksTable::None;
    const auto text = [&s](int column, std::string_view want) {
        const CellValue v = s.Column(column);
        return v.Is<std::string>() && v.Get<std::string>() == want;
    };
    const bool ours = text(0, "table") && text(1, kSaveMarksTableSql);
    return ours && !s.Step() ? SaveMarksTable::Ours : SaveMarksTable::Foreign;
}

std::optional<std::int64_t> NewestSaveMark(Db& db) {
    if (SaveMarksTableOf(db) != SaveMarksTable::Ours) return std::nullopt;
    DbStatement s = db.Prepare("SELECT biaoji FROM BaocunJilu ORDER BY xuhao DESC LIMIT 1");
    if (!s.Step()) return std::nullopt;
    const CellValue mark = s.Column(0);
    if (!mark.Is<std::int64_t>()) return std::nullopt;  // another program's value in our table
    return mark.Get<std::int64_t>();
}

KnownSaveMark LocateSaveMark(Db& db, std::int64_t mark) {
    KnownSaveMark known;
    known.mark = mark;
    try {
        DbStatement s = db.Prepare("SELECT rootpage FROM main.sqlite_master WHERE type='table' AND name=?");
        s.Bind(1, kSaveMarksTableName);
        if (!s.Step()) return known;
        const CellValue root = s.Column(0);
        if (!root.Is<std::int64_t>()) return known;
        // The newest mark's row is the one of the largest number: the table's last.
        const std::optional<TableRowInFile> row = ReadLastTableRow(
            [&db](std::int64_t at, std::size_t size, unsigned char* into) { return db.ReadMainFile(at, into, size); },
            db.MainFileSize(), static_cast<std::uint32_t>(root.Get<std::int64_t>()));
        if (!row || RecordInteger(std::string_view(row->cell).substr(row->recordAt), 1) != mark) return known;
        known.at = row->at;
        known.cell = row->cell;
    } catch (const DbError&) {
        // Left unknown.
    }
    return known;
}
