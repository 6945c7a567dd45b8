#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cell_value.h"

class Db;

// The tables of a database file: names, columns with the kind of value each holds, and
// the row key the save addresses rows by. The tables of a timetable file are listed in
// their fixed order of loading and saving; the same list creates the template, drives
// the loader's column reads and builds test files.

enum class ColumnKind {
    Text,      // TEXT affinity: "001" stays "001"
    Integer,   // INTEGER
    DateTime,  // REAL: days since 1899-12-30
    Slot,      // INTEGER: day * 100 + half-day * 10 + period
};

struct ColumnDef {
    std::string_view name;  // as the loader spells it; matched ASCII case-insensitively
    ColumnKind kind;
};

struct TableDef {
    std::string_view name;
    std::span<const ColumnDef> columns;
    std::span<const std::string_view> rowKey;  // empty: the table holds one row

    // Index of the column named `name` (ASCII case-insensitive), or -1.
    int ColumnIndex(std::string_view name) const;
};

// Positions of the timetable's tables in load/save order.
enum CourseTable : std::size_t {
    kSchoolInfo, kXingqiInfo, kTimesliceInfo, kSubjectInfo, kGradeInfo, kBanjiInfo, kJiaoshiInfo,
    kJiaoshiBanjiInfo, kTeacherInfo, kJiaoyanzuInfo, kQingjiaXingzhi, kGradeXuanke, kTeacherXuanke,
    kHebankeT, kHebankeB, kDanshuangkeT, kDanshuangkeB, kBanzhuren, kSubjectResKepai, kSubjectResDayNum,
    kSubjectResWeekKejieNum, kSubjectResWeekWubieNum, kSubjectResQuanxiao, kSubjectLiantang,
    kSubjectResDayHuchi, kZhengkeZaodu, kTeacherResKepai, kTeacherResDayNum, kTeacherResWeekKejieNum,
    kTeacherResWeekWubieNum, kTeacherResKejieHuchi, kBanzhuren_guding_timeslice, kCourseAll, kDaike,
    kFangjia, kZuoxiShijian, kChangciInfo, kXiangmuInfo, kKaochangInfo, kXiangmu_Kaochang,
    kXiangmu_Teacher, kKaochang_Banji, kKaochang_Teacher, kTeacher_JiankaoCishu,
    kCourseTableCount
};

// The 44 tables of a timetable file, in load/save order (indexed by CourseTable).
std::span<const TableDef> CourseTables();
const TableDef& CourseTableDef(CourseTable t);
// The table named `name` (exact spelling), or nullptr.
const TableDef* FindTable(std::span<const TableDef> tables, std::string_view name);

// SQL type that keeps every value of the kind intact.
std::string_view ColumnAffinity(ColumnKind kind);

// CREATE TABLE with every identifier quoted.
std::string CreateTableSql(const TableDef& table);
// CREATE INDEX on the row key (non-unique: duplicate keys must stay loadable);
// empty for a table without a row key.
std::string CreateKeyIndexSql(const TableDef& table);
// Creates, in the file's open transaction, the index of CreateKeyIndexSql on each table
// that has the key's columns but no index able to serve it: a full index whose first
// columns are the key's, in order. The indexes are not unique, so a file holding a key
// twice takes them too. A table is passed over when the index's name is taken, or when
// sqlite3 refuses the index (a virtual table) without ending the transaction; any other
// failure raises DbError.
void AddMissingKeyIndexes(Db& db, std::span<const TableDef> tables);
// How the file's table names one of its rows.
struct RowNaming {
    enum class By {
        RowId,    // its rowid, under the first of rowid, _rowid_ and oid that no column takes
        Key,      // the columns of its PRIMARY KEY: a WITHOUT ROWID table, or a table whose
                  // rowid names all are columns
        Nothing,  // no such name: a virtual table, or all rowid names taken and no key
    };
    By by = By::Nothing;
    std::vector<std::string> columns;  // the rowid's name, or the key's columns in key order
};
RowNaming RowNamingOf(Db& db, const TableDef& table);
// Where the key columns name a table's rows (RowNaming::By::Key): each stored row's key
// values by the row's number.
using RowKeyValues = std::unordered_map<std::int64_t, std::vector<CellValue>>;
// "SELECT * FROM <table>"; with names given, "SELECT <names>, * FROM <table>".
std::string SelectAllSql(const TableDef& table, std::span<const std::string> first = {});
// "INSERT INTO <table> (<columns>) VALUES (?, ...)" over every column in order.
std::string InsertRowSql(const TableDef& table);
// Every statement that creates the tables and their indexes, in order.
std::vector<std::string> SchemaSql(std::span<const TableDef> tables);

// Creates a new, unsigned database file holding the tables and their key indexes, empty,
// in one transaction in journal mode DELETE. Throws DbError; an existing file is refused.
void CreateDatabaseFile(const std::filesystem::path& file, std::span<const TableDef> tables);
