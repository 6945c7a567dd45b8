#pragma once
// How a timetable or users file lies against the program's own last write to it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class Db;

// A file as the program last left it. Another program's write to the file, or another
// file put in its place, changes at least one field: device and inode name the file, size
// and modification time (to the nanosecond) follow every write, and SQLite's file change
// counter (header bytes 24-27) every committed write transaction, in its header (the first
// 100 bytes, the signature's included). The digest (BLAKE2b) of every byte past the first 15
// tells what the file holds where the time or the node moved without a change of content: a
// colleague's copy of the program that only opened the file (the header swapped and put back),
// a touch, the same bytes copied over it. It passes over the header fields that a commit which
// changes no row still moves (kCommitOnlyFields), so that such a commit leaves it as it was.
// Taken after each of the program's own writes (the header swaps included), compared before
// the next.
inline constexpr std::size_t kFingerprintHeadSize = 100;
inline constexpr std::size_t kFingerprintDigestSize = 32;
struct FileFingerprint {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeSec = 0;
    std::int64_t mtimeNsec = 0;
    std::uint32_t changeCounter = 0;
    std::array<unsigned char, kFingerprintHeadSize> head{};  // bytes missing in a short file: zero
    std::array<unsigned char, kFingerprintDigestSize> digest{};
    bool operator==(const FileFingerprint&) const = default;
};

// The header fields a commit that changes no row of the file moves: SQLite's change counter
// (bytes 24-27), its version-valid-for number and version (92-99), and the identity (60-63)
// given once to a file made before identities (an empty save of an earlier release, a
// colleague's open that gave the identity). Offset and length of each.
inline constexpr std::pair<std::size_t, std::size_t> kCommitOnlyFields[] = {{24, 4}, {60, 4}, {92, 8}};

// The file's fingerprint as it lies now (one stat and a read of the whole file); nothing when
// it is missing, unreadable or not a regular file. Opens a descriptor of its own: never while
// a connection to the file is open.
std::optional<FileFingerprint> TakeFileFingerprint(const std::filesystem::path& file);

// How a file lies against the fingerprint the program last took of it (`known`). The file
// is judged by what it holds: a file whose time or node moved but whose bytes past the
// signature are the ones left (a USB stick pulled and plugged back in, a disk mounted again, a
// touch) is the file as left, and so is one whose only commits since changed no row
// (kCommitOnlyFields; an identity only where the file had none).
enum class FileSince {
    Unchanged,   // as the program last left it
    Gone,        // nothing at its path (deleted, moved, its disk unplugged or unmounted)
    Unreadable,  // its read fails (a disk or USB fault, a dead stick, a network cut)
    Garbled,     // its size or SQLite's change counter differs while its time and node are as
                 // left, and it is no whole database: its bytes changed with no write that the
                 // file system saw (a disk fault)
    // The same timetable (its identity, set) at a later commit, whole (its header's size is the
    // file's), that follows what this copy knew of it (holds the mark it knew), where the file
    // held a mark when this copy read or last wrote it: another copy of the program (another
    // user) saved it since, whatever its time. A copy of the file taken before that and put
    // back is Changed.
    SavedElsewhere,
    Changed,     // another program wrote or replaced it, or the program never read it
};
// The newest save mark a timetable held when this copy last read it whole or wrote into it
// (NewestSaveMark at the open, or this copy's own save's), and where that mark's row lay in the
// file then (LocateSaveMark): the offset of its cell and the cell's bytes, `at` below 0 where it
// was not found there.
struct KnownSaveMark {
    std::int64_t mark = 0;
    std::int64_t at = -1;
    std::string cell;
};
// `asLeft`, when given, receives the file's fingerprint now where it is Unchanged but for
// commits that changed no row or its time or node, for the caller to know it so from then on
// (the change counter its next write expects). `knownMark`: the mark this copy knows; none
// where the file held none (saved only by an earlier release), and then a later whole commit of
// the same timetable is another copy's save, and the file's node, time, size and change counter
// as left are the file as left. With a mark, the file as left also holds its row where it lay
// (a few bytes read; the marks read page by page where the place is unknown): within one tick of
// a coarse clock (2 s on a FAT stick, 1 s on ext2 and some network shares) an older copy of the
// same size and counter written in place keeps the node, time, size and counter. An error in
// these reads is told as in the fingerprint's own (Gone, Unreadable).
FileSince JudgeFileSince(const std::filesystem::path& file, const std::optional<FileFingerprint>& known,
                         std::optional<FileFingerprint>* asLeft = nullptr,
                         const std::optional<KnownSaveMark>& knownMark = std::nullopt);

// The one check before the program writes into a file it read: true only when the file
// was read (`known`) and lies as the program last left it (JudgeFileSince, whose `asLeft` it
// passes on). A file never read, or gone or unreadable now, is never written over without
// asking. (The same check once more under the write lock is BeginFileWrite's, with the change
// counter the program last left.)
bool FileUnchangedSince(const std::filesystem::path& file, const std::optional<FileFingerprint>& known,
                        std::optional<FileFingerprint>* asLeft = nullptr);

// The fingerprint without its digest (one stat and a read of the header), for a caller that
// reads the file whole anyway; nothing as for TakeFileFingerprint.
std::optional<FileFingerprint> LookOfFile(const std::filesystem::path& file);

// Each save of the program into a timetable, into the open file or whole into a new one, leaves
// a mark of its own in it: a random number, never 0, in table "BaocunJilu" (xuhao, biaoji),
// which keeps the marks of the last kSaveMarksKept saves at least (course_save::RecordSaveMark).
// Another copy's later save keeps the marks of the saves it followed; a copy of the file taken
// before a save lacks that save's. Earlier releases and SQLite's own tools read the file as before.
inline constexpr int kSaveMarksKept = 64;
inline constexpr std::string_view kSaveMarksTableName = "BaocunJilu";
// The table as the program makes it, and as SQLite keeps its text.
inline constexpr std::string_view kSaveMarksTableSql =
    "CREATE TABLE BaocunJilu(xuhao INTEGER PRIMARY KEY, biaoji INTEGER NOT NULL)";
// What lies under the marks table's name in the database open on `db`: nothing, the table as
// the program makes it (kSaveMarksTableSql, with no index or trigger of its own), or something
// another program made there (a view, a table of other columns or WITHOUT ROWID, a trigger on
// it), which the program neither writes nor reads: such a file's saves leave no mark.
enum class SaveMarksTable { None, Ours, Foreign };
SaveMarksTable SaveMarksTableOf(Db& db);
// The mark of the last save the database open on `db` holds; nothing where it holds none of
// the program's (saved only by an earlier release, or its marks table another program's).
// DbError where it cannot be read.
std::optional<std::int64_t> NewestSaveMark(Db& db);
// `mark`, the newest the database open on `db` holds as committed, with the place of its row in
// the file, read through the connection's own descriptor (its pages as they lie; its locks
// stay). A place not found, or a read that fails, leaves the place unknown: the judge then reads
// the marks page by page.
KnownSaveMark LocateSaveMark(Db& db, std::int64_t mark);
