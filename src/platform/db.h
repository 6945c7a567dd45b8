#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cell_value.h"
#include "platform/host.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_file;

// A failure of the database layer. `source` names the engine, `description` is the
// connection's own text (or ours, e.g. "no such column: zhouci") and `message` the
// generic text of the result code.
class DbError : public std::exception {
public:
    DbError(std::string source, std::string description, std::string message, int code);
    // From the connection's current error state (sqlite3_errmsg / extended code).
    static DbError FromConnection(sqlite3* db, int fallbackCode);
    // From a result code alone, with our own description.
    static DbError FromCode(int code, std::string description);
    // "no such table: <name>", as sqlite3 words it.
    static DbError NoSuchTable(std::string_view name);

    const char* what() const noexcept override { return what_.c_str(); }
    // The text the user sees: what the error means (DbErrorExplanation), a line break, then
    // for support "ADO访问出错:" source " " description "\n" message, without that last
    // line when the description is the message.
    std::string UserText() const;
    // SQLite's primary result code (the low byte of the extended one).
    int PrimaryCode() const { return code & 0xFF; }

    std::string source;
    std::string description;
    std::string message;
    int code = 0;  // extended SQLite result code
    // For an I/O or open failure: the errno of the system call behind it, where SQLite kept one.
    int systemErrno = 0;

private:
    std::string what_;
};

// A short sentence for the user on what an error of SQLite result `code` (primary or
// extended) means; a general one for the codes without their own.
std::string_view DbErrorExplanation(int code);

// Shows the error as the document reports database errors: caption "错误提示",
// exclamation icon, OK button, no owner.
void ShowDbError(const DbError& e, Host& host = CurrentHost());

// ASCII-only case-insensitive equality of column and table names.
bool AsciiEqualNoCase(std::string_view a, std::string_view b);

enum class DbOpenMode {
    ReadWrite,  // an existing file; sqlite3 may still fall back to read-only
    ReadOnly,   // an existing file, never written
    Create,     // creates the file when missing (only the template generator and fixtures)
    Inspect,    // an existing file read as it lies, without locks or journal: no byte changes,
                // whatever its journal mode; for checking a file before it is trusted
    Recover,    // an existing file opened for writing only so that SQLite rolls back the hot
                // journal beside it; the connection reads the schema and sets nothing
};

class Db;

// A prepared statement with bound values. Must be destroyed before its connection closes.
// Columns of the current row are read by position or by name; names match ASCII
// case-insensitively, and a name the result lacks raises DbError only when read.
class DbStatement {
public:
    DbStatement() = default;
    ~DbStatement();
    DbStatement(DbStatement&& o) noexcept;
    DbStatement& operator=(DbStatement&& o) noexcept;
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;

    // Parameters count from 1.
    DbStatement& Bind(int index, const CellValue& v);
    DbStatement& Bind(int index, std::int64_t v);
    DbStatement& Bind(int index, int v) { return Bind(index, static_cast<std::int64_t>(v)); }
    DbStatement& Bind(int index, double v);
    DbStatement& Bind(int index, std::string_view v);
    DbStatement& Bind(int index, const char* v) { return Bind(index, std::string_view(v)); }
    DbStatement& Bind(int index, const std::string& v) { return Bind(index, std::string_view(v)); }
    DbStatement& BindNull(int index);

    // Advances to the next row: true when there is one, false when done.
    bool Step();
    // Steps until done (statements without result rows).
    void Run();
    // Ready to run again with new values; bindings are cleared.
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int i) const;
    bool HasColumn(std::string_view name) const;
    CellValue Column(int i) const;
    // The value of the named column of the current row.
    CellValue Get(std::string_view name) const;

private:
    friend class Db;
    DbStatement(sqlite3* db, sqlite3_stmt* stmt);
    void Check(int rc) const;
    int IndexOf(std::string_view name) const;
    void Finalize() noexcept;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    mutable bool mapped_ = false;
    mutable std::unordered_map<std::string, int> columns_;  // lower-case name -> first index
};

// One connection to a database file. Opening configures the connection strictly
// (extended codes, no double-quoted strings, defensive, untrusted schema, no triggers and
// no views, so a file cannot run code of its own), reads the schema at once so a file that
// is not a database fails here, and sets journal mode DELETE with synchronous FULL (not in
// Inspect or Recover mode): a write transaction ends with CommitWrite, which syncs the folder
// after the commit deletes its journal. Every failure is a DbError.
class Db {
public:
    Db() = default;
    explicit Db(const std::filesystem::path& file, DbOpenMode mode = DbOpenMode::ReadWrite);
    ~Db();  // closes quietly when still open
    // A connection to the database whose bytes `image` holds, read in memory as Inspect reads
    // a file: no file is opened or written.
    static Db FromImage(std::string_view image);
    // A connection that reads the file `file` as Inspect does, with SQLite's header in place of
    // its first 15 bytes (whatever a program signed there), page by page as its statements ask,
    // through ReadFileAt: the file's other pages are not read, and no byte is written. A failed
    // read of the file is a DbError with its systemErrno.
    static Db InspectUnderSqliteHeader(const std::filesystem::path& file);
    Db(Db&& o) noexcept;
    Db& operator=(Db&& o) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // The connection could not be opened for writing (sqlite3 fell back to read-only).
    bool IsReadOnly() const;
    // Closes the connection; throws DbError when sqlite3 refuses (e.g. a live statement).
    // The connection is released either way.
    void Close();

    DbStatement Prepare(std::string_view sql);
    // Runs one or more statements without values or result rows.
    void Exec(std::string_view sql);

    sqlite3* Handle() const { return db_; }

    // Defines (or replaces) the SQL function `name` of one argument on this connection, for
    // our own statements only: a file's schema cannot call it. `fn` must not throw.
    using ScalarFunction = CellValue (*)(const CellValue& argument);
    void DefineFunction(const char* name, ScalarFunction fn);

    // SQLite's file change counter (header bytes 24-27, big-endian), read through the
    // connection's own descriptor, so that its locks stay (inside a transaction too).
    std::uint32_t FileChangeCounter();
    // The database file's bytes as they lie, read the same way: `size` bytes at `at` into `into`,
    // false where the read fails or the file ends before them; and its size in bytes. DbError
    // where the file is not open.
    bool ReadMainFile(std::int64_t at, void* into, std::size_t size);
    std::int64_t MainFileSize();

    // True when every name is a table of the file (ASCII case-insensitive), not a view or
    // missing; `missing` gets the first that is not.
    bool HasTables(const std::vector<std::string>& names, std::string* missing = nullptr);

    // Tests only: connections opened while set keep triggers on, so a test can make a
    // statement fail half-way.
    static void SetTriggersForTesting(bool on);

private:
    void Open(const std::string& name, int flags, const char* vfs, DbOpenMode mode);
    void Configure(DbOpenMode mode);
    void CloseQuietly() noexcept;
    // The connection's own handle of its main file.
    sqlite3_file* MainFile();
    sqlite3* db_ = nullptr;
};

// "name" with inner quotes doubled, for identifiers that come from our own schema tables.
std::string QuoteIdentifier(std::string_view name);
