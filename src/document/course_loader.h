#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "document/course_rows.h"
#include "document/course_schema.h"
#include "document/file_signature.h"
#include "platform/db.h"
#include "platform/host.h"

// Reads the 44 tables of a timetable file in load order and hands every row to `sink`:
//   template <CourseTable T> void Add(const CourseRecord<T>& record);  // one per row
//   void TableDone(CourseTable table);                                 // after each table
// and, where the sink has it, for each numbered row of a table whose key columns name its
// rows (RowNaming::By::Key), before the row's Add:
//   void RowKey(CourseTable table, std::int64_t number, std::vector<CellValue> values);
// Each row becomes a fresh record with its defaults, filled from its columns. Only the
// first SchoolInfo row is read. No row is tested, merged or rejected.
//
// First every one of the 44 names must be a table of the file (not missing, not a view).
// That check, preparing and stepping every statement lie in one guarded region: a DbError there ends
// the read at once, is shown once (ShowDbError) and gives 0; the table being read gets no
// TableDone and later tables nothing. Other exceptions (e.g. from the sink) pass through.
// Returns 1 when all tables were read.
template <class Sink>
int ReadCourseTables(Db& db, Sink& sink, Host& host = CurrentHost());

// The whole connection of an open, around ReadCourseTables:
//  1. the connection's lock and WriteJetHeader: a file another connection holds past the
//     wait is said to be in use; other refusals give 0, no message; the file untouched;
//  2. connect; a DbError is shown (ShowDbError), the file left as found: 0;
//  3. a connection sqlite3 could open only read-only: closed and left as found (a signature
//     that cannot be written back gives 0), then "不能连接数据库:" (caption "错误",
//     exclamation, no owner), `Path` in "Ado.ini" emptied: 0;
//  4. ReadCourseTables; 5. close (a DbError is shown); 6. sign, where 4 and 5 succeeded;
//     otherwise the file left as found.
// A header swap whose write or flush fails (step 1, or the signature of step 6), or a journal
// that a write of the read's (a file's identity) left beside the file at step 6, gives 0
// without a message, refused as HeaderNotWritten.
// "Left as found" (SignedFileConnection::LeaveAsFound): the signature back on a file that
// carried it, SQLite's header kept on one that carried that. Returns 1 only when the read,
// the close and the signature all succeeded. An exception other than DbError passes to the
// caller after the file was closed and left as found.
// `mode` is for tests: ReadOnly stands for a file sqlite3 cannot write.
template <class Sink>
int ReadCourseFile(const std::filesystem::path& file, const std::filesystem::path& appDir, Sink& sink,
                   Host& host = CurrentHost(), DbOpenMode mode = DbOpenMode::ReadWrite);

// The same connection around any read: `read(Db&)` returns 1 on success, 0 after it has
// shown its own message, and replaces step 4. `refused`, when given, receives why step 1
// refused the file (None on every other path); `rolledBack`, whether step 1 rolled back a
// journal a write cut short had left (SignedFileConnection::RolledBackUnfinishedWrite).
template <class Read>
int ReadCourseFileWith(const std::filesystem::path& file, const std::filesystem::path& appDir, Host& host,
                       DbOpenMode mode, Read&& read, CourseFileProblem* refused = nullptr,
                       bool* rolledBack = nullptr);

// Empties `Path` in section "ADO" of "Ado.ini" in `appDir` (after a connection that sqlite3
// could open only read-only). Nothing reads the file. No folder, no write.
void ClearAdoIniPath(const std::filesystem::path& appDir);

// ---------------------------------------------------------------------------

