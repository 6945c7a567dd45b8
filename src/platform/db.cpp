/*
 * Wraps the SQLite C API in three types. DbError is built from a connection's extended code and
 * maps its primary code to user text. DbStatement owns one prepared statement, binds CellValues,
 * steps rows and reads columns by index or by case-insensitive name. Db opens a connection in one
 * of several modes, then Configure hardens it, disables triggers and views, reads the schema to
 * reject files that are no database and, for writable modes, sets journal mode DELETE and full
 * sync. Db also reads the main file directly through its VFS handle. Statements hold the
 * connection pointer, which Db does not track.
 */
#include "platform/db.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_head.h"
#include "platform/under_sqlite_header_vfs.h"

namespace {

// Source name recorded in every DbError built here.
constexpr const char* kSource = "SQLite";

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLowerString(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::atomic<bool> g_triggersForTesting{false};

// "file:" URI of an absolute path, read as an immutable file: no locks, no journal, no
// shared-memory file, so not a byte of the file or beside it is written.
std::string ImmutableUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        // '%', '?', '#' and control bytes would be read as URI syntax, so they are escaped; "/a?b"
        // becomes "file:/a%3Fb?immutable=1". All other bytes, including UTF-8, pass through
        // unchanged.
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "?immutable=1";
}

std::string ErrStr(int code) {
    const char* s = sqlite3_errstr(code);
    // sqlite3_errstr may return null; an empty string stands in for it.
    return s ? s : "";
}

}  // namespace

// ---------------------------------------------------------------------------
// DbError

DbError::DbError(std::string source_, std::string description_, std::string message_, int code_)
    : source(std::move(source_)), description(std::move(description_)), message(std::move(message_)), code(code_) {
    // what_ is built once, as source, description and the code's text joined as "source
    // description: message".
    what_ = source + " " + description + ": " + message;
}

DbError DbError::FromConnection(sqlite3* db, int fallbackCode) {
    // Without a connection, only the generic text of the fallback code is available.
    if (!db) return FromCode(fallbackCode, ErrStr(fallbackCode));
    int code = sqlite3_extended_errcode(db);
    // A connection with no recorded error falls back to the code the caller saw.
    if (code == SQLITE_OK) code = fallbackCode;
    const char* msg = sqlite3_errmsg(db);
    DbError e(kSource, msg ? msg : "", ErrStr(code), code);
    // The OS errno is recorded only for I/O and cannot-open failures.
    if (e.PrimaryCode() == SQLITE_IOERR || e.PrimaryCode() == SQLITE_CANTOPEN) e.systemErrno = sqlite3_system_errno(db);
    return e;
}

DbError DbError::FromCode(int code, std::string description) {
    return DbError(kSource, std::move(description), ErrStr(code), code);
}

DbError DbError::NoSuchTable(std::string_view name) {
    return FromCode(SQLITE_ERROR, "no such table: " + std::string(name));
}

std::string DbError::UserText() const {
    std::string text = std::string(DbErrorExplanation(PrimaryCode())) + "\nADO访问出错:" + source + " " + description;
    // sqlite3 often describes an error with its code's own text: say it once.
    if (description != message) text += "\n" + message;
    return text;
}

std::string_view DbErrorExplanation(int code) {
    // Masking keeps the primary code: SQLITE_IOERR_SHORT_READ (522) becomes 10, SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_CORRUPT: return "文件已损坏,其中的数据无法读取.";
    case SQLITE_NOTADB: return "该文件不是本程序的数据文件,或已严重损坏.";
    case SQLITE_FULL: return "磁盘已满,数据没有写入.请腾出磁盘空间后再试.";
    case SQLITE_IOERR: return "读写磁盘时出错(磁盘故障或网络中断).";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "文件正被其他程序使用,请稍后再试.";
    case SQLITE_READONLY: return "文件是只读的,不能写入.";
    case SQLITE_CANTOPEN: return "无法打开文件(文件不存在,没有权限,或所在文件夹不能写入).";
    case SQLITE_CONSTRAINT: return "数据与文件中已有的数据冲突(例如重复的记录),没有写入.";
    case SQLITE_TOOBIG: return "数据太大,超出了文件能保存的限度.";
    default: return "读写数据文件时出错.";
    }
}

