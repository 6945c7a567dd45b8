#include "document/course_schema.h"

#include <sqlite3.h>

#include <array>

#include "platform/db.h"

namespace {

using K = ColumnKind;
// These one-letter aliases of ColumnKind keep the column arrays below compact; each array's order
// is the column order used by CREATE TABLE, by the INSERT column list and by ColumnIndex.
constexpr K T = K::Text;
constexpr K I = K::Integer;
constexpr K D = K::DateTime;
constexpr K S = K::Slot;

using Key = std::string_view;

constexpr ColumnDef cSchoolInfo[] = {{"SchoolName", T}, {"SchoolJiancheng", T}, {"CourseName", T},
                                     {"Kaixueriqi", D}, {"WeekDayNum", I},      {"zaodunum", I},
                                     {"Mornum", I},     {"Aftnum", I},          {"Evenum", I}};
constexpr ColumnDef cXingqiInfo[] = {{"xuhao", I}, {"tian", I}, {"quancheng", T}, {"Jiancheng", T}};
constexpr ColumnDef cTimesliceInfo[] = {{"ts", S}};
constexpr ColumnDef cSubjectInfo[] = {{"id", T}, {"quancheng", T}, {"Jiancheng", T}, {"type", I}};
constexpr ColumnDef cGradeInfo[] = {{"id", T}, {"quancheng", T}, {"Jiancheng", T}, {"banjinum", I}};
constexpr ColumnDef cBanjiInfo[] = {{"id", T}, {"quancheng", T}, {"Jiancheng", T}, {"banzhuren", T}, {"num", I}};
constexpr ColumnDef cJiaoshiInfo[] = {{"id", T}, {"quancheng", T}, {"Jiancheng", T}, {"num", I}};
constexpr ColumnDef cJiaoshiBanjiInfo[] = {{"id", T}, {"quancheng", T}, {"Jiancheng", T}, {"num", I}};
constexpr ColumnDef cTeacherInfo[] = {{"id", T}, {"quancheng", T}, {"Jiancheng", T}, {"jiaoyanzu", T}, {"phone", T}};
constexpr ColumnDef cJiaoyanzuInfo[] = {{"id", T}, {"quancheng", T}, {"Jiancheng", T}};
constexpr ColumnDef cQingjiaXingzhi[] = {{"id", T}, {"quancheng", T}, {"Jiancheng", T}};
constexpr ColumnDef cGradeXuanke[] = {{"grade", T}, {"subject", T}, {"num", I}, {"jiaoshi", T}};
constexpr ColumnDef cTeacherXuanke[] = {{"teacher", T}, {"banji", T}, {"subject", T}, {"num", I}};
constexpr ColumnDef cHebankeT[] = {{"id", T},  {"teacher", T},  {"subject", T},
                                   {"num", I}, {"banjishu", I}, {"jiaoshi", T}};
constexpr ColumnDef cHebankeB[] = {{"id", T}, {"banji", T}};
constexpr ColumnDef cDanshuangkeT[] = {{"id", T}, {"teacher", T}, {"subject", T}, {"ds", I}};
constexpr ColumnDef cDanshuangkeB[] = {{"id", T}, {"banji", T}, {"num", I}};
constexpr ColumnDef cBanzhuren[] = {{"banji", T}, {"teacher", T}};
constexpr ColumnDef cSubjectResKepai[] = {{"grade", T}, {"subject", T}, {"Timeslice", S}, {"tag", I}};
constexpr ColumnDef cSubjectResDayNum[] = {{"grade", T},  {"subject", T}, {"Xingqi", I}, {"morNum", I},
                                           {"aftNum", I}, {"eveNum", I},  {"DayNum", I}};
constexpr ColumnDef cSubjectResWeekKejieNum[] = {{"subject", T}, {"grade", T}, {"Timeslice", S}, {"num", I}};
constexpr ColumnDef cSubjectResWeekWubieNum[] = {{"grade", T}, {"subject", T}, {"Wubie", I}, {"num", I}};
constexpr ColumnDef cSubjectResQuanxiao[] = {{"Subject", T}, {"tongshinum", I}};
constexpr ColumnDef cSubjectLiantang[] = {{"Grade", T}, {"Subject", T}, {"cishu", I}, {"num", I}};
constexpr ColumnDef cSubjectResDayHuchi[] = {{"Grade", T}, {"Subject1", T}, {"Subject2", T}};
constexpr ColumnDef cZhengkeZaodu[] = {{"zhengke", T}, {"zaodu", T}};
constexpr ColumnDef cTeacherResKepai[] = {{"teacher", T}, {"Timeslice", S}, {"tag", I}};
constexpr ColumnDef cTeacherResDayNum[] = {{"teacher", T}, {"Xingqi", I}, {"morNum", I},
                                           {"aftNum", I},  {"eveNum", I}, {"DayNum", I}};
constexpr ColumnDef cTeacherResWeekKejieNum[] = {{"teacher", T}, {"Timeslice", S}, {"num", I}};
constexpr ColumnDef cTeacherResWeekWubieNum[] = {{"teacher", T}, {"Wubie", I}, {"num", I}};
constexpr ColumnDef cTeacherResKejieHuchi[] = {{"Teacher1", T}, {"Teacher2", T}};
constexpr ColumnDef cBanzhuren_guding_timeslice[] = {{"ts", S}};
constexpr ColumnDef cCourseAll[] = {{"id", T},          {"banji", T},       {"subject", T},      {"teacher", T},
                                    {"Timeslice", S},   {"hebanid", T},     {"DanshuangID", T},  {"JiaoshiBanji", T},
                                    {"ds", I},          {"type", I},        {"lock", I}};
constexpr ColumnDef cDaike[] = {{"qteacher", T}, {"dteacher", T}, {"banji", T}, {"subject", T},
                                {"yuanyin", T},  {"beizhu", T},   {"xingzhi", T}, {"ts", S},
                                {"riqi", D},     {"banjiNum", I}, {"zhouci", I}};
constexpr ColumnDef cFangjia[] = {{"riqi", D}, {"ts", S}, {"yuanyin", T}, {"banji", T}, {"beizhu", T}};
constexpr ColumnDef cZuoxiShijian[] = {{"wubie", I}, {"xiangmu", T}, {"dt_start", D}, {"dt_end", D}, {"xuhao", I}};
constexpr ColumnDef cChangciInfo[] = {{"id", T}, {"name", T}, {"riqi", D}, {"sdt", D}, {"edt", D}};
constexpr ColumnDef cXiangmuInfo[] = {{"id", T},  {"name", T}, {"changci", T},
                                      {"sdt", D}, {"edt", D},  {"subject", T}};
constexpr ColumnDef cKaochangInfo[] = {{"id", T}, {"name", T}, {"renshu", I}};
constexpr ColumnDef cXiangmu_Kaochang[] = {{"changci", T}, {"xiangmu", T}, {"kaochang", T}, {"teacher_num", I}};
constexpr ColumnDef cXiangmu_Teacher[] = {{"xiangmu", T}, {"teacher", T}};
constexpr ColumnDef cKaochang_Banji[] = {{"kaochang", T}, {"banji", T}, {"renshu", I}};
constexpr ColumnDef cKaochang_Teacher[] = {{"changci", T}, {"kaochang", T}, {"xiangmu", T}, {"teacher", T}};
constexpr ColumnDef cTeacher_JiankaoCishu[] = {{"teacher", T}, {"zuiduo_num", I}, {"zhishao_num", I}};

// Row-key lists give the index column order, which follows the list rather than the table, so
// SubjectResWeekKejieNum is indexed on grade, subject, Timeslice even though its columns start
// with subject.
constexpr Key kId[] = {"id"};
constexpr Key kTian[] = {"tian"};
constexpr Key kTs[] = {"ts"};
constexpr Key kGradeSubject[] = {"grade", "subject"};
constexpr Key kTeacherSubjectBanji[] = {"teacher", "subject", "banji"};
constexpr Key kIdBanji[] = {"id", "banji"};
constexpr Key kBanji[] = {"banji"};
constexpr Key kGradeSubjectTimeslice[] = {"grade", "subject", "Timeslice"};
constexpr Key kGradeSubjectXingqi[] = {"grade", "subject", "Xingqi"};
constexpr Key kGradeSubjectWubie[] = {"grade", "subject", "Wubie"};
constexpr Key kSubject[] = {"Subject"};
constexpr Key kGradeSubjectNum[] = {"Grade", "Subject", "num"};
constexpr Key kGradeSubject1Subject2[] = {"Grade", "Subject1", "Subject2"};
constexpr Key kZhengke[] = {"zhengke"};
constexpr Key kTeacherTimeslice[] = {"teacher", "Timeslice"};
constexpr Key kTeacherXingqi[] = {"teacher", "Xingqi"};
constexpr Key kTeacherWubie[] = {"teacher", "Wubie"};
constexpr Key kTeacher1Teacher2[] = {"Teacher1", "Teacher2"};
constexpr Key kQteacherRiqiTs[] = {"qteacher", "riqi", "ts"};
constexpr Key kBanjiRiqiTs[] = {"banji", "riqi", "ts"};
constexpr Key kWubieXuhao[] = {"wubie", "xuhao"};
constexpr Key kChangciKaochang[] = {"changci", "kaochang"};
constexpr Key kXiangmuTeacher[] = {"xiangmu", "teacher"};
constexpr Key kKaochangBanji[] = {"kaochang", "banji"};
constexpr Key kChangciTeacher[] = {"changci", "teacher"};
constexpr Key kTeacher[] = {"teacher"};

// CourseTableDef indexes this array with a CourseTable value, so entry order must match that
// enumeration; an empty row key, as for SchoolInfo, means no key index is ever made.
const std::array<TableDef, kCourseTableCount> kTables = {{
    {"SchoolInfo", cSchoolInfo, {}},
    {"XingqiInfo", cXingqiInfo, kTian},
    {"TimesliceInfo", cTimesliceInfo, kTs},
    {"SubjectInfo", cSubjectInfo, kId},
    {"GradeInfo", cGradeInfo, kId},
    {"BanjiInfo", cBanjiInfo, kId},
    {"JiaoshiInfo", cJiaoshiInfo, kId},
    {"JiaoshiBanjiInfo", cJiaoshiBanjiInfo, kId},
    {"TeacherInfo", cTeacherInfo, kId},
    {"JiaoyanzuInfo", cJiaoyanzuInfo, kId},
    {"QingjiaXingzhi", cQingjiaXingzhi, kId},
    {"GradeXuanke", cGradeXuanke, kGradeSubject},
    {"TeacherXuanke", cTeacherXuanke, kTeacherSubjectBanji},
    {"HebankeT", cHebankeT, kId},
    {"HebankeB", cHebankeB, kIdBanji},
    {"DanshuangkeT", cDanshuangkeT, kId},
    {"DanshuangkeB", cDanshuangkeB, kId},
    {"Banzhuren", cBanzhuren, kBanji},
    {"SubjectResKepai", cSubjectResKepai, kGradeSubjectTimeslice},
    {"SubjectResDayNum", cSubjectResDayNum, kGradeSubjectXingqi},
    {"SubjectResWeekKejieNum", cSubjectResWeekKejieNum, kGradeSubjectTimeslice},
    {"SubjectResWeekWubieNum", cSubjectResWeekWubieNum, kGradeSubjectWubie},
    {"SubjectResQuanxiao", cSubjectResQuanxiao, kSubject},
    {"SubjectLiantang", cSubjectLiantang, kGradeSubjectNum},
    {"SubjectResDayHuchi", cSubjectResDayHuchi, kGradeSubject1Subject2},
    {"ZhengkeZaodu", cZhengkeZaodu, kZhengke},
    {"TeacherResKepai", cTeacherResKepai, kTeacherTimeslice},
    {"TeacherResDayNum", cTeacherResDayNum, kTeacherXingqi},
    {"TeacherResWeekKejieNum", cTeacherResWeekKejieNum, kTeacherTimeslice},
    {"TeacherResWeekWubieNum", cTeacherResWeekWubieNum, kTeacherWubie},
    {"TeacherResKejieHuchi", cTeacherResKejieHuchi, kTeacher1Teacher2},
    {"Banzhuren_guding_timeslice", cBanzhuren_guding_timeslice, kTs},
    {"CourseAll", cCourseAll, kId},
    {"Daike", cDaike, kQteacherRiqiTs},
    {"Fangjia", cFangjia, kBanjiRiqiTs},
    {"ZuoxiShijian", cZuoxiShijian, kWubieXuhao},
    {"ChangciInfo", cChangciInfo, kId},
    {"XiangmuInfo", cXiangmuInfo, kId},
    {"KaochangInfo", cKaochangInfo, kId},
    {"Xiangmu_Kaochang", cXiangmu_Kaochang, kChangciKaochang},
    {"Xiangmu_Teacher", cXiangmu_Teacher, kXiangmuTeacher},
    {"Kaochang_Banji", cKaochang_Banji, kKaochangBanji},
    {"Kaochang_Teacher", cKaochang_Teacher, kChangciTeacher},
    {"Teacher_JiankaoCishu", cTeacher_JiankaoCishu, kTeacher},
}};

// For example GradeXuanke gets the index name GradeXuanke_key; NeedsKeyIndex checks this name
// against sqlite_schema before anything creates it.
std::string KeyIndexName(const TableDef& table) { return std::string(table.name) + "_key"; }

// Builds the comma-separated quoted column names in declaration order, which InsertRowSql pairs
// with the same number of placeholders.
std::string ColumnList(const TableDef& table) {
    std::string out;
    for (const ColumnDef& c : table.columns) {
        if (!out.empty()) out += ", ";
        out += QuoteIdentifier(c.name);
    }
    return out;
}

}  // namespace

