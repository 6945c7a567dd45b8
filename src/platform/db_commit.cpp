#include "platform/db_commit.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/db.h"
#include "platform/file_replace.h"
#include "platform/rollback_journal.h"

namespace {

// Whether the transaction whose COMMIT failed is in `file` all the same.
bool InTheFile(Db& db, const std::filesystem::path& file, std::uint32_t counterAtBegin) {
    // Still open (the commit could not take its lock): the caller rolls it back.
    if (!sqlite3_get_autocommit(db.Handle())) return false;
    // A journal left where the commit stopped is played back at the next connection.
    if (HasHotJournal(file)) return false;
    try {
        // As it was: nothing reached the file, or SQLite rolled it back.
        return db.FileChangeCounter() != counterAtBegin;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace

void CommitWrite(Db& db, std::uint32_t counterAtBegin) {
    // The name SQLite gives the file, its journal's name but for "-journal".
    const char* name = sqlite3_db_filename(db.Handle(), "main");
    const std::filesystem::path file = name ? name : "";
    try {
        db.Exec("COMMIT");
    } catch (const DbError&) {
        if (file.empty() || !InTheFile(db, file, counterAtBegin)) throw;
    }
    if (!file.empty()) (void)SyncFolder(file.parent_path());
}
