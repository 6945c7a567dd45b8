#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// SQLite's rollback journals as a write cut short leaves them, made by SQLite itself, and what
// SQLite's own rollback does with them, for tests of the journal's judge.

// A write into the database `file` cut short: in a forked child, a connection of its own runs
// `sql` (pragmas, BEGIN, the writes and, for a kill, COMMIT) and the child ends with the
// transaction open, as a crash leaves it; with `killAtWrite`, SQLite's write of that number
// into the file kills the child first. The file and its journal stay as the child left them.
// "" or what went wrong.
std::string CutWrite(const std::filesystem::path& file, const std::string& sql, int killAtWrite = 0);

// What SQLite's own rollback does with the journal beside `file`: on copies of both in
// `scratch`, a connection's first read, in a forked child that hears SQLite's log.
struct SqliteRollback {
    std::string error;      // what went wrong; empty when the connection read the copy
    int records = 0;        // the records SQLite says it played ("recovered N pages")
    std::string file;       // the copy's bytes after
    bool journalLeft = false;  // the journal's copy still there after
};
SqliteRollback RollBackAsSqliteDoes(const std::filesystem::path& file, const std::filesystem::path& scratch);

// The offsets of the journal's headers as SQLite reads them: the first at 0, each next one
// at the first multiple of the first header's sector after the records its header counts.
std::vector<std::uint64_t> JournalHeaderOffsets(const std::string& journal);

// The journal's bytes with the super-journal `name` written after them, as SQLite writes it.
std::string WithSuperJournal(const std::string& journal, const std::string& name);

// The page numbers of the journal's records, in its order, as SQLite reads them.
std::vector<std::uint32_t> JournalRecordPages(const std::string& journal);

// The journal's bytes with the size before the write (in pages) that its first header gives
// set to `pages`.
std::string WithSizeBefore(std::string journal, std::uint64_t pages);
// The journal's bytes with the size (in pages) that the header of its record of page 1 gives set
// to `pages`, its checksum made again; as it is where its first record is of another page.
std::string WithPageOneRecordSize(std::string journal, std::uint64_t pages);
