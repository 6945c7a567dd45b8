/*
 * Builds SQLite timetable files for tests and damages them in set ways. A builder keeps one
 * connection and one transaction from its constructor to Finish, which commits, closes and signs
 * the file. Its key-index methods rewrite the index's definition in sqlite_schema, so that later
 * writes maintain a different or partial index while old entries stay. The free functions then
 * edit a finished file's bytes directly, reading and rewriting the whole file each time.
 */
#include "support/course_file_builder.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "document/file_signature.h"
#include "platform/format.h"
#include "support/file_bytes.h"

CourseFileBuilder::CourseFileBuilder(std::filesystem::path file) : file_(std::move(file)) {
    // Every table of the schema is created empty first. BEGIN then holds all later writes in one
    // transaction that only Finish commits.
    CreateDatabaseFile(file_, CourseTables());
    db_ = Db(file_);
    db_.Exec("BEGIN");
}

// Errors of Finish are swallowed, since a destructor that throws during unwinding ends the
// program.
CourseFileBuilder::~CourseFileBuilder() {
    try {
        Finish();
    } catch (...) {
    }
}

CourseFileBuilder& CourseFileBuilder::Row(CourseTable table, std::initializer_list<CellValue> values) {
    const TableDef& def = CourseTableDef(table);
    // More values than columns throw before any SQL is prepared.
    if (values.size() > def.columns.size()) throw std::invalid_argument("too many values for " + std::string(def.name));
    // Only the columns given are named, so a row fits a table that lost later columns.
    std::string names, marks;
    for (std::size_t i = 0; i < values.size(); ++i) {
        names += (i ? ", " : "") + QuoteIdentifier(def.columns[i].name);
        marks += i ? ", ?" : "?";
    }
    // With no values the statement uses DEFAULT VALUES, since an empty column list is not valid
    // SQL. Two values for a table with columns a, b, c give INSERT INTO "t" ("a", "b") VALUES (?,
    // ?).
    DbStatement s = db_.Prepare(values.size() == 0 ? "INSERT INTO " + QuoteIdentifier(def.name) + " DEFAULT VALUES"
                                                   : "INSERT INTO " + QuoteIdentifier(def.name) + " (" + names +
                                                         ") VALUES (" + marks + ")");
    int i = 1;
    for (const CellValue& v : values) s.Bind(i++, v);
    s.Run();
    return *this;
}

CourseFileBuilder& CourseFileBuilder::RowByName(CourseTable table,
                                                std::initializer_list<std::pair<std::string_view, CellValue>> values) {
    const TableDef& def = CourseTableDef(table);
    std::string sql = "INSERT INTO " + QuoteIdentifier(def.name);
    if (values.size() == 0) {
        sql += " DEFAULT VALUES";
    } else {
        std::string names, marks;
        for (const auto& [name, value] : values) {
            if (!names.empty()) {
                names += ", ";
                marks += ", ";
            }
            names += QuoteIdentifier(name);
            marks += "?";
        }
        sql += " (" + names + ") VALUES (" + marks + ")";
    }
    DbStatement s = db_.Prepare(sql);
    int i = 1;
    for (const auto& [name, value] : values) s.Bind(i++, value);
    s.Run();
    return *this;
}

CourseFileBuilder& CourseFileBuilder::Values(CourseTable table, const std::vector<CellValue>& values) {
    const TableDef& def = CourseTableDef(table);
    // The count must equal the definition's column count, because InsertRowSql is given the whole
    // definition.
    if (values.size() != def.columns.size()) throw std::invalid_argument("wrong value count for " + std::string(def.name));
    DbStatement s = db_.Prepare(InsertRowSql(def));
    for (std::size_t i = 0; i < values.size(); ++i) s.Bind(static_cast<int>(i) + 1, values[i]);
    s.Run();
    return *this;
}

CourseFileBuilder& CourseFileBuilder::SampleRows(int rows) {
    // Every table from 0 to kCourseTableCount - 1 gets one prepared statement, run once per row;
    // rows 2 writes rows 0 and 1 into each.
    for (std::size_t t = 0; t < kCourseTableCount; ++t) {
        const auto table = static_cast<CourseTable>(t);
        const TableDef& def = CourseTableDef(table);
        DbStatement s = db_.Prepare(InsertRowSql(def));
        for (int r = 0; r < rows; ++r) {
            for (std::size_t c = 0; c < def.columns.size(); ++c)
                s.Bind(static_cast<int>(c) + 1, SampleValue(table, static_cast<int>(c), r));
            s.Run();
            // Reset readies the same statement for the next row, whose Bind calls replace every
            // value.
            s.Reset();
        }
    }
    return *this;
}

