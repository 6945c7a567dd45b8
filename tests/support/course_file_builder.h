#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "document/course_rows.h"
#include "document/course_schema.h"
#include "platform/cell_value.h"
#include "platform/db.h"

// Writes a small timetable file for a test: every table of the schema, empty, then
// the rows and damage the test asks for, all in one transaction (db() sees it).
// Finish() (or the destructor) commits, closes the connection and signs the file,
// which is then as the program leaves it at rest.
class CourseFileBuilder {
public:
    explicit CourseFileBuilder(std::filesystem::path file);
    ~CourseFileBuilder();
    CourseFileBuilder(const CourseFileBuilder&) = delete;
    CourseFileBuilder& operator=(const CourseFileBuilder&) = delete;

    // A row in the table's column order; the columns after the last value given are NULL.
    CourseFileBuilder& Row(CourseTable table, std::initializer_list<CellValue> values);
    // A row by column name, in any spelling the file has; other columns NULL.
    CourseFileBuilder& RowByName(CourseTable table,
                                 std::initializer_list<std::pair<std::string_view, CellValue>> values);
    // A record as its row (slots as their code, dates not valid as NULL).
    template <CourseTable T>
    CourseFileBuilder& Add(const CourseRecord<T>& record) {
        return Values(T, CourseRowValues(record));
    }
    // A row in the table's column order.
    CourseFileBuilder& Values(CourseTable table, const std::vector<CellValue>& values);
    // `rows` rows of SampleValue in every table.
    CourseFileBuilder& SampleRows(int rows);

    CourseFileBuilder& DropTable(CourseTable table);
    // The identity the program gives a file at its first open (its header's user version):
    // a file it has opened before, which its opens leave as they are.
    CourseFileBuilder& Identity(std::uint32_t identity = 0x51484631);
    // Every index of the file, as in a file another program made or an older one.
    CourseFileBuilder& DropKeyIndexes();
    // The table's key index defined on `column` in place of the key, its entries left as
    // they are: an index that no longer matches its table (what an interrupted tool or a
    // disk error leaves). SQLite's integrity check reports it; every record still reads.
    CourseFileBuilder& StaleKeyIndex(CourseTable table, std::string_view column);
    // A row (in the table's column order) that the table's key index lacks: written while the
    // index was defined on `column`, then defined back, so that its entry holds the row's
    // `column` in place of its key (what an interrupted tool or a disk error leaves). A search
    // of the key through the index misses the row; SQLite's quick check finds nothing, its
    // integrity check the row missing from the index; every record still reads.
    CourseFileBuilder& RowMissingFromKeyIndex(CourseTable table, std::string_view column,
                                              const std::vector<CellValue>& values);
    // The table's key index without the entry of the row numbered `rowid`, the row kept (what
    // a disk error leaves): a search of its key through the index misses it. SQLite's quick
    // check finds nothing, its integrity check the row missing from the index.
    CourseFileBuilder& DropKeyIndexEntry(CourseTable table, std::int64_t rowid);
    // An entry in the table's key index for the key that row `keyOf` holds, naming row
    // `naming`: a search of that key through the index finds row `naming` too. The entries
    // of every row stay, so the index has one entry too many; with DropKeyIndexEntry of row
    // `keyOf`, its entry names the neighbour (what one byte changed on a failing disk leaves).
    CourseFileBuilder& KeyIndexEntryNaming(CourseTable table, std::int64_t keyOf, std::int64_t naming);
    CourseFileBuilder& DropColumn(CourseTable table, std::string_view column);
    CourseFileBuilder& RenameColumn(CourseTable table, std::string_view from, std::string_view to);
    // Columns named rowid, _rowid_ and oid, so that the table's rowid has no name left and
    // nothing names its rows (a file of another tool).
    CourseFileBuilder& TakeRowIdNames(CourseTable table);
    // At least `pages` pages on the file's free-page list, as rows deleted in bulk leave them.
    CourseFileBuilder& FreePages(int pages);
    // Any other statement (an extra table, an odd column type).
    CourseFileBuilder& Exec(std::string_view sql);
    // The number of the first page (from 1) of the table or index `tree`.
    std::uint32_t RootPage(std::string_view tree);

    Db& db() { return db_; }
    // Closes and signs; returns the file. Later calls do nothing.
    const std::filesystem::path& Finish();

private:
    // The table's key index defined on `columns`, its entries left as they are; the
    // connection reads the schema again.
    void RedefineKeyIndex(CourseTable table, const std::string& columns, const std::string& where = {});
    // The table's key columns, quoted, for an index definition.
    static std::string KeyColumns(CourseTable table);
    // A number no row of the table has.
    std::int64_t FreeRowId(CourseTable table);

    std::filesystem::path file_;
    Db db_;
    bool finished_ = false;
};

// Damage that a disk fault, or a tool cut short, leaves in a timetable file at rest.
// Garbage over page `page` (from 1; on page 1, the schema's first page, past the file's
// header): no page of any kind.
void WriteGarbagePage(const std::filesystem::path& file, std::uint32_t page);
// The header's free-page list forgotten: its pages lie in no tree and on no list.
void ForgetFreePages(const std::filesystem::path& file);
// The header's count of free pages one too high.
void MiscountFreePages(const std::filesystem::path& file);
// The header's page-size field garbled (no power of two): SQLite takes the file for no
// database at all.
void GarblePageSize(const std::filesystem::path& file);
// The last cell of b-tree page `page` lost: its cell count one lower, its bytes left as
// they are. A row of a table's page is gone without a trace in the table itself.
void DropLastCell(const std::filesystem::path& file, std::uint32_t page);
// The last leaf page of the table or index `tree` of a timetable file at rest.
std::uint32_t LastLeafPage(const std::filesystem::path& file, std::string_view tree);

// The value SampleRows writes into column `column` of `table` in row `row` (from 0):
// distinct per cell, and what the loader must read back:
// - text: "<table>.<column>#<row>" with the table and column numbers zero-padded, so
//   leading zeros must survive ("07.01#0");
// - integer: table * 1000 + column * 10 + row;
// - slot code: (row % 7 + 1) * 100 + (column % 4) * 10 + (table % 9) + 1 in general, and
//   without the day part in the two weekly-limit tables;
// - date-time: 40422 (2010-09-01) + row days + (table * 60 + column) seconds.
CellValue SampleValue(CourseTable table, int column, int row);

// True when `value` (a record's column value, as CourseRowValues gives it) is what
// SampleValue wrote into a column of that kind: dates to the second.
bool MatchesSampleValue(const CellValue& value, const CellValue& sample, ColumnKind kind);

// True when the record holds row `row` of SampleRows; otherwise `why` names the first
// column that differs.
template <CourseTable T>
bool MatchesSample(const CourseRecord<T>& record, int row, std::string* why = nullptr) {
    const TableDef& def = CourseTableDef(T);
    const std::vector<CellValue> values = CourseRowValues(record);
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (!MatchesSampleValue(values[c], SampleValue(T, static_cast<int>(c), row), def.columns[c].kind)) {
            if (why) *why = std::string(def.name) + "." + std::string(def.columns[c].name);
            return false;
        }
    }
    return true;
}