void ShowDbError(const DbError& e, Host& host) {
    host.MessageBox(e.UserText(), "错误提示", MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::None);
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    // Strings of different lengths cannot match, so the loop compares only equal sizes.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Embedded quotes are doubled: a"b becomes "a""b".
std::string QuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// ---------------------------------------------------------------------------
// DbStatement

DbStatement::DbStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

DbStatement::~DbStatement() { Finalize(); }

// The source is left with null pointers, so its destructor finalizes nothing.
DbStatement::DbStatement(DbStatement&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)),
      stmt_(std::exchange(o.stmt_, nullptr)),
      mapped_(std::exchange(o.mapped_, false)),
      columns_(std::move(o.columns_)) {}

DbStatement& DbStatement::operator=(DbStatement&& o) noexcept {
    if (this != &o) {
        // The statement this object already owns is finalized before it takes the other's.
        Finalize();
        db_ = std::exchange(o.db_, nullptr);
        stmt_ = std::exchange(o.stmt_, nullptr);
        mapped_ = std::exchange(o.mapped_, false);
        columns_ = std::move(o.columns_);
    }
    return *this;
}

void DbStatement::Finalize() noexcept {
    // Every field is cleared, so a second Finalize, such as the destructor's after an explicit
    // one, does nothing.
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    db_ = nullptr;
    mapped_ = false;
    columns_.clear();
}

void DbStatement::Check(int rc) const {
    // Turns a failed return code into a DbError that carries the connection's own message.
    if (rc != SQLITE_OK) throw DbError::FromConnection(db_, rc);
}

DbStatement& DbStatement::Bind(int index, std::int64_t v) {
    Check(sqlite3_bind_int64(stmt_, index, v));
    return *this;
}

DbStatement& DbStatement::Bind(int index, double v) {
    Check(sqlite3_bind_double(stmt_, index, v));
    return *this;
}

