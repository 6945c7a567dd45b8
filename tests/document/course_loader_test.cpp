/*
 * Tests ReadCourseTables on open databases: the order in which tables reach the sink, the rows
 * each table yields, and how a missing table, a missing column or an exception from the sink ends
 * the read. Database errors end with 0 and one message; other exceptions pass through with none. A
 * generated large school and ClearAdoIniPath's handling of Ado.ini are covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/course_loader.h"
#include "document/file_signature.h"
#include "platform/profile.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
#include "support/large_timetable.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// Records what the reader hands over, in order.
struct RecordingSink {
    // Rows per table indexed by CourseTable, the order of TableDone calls, and the school names
    // and slot codes seen, so counts and content can both be checked.
    std::array<int, kCourseTableCount> rows{};
    std::vector<CourseTable> done;
    std::vector<std::string> schoolNames;
    std::vector<int> slotCodes;
    // kCourseTableCount matches no table, so by default no record throws.
    CourseTable throwAt = kCourseTableCount;

    template <CourseTable T>
    void Add(const CourseRecord<T>& rec) {
        if (T == throwAt) throw std::runtime_error("refused");
        ++rows[T];
        if constexpr (T == kSchoolInfo) schoolNames.push_back(rec.CourseName);
        if constexpr (T == kTimesliceInfo) slotCodes.push_back(rec.GetCode());
    }
    void TableDone(CourseTable t) { done.push_back(t); }
};

class CourseLoaderTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedHost host;
};

TEST_F(CourseLoaderTest, ReadsEveryTableInOrderAndOnlyTheFirstSchoolRow) {
    CourseFileBuilder b(dir / "f.qh");
    b.SampleRows(2);
    // Two more rows with the same code 213 give TimesliceInfo 2 sample rows plus 2.
    b.Row(kTimesliceInfo, {213}).Row(kTimesliceInfo, {213});  // equal keys both stand
    RecordingSink sink;
    EXPECT_EQ(ReadCourseTables(b.db(), sink, host), 1);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(sink.done.size(), kCourseTableCount);
    for (std::size_t t = 0; t < kCourseTableCount; ++t) {
        EXPECT_EQ(sink.done[t], static_cast<CourseTable>(t));
        // SchoolInfo yields only its first row though it holds two; every table other than
        // TimesliceInfo yields its two sample rows.
        EXPECT_EQ(sink.rows[t], t == kSchoolInfo ? 1 : t == kTimesliceInfo ? 4 : 2) << CourseTables()[t].name;
    }
    // Only the first sample's column 2 value arrives, so the second SchoolInfo row never reached
    // the sink.
    EXPECT_EQ(sink.schoolNames, std::vector<std::string>{SampleValue(kSchoolInfo, 2, 0).Get<std::string>()});
    EXPECT_EQ(std::count(sink.slotCodes.begin(), sink.slotCodes.end(), 213), 2);
}

TEST_F(CourseLoaderTest, EmptyFileReadsNoRowsAndEmptyTablesMayLackColumns) {
    CourseFileBuilder b(dir / "f.qh");
    // Without SampleRows every table is empty, so a dropped column, an extra table and an extra
    // column all read without error.
    b.DropColumn(kZhengkeZaodu, "zaodu").Exec(R"(CREATE TABLE "Extra" ("x" TEXT))");
    b.Exec(R"(ALTER TABLE "CourseAll" ADD COLUMN "note" TEXT)");
    RecordingSink sink;
    EXPECT_EQ(ReadCourseTables(b.db(), sink, host), 1);
    EXPECT_EQ(sink.done.size(), kCourseTableCount);
    EXPECT_EQ(std::accumulate(sink.rows.begin(), sink.rows.end(), 0), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CourseLoaderTest, MissingTableStopsTheReadWithOneMessage) {
    CourseFileBuilder b(dir / "f.qh");
    b.SampleRows(1).DropTable(kFangjia);
    RecordingSink sink;
    EXPECT_EQ(ReadCourseTables(b.db(), sink, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "读写数据文件时出错.\nADO访问出错:SQLite no such table: Fangjia\nSQL logic error");
    EXPECT_EQ(host.messages[0].caption, "错误提示");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
    // Every table is checked before the first row: none is read.
    EXPECT_TRUE(sink.done.empty());
    for (std::size_t t = 0; t < kCourseTableCount; ++t) EXPECT_EQ(sink.rows[t], 0);
}

TEST_F(CourseLoaderTest, MissingColumnFailsOnTheFirstRowOfItsTable) {
    CourseFileBuilder b(dir / "f.qh");
    b.SampleRows(1).DropColumn(kDaike, "zhouci");
    RecordingSink sink;
    EXPECT_EQ(ReadCourseTables(b.db(), sink, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "读写数据文件时出错.\nADO访问出错:SQLite no such column: zhouci\nSQL logic error");
    EXPECT_EQ(sink.rows[kDaike], 0);
    // The read stops at the first Daike row; CourseAll, read before it, is the last table done.
    EXPECT_EQ(sink.done.back(), kCourseAll);
}

TEST_F(CourseLoaderTest, OtherExceptionsPassThroughWithoutAMessage) {
    CourseFileBuilder b(dir / "f.qh");
    b.SampleRows(1);
    RecordingSink sink;
    sink.throwAt = kCourseAll;
    EXPECT_THROW(ReadCourseTables(b.db(), sink, host), std::runtime_error);
    EXPECT_TRUE(host.messages.empty());
    // The statement was finalized on the way out: the connection closes cleanly.
    EXPECT_NO_THROW(b.Finish());
}

TEST_F(CourseLoaderTest, GeneratedLargeSchoolReadsCompletely) {
    const auto file = dir / "large.qh";
    WriteLargeTimetable(file);
    SignedFileConnection c(file, dir.path(), host);
    RecordingSink sink;
    EXPECT_EQ(ReadCourseTables(c.Connect(), sink, host), 1);
    // Counts fixed by WriteLargeTimetable's default school.
    EXPECT_EQ(sink.rows[kBanjiInfo], 150);
    EXPECT_EQ(sink.rows[kCourseAll], 7050);
    EXPECT_EQ(sink.rows[kTimesliceInfo], 55);
    for (std::size_t t = 0; t < kCourseTableCount; ++t) EXPECT_GT(sink.rows[t], 0) << CourseTables()[t].name;
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CourseLoaderTest, AdoIniPathIsEmptiedAndOtherLinesKept) {
    // The file is written as ado.INI and read as Ado.ini with section and key in other cases, so
    // all three match regardless of case.
    WriteFileBytes(dir / "ado.INI", "[ADO]\r\nPath=D:\\old.qh\r\nUser=x\r\n");
    ClearAdoIniPath(dir.path());
    EXPECT_EQ(GetProfileString(dir / "Ado.ini", "ado", "path", "unset"), "");
    EXPECT_EQ(GetProfileString(dir / "Ado.ini", "ADO", "User", ""), "x");
    TempDir empty;
    ClearAdoIniPath(empty.path());
    // Where no file exists the call still leaves an empty Path, not the default.
    EXPECT_EQ(GetProfileString(empty / "Ado.ini", "ADO", "Path", "unset"), "");
}

}  // namespace