// Linear search with ASCII case folding, matching how SQLite compares identifiers; returns the
// first matching position, or -1 when no column has that name.
int TableDef::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (AsciiEqualNoCase(columns[i].name, name)) return static_cast<int>(i);
    return -1;
}

// The span views the static array itself, which lives for the whole program, so callers may keep
// it.
std::span<const TableDef> CourseTables() { return kTables; }

// at throws std::out_of_range when the value is not below kCourseTableCount.
const TableDef& CourseTableDef(CourseTable t) { return kTables.at(t); }

// Unlike ColumnIndex, the table name must match exactly, case included; the first match wins and
// the pointer refers into the caller's span.
const TableDef* FindTable(std::span<const TableDef> tables, std::string_view name) {
    for (const TableDef& t : tables)
        if (t.name == name) return &t;
    return nullptr;
}

// DateTime columns are declared REAL and Slot columns INTEGER; the final return covers a value
// outside the listed enumerators, which then gets TEXT.
std::string_view ColumnAffinity(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Text: return "TEXT";
    case ColumnKind::Integer: return "INTEGER";
    case ColumnKind::DateTime: return "REAL";
    case ColumnKind::Slot: return "INTEGER";
    }
    return "TEXT";
}

// No primary key or constraints are declared, so every created table is an ordinary rowid table
// and its row key is backed only by the non-unique index from CreateKeyIndexSql.
std::string CreateTableSql(const TableDef& table) {
    std::string sql = "CREATE TABLE " + QuoteIdentifier(table.name) + " (";
    bool first = true;
    for (const ColumnDef& c : table.columns) {
        if (!first) sql += ", ";
        first = false;
        sql += QuoteIdentifier(c.name);
        sql += ' ';
        sql += ColumnAffinity(c.kind);
    }
    sql += ")";
    return sql;
}

