#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "document/course_loader.h"
#include "platform/profile.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

struct CountingSink {
    int rows = 0;
    int tables = 0;
    bool throwOnRow = false;
    template <CourseTable T>
    void Add(const CourseRecord<T>&) {
        if (throwOnRow) throw std::runtime_error("refused");
        ++rows;
    }
    void TableDone(CourseTable) { ++tables; }
};

const std::string kSignature(kCourseFileSignature.begin(), kCourseFileSignature.end());

class CourseFileReadTest : public ::testing::Test {
protected:
    std::filesystem::path TemplateCopy() {
        const auto file = dir / "new.qh";
        std::filesystem::copy_file(std::filesystem::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
        return file;
    }
    TempDir dir;
    TempDir appDir;
    ScriptedHost host;
    CountingSink sink;
};

TEST_F(CourseFileReadTest, TemplateReadsAndEndsByteIdentical) {
    const auto file = TemplateCopy();
    const std::string before = ReadFileBytes(file);
    WriteFileBytes(appDir / "CourseData.dat", "stale");
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 1);
    EXPECT_EQ(sink.tables, static_cast<int>(kCourseTableCount));
    EXPECT_EQ(sink.rows, 0);
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_FALSE(std::filesystem::exists(appDir / "CourseData.dat"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CourseFileReadTest, FilesThatAreNoTimetableStayUntouchedAndSilent) {
    const std::pair<const char*, std::string> cases[] = {
        {"text", "第一节,语文\r\n"},
        {"image", std::string("\xff\xd8\xff\xe0", 4) + std::string(64, '\0')},
        {"short", kSignature.substr(0, 10)},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        const auto file = dir / (std::string(what) + ".qh");
        WriteFileBytes(file, content);
        EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 0);
        EXPECT_EQ(ReadFileBytes(file), content);
    }
    EXPECT_EQ(ReadCourseFile(dir / "missing.qh", appDir.path(), sink, host), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.qh"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(sink.tables, 0);
}

TEST_F(CourseFileReadTest, SignedFileWithAForeignBodyFailsAtConnect) {
    const auto file = dir / "fake.qh";
    const std::string bytes = kSignature + std::string(2048, 'q');
    WriteFileBytes(file, bytes);
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "ADO访问出错:SQLite file is not a database\nfile is not a database");
    EXPECT_EQ(host.messages[0].caption, "错误提示");
    EXPECT_EQ(ReadFileBytes(file), bytes);
}

TEST_F(CourseFileReadTest, ReadOnlyConnectionIsRefusedAndAdoPathEmptied) {
    const auto file = TemplateCopy();
    const std::string before = ReadFileBytes(file);
    WriteFileBytes(appDir / "Ado.ini", "[ADO]\nPath=C:\\old.qh\n");
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host, DbOpenMode::ReadOnly), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "不能连接数据库:");
    EXPECT_EQ(host.messages[0].caption, "错误");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
    EXPECT_EQ(GetProfileString(appDir / "Ado.ini", "ADO", "Path", "unset"), "");
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(sink.tables, 0);
}

TEST_F(CourseFileReadTest, FailedReadGivesZeroAndTheFileIsSignedAgain) {
    const auto file = dir / "nofangjia.qh";
    CourseFileBuilder(file).SampleRows(1).DropTable(kFangjia).Finish();
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "ADO访问出错:SQLite no such table: Fangjia\nSQL logic error");
    EXPECT_EQ(sink.tables, static_cast<int>(kFangjia));
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
}

TEST_F(CourseFileReadTest, OtherExceptionsPassAfterTheFileIsSigned) {
    const auto file = dir / "rows.qh";
    CourseFileBuilder(file).SampleRows(1).Finish();
    sink.throwOnRow = true;
    EXPECT_THROW(ReadCourseFile(file, appDir.path(), sink, host), std::runtime_error);
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
