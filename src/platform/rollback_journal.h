#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/db.h"

// SQLite's rollback journal beside a database file: where it lies, what lies there, whether
// SQLite would play it and whether it is the file's own.

// The path of the journal: beside the file that links lead to, as SQLite keeps it.
std::filesystem::path RollbackJournalPath(const std::filesystem::path& file);

// What lies at the path of a database file's rollback journal (RollbackJournalPath), the
// last name on it not followed: SQLite opens a journal only where it is a regular file.
enum class JournalNode { Nothing, File, Folder, Fifo, Socket, Device, Link };
JournalNode JournalNodeOf(const std::filesystem::path& file);

// True when a journal that SQLite would take for hot lies beside `file`: a regular file whose
// first byte is not zero. One that cannot be read counts as hot.
bool HasHotJournal(const std::filesystem::path& file);

// A timetable or users file carries an identity of its own: a random value, never zero, in
// its header's user version (bytes 60-63), given when a file is made, and where it has none at
// its open (a timetable) or first write, kept by every write into the file. Every write
// transaction on such a file begins by writing it (BeginFileWrite), so that SQLite journals
// page 1 before any other page: a journal of the file's writes holds the file's identity in its
// record of page 1. Files made before identities hold zero there. A file in place is given its
// identity in a commit of its own, which writes page 1 alone: the only journal whose record of
// page 1 holds zero beside a file with an identity is that commit's, of one record.
enum class FileIdentity {
    Keep,  // the file's own identity written again; one given where the file has none
    New,   // a new identity, written with the write: a copy not yet in place (of a template)
};
// Begins the write transaction of every write into a timetable or users file (BEGIN
// IMMEDIATE) and writes the file's identity as its first statement, once a file without
// one (Keep) was given one in a commit of its own (CommitWrite). Where `expectedCounter` is
// given and the file's change counter, under the write lock, is another (the file changed
// since the caller last left it), or where the counter, under the write lock taken again after
// the identity's commit, is not the one that commit left (another connection wrote in
// between), nothing more is written and nothing returned, with no transaction left open.
// Otherwise the change counter at the beginning of the transaction left open, for its
// CommitWrite. DbError on failure, with no transaction left open.
std::optional<std::uint32_t> BeginFileWrite(Db& db, FileIdentity identity = FileIdentity::Keep,
                                            std::optional<std::uint32_t> expectedCounter = std::nullopt);
// Tests only: runs in BeginFileWrite between the identity's own commit and the write lock taken
// again, where another connection's write can slip in.
void SetAfterIdentityCommitForTesting(std::function<void()> hook);
// Gives a file without an identity one, in a commit of its own (as BeginFileWrite does first),
// such as a file made before identities at its open; writes nothing into a file that has one.
// DbError on failure, with no transaction left open.
void GiveFileIdentity(Db& db);
// Writes a new identity into the header of the database file open as `fd` (no connection
// open to it: a copy not yet in place), so that the copy is told from the file it copies.
// 0, or the errno of the write.
int GiveCopyNewIdentity(int fd);
// The identity the file's header holds (0 for none, and where the header cannot be read).
std::uint32_t FileIdentityOf(const std::filesystem::path& file);

// What the journal beside a database file ("<file>-journal") is, read as SQLite's rollback
// at the file's next connection reads it.
enum class RollbackJournal {
    None,      // SQLite plays nothing: no journal, an empty one, one whose first byte is zero
               // (its header not yet synced), one whose first header lacks SQLite's magic
               // (torn before its sync) where the file holds every page its records hold, or
               // one that names a super-journal no longer there
    Whole,     // the file's own, every record SQLite plays reads and passes its checks
    Damaged,   // SQLite would take it for hot, but its header, a record or its checksum is
               // wrong, it ends before its last record, it gives the file pages before the write
               // past its end that no record brings back, or it cannot be read: SQLite
               // would stop its rollback there without a word, leave some pages new, or grow
               // the file to the size it gives
    NotOwn,    // whole in itself, but not shown to be the file's own (its page size, its record
               // of page 1 or the size it gives does not fit the file's header), or naming a
               // super-journal (which SQLite would delete once it played the journal)
    NotAFile,  // a folder, FIFO, socket, device or link at its path (JournalNodeOf)
};
struct JournalJudgement {
    RollbackJournal verdict = RollbackJournal::None;
    // For a Whole journal: the records SQLite plays, and whether its rollback changes the
    // file (a record of a page within the file's size before the write, or that size).
    std::uint32_t records = 0;
    bool restores = false;
    // The journal of the commit that gave the file its identity (one record, of page 1, without
    // an identity): its rollback takes back that identity alone, not a save.
    bool identityCommit = false;
};
// Reads the journal beside `file` and the file itself without a byte changed. A Whole journal
// is the file's own as far as what a write cannot garble tells: its page size is the file's;
// its record of page 1 holds the file's identity (a file without one keeps the rule before
// identities; a record without one beside a file that has one is only the journal of the
// commit that gave it, of that one record, the header's fields but the counter as they were,
// and the file's size before that commit, which it never changes);
// the file's change counter is the record's
// (page 1 not yet written: the file's header is the record's) or the one after it (then the
// header's fields but the sizes, free-page list, schema cookie and SQLite version are the
// record's), and the size it gives is no less than the one that record's header gives, where
// valid. A journal without a record of page 1 is the file's own only beside a file without an
// identity whose header gives no more than the size the journal does. The file is no shorter
// than the write leaves it. The bytes of page 1 past its header, which a write cut short may
// have torn, tell nothing.
JournalJudgement JudgeRollbackJournal(const std::filesystem::path& file);

// Whether the journal beside `file` shows itself to be another file's than the one under the
// name now: its record of page 1 holds another identity than the file's (both set: the same
// one is the file's own, however old), or, where either has none, it was last written before
// the file was (put in the name's place after it, as a replacement cut short before it took
// the journal away leaves them).
bool JournalIsAnotherFiles(const std::filesystem::path& file);