DbStatement& DbStatement::Bind(int index, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string_view may end right after Bind.
    Check(sqlite3_bind_text64(stmt_, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

DbStatement& DbStatement::BindNull(int index) {
    Check(sqlite3_bind_null(stmt_, index));
    return *this;
}

DbStatement& DbStatement::Bind(int index, const CellValue& v) {
    struct Visitor {
        DbStatement& s;
        int i;
        void operator()(const CellValue::Null&) { s.BindNull(i); }
        void operator()(std::int64_t x) { s.Bind(i, x); }
        void operator()(double x) { s.Bind(i, x); }
        void operator()(const std::string& x) { s.Bind(i, std::string_view(x)); }
        // Booleans are stored as the integers 1 and 0.
        void operator()(bool x) { s.Bind(i, static_cast<std::int64_t>(x ? 1 : 0)); }
        // An invalid or null date is stored as NULL, never as the number it happens to hold.
        void operator()(const DateTime& x) {
            if (x.IsValid())
                s.Bind(i, x.GetDays());
            else
                s.BindNull(i);
        }
        void operator()(const CellValue::Blob& x) {
            s.Check(sqlite3_bind_blob64(s.stmt_, i, x.data(), x.size(), SQLITE_TRANSIENT));
        }
        // Error cells carry no storable value and are bound as NULL.
        void operator()(const CellValue::Error&) { s.BindNull(i); }
    };
    std::visit(Visitor{*this, index}, v.value);
    return *this;
}

// Returns true for each row and false at the end; every other code throws.
bool DbStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError::FromConnection(db_, rc);
}

// Steps to the end and discards the rows, for statements whose rows are not read.
void DbStatement::Run() {
    while (Step()) {
    }
}

void DbStatement::Reset() {
    // Clearing the bindings makes the next run start with every parameter NULL.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int DbStatement::ColumnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

std::string DbStatement::ColumnName(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    if (!n) throw DbError::FromCode(SQLITE_NOMEM, "out of memory");
    return n;
}

int DbStatement::IndexOf(std::string_view name) const {
    // The name map is built on the first lookup and lowercased, so names are matched without
    // regard to ASCII case.
    if (!mapped_) {
        const int n = ColumnCount();
        // emplace keeps an existing key, so among duplicate column names the first one wins.
        for (int i = 0; i < n; ++i) columns_.emplace(AsciiLowerString(ColumnName(i)), i);  // first one wins
        mapped_ = true;
    }
    const auto it = columns_.find(AsciiLowerString(name));
    return it == columns_.end() ? -1 : it->second;
}

bool DbStatement::HasColumn(std::string_view name) const { return IndexOf(name) >= 0; }

CellValue DbStatement::Column(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return CellValue(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT: return CellValue(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        const int n = sqlite3_column_bytes(stmt_, i);
        // A null pointer for a TEXT value means SQLite ran out of memory while converting it.
        if (!p) throw DbError::FromConnection(db_, SQLITE_NOMEM);
        return CellValue(std::string(p, static_cast<std::size_t>(n)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, i));
        const int n = sqlite3_column_bytes(stmt_, i);
        // A zero-length blob comes back as a null pointer with size 0, which gives an empty Blob.
        return CellValue(CellValue::Blob(p, p + n));
    }
    default: return CellValue();
    }
}

CellValue DbStatement::Get(std::string_view name) const {
    const int i = IndexOf(name);
    if (i < 0) throw DbError::FromCode(SQLITE_ERROR, "no such column: " + std::string(name));
    return Column(i);
}

// ---------------------------------------------------------------------------
// Db

namespace {

// If the absolute path cannot be built, the path is used as given.
std::string AbsoluteName(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(file, ec);
    return ec ? file.string() : abs.string();
}

}  // namespace

Db::Db(const std::filesystem::path& file, DbOpenMode mode) {
    std::string name = AbsoluteName(file);
    int flags = 0;
    switch (mode) {
    case DbOpenMode::ReadWrite:
    case DbOpenMode::Recover: flags = SQLITE_OPEN_READWRITE; break;
    case DbOpenMode::ReadOnly: flags = SQLITE_OPEN_READONLY; break;
    case DbOpenMode::Create: flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case DbOpenMode::Inspect:
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        // Inspect reads through the immutable URI, so nothing is locked or written.
        name = ImmutableUri(name);
        break;
    }
    Open(name, flags, nullptr, mode);
}

Db Db::InspectUnderSqliteHeader(const std::filesystem::path& file) {
    Db connection;
    const char* vfs = UnderSqliteHeaderVfs();
    if (!vfs) throw DbError::FromCode(SQLITE_ERROR, "cannot register the VFS that reads a signed file");
    connection.Open(ImmutableUri(AbsoluteName(file)), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs, DbOpenMode::Inspect);
    return connection;
}

void Db::Open(const std::string& name, int flags, const char* vfs, DbOpenMode mode) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, vfs);
    // A failed open can still return a handle; extended codes are switched on so the error is
    // precise, then the handle is closed before the throw.
    if (rc != SQLITE_OK) {
        if (db) sqlite3_extended_result_codes(db, 1);
        DbError e = DbError::FromConnection(db, rc);
        if (db) sqlite3_close_v2(db);
        throw e;
    }
    db_ = db;
    // If configuration fails, the open connection is closed, so a Db is never left half set up.
    try {
        Configure(mode);
    } catch (...) {
        CloseQuietly();
        throw;
    }
}

Db Db::FromImage(std::string_view image) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    Db connection;
    // The handle is owned before any check, so each throw below still closes it through the
    // destructor.
    connection.db_ = db;
    if (rc != SQLITE_OK) throw DbError::FromConnection(db, rc);
    // SQLite takes the copy and frees it with the connection.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.empty() ? 1 : image.size()));
    if (!bytes) throw DbError::FromCode(SQLITE_NOMEM, "out of memory");
    std::memcpy(bytes, image.data(), image.size());
    rc = sqlite3_deserialize(db, "main", bytes, static_cast<sqlite3_int64>(image.size()),
                             static_cast<sqlite3_int64>(image.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) throw DbError::FromConnection(db, rc);
    // Configured as Inspect, so the journal steps are skipped.
    connection.Configure(DbOpenMode::Inspect);
    return connection;
}

void Db::Configure(DbOpenMode mode) {
    // Extended codes are switched on first, so a failure in the config calls reports them.
    sqlite3_extended_result_codes(db_, 1);
    const auto config = [this](int op, int value) {
        int rc = sqlite3_db_config(db_, op, value, nullptr);
        if (rc != SQLITE_OK) throw DbError::FromConnection(db_, rc);
    };
    // Double-quoted strings are never taken as literals, so a misspelled quoted name fails instead
    // of matching text.
    config(SQLITE_DBCONFIG_DQS_DML, 0);
    config(SQLITE_DBCONFIG_DQS_DDL, 0);
    // Defensive mode and an untrusted schema keep a stored schema from reaching functions outside
    // direct statements.
    config(SQLITE_DBCONFIG_DEFENSIVE, 1);
    config(SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
    // A trigger or view stored in a file would run its own statements (or loop) inside ours.
    config(SQLITE_DBCONFIG_ENABLE_TRIGGER, g_triggersForTesting.load() ? 1 : 0);
    config(SQLITE_DBCONFIG_ENABLE_VIEW, 0);
    // sqlite3 reads nothing until the first statement: a file that is no database fails here.
    {
        DbStatement s = Prepare("SELECT count(*) FROM sqlite_schema");
        s.Run();
    }
    // Immutable inspection and recovery stop here without changing the file's journal mode.
    if (mode == DbOpenMode::Inspect || mode == DbOpenMode::Recover) return;
    DbStatement s = Prepare("PRAGMA journal_mode=DELETE");
    std::string journal;
    if (s.Step()) {
        CellValue v = s.Column(0);
        if (v.Is<std::string>()) journal = v.Get<std::string>();
    }
    s.Run();
    // The mode is compared without regard to ASCII case, and any other mode fails the open.
    if (!AsciiEqualNoCase(journal, "delete"))
        throw DbError::FromCode(SQLITE_ERROR, "cannot set journal mode DELETE (is " + journal + ")");
    // A commit syncs its journal and the file. The folder, once the journal is deleted, is
    // synced by CommitWrite, where a folder that cannot be synced fails no commit.
    Exec("PRAGMA synchronous=FULL");
}

Db::~Db() { CloseQuietly(); }

// The moved-from object holds null, so its destructor closes nothing.
Db::Db(Db&& o) noexcept : db_(std::exchange(o.db_, nullptr)) {}

Db& Db::operator=(Db&& o) noexcept {
    if (this != &o) {
        CloseQuietly();
        db_ = std::exchange(o.db_, nullptr);
    }
    return *this;
}

// sqlite3_db_readonly gives 1, 0, or -1 when there is no such database, so only 1 counts as
// read-only.
bool Db::IsReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void Db::CloseQuietly() noexcept {
    // close_v2 defers the release until live statements are finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Db::Close() {
    if (!db_) return;
    // sqlite3_close fails while statements are still live; the error is taken first, then close_v2
    // defers the release, so db_ is cleared either way.
    const int rc = sqlite3_close(db_);
    if (rc == SQLITE_OK) {
        db_ = nullptr;
        return;
    }
    DbError e = DbError::FromConnection(db_, rc);
    CloseQuietly();
    throw e;
}

DbStatement Db::Prepare(std::string_view sql) {
    if (!db_) throw DbError::FromCode(SQLITE_MISUSE, "the connection is closed");
    sqlite3_stmt* stmt = nullptr;
    // The explicit length means sql need not be NUL-terminated; only the first statement in it is
    // prepared.
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (stmt) sqlite3_finalize(stmt);
        throw DbError::FromConnection(db_, rc);
    }
    // Text that is only whitespace or comments prepares to a null statement.
    if (!stmt) throw DbError::FromCode(SQLITE_MISUSE, "empty statement");
    return DbStatement(db_, stmt);
}

void Db::Exec(std::string_view sql) {
    if (!db_) throw DbError::FromCode(SQLITE_MISUSE, "the connection is closed");
    // sqlite3_exec needs NUL-terminated text, and it runs every statement in that text.
    const std::string text(sql);
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw DbError::FromConnection(db_, rc);
}

namespace {

// Follows the mapping that DbStatement::Column uses, but here a null text pointer becomes NULL
// instead of throwing.
CellValue ArgumentValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return CellValue(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return CellValue(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? CellValue(std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v)))) : CellValue();
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
        return CellValue(CellValue::Blob(p, p + sqlite3_value_bytes(v)));
    }
    default: return CellValue();
    }
}

