#pragma once
#include <cstdint>
#include <filesystem>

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

// What the journal beside a database file ("<file>-journal") is, read as SQLite's rollback
// at the file's next connection reads it.
enum class RollbackJournal {
    None,      // SQLite plays nothing: no journal, an empty one, one whose first byte is zero
               // (its header not yet synced), one whose first header lacks SQLite's magic
               // (torn before its sync) where the file holds every page its records hold, or
               // one that names a super-journal no longer there
    Whole,     // the file's own, every record SQLite plays reads and passes its checks
    Damaged,   // SQLite would take it for hot, but its header, a record or its checksum is
               // wrong, it ends before its last record, or it cannot be read: SQLite would
               // stop its rollback there without a word and leave some pages new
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
};
// Reads the journal beside `file` and the file itself without a byte changed. A Whole journal
// is the file's own as far as the file's header tells: its page size is the file's, and its
// record of page 1 holds the file's header, its change counter the same as the file's (page
// 1 not yet written, and then all of page 1 as the file holds it) or the one before, the
// other fields but the sizes, free-page list, schema cookie and SQLite version the same;
// without a record of page 1 (the write has not reached it) the file's header gives the size
// the journal does. The file is no shorter than the write leaves it.
JournalJudgement JudgeRollbackJournal(const std::filesystem::path& file);