CourseFileBuilder& CourseFileBuilder::DropTable(CourseTable table) {
    return Exec("DROP TABLE " + QuoteIdentifier(CourseTableDef(table).name));
}

CourseFileBuilder& CourseFileBuilder::Identity(std::uint32_t identity) {
    // user_version is a signed 32-bit field, so the value is passed as the int32 with the same
    // bits. An identity above INT32_MAX is written as a negative number.
    db_.Exec("PRAGMA user_version = " + FormatInt(static_cast<std::int32_t>(identity)));
    return *this;
}

CourseFileBuilder& CourseFileBuilder::DropKeyIndexes() {
    std::vector<std::string> names;
    {
        // sql IS NOT NULL leaves out the indexes SQLite makes for UNIQUE and PRIMARY KEY, which
        // DROP INDEX refuses. The statement ends with its scope before any drop changes the
        // schema.
        DbStatement s = db_.Prepare("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL");
        while (s.Step()) names.push_back(s.Column(0).Get<std::string>());
    }
    for (const std::string& name : names) Exec("DROP INDEX " + QuoteIdentifier(name));
    return *this;
}

CourseFileBuilder& CourseFileBuilder::StaleKeyIndex(CourseTable table, std::string_view column) {
    const TableDef& def = CourseTableDef(table);
    // ColumnIndex gives a negative number for a name the definition lacks.
    if (def.ColumnIndex(column) < 0)
        throw std::invalid_argument("no column " + std::string(column) + " in " + std::string(def.name));
    RedefineKeyIndex(table, QuoteIdentifier(column));
    return *this;
}

CourseFileBuilder& CourseFileBuilder::RowMissingFromKeyIndex(CourseTable table, std::string_view column,
                                                             const std::vector<CellValue>& values) {
    // Order matters. With the index on `column`, Values writes the row's entry from that column,
    // and redefining the index back to the key columns leaves that entry as it is.
    StaleKeyIndex(table, column);
    Values(table, values);
    RedefineKeyIndex(table, KeyColumns(table));
    return *this;
}

// An index defined with a WHERE keeps the entries of the rows it met before; an UPDATE takes
// out a row's entry where the row met it before, and puts one in where the row meets it
// after. Defined "WHERE 0", it is left alone.
CourseFileBuilder& CourseFileBuilder::DropKeyIndexEntry(CourseTable table, std::int64_t rowid) {
    const std::string name = QuoteIdentifier(CourseTableDef(table).name);
    const std::string key = KeyColumns(table);
    const std::string away = std::to_string(FreeRowId(table));
    const std::string row = std::to_string(rowid);
    // Traced for rowid 5, with 9 as the highest rowid, so away is 10. Under WHERE rowid = 5, the
    // move to 10 takes out row 5's entry and adds none for 10. Under WHERE 0, the move back
    // touches nothing. Redefined on the key, the index lacks row 5.
    RedefineKeyIndex(table, key, "rowid = " + row);
    Exec("UPDATE " + name + " SET rowid = " + away + " WHERE rowid = " + row);
    RedefineKeyIndex(table, key, "0");
    Exec("UPDATE " + name + " SET rowid = " + row + " WHERE rowid = " + away);
    RedefineKeyIndex(table, key);
    return *this;
}

CourseFileBuilder& CourseFileBuilder::KeyIndexEntryNaming(CourseTable table, std::int64_t keyOf, std::int64_t naming) {
    const TableDef& def = CourseTableDef(table);
    const std::string name = QuoteIdentifier(def.name);
    const std::string columns = KeyColumns(table);
    const auto keyAt = [&](std::int64_t rowid) {
        DbStatement s = db_.Prepare("SELECT " + columns + " FROM " + name + " WHERE rowid = ?");
        s.Bind(1, rowid);
        if (!s.Step()) throw std::invalid_argument("no row " + std::to_string(rowid) + " in " + std::string(def.name));
        std::vector<CellValue> key;
        for (std::size_t k = 0; k < def.rowKey.size(); ++k) key.push_back(s.Column(static_cast<int>(k)));
        return key;
    };
    // Row `naming` moves away holding the key of `keyOf`, unseen by the index, and comes back
    // under an index that takes its entry; then it takes back its own key, unseen again.
    const auto moveWithKey = [&](const std::vector<CellValue>& key, std::int64_t from, std::int64_t to) {
        std::string set;
        for (std::string_view k : def.rowKey) set += QuoteIdentifier(k) + " = ?, ";
        DbStatement s = db_.Prepare("UPDATE " + name + " SET " + set + "rowid = ? WHERE rowid = ?");
        int i = 1;
        for (const CellValue& v : key) s.Bind(i++, v);
        s.Bind(i++, to);
        s.Bind(i, from);
        s.Run();
    };
    // The row's own key is read before any move, so that it can be restored at the end.
    const std::vector<CellValue> own = keyAt(naming);
    const std::int64_t away = FreeRowId(table);
    RedefineKeyIndex(table, columns, "0");
    moveWithKey(keyAt(keyOf), naming, away);
    // Traced for keyOf 2 and naming 3, with away 10. Row 3 first went to 10 with row 2's key, its
    // old entry kept. This move back to 3 adds an entry for row 2's key naming row 3. Under WHERE
    // 0, row 3 then retakes its own key unseen.
    RedefineKeyIndex(table, columns, "rowid = " + std::to_string(naming));
    Exec("UPDATE " + name + " SET rowid = " + std::to_string(naming) + " WHERE rowid = " + std::to_string(away));
    RedefineKeyIndex(table, columns, "0");
    moveWithKey(own, naming, naming);
    RedefineKeyIndex(table, columns);
    return *this;
}