// Nothing may leave it by an exception: sqlite3 calls it from C.
void CallScalarFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept {
    try {
        // The function pointer travels as the user data registered in DefineFunction.
        const auto fn = reinterpret_cast<Db::ScalarFunction>(sqlite3_user_data(ctx));
        // Functions are registered with exactly one argument, so only argv[0] is read.
        const CellValue r = fn(argc > 0 ? ArgumentValue(argv[0]) : CellValue());
        if (r.Is<std::int64_t>()) sqlite3_result_int64(ctx, r.Get<std::int64_t>());
        else if (r.Is<double>()) sqlite3_result_double(ctx, r.Get<double>());
        else if (r.Is<std::string>()) {
            const std::string& t = r.Get<std::string>();
            sqlite3_result_text64(ctx, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else sqlite3_result_null(ctx);
    } catch (...) {
        // Any exception is reported to SQLite as out of memory.
        sqlite3_result_error_nomem(ctx);
    }
}

}  // namespace

void Db::DefineFunction(const char* name, ScalarFunction fn) {
    if (!db_) throw DbError::FromCode(SQLITE_MISUSE, "the connection is closed");
    // DIRECTONLY limits calls to top-level SQL, so schema objects cannot call the function;
    // DETERMINISTIC lets SQLite treat equal arguments as giving equal results.
    const int rc = sqlite3_create_function_v2(db_, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                                              reinterpret_cast<void*>(fn), CallScalarFunction, nullptr, nullptr,
                                              nullptr);
    if (rc != SQLITE_OK) throw DbError::FromConnection(db_, rc);
}

sqlite3_file* Db::MainFile() {
    if (!db_) throw DbError::FromCode(SQLITE_MISUSE, "the connection is closed");
    sqlite3_file* file = nullptr;
    const int rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK) throw DbError::FromConnection(db_, rc);
    // A handle without methods means the database file is not open.
    if (!file || !file->pMethods) throw DbError::FromCode(SQLITE_MISUSE, "the database file is not open");
    return file;
}