std::string CreateKeyIndexSql(const TableDef& table) {
    // An empty string means the table has no row key; SchemaSql drops it instead of running it.
    if (table.rowKey.empty()) return {};
    std::string sql = "CREATE INDEX " + QuoteIdentifier(KeyIndexName(table)) + " ON " +
                      QuoteIdentifier(table.name) + " (";
    bool first = true;
    for (std::string_view k : table.rowKey) {
        if (!first) sql += ", ";
        first = false;
        sql += QuoteIdentifier(k);
    }
    sql += ")";
    return sql;
}

namespace {

// The first column of every row the statement gives, as text ("" for other values).
std::vector<std::string> FirstColumnTexts(DbStatement& s) {
    std::vector<std::string> out;
    while (s.Step()) {
        const CellValue v = s.Column(0);
        out.push_back(v.Is<std::string>() ? v.Get<std::string>() : std::string());
    }
    return out;
}

// Whether `names` begins with the key's columns (ASCII case-insensitive).
bool BeginsWithKey(const std::vector<std::string>& names, const TableDef& table) {
    // A list shorter than the key cannot begin with every key column.
    if (names.size() < table.rowKey.size()) return false;
    for (std::size_t k = 0; k < table.rowKey.size(); ++k)
        if (!AsciiEqualNoCase(names[k], table.rowKey[k])) return false;
    return true;
}

bool ContainsName(const std::vector<std::string>& names, std::string_view name) {
    for (const std::string& n : names)
        if (AsciiEqualNoCase(n, name)) return true;
    return false;
}

bool NeedsKeyIndex(Db& db, const TableDef& table) {
    if (table.rowKey.empty()) return false;
    DbStatement columns = db.Prepare("SELECT name FROM pragma_table_info(?1)");
    columns.Bind(1, table.name);
    const std::vector<std::string> present = FirstColumnTexts(columns);
    for (std::string_view k : table.rowKey)
        if (!ContainsName(present, k)) return false;
    // Partial indexes are left out because they cover only some rows; for key (grade, subject) an
    // index on (grade, subject, num) counts as covering, while one on (subject, grade) does not.
    DbStatement indexes = db.Prepare("SELECT name FROM pragma_index_list(?1) WHERE partial = 0");
    indexes.Bind(1, table.name);
    DbStatement indexColumns = db.Prepare("SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
    for (const std::string& index : FirstColumnTexts(indexes)) {
        // The one prepared statement is reset before each rebind so it can be stepped again for
        // the next index name.
        indexColumns.Reset();
        indexColumns.Bind(1, index);
        if (BeginsWithKey(FirstColumnTexts(indexColumns), table)) return false;
    }
    // SQLite object names clash regardless of case, so any table, view, trigger or index already
    // using the name, e.g. a gradexuanke_key, stops the creation.
    DbStatement taken = db.Prepare("SELECT 1 FROM sqlite_schema WHERE lower(name) = lower(?1)");
    taken.Bind(1, KeyIndexName(table));
    return !taken.Step();
}

}  // namespace

void AddMissingKeyIndexes(Db& db, std::span<const TableDef> tables) {
    for (const TableDef& t : tables) {
        if (!NeedsKeyIndex(db, t)) continue;
        try {
            // A CREATE INDEX failing with primary code SQLITE_ERROR is skipped only while a
            // transaction is open; the same error in autocommit mode, or any other code, is
            // rethrown.
            db.Exec(CreateKeyIndexSql(t));
        } catch (const DbError& e) {
            // A refusal of this one statement leaves the transaction as it was.
            if (e.PrimaryCode() != SQLITE_ERROR || sqlite3_get_autocommit(db.Handle())) throw;
        }
    }
}

// An empty RowNaming comes back when main holds no ordinary table of that name, or when neither a
// rowid alias nor a primary key can name its rows.
RowNaming RowNamingOf(Db& db, const TableDef& table) {
    DbStatement kind = db.Prepare("SELECT wr FROM pragma_table_list(?1) WHERE schema = 'main' AND type = 'table'");
    kind.Bind(1, table.name);
    if (!kind.Step()) return {};
    // The wr column is nonzero for WITHOUT ROWID tables, which have no rowid to use, so only the
    // primary key can name their rows.
    const bool withoutRowId = kind.Column(0).Is<std::int64_t>() && kind.Column(0).Get<std::int64_t>() != 0;
    if (!withoutRowId) {
        DbStatement columns = db.Prepare("SELECT name FROM pragma_table_info(?1)");
        columns.Bind(1, table.name);
        const std::vector<std::string> present = FirstColumnTexts(columns);
        // The three aliases are tried in order and the first that no declared column shadows is
        // used; a table with a real column called rowid gets _rowid_, and one shadowing all three
        // falls through to its primary key.
        for (const char* name : {"rowid", "_rowid_", "oid"})
            if (!ContainsName(present, name)) return {RowNaming::By::RowId, {name}};
    }
    // Filtering on pk > 0 and ordering by pk gives the primary-key columns in key order, not
    // declaration order.
    DbStatement key = db.Prepare("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk");
    key.Bind(1, table.name);
    std::vector<std::string> columns = FirstColumnTexts(key);
    if (columns.empty()) return {};
    return {RowNaming::By::Key, std::move(columns)};
}

// The naming columns come first, so they sit at result indexes 0 to n-1 and the table's own
// columns follow; first = {"rowid"} gives SELECT with the quoted rowid, then *, and an empty span
// gives plain SELECT *.
std::string SelectAllSql(const TableDef& table, std::span<const std::string> first) {
    std::string names;
    for (const std::string& n : first) names += QuoteIdentifier(n) + ", ";
    return "SELECT " + names + "* FROM " + QuoteIdentifier(table.name);
}

// One placeholder per column, so bind index i + 1 fills columns[i].
std::string InsertRowSql(const TableDef& table) {
    std::string sql = "INSERT INTO " + QuoteIdentifier(table.name) + " (" + ColumnList(table) + ") VALUES (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) sql += i ? ", ?" : "?";
    sql += ")";
    return sql;
}

// Every CREATE TABLE comes before any CREATE INDEX, so each index's table already exists when its
// statement runs.
std::vector<std::string> SchemaSql(std::span<const TableDef> tables) {
    std::vector<std::string> out;
    for (const TableDef& t : tables) out.push_back(CreateTableSql(t));
    for (const TableDef& t : tables)
        if (std::string idx = CreateKeyIndexSql(t); !idx.empty()) out.push_back(std::move(idx));
    return out;
}

void CreateDatabaseFile(const std::filesystem::path& file, std::span<const TableDef> tables) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symlink also counts as present; any
    // status other than not_found, including a failed lookup, refuses to create the file.
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
        throw DbError::FromCode(SQLITE_CANTOPEN, "file exists: " + file.string());
    Db db(file, DbOpenMode::Create);
    // All schema statements run in one transaction; if one throws, COMMIT is never reached.
    db.Exec("BEGIN");
    for (const std::string& sql : SchemaSql(tables)) db.Exec(sql);
    db.Exec("COMMIT");
    db.Close();
}
