/*
 * Tests how course rows map onto records: each record type against its table definition, then rows
 * written by CourseFileBuilder and read back with ReadCourseRow. Fields match columns by name
 * regardless of case, NULLs give empty values, values of another kind are converted, and a missing
 * column only fails once a row is read. A compile-time loop over every table lets one test body
 * run with each record type.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "document/course_rows.h"
#include "support/course_file_builder.h"
#include "support/temp_dir.h"

namespace {

// Calls fn once per table in enum order with an integral_constant, so the lambda can use the table
// as a template argument; the comma fold runs the calls left to right.
template <std::size_t... I>
void ForEachTable(std::index_sequence<I...>, auto&& fn) {
    (fn(std::integral_constant<CourseTable, static_cast<CourseTable>(I)>{}), ...);
}
void ForEachTable(auto&& fn) { ForEachTable(std::make_index_sequence<kCourseTableCount>{}, fn); }

TEST(CourseRows, EveryRecordFitsItsTable) {
    ForEachTable([](auto t) {
        using Rec = CourseRecord<decltype(t)::value>;
        EXPECT_TRUE(RecordFitsTable<Rec>(CourseTableDef(t))) << CourseTableDef(t).name;
    });
}

class CourseRowsFileTest : public ::testing::Test {
protected:
    // Reads every row of a table into records.
    template <CourseTable T>
    std::vector<CourseRecord<T>> ReadAll(Db& db) {
        const TableDef& def = CourseTableDef(T);
        DbStatement s = db.Prepare(SelectAllSql(def) + " ORDER BY rowid");
        std::vector<CourseRecord<T>> out;
        while (s.Step()) {
            // Value-initialised first, since ReadCourseRow leaves fields without a column as they
            // were.
            CourseRecord<T> rec{};
            ReadCourseRow(s, def, rec);
            out.push_back(rec);
        }
        return out;
    }
    TempDir dir;
};

TEST_F(CourseRowsFileTest, SampleRowsOfEveryTableReadIntoTheirFields) {
    const auto file = dir / "sample.qh";
    CourseFileBuilder b(file);
    b.SampleRows(2);
    Db& db = b.db();
    ForEachTable([&](auto t) {
        const TableDef& def = CourseTableDef(t);
        SCOPED_TRACE(std::string(def.name));
        const auto rows = ReadAll<decltype(t)::value>(db);
        ASSERT_EQ(rows.size(), 2u);
        for (int r = 0; r < 2; ++r) {
            std::string why;
            EXPECT_TRUE(MatchesSample<decltype(t)::value>(rows[r], r, &why)) << why << " row " << r;
            // The two sample rows must differ, or matching the right one would prove nothing.
            EXPECT_FALSE(MatchesSample<decltype(t)::value>(rows[r], 1 - r)) << "the other row differs";
        }
    });
}

TEST_F(CourseRowsFileTest, FieldsComeFromTheColumnsTheirNamesSay) {
    CourseFileBuilder b(dir / "f.qh");
    // Columns are given in an order other than the record's; Timeslice 12 reads as day 0, wubie 1,
    // period 2.
    b.RowByName(kSubjectResWeekKejieNum, {{"grade", "001"}, {"subject", "002"}, {"Timeslice", 12}, {"num", 3}});
    b.RowByName(kKaochang_Teacher, {{"teacher", "0001"}, {"xiangmu", "003"}, {"kaochang", "004"}, {"changci", "005"}});
    b.RowByName(kCourseAll, {{"id", "00001"}, {"HebanID", "007"}, {"Timeslice", 213}, {"lock", 1}});
    b.RowByName(kTimesliceInfo, {{"ts", 312}});
    const auto kejie = ReadAll<kSubjectResWeekKejieNum>(b.db()).at(0);
    EXPECT_EQ(kejie.subject, "002");
    EXPECT_EQ(kejie.grade, "001");
    EXPECT_EQ(kejie.ts.day, 0);
    EXPECT_EQ(kejie.ts.wubie, 1);
    EXPECT_EQ(kejie.ts.period, 2);
    EXPECT_EQ(kejie.num, 3);
    const auto duty = ReadAll<kKaochang_Teacher>(b.db()).at(0);
    // Concatenates 005, 004, 003 and 0001 in that order, so each field came from its own named
    // column.
    EXPECT_EQ(duty.changci + duty.kaochang + duty.xiangmu + duty.teacher, "0050040030001");
    const auto lesson = ReadAll<kCourseAll>(b.db()).at(0);
    EXPECT_EQ(lesson.hebanid, "007");
    // Code 213 reads as day 2, wubie 1, period 3; code 312 below reads as day 3.
    EXPECT_EQ(lesson.ts.day, 2);
    EXPECT_EQ(lesson.ts.wubie, 1);
    EXPECT_EQ(lesson.ts.period, 3);
    EXPECT_EQ(lesson.lock, 1);
    const Timeslice ts = ReadAll<kTimesliceInfo>(b.db()).at(0);
    EXPECT_EQ(ts.GetCode(), 312);
    EXPECT_EQ(ts.day, 3);
}

TEST_F(CourseRowsFileTest, NullsReadAsTheEmptyValueOfEveryKind) {
    CourseFileBuilder b(dir / "f.qh");
    // Rows given no values hold NULL in every column.
    b.Row(kDaike, {}).Row(kChangciInfo, {});
    jgDaike d = ReadAll<kDaike>(b.db()).at(0);
    EXPECT_EQ(d.qTeacher, "");
    EXPECT_EQ(d.xingzhi, "");
    EXPECT_EQ(d.ts, Timeslice{});
    EXPECT_FALSE(d.riqi.IsValid());
    EXPECT_EQ(d.zhouci, 0);
    jgChangciInfo c{};
    c.note = "kept";
    DbStatement s = b.db().Prepare(SelectAllSql(CourseTableDef(kChangciInfo)));
    ASSERT_TRUE(s.Step());
    ReadCourseRow(s, CourseTableDef(kChangciInfo), c);
    EXPECT_EQ(c.note, "kept");  // no column fills it
    EXPECT_FALSE(c.sdt.IsValid());
    EXPECT_FALSE(c.riqi.IsValid());
}

TEST_F(CourseRowsFileTest, ValuesOfOtherKindsAreConverted) {
    CourseFileBuilder b(dir / "f.qh");
    b.RowByName(kZuoxiShijian, {{"wubie", "2"}, {"xiangmu", 1}, {"dt_start", 0.333333}, {"dt_end", 40422},
                                {"xuhao", 2.5}});
    // The start is day 40422 plus 28800.7 seconds; the end is a date written as text.
    b.RowByName(kZuoxiShijian, {{"dt_start", 40422 + (8 * 3600 + 0.7) / 86400.0}, {"dt_end", "2010-09-01 08:00"}});
    const auto rows = ReadAll<kZuoxiShijian>(b.db());
    EXPECT_EQ(rows[0].wubie, 2);        // digits stored as text
    EXPECT_EQ(rows[0].xiangmu, "1");    // a number in a text column
    // 0.333333 of a day is 28799.97 seconds, expected as 08:00:00.
    EXPECT_EQ(rows[0].dt_start.Format("%H:%M:%S"), "08:00:00");
    EXPECT_EQ(rows[0].dt_end.Format("%Y-%m-%d %H:%M:%S"), "2010-09-01 00:00:00");  // an integer is a day number
    // 2.5 is expected to read into an integer field as 3.
    EXPECT_EQ(rows[0].xuhao, 3);
    EXPECT_EQ(rows[1].dt_start.Format("%Y-%m-%d %H:%M:%S"), "2010-09-01 08:00:00");  // fraction of a second dropped
    EXPECT_EQ(rows[1].dt_end.Format("%Y-%m-%d %H:%M:%S"), "2010-09-01 08:00:00");
}

TEST_F(CourseRowsFileTest, ColumnsAreFoundWhateverTheirCaseAndMissingOnesFailOnARow) {
    CourseFileBuilder b(dir / "f.qh");
    b.RenameColumn(kSchoolInfo, "Mornum", "MORNUM").RenameColumn(kSchoolInfo, "CourseName", "coursename");
    b.RowByName(kSchoolInfo, {{"MORNUM", 4}, {"coursename", "高一课表"}});
    const jgSchoolInfo s = ReadAll<kSchoolInfo>(b.db()).at(0);
    EXPECT_EQ(s.mornum, 4);
    EXPECT_EQ(s.CourseName, "高一课表");

    b.DropColumn(kDaike, "zhouci");
    EXPECT_TRUE(ReadAll<kDaike>(b.db()).empty());  // no row, no error
    b.Row(kDaike, {"0001"});
    try {
        ReadAll<kDaike>(b.db());
        FAIL() << "read a row without its column";
    } catch (const DbError& e) {
        // The DbError's description holds SQLite's text for the missing column.
        EXPECT_EQ(e.description, "no such column: zhouci");
    }
}

TEST_F(CourseRowsFileTest, RecordsWrittenAsRowsReadBackTheSame) {
    CourseFileBuilder b(dir / "f.qh");
    jgCourseAll lesson;
    lesson.id = "00042";
    lesson.banji = "00101";
    // Timeslice{2, 3, 1} reads back with code 213 and period 3.
    lesson.ts = Timeslice{2, 3, 1};
    lesson.hebanid = "007";
    lesson.type = 2;
    b.Add<kCourseAll>(lesson);
    jgXiangmuInfo item;  // start and end not set: invalid
    item.ID = "001";
    item.sdt = DateTime::FromFields(2010, 9, 1, 8, 0, 0);
    b.Add<kXiangmuInfo>(item);

    const jgCourseAll l = ReadAll<kCourseAll>(b.db()).at(0);
    EXPECT_EQ(l.id, "00042");
    EXPECT_EQ(l.banji, "00101");
    EXPECT_EQ(l.ts.GetCode(), 213);
    EXPECT_EQ(l.ts.period, 3);
    EXPECT_EQ(l.hebanid, "007");
    EXPECT_EQ(l.type, 2);
    DbStatement raw = b.db().Prepare(R"(SELECT "edt", "sdt" FROM "XiangmuInfo")");
    ASSERT_TRUE(raw.Step());
    EXPECT_TRUE(raw.Column(0).IsNull());  // an invalid date is no number in the file
    // Day 40422 is 2010-09-01, as the conversion test expects, and 8 / 24 of a day adds eight
    // hours.
    EXPECT_DOUBLE_EQ(raw.Column(1).Get<double>(), 40422 + 8 / 24.0);
    const jgXiangmuInfo x = ReadAll<kXiangmuInfo>(b.db()).at(0);
    EXPECT_EQ(x.sdt, item.sdt);
    EXPECT_FALSE(x.edt.IsValid());
}

}  // namespace
