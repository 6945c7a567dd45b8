/*
 * Checks the course timetable schema against the file format. It covers the table list with its
 * column names, declared types and kinds in load order, the row keys, and the SQL built from a
 * table definition. It then checks the shipped template under QH_PROGRAM_DIR: the file starts with
 * the course file signature, and once a copy has its header written it opens as a database whose
 * tables, column types and single non-unique key index match CourseTables and hold no rows. Other
 * tests create a fresh database from the definitions, read back an inserted row, refuse to
 * overwrite a file, and decide how a table names its rows. Each TemplateTest gets its own TempDir,
 * so files never carry from one case to another.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/course_schema.h"
#include "document/file_signature.h"
#include "platform/db.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

// Drops every double quote, so `"Daike" ("qteacher", ...)` compares as `Daike (qteacher, ...)`.
// The generated SQL quotes identifiers and the expected text does not.
std::string Unquoted(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '"') out += c;
    return out;
}

TEST(CourseSchema, TablesColumnsAndKindsInLoadOrder) {
    // The timetable's tables as the file format defines them, one statement each.
    const std::vector<std::string> expected = {
        "CREATE TABLE SchoolInfo (SchoolName TEXT, SchoolJiancheng TEXT, CourseName TEXT, Kaixueriqi REAL, WeekDayNum INTEGER, zaodunum INTEGER, Mornum INTEGER, Aftnum INTEGER, Evenum INTEGER);",
        "CREATE TABLE XingqiInfo (xuhao INTEGER, tian INTEGER, quancheng TEXT, Jiancheng TEXT);",
        "CREATE TABLE TimesliceInfo (ts INTEGER);",
        "CREATE TABLE SubjectInfo (id TEXT, quancheng TEXT, Jiancheng TEXT, type INTEGER);",
        "CREATE TABLE GradeInfo (id TEXT, quancheng TEXT, Jiancheng TEXT, banjinum INTEGER);",
        "CREATE TABLE BanjiInfo (id TEXT, quancheng TEXT, Jiancheng TEXT, banzhuren TEXT, num INTEGER);",
        "CREATE TABLE JiaoshiInfo (id TEXT, quancheng TEXT, Jiancheng TEXT, num INTEGER);",
        "CREATE TABLE JiaoshiBanjiInfo (id TEXT, quancheng TEXT, Jiancheng TEXT, num INTEGER);",
        "CREATE TABLE TeacherInfo (id TEXT, quancheng TEXT, Jiancheng TEXT, jiaoyanzu TEXT, phone TEXT);",
        "CREATE TABLE JiaoyanzuInfo (id TEXT, quancheng TEXT, Jiancheng TEXT);",
        "CREATE TABLE QingjiaXingzhi (id TEXT, quancheng TEXT, Jiancheng TEXT);",
        "CREATE TABLE GradeXuanke (grade TEXT, subject TEXT, num INTEGER, jiaoshi TEXT);",
        "CREATE TABLE TeacherXuanke (teacher TEXT, banji TEXT, subject TEXT, num INTEGER);",
        "CREATE TABLE HebankeT (id TEXT, teacher TEXT, subject TEXT, num INTEGER, banjishu INTEGER, jiaoshi TEXT);",
        "CREATE TABLE HebankeB (id TEXT, banji TEXT);",
        "CREATE TABLE DanshuangkeT (id TEXT, teacher TEXT, subject TEXT, ds INTEGER);",
        "CREATE TABLE DanshuangkeB (id TEXT, banji TEXT, num INTEGER);",
        "CREATE TABLE Banzhuren (banji TEXT, teacher TEXT);",
        "CREATE TABLE SubjectResKepai (grade TEXT, subject TEXT, Timeslice INTEGER, tag INTEGER);",
        "CREATE TABLE SubjectResDayNum (grade TEXT, subject TEXT, Xingqi INTEGER, morNum INTEGER, aftNum INTEGER, eveNum INTEGER, DayNum INTEGER);",
        "CREATE TABLE SubjectResWeekKejieNum (subject TEXT, grade TEXT, Timeslice INTEGER, num INTEGER);",
        "CREATE TABLE SubjectResWeekWubieNum (grade TEXT, subject TEXT, Wubie INTEGER, num INTEGER);",
        "CREATE TABLE SubjectResQuanxiao (Subject TEXT, tongshinum INTEGER);",
        "CREATE TABLE SubjectLiantang (Grade TEXT, Subject TEXT, cishu INTEGER, num INTEGER);",
        "CREATE TABLE SubjectResDayHuchi (Grade TEXT, Subject1 TEXT, Subject2 TEXT);",
        "CREATE TABLE ZhengkeZaodu (zhengke TEXT, zaodu TEXT);",
        "CREATE TABLE TeacherResKepai (teacher TEXT, Timeslice INTEGER, tag INTEGER);",
        "CREATE TABLE TeacherResDayNum (teacher TEXT, Xingqi INTEGER, morNum INTEGER, aftNum INTEGER, eveNum INTEGER, DayNum INTEGER);",
        "CREATE TABLE TeacherResWeekKejieNum (teacher TEXT, Timeslice INTEGER, num INTEGER);",
        "CREATE TABLE TeacherResWeekWubieNum (teacher TEXT, Wubie INTEGER, num INTEGER);",
        "CREATE TABLE TeacherResKejieHuchi (Teacher1 TEXT, Teacher2 TEXT);",
        "CREATE TABLE Banzhuren_guding_timeslice (ts INTEGER);",
        "CREATE TABLE CourseAll (id TEXT, banji TEXT, subject TEXT, teacher TEXT, Timeslice INTEGER, hebanid TEXT, DanshuangID TEXT, JiaoshiBanji TEXT, ds INTEGER, type INTEGER, lock INTEGER);",
        "CREATE TABLE Daike (qteacher TEXT, dteacher TEXT, banji TEXT, subject TEXT, yuanyin TEXT, beizhu TEXT, xingzhi TEXT, ts INTEGER, riqi REAL, banjiNum INTEGER, zhouci INTEGER);",
        "CREATE TABLE Fangjia (riqi REAL, ts INTEGER, yuanyin TEXT, banji TEXT, beizhu TEXT);",
        "CREATE TABLE ZuoxiShijian (wubie INTEGER, xiangmu TEXT, dt_start REAL, dt_end REAL, xuhao INTEGER);",
        "CREATE TABLE ChangciInfo (id TEXT, name TEXT, riqi REAL, sdt REAL, edt REAL);",
        "CREATE TABLE XiangmuInfo (id TEXT, name TEXT, changci TEXT, sdt REAL, edt REAL, subject TEXT);",
        "CREATE TABLE KaochangInfo (id TEXT, name TEXT, renshu INTEGER);",
        "CREATE TABLE Xiangmu_Kaochang (changci TEXT, xiangmu TEXT, kaochang TEXT, teacher_num INTEGER);",
        "CREATE TABLE Xiangmu_Teacher (xiangmu TEXT, teacher TEXT);",
        "CREATE TABLE Kaochang_Banji (kaochang TEXT, banji TEXT, renshu INTEGER);",
        "CREATE TABLE Kaochang_Teacher (changci TEXT, kaochang TEXT, xiangmu TEXT, teacher TEXT);",
        "CREATE TABLE Teacher_JiankaoCishu (teacher TEXT, zuiduo_num INTEGER, zhishao_num INTEGER);",
    };
    // The comparison goes index by index, so a table moved within CourseTables fails even if its
    // SQL is right. Reordering the list changes the load order this test pins.
    const auto tables = CourseTables();
    ASSERT_EQ(tables.size(), expected.size());
    for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(Unquoted(CreateTableSql(tables[i])) + ";", expected[i]) << "table " << i + 1;
    EXPECT_EQ(CourseTableDef(kFangjia).name, "Fangjia");
    EXPECT_EQ(CourseTableDef(kTeacher_JiankaoCishu).name, "Teacher_JiankaoCishu");
    // SubjectResWeekKejieNum starts with subject, not grade like the other SubjectRes tables, and
    // that order is kept.
    EXPECT_EQ(CourseTableDef(kSubjectResWeekKejieNum).columns[0].name, "subject");
    // A kind is finer than the SQL type: ts is declared INTEGER but its kind is Slot.
    EXPECT_EQ(CourseTableDef(kTimesliceInfo).columns[0].kind, ColumnKind::Slot);
    // Column 8, counting from zero, is riqi, declared REAL, whose kind is DateTime.
    EXPECT_EQ(CourseTableDef(kDaike).columns[8].kind, ColumnKind::DateTime);
}

TEST(CourseSchema, RowKeysNameColumnsOfTheirTable) {
    for (const TableDef& t : CourseTables()) {
        // SchoolInfo is the only table without a row key; every other table must have one.
        EXPECT_EQ(t.rowKey.empty(), t.name == "SchoolInfo") << t.name;
        for (std::string_view k : t.rowKey) EXPECT_GE(t.ColumnIndex(k), 0) << t.name << "." << k;
    }
    const TableDef& course = CourseTableDef(kCourseAll);
    // The lookup ignores case: the column is declared hebanid and "HebanID" still finds index 5.
    EXPECT_EQ(course.ColumnIndex("HebanID"), 5);  // the save's spelling
    // banjiNum belongs to Daike, so CourseAll reports -1 for it.
    EXPECT_EQ(course.ColumnIndex("banjiNum"), -1);
    // The key index is named after its table plus _key and lists the key columns in key order.
    EXPECT_EQ(Unquoted(CreateKeyIndexSql(CourseTableDef(kDaike))),
              "CREATE INDEX Daike_key ON Daike (qteacher, riqi, ts)");
    EXPECT_EQ(CreateKeyIndexSql(CourseTableDef(kSchoolInfo)), "");
    // Identifiers are quoted and there is one placeholder per column, in column order.
    EXPECT_EQ(InsertRowSql(CourseTableDef(kHebankeB)), R"(INSERT INTO "HebankeB" ("id", "banji") VALUES (?, ?))");
    EXPECT_EQ(SelectAllSql(CourseTableDef(kCourseAll)), R"(SELECT * FROM "CourseAll")");
}

class TemplateTest : public ::testing::Test {
protected:
    // The template ships with the program, so the test reads it in place and changes only copies.
    const std::filesystem::path templ = std::filesystem::path(QH_PROGRAM_DIR) / "source" / "source.qh";
    TempDir dir;
};

// The header is written into the copy before it is opened, and the copy is signed again only after
// the inner block has closed the database; the signature check on the original uses its first 15
// bytes.
TEST_F(TemplateTest, IsSignedAndHoldsEveryTableEmptyWithItsTypesAndKeyIndex) {
    const std::string bytes = ReadFileBytes(templ);
    ASSERT_GE(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 15), std::string(kCourseFileSignature.begin(), kCourseFileSignature.end()));

    const auto copy = dir / "new.qh";
    std::filesystem::copy_file(templ, copy);
    ASSERT_EQ(WriteJetHeader(copy), 1);
    {
        Db db(copy);
        std::set<std::string> names;
        {
            // Collecting every table name lets the count below catch tables the definitions lack,
            // not just missing ones.
            DbStatement s = db.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table'");
            while (s.Step()) names.insert(s.Column(0).Get<std::string>());
        }
        EXPECT_EQ(names.size(), kCourseTableCount);
        for (const TableDef& t : CourseTables()) {
            SCOPED_TRACE(std::string(t.name));
            EXPECT_TRUE(names.count(std::string(t.name)));
            {
                // Rows come in declaration order via cid, so both the names and the types must
                // line up position by position with the definition.
                DbStatement info = db.Prepare("SELECT name, type FROM pragma_table_info(?) ORDER BY cid");
                info.Bind(1, t.name);
                std::size_t i = 0;
                for (; info.Step(); ++i) {
                    // Stops before indexing past t.columns when the file has more columns than the
                    // definition; the check after the loop catches fewer.
                    ASSERT_LT(i, t.columns.size());
                    EXPECT_EQ(info.Get("name").Get<std::string>(), t.columns[i].name);
                    EXPECT_EQ(info.Get("type").Get<std::string>(), ColumnAffinity(t.columns[i].kind));
                }
                EXPECT_EQ(i, t.columns.size());
            }
            {
                // unique is quoted because it is an SQL keyword. Key indexes must not be unique,
                // since key columns may repeat.
                DbStatement idx = db.Prepare("SELECT name, \"unique\" FROM pragma_index_list(?)");
                idx.Bind(1, t.name);
                std::vector<std::string> indexes;
                while (idx.Step()) {
                    EXPECT_EQ(idx.Get("unique").Get<std::int64_t>(), 0);
                    indexes.push_back(idx.Get("name").Get<std::string>());
                }
                ASSERT_EQ(indexes.size(), t.rowKey.empty() ? 0u : 1u);
                if (!indexes.empty()) {
                    // seqno orders the index columns, so a key index with the right columns in
                    // another order still fails.
                    DbStatement cols = db.Prepare("SELECT name FROM pragma_index_info(?) ORDER BY seqno");
                    cols.Bind(1, indexes[0]);
                    std::vector<std::string> got;
                    while (cols.Step()) got.push_back(cols.Column(0).Get<std::string>());
                    EXPECT_EQ(got, std::vector<std::string>(t.rowKey.begin(), t.rowKey.end()));
                }
            }
            // Table names are quoted here because the statement is built by concatenation.
            DbStatement count = db.Prepare("SELECT count(*) FROM " + QuoteIdentifier(t.name));
            ASSERT_TRUE(count.Step());
            EXPECT_EQ(count.Column(0).Get<std::int64_t>(), 0);
        }
        DbStatement mode = db.Prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.Step());
        EXPECT_EQ(mode.Column(0).Get<std::string>(), "delete");
    }
    EXPECT_EQ(SignFileInPlace(copy), 0);
}

// Parameters are numbered from 1. Positions 5 to 7 (yuanyin, beizhu, xingzhi) are never bound and
// so read back as NULL.
TEST_F(TemplateTest, ColumnAffinityKeepsEveryValueIntact) {
    const auto file = dir / "t.qh";
    CreateDatabaseFile(file, CourseTables());
    Db db(file);
    const TableDef& daike = CourseTableDef(kDaike);
    DbStatement ins = db.Prepare(InsertRowSql(daike));
    // TEXT columns keep leading zeros, so "0001" stays text rather than becoming 1.
    ins.Bind(1, "0001").Bind(2, "0012").Bind(3, "00101").Bind(4, "001");
    // Binding the text "2" into the INTEGER column banjiNum exercises conversion by affinity.
    ins.Bind(8, 213).Bind(9, 40422.0).Bind(10, "2").Bind(11, 3);
    ins.Run();
    DbStatement s = db.Prepare(SelectAllSql(daike));
    ASSERT_TRUE(s.Step());
    // The name lookup matches the declared qteacher although it is spelled qTeacher here.
    EXPECT_EQ(s.Get("qTeacher").Get<std::string>(), "0001");
    EXPECT_EQ(s.Get("banji").Get<std::string>(), "00101");
    EXPECT_EQ(s.Get("subject").Get<std::string>(), "001");
    EXPECT_TRUE(s.Get("yuanyin").IsNull());
    EXPECT_EQ(s.Get("ts").Get<std::int64_t>(), 213);
    EXPECT_DOUBLE_EQ(s.Get("riqi").Get<double>(), 40422.0);  // REAL keeps a whole day a real
    EXPECT_EQ(s.Get("banjiNum").Get<std::int64_t>(), 2);      // digits as text become the number
    EXPECT_EQ(s.Get("zhouci").Get<std::int64_t>(), 3);
}

// A failed create must throw DbError and leave the existing bytes untouched.
TEST_F(TemplateTest, CreatingOverAnExistingFileIsRefused) {
    const auto file = dir / "t.qh";
    WriteFileBytes(file, "keep");
    EXPECT_THROW(CreateDatabaseFile(file, CourseTables()), DbError);
    EXPECT_EQ(ReadFileBytes(file), "keep");
}

// A file's table names its rows by the first rowid name that no column takes, else by the
// columns of its primary key in key order, else by nothing.
TEST_F(TemplateTest, ATableNamesItsRowsByAFreeRowidNameOrItsKey) {
    using By = RowNaming::By;
    // One row of the naming table: the SQL that builds Daike, how its rows are named, and by which
    // columns.
    struct Case {
        const char* name;
        const char* create;
        By by;
        std::vector<std::string> columns;
    } const cases[] = {
        {"no column takes a rowid name", "CREATE TABLE Daike (qTeacher TEXT, riqi REAL)", By::RowId, {"rowid"}},
        {"a column takes rowid", "CREATE TABLE Daike (qTeacher TEXT, RowId TEXT)", By::RowId, {"_rowid_"}},
        {"columns take rowid and _rowid_", "CREATE TABLE Daike (rowid, _ROWID_, qTeacher TEXT)", By::RowId, {"oid"}},
        {"columns take all three, a key", "CREATE TABLE Daike (qTeacher TEXT, riqi REAL, rowid, _rowid_, oid, "
                                          "PRIMARY KEY (riqi, qTeacher))",
         By::Key, {"riqi", "qTeacher"}},
        {"columns take all three, no key", "CREATE TABLE Daike (qTeacher TEXT, rowid, _rowid_, oid)", By::Nothing, {}},
        {"without rowid", "CREATE TABLE Daike (qTeacher TEXT, riqi REAL, ts INTEGER, PRIMARY KEY (ts, qTeacher)) "
                          "WITHOUT ROWID",
         By::Key, {"ts", "qTeacher"}},
        {"a view", "CREATE VIEW Daike AS SELECT 1 AS qTeacher", By::Nothing, {}},
    };
    // Each case writes its own file, named after the case, so no table from an earlier case
    // remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".db");
        Db db(file, DbOpenMode::Create);
        db.Exec(c.create);
        // The lookup is given the Daike definition but reads the table as the file declares it.
        // SQLite matches rowid, _rowid_ and oid in any letter case, which is why RowId and _ROWID_
        // count as taken.
        const RowNaming naming = RowNamingOf(db, CourseTableDef(kDaike));
        EXPECT_EQ(naming.by, c.by);
        EXPECT_EQ(naming.columns, c.columns);
    }
}

}  // namespace