std::uint32_t Db::FileChangeCounter() {
    sqlite3_file* file = MainFile();
    unsigned char b[4] = {};
    // Bytes 24 to 27 of the SQLite header hold the file change counter, stored big-endian.
    const int rc = file->pMethods->xRead(file, b, sizeof b, 24);
    if (rc != SQLITE_OK) throw DbError::FromCode(rc, "cannot read the file change counter");
    return BigEndian32(b);
}

bool Db::ReadMainFile(std::int64_t at, void* into, std::size_t size) {
    sqlite3_file* file = MainFile();
    // A short read is SQLITE_IOERR_SHORT_READ: the file ends before the bytes asked.
    return size <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
           file->pMethods->xRead(file, into, static_cast<int>(size), at) == SQLITE_OK;
}

std::int64_t Db::MainFileSize() {
    sqlite3_file* file = MainFile();
    sqlite3_int64 size = 0;
    const int rc = file->pMethods->xFileSize(file, &size);
    if (rc != SQLITE_OK) throw DbError::FromCode(rc, "cannot read the size of the database file");
    return size;
}

bool Db::HasTables(const std::vector<std::string>& names, std::string* missing) {
    // Names match without regard to case, and only a 'table' entry counts, so an index or view of
    // that name does not satisfy the check.
    DbStatement s = Prepare("SELECT type FROM sqlite_schema WHERE lower(name) = lower(?1)");
    for (const std::string& name : names) {
        // One prepared statement is reset and rebound for each name.
        s.Reset();
        s.Bind(1, name);
        bool table = false;
        while (s.Step()) {
            CellValue v = s.Column(0);
            if (v.Is<std::string>() && v.Get<std::string>() == "table") table = true;
        }
        if (!table) {
            // Stops at the first missing name, which is the only one reported.
            if (missing) *missing = name;
            return false;
        }
    }
    return true;
}

// The flag is read in Configure, so it affects only connections opened after the call.
void Db::SetTriggersForTesting(bool on) { g_triggersForTesting = on; }
