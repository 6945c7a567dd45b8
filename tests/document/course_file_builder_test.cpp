/*
 * Builds course files with CourseFileBuilder and reads them back through SignedFileConnection, the
 * same path the program's reader takes. The first test writes sample rows, extra rows and a
 * renamed column, then expects the signature on disk and every value back by column name. The
 * second drops a table and columns and expects DbError where a reader would meet them.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/file_signature.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// Equal kind and value, for the kinds a database yields.
bool SameValue(const CellValue& a, const CellValue& b) {
    // Differing variant alternatives never match, so integer 1 and double 1.0 differ; kinds other
    // than null, integer, double and text always compare false.
    if (a.value.index() != b.value.index()) return false;
    if (a.IsNull()) return true;
    if (a.Is<std::int64_t>()) return a.Get<std::int64_t>() == b.Get<std::int64_t>();
    if (a.Is<double>()) return a.Get<double>() == b.Get<double>();
    if (a.Is<std::string>()) return a.Get<std::string>() == b.Get<std::string>();
    return false;
}

TEST(CourseFileBuilder, WritesSignedFilesWhoseRowsReadBackByName) {
    TempDir dir, appDir;
    ScriptedHost host;
    const auto file = dir / "sample.qh";
    {
        CourseFileBuilder b(file);
        b.SampleRows(2);
        // The extra rows follow the two sample rows; RowByName sets only coursename, so SchoolName
        // stays NULL, and columns are later read under other capitals.
        b.Row(kTimesliceInfo, {213}).RowByName(kSchoolInfo, {{"coursename", "第二行"}});
        b.RenameColumn(kSchoolInfo, "Mornum", "mornum");
        b.Finish();
    }
    // The file's first 15 bytes must equal the signature once Finish has run.
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), std::string(kCourseFileSignature.begin(), kCourseFileSignature.end()));

    SignedFileConnection c(file, appDir.path(), host);
    Db& db = c.Connect();
    for (std::size_t t = 0; t < kCourseTableCount; ++t) {
        const auto table = static_cast<CourseTable>(t);
        const TableDef& def = CourseTableDef(table);
        SCOPED_TRACE(std::string(def.name));
        // Ordering by rowid keeps insertion order, so sample rows 0 and 1 come first and any extra
        // row third.
        DbStatement s = db.Prepare(SelectAllSql(def) + " ORDER BY rowid");
        for (int r = 0; r < 2; ++r) {
            ASSERT_TRUE(s.Step());
            for (std::size_t col = 0; col < def.columns.size(); ++col)
                EXPECT_TRUE(SameValue(s.Get(def.columns[col].name), SampleValue(table, static_cast<int>(col), r)))
                    << def.columns[col].name << " row " << r;
        }
        if (table == kTimesliceInfo) {
            ASSERT_TRUE(s.Step());
            EXPECT_EQ(s.Get("ts").Get<std::int64_t>(), 213);
        }
        if (table == kSchoolInfo) {
            ASSERT_TRUE(s.Step());
            EXPECT_EQ(s.Get("CourseName").Get<std::string>(), "第二行");
            EXPECT_TRUE(s.Get("SchoolName").IsNull());
        }
        EXPECT_FALSE(s.Step());
    }
    EXPECT_EQ(SampleValue(kGradeInfo, 0, 1).Get<std::string>(), "04.00#1");
    EXPECT_EQ(SampleValue(kTeacherResWeekKejieNum, 1, 0).Get<std::int64_t>() / 100, 0);
}

TEST(CourseFileBuilder, DamagesFilesAsLoaderTestsNeed) {
    TempDir dir, appDir;
    ScriptedHost host;
    const auto file = dir / "damaged.qh";
    {
        CourseFileBuilder b(file);
        b.DropTable(kFangjia).DropColumn(kDaike, "zhouci").DropColumn(kZhengkeZaodu, "zaodu");
        b.DropColumn(kDaike, "riqi");  // a key column
        // Finish is not called; the builder is destroyed at the block's end, before the connection
        // opens the file.
        b.Row(kDaike, {"0001"});
    }
    SignedFileConnection c(file, appDir.path(), host);
    Db& db = c.Connect();
    EXPECT_THROW(db.Prepare(SelectAllSql(CourseTableDef(kFangjia))), DbError);
    DbStatement daike = db.Prepare(SelectAllSql(CourseTableDef(kDaike)));
    ASSERT_TRUE(daike.Step());
    EXPECT_EQ(daike.Get("qteacher").Get<std::string>(), "0001");
    EXPECT_THROW(daike.Get("zhouci"), DbError);
    EXPECT_THROW(daike.Get("riqi"), DbError);
    DbStatement zaodu = db.Prepare(SelectAllSql(CourseTableDef(kZhengkeZaodu)));
    // HasColumn reports the absent column without throwing, unlike Get on a stepped row.
    EXPECT_FALSE(zaodu.HasColumn("zaodu"));
}

}  // namespace