namespace course_loader_detail {

template <CourseTable T, class Sink>
void ReadTable(Db& db, Sink& sink) {
    const TableDef& def = CourseTableDef(T);
    // A record that carries its row number takes the row's rowid, or, in a table without
    // one to name, its place in the table; where the key columns name the row, the sink
    // learns their values by that number.
    constexpr bool kNumbered = requires(CourseRecord<T> r) { r.rowId; };
    RowNaming naming;
    if constexpr (kNumbered) naming = RowNamingOf(db, def);
    DbStatement s = db.Prepare(SelectAllSql(def, naming.columns));
    const int keyColumns = naming.by == RowNaming::By::Key ? static_cast<int>(naming.columns.size()) : 0;
    for (std::int64_t place = 1; s.Step(); ++place) {
        CourseRecord<T> record{};
        ReadCourseRow(s, def, record);
        if constexpr (kNumbered) {
            record.rowId = naming.by == RowNaming::By::RowId ? s.Column(0).template Get<std::int64_t>() : place;
            if constexpr (requires { sink.RowKey(T, place, std::vector<CellValue>{}); }) {
                if (keyColumns > 0) {
                    std::vector<CellValue> key;
                    key.reserve(static_cast<std::size_t>(keyColumns));
                    for (int c = 0; c < keyColumns; ++c) key.push_back(s.Column(c));
                    sink.RowKey(T, place, std::move(key));
                }
            }
        }
        sink.template Add<T>(std::as_const(record));
        if constexpr (T == kSchoolInfo) break;
    }
}

template <class Sink, std::size_t... I>
void ReadTables(Db& db, Sink& sink, std::index_sequence<I...>) {
    ((ReadTable<static_cast<CourseTable>(I)>(db, sink), sink.TableDone(static_cast<CourseTable>(I))), ...);
}

}  // namespace course_loader_detail

template <class Sink>
int ReadCourseTables(Db& db, Sink& sink, Host& host) {
    try {
        // Every table must be a table: a view could run a query of its own (without end).
        std::string missing;
        if (!db.HasTables(CourseTableNames(), &missing))
            throw DbError::NoSuchTable(missing);
        course_loader_detail::ReadTables(db, sink, std::make_index_sequence<kCourseTableCount>{});
    } catch (const DbError& e) {
        ShowDbError(e, host);
        return 0;
    }
    return 1;
}

template <class Sink>
int ReadCourseFile(const std::filesystem::path& file, const std::filesystem::path& appDir, Sink& sink, Host& host,
                   DbOpenMode mode) {
    return ReadCourseFileWith(file, appDir, host, mode, [&](Db& db) { return ReadCourseTables(db, sink, host); });
}

template <class Read>
int ReadCourseFileWith(const std::filesystem::path& file, const std::filesystem::path& appDir, Host& host,
                       DbOpenMode mode, Read&& read, CourseFileProblem* refused, bool* rolledBack) {
    SignedFileConnection connection(file, appDir, host);
    if (refused) *refused = connection.Problem();
    if (rolledBack) *rolledBack = connection.RolledBackUnfinishedWrite();
    // SQLite's header on a file SQLite cannot read (page 1 torn, a disk error): the reason is
    // SQLite's, not that the file is none of ours.
    if (connection.Foreign() && connection.ForeignError() &&
        FileDamageOf(*connection.ForeignError()) != FileDamage::None) {
        ShowDbError(*connection.ForeignError(), host);
        if (refused) *refused = CourseFileProblem::None;
        return 0;
    }
    if (!connection.HeaderRestored()) {
        if (refused && connection.HeaderWriteError()) *refused = CourseFileProblem::HeaderNotWritten;
        return 0;
    }
    Db* db = nullptr;
    try {
        db = &connection.Connect(mode);
    } catch (const DbError& e) {
        ShowDbError(e, host);
        connection.LeaveAsFound();
        return 0;
    }
    if (db->IsReadOnly()) {
        if (connection.LeaveAsFound() != 0) return 0;
        host.MessageBox("不能连接数据库:", "错误", MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::None);
        ClearAdoIniPath(appDir);
        return 0;
    }
    const int readOk = read(*db);
    int closed = 1;
    try {
        connection.Disconnect();
    } catch (const DbError& e) {
        ShowDbError(e, host);
        closed = 0;
    }
    // An open that failed leaves the file as it found it: a signature put on a file that a
    // save cut short left would make its journal, moved away and back, another file's.
    if (!readOk || !closed) {
        connection.LeaveAsFound();
        return 0;
    }
    // A signature that cannot be put back (its write tried once) refuses the open, and so does
    // a journal the disk left beside the file (the identity's commit failed at its flush): the
    // file keeps SQLite's header, for the next open to roll the journal back.
    const int signError = connection.SignSilently();
    if (signError != 0 && refused) *refused = CourseFileProblem::HeaderNotWritten;
    return signError == 0 ? 1 : 0;
}