std::string CourseFileBuilder::KeyColumns(CourseTable table) {
    std::string key;
    for (std::string_view k : CourseTableDef(table).rowKey) key += (key.empty() ? "" : ", ") + QuoteIdentifier(k);
    return key;
}

std::int64_t CourseFileBuilder::FreeRowId(CourseTable table) {
    // max(rowid) + 1 lies above every row. coalesce makes an empty table give 1, since max over no
    // rows is NULL.
    DbStatement s = db_.Prepare("SELECT coalesce(max(rowid), 0) + 1 FROM " + QuoteIdentifier(CourseTableDef(table).name));
    s.Step();
    return s.Column(0).Get<std::int64_t>();
}

void CourseFileBuilder::RedefineKeyIndex(CourseTable table, const std::string& columns, const std::string& where) {
    const std::string name(CourseTableDef(table).name);
    // The program's connections may not write the schema table; this one may, for this change.
    sqlite3_db_config(db_.Handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    Exec("PRAGMA writable_schema = ON");
    {
        // Only the index named "<table>_key" is rewritten; where there is none, the UPDATE changes
        // no row.
        DbStatement s = db_.Prepare("UPDATE sqlite_schema SET sql = ?1 WHERE type = 'index' AND name = ?2");
        s.Bind(1,
               "CREATE INDEX " + QuoteIdentifier(name + "_key") + " ON " + QuoteIdentifier(name) + " (" + columns + ")" +
                   (where.empty() ? "" : " WHERE " + where));
        s.Bind(2, name + "_key");
        s.Run();
    }
    // Off, and the schema read again: the rows written next follow the index as now defined.
    Exec("PRAGMA writable_schema = RESET");
    sqlite3_db_config(db_.Handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

CourseFileBuilder& CourseFileBuilder::DropColumn(CourseTable table, std::string_view column) {
    const std::string name(CourseTableDef(table).name);
    // A column in an index cannot be dropped.
    Exec("DROP INDEX IF EXISTS " + QuoteIdentifier(name + "_key"));
    return Exec("ALTER TABLE " + QuoteIdentifier(name) + " DROP COLUMN " + QuoteIdentifier(column));
}

CourseFileBuilder& CourseFileBuilder::RenameColumn(CourseTable table, std::string_view from, std::string_view to) {
    return Exec("ALTER TABLE " + QuoteIdentifier(CourseTableDef(table).name) + " RENAME COLUMN " +
                QuoteIdentifier(from) + " TO " + QuoteIdentifier(to));
}

CourseFileBuilder& CourseFileBuilder::TakeRowIdNames(CourseTable table) {
    // The names are fixed literals and are written unquoted; each column added takes over one of
    // SQLite's rowid aliases.
    for (const char* column : {"rowid", "_rowid_", "oid"})
        Exec("ALTER TABLE " + QuoteIdentifier(CourseTableDef(table).name) + " ADD COLUMN " + column + " INTEGER");
    return *this;
}

CourseFileBuilder& CourseFileBuilder::FreePages(int pages) {
    // One value over a chain of overflow pages, all of which the drop frees.
    DbStatement pageSize = db_.Prepare("PRAGMA page_size");
    pageSize.Step();
    // A page size of 4096 and pages 3 make a 12288-byte blob. A value larger than a page spills
    // into overflow pages, which DROP TABLE frees.
    const std::int64_t bytes = pageSize.Column(0).Get<std::int64_t>() * pages;
    Exec("CREATE TABLE qh_freed(x)");
    db_.Prepare("INSERT INTO qh_freed VALUES (zeroblob(?))").Bind(1, bytes).Run();
    return Exec("DROP TABLE qh_freed");
}

CourseFileBuilder& CourseFileBuilder::Exec(std::string_view sql) {
    db_.Exec(sql);
    return *this;
}

std::uint32_t CourseFileBuilder::RootPage(std::string_view tree) {
    DbStatement s = db_.Prepare("SELECT rootpage FROM sqlite_schema WHERE name = ?");
    s.Bind(1, tree);
    if (!s.Step()) throw std::invalid_argument("no table or index " + std::string(tree));
    return static_cast<std::uint32_t>(s.Column(0).Get<std::int64_t>());
}

const std::filesystem::path& CourseFileBuilder::Finish() {
    if (finished_) return file_;
    // finished_ is set before COMMIT, so a throw from COMMIT or signing is not met again when the
    // destructor calls Finish.
    finished_ = true;
    db_.Exec("COMMIT");
    db_.Close();
    // SignFileInPlace reports failure as a nonzero errno value. It works on the closed file, after
    // the connection is gone.
    if (const int err = SignFileInPlace(file_); err != 0)
        throw std::runtime_error("cannot sign " + file_.string() + ": errno " + std::to_string(err));
    return file_;
}

namespace {

// The file's page size, from its header (bytes 16-17; 1 stands for 65536).
std::size_t PageSizeOf(const std::string& bytes) {
    const std::size_t size = (static_cast<unsigned char>(bytes.at(16)) << 8) | static_cast<unsigned char>(bytes.at(17));
    return size == 1 ? 65536 : size;
}

// The big-endian 4-byte header field at `at`.
std::uint32_t HeaderField(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

void SetHeaderField(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(v >> (8 * (3 - i)));
}

// Header fields of the free-page list: its first trunk page and its count of pages.
constexpr std::size_t kFreeTrunkField = 32;
constexpr std::size_t kFreeCountField = 36;

}  // namespace

void WriteGarbagePage(const std::filesystem::path& file, std::uint32_t page) {
    std::string bytes = ReadFileBytes(file);
    const std::size_t size = PageSizeOf(bytes);
    // Pages number from 1, and a page whose end lies past the file is refused: an 8192-byte file
    // of 4096-byte pages has pages 1 and 2 only. On page 1 the overwrite starts at byte 100.
    if (page < 1 || page * size > bytes.size()) throw std::out_of_range("no page " + std::to_string(page));
    // A page type SQLite knows nowhere, and cell counts and offsets that point past the page.
    for (std::size_t i = page == 1 ? 100 : 0; i < size; ++i)
        bytes[(page - 1) * size + i] = static_cast<char>(0xF1 ^ (i * 37));
    WriteFileBytes(file, bytes);
}

void ForgetFreePages(const std::filesystem::path& file) {
    std::string bytes = ReadFileBytes(file);
    // A file with no free pages throws, since zeroing the fields would leave it unchanged.
    if (HeaderField(bytes, kFreeCountField) == 0) throw std::invalid_argument("no free pages in " + file.string());
    // Trunk and count are cleared together, so the header describes an empty list while the pages
    // stay in the file.
    SetHeaderField(bytes, kFreeTrunkField, 0);
    SetHeaderField(bytes, kFreeCountField, 0);
    WriteFileBytes(file, bytes);
}

void MiscountFreePages(const std::filesystem::path& file) {
    std::string bytes = ReadFileBytes(file);
    SetHeaderField(bytes, kFreeCountField, HeaderField(bytes, kFreeCountField) + 1);
    WriteFileBytes(file, bytes);
}

void GarblePageSize(const std::filesystem::path& file) {
    std::string bytes = ReadFileBytes(file);
    bytes.at(16) = 0x03;
    bytes.at(17) = 0x00;
    WriteFileBytes(file, bytes);
}

namespace {

// Where the b-tree header of page `page` starts (past the file header on page 1).
std::size_t BtreeHeaderAt(const std::string& bytes, std::uint32_t page) {
    const std::size_t size = PageSizeOf(bytes);
    if (page < 1 || page * size > bytes.size()) throw std::out_of_range("no page " + std::to_string(page));
    return (page - 1) * size + (page == 1 ? 100 : 0);
}

constexpr unsigned char kInteriorTablePage = 0x05;
constexpr unsigned char kInteriorIndexPage = 0x02;

}  // namespace

void DropLastCell(const std::filesystem::path& file, std::uint32_t page) {
    std::string bytes = ReadFileBytes(file);
    // A b-tree page header holds its two-byte big-endian cell count at offset 3.
    const std::size_t at = BtreeHeaderAt(bytes, page) + 3;
    const unsigned cells = (static_cast<unsigned char>(bytes.at(at)) << 8) | static_cast<unsigned char>(bytes.at(at + 1));
    if (cells == 0) throw std::invalid_argument("no cell on page " + std::to_string(page));
    bytes.at(at) = static_cast<char>((cells - 1) >> 8);
    // The count drops as a 16-bit big-endian value: 01 00 (256) becomes 00 FF (255). A count of
    // zero throws rather than wrapping.
    bytes.at(at + 1) = static_cast<char>((cells - 1) & 0xFF);
    WriteFileBytes(file, bytes);
}

std::uint32_t LastLeafPage(const std::filesystem::path& file, std::string_view tree) {
    std::string bytes = ReadFileBytes(file);
    std::uint32_t page = 0;
    {
        // The root, from a copy with the SQLite header back.
        const std::filesystem::path probe = file.string() + ".leaf-probe";
        // The copy goes to a probe file beside the original and is removed whether the lookup
        // throws or not.
        std::string copy = bytes;
        copy.replace(0, kSqliteFileHeader.size(), std::string(kSqliteFileHeader.begin(), kSqliteFileHeader.end()));
        WriteFileBytes(probe, copy);
        try {
            Db db(probe, DbOpenMode::Inspect);
            DbStatement s = db.Prepare("SELECT rootpage FROM sqlite_schema WHERE name = ?");
            s.Bind(1, tree);
            if (s.Step()) page = static_cast<std::uint32_t>(s.Column(0).Get<std::int64_t>());
        } catch (...) {
            std::filesystem::remove(probe);
            throw;
        }
        std::filesystem::remove(probe);
    }
    // A tree the schema does not name leaves page at 0.
    if (page == 0) throw std::invalid_argument("no table or index " + std::string(tree));
    // Down the right-most child of every interior page; no deeper than the file has pages.
    for (std::size_t depth = 0; depth < bytes.size() / PageSizeOf(bytes); ++depth) {
        const std::size_t at = BtreeHeaderAt(bytes, page);
        const auto type = static_cast<unsigned char>(bytes.at(at));
        // Any type other than the two interior kinds ends the descent.
        if (type != kInteriorTablePage && type != kInteriorIndexPage) return page;
        // Offset 8 of an interior page's header holds its right-most child pointer.
        page = HeaderField(bytes, at + 8);
    }
    throw std::runtime_error("the b-tree of " + std::string(tree) + " runs in a loop");
}

CellValue SampleValue(CourseTable table, int column, int row) {
    const TableDef& def = CourseTableDef(table);
    if (column < 0 || static_cast<std::size_t>(column) >= def.columns.size())
        throw std::out_of_range("no column " + std::to_string(column) + " in " + std::string(def.name));
    const int t = static_cast<int>(table);
    switch (def.columns[static_cast<std::size_t>(column)].kind) {
    case ColumnKind::Text:
        return CellValue(FormatZeroPadded(t, 2) + "." + FormatZeroPadded(column, 2) + "#" + FormatInt(row));
    case ColumnKind::Integer: return CellValue(t * 1000 + column * 10 + row);
    case ColumnKind::Slot: {
        // Take table 3, column 5, row 9 outside the weekly tables: the day is 3, giving 300 + 10 +
        // 4 = 314. In the weekly tables the code is 14.
        const int day = (table == kSubjectResWeekKejieNum || table == kTeacherResWeekKejieNum) ? 0 : row % 7 + 1;
        return CellValue(day * 100 + (column % 4) * 10 + t % 9 + 1);
    }
    // Table 2, column 3, row 1 give 40423 + 123 / 86400.
    case ColumnKind::DateTime: return CellValue(40422.0 + row + (t * 60 + column) / 86400.0);
    }
    return CellValue();
}

bool MatchesSampleValue(const CellValue& value, const CellValue& sample, ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Text:
        // Both sides must hold text; a value of another type fails rather than being converted.
        return value.Is<std::string>() && sample.Is<std::string>() && value.Get<std::string>() == sample.Get<std::string>();
    case ColumnKind::Integer:
    case ColumnKind::Slot:
        return value.Is<std::int64_t>() && sample.Is<std::int64_t>() &&
               value.Get<std::int64_t>() == sample.Get<std::int64_t>();
    case ColumnKind::DateTime:
        // The sample holds days as a double, taken through DateTime::FromDays before it is
        // compared with the record's DateTime.
        return value.Is<DateTime>() && sample.Is<double>() && value.Get<DateTime>() == DateTime::FromDays(sample.Get<double>());
    }
    return false;
}
