/*
 * Drives ReadCourseFile end to end on real files in a temp directory and checks its result, what
 * reaches the sink, the messages the scripted host records and the bytes left on disk. A result of
 * 1 means every table reached the sink; 0 covers files that are no timetable, refused connections
 * and failed reads. Signed files must end signed again whether the read succeeds, fails or throws.
 * Files that are not ours, plain SQLite databases of another program included, must keep every
 * byte and get no message.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "document/course_loader.h"
#include "platform/profile.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// Counts records and finished tables; with throwOnRow set every record throws, for an exception
// that is not a database error.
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

// Both are compared with a file's first 15 bytes: ours carry the signature, a plain SQLite file
// the ordinary header.
const std::string kSignature(kCourseFileSignature.begin(), kCourseFileSignature.end());
const std::string kPlainHeader(kSqliteFileHeader.begin(), kSqliteFileHeader.end());

// Runs SQL on a file through sqlite3 alone, as another program would (views and triggers
// on, the file's journal mode kept).
void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The error text, when sqlite3 set one, is printed with the failure; sqlite3_free accepts the
    // null pointer left when there is none.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class CourseFileReadTest : public ::testing::Test {
protected:
    // copy_file with default options fails if new.qh already exists, so each test calls this at
    // most once.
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
    // A leftover CourseData.dat must be gone after a successful read.
    WriteFileBytes(appDir / "CourseData.dat", "stale");
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 1);
    EXPECT_EQ(sink.tables, static_cast<int>(kCourseTableCount));
    EXPECT_EQ(sink.rows, 0);
    // Byte-identical: whatever the connection changed in the header has been restored.
    EXPECT_TRUE(FileHolds(file, before));
    EXPECT_FALSE(std::filesystem::exists(appDir / "CourseData.dat"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CourseFileReadTest, FilesThatAreNoTimetableStayUntouchedAndSilent) {
    // Each case must give 0, stay as written and show nothing; the short case holds only the first
    // 10 signature bytes, fewer than the 15 compared.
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
        EXPECT_TRUE(FileHolds(file, content));
    }
    // A missing path also gives 0 and is not created.
    EXPECT_EQ(ReadCourseFile(dir / "missing.qh", appDir.path(), sink, host), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.qh"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(sink.tables, 0);
}

TEST_F(CourseFileReadTest, SignedFileWithAForeignBodyFailsAtConnect) {
    const auto file = dir / "fake.qh";
    // The signature passes the first check, so the failure comes from SQLite itself, shown once
    // and ending in SQLite's own error text.
    const std::string bytes = kSignature + std::string(2048, 'q');
    WriteFileBytes(file, bytes);
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "该文件不是本程序的数据文件,或已严重损坏.\nADO访问出错:SQLite file is not a database");
    EXPECT_EQ(host.messages[0].caption, "错误提示");
    EXPECT_TRUE(FileHolds(file, bytes));
}

TEST_F(CourseFileReadTest, ReadOnlyConnectionIsRefusedAndAdoPathEmptied) {
    const auto file = TemplateCopy();
    const std::string before = ReadFileBytes(file);
    WriteFileBytes(appDir / "Ado.ini", "[ADO]\nPath=C:\\old.qh\n");
    // In read-only mode the connection is refused with one message; Ado.ini's Path entry is left
    // present but empty, so the default unset is not returned.
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host, DbOpenMode::ReadOnly), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "不能连接数据库:");
    EXPECT_EQ(host.messages[0].caption, "错误");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
    EXPECT_EQ(GetProfileString(appDir / "Ado.ini", "ADO", "Path", "unset"), "");
    EXPECT_TRUE(FileHolds(file, before));
    EXPECT_EQ(sink.tables, 0);
}

TEST_F(CourseFileReadTest, FailedReadGivesZeroAndTheFileIsSignedAgain) {
    const auto file = dir / "nofangjia.qh";
    // A file signed by the builder but without the Fangjia table.
    CourseFileBuilder(file).SampleRows(1).DropTable(kFangjia).Finish();
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    // The message puts a fixed line, SQLite's error and the text of its result code on lines of
    // their own.
    EXPECT_EQ(host.messages[0].text, "读写数据文件时出错.\nADO访问出错:SQLite no such table: Fangjia\nSQL logic error");
    EXPECT_EQ(sink.tables, 0);
    // Even on failure the file ends signed.
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
}

TEST_F(CourseFileReadTest, OtherExceptionsPassAfterTheFileIsSigned) {
    const auto file = dir / "rows.qh";
    CourseFileBuilder(file).SampleRows(1).Finish();
    sink.throwOnRow = true;
    // The sink's exception passes through unchanged, yet the file is signed first and no message
    // is shown.
    EXPECT_THROW(ReadCourseFile(file, appDir.path(), sink, host), std::runtime_error);
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    EXPECT_TRUE(host.messages.empty());
}

// Another program's database, in rollback or WAL mode, is refused without a message and
// keeps every byte: it never gets our signature nor a new journal mode.
TEST_F(CourseFileReadTest, AnotherProgramsDatabaseKeepsEveryByte) {
    const struct {
        const char* name;
        const char* journal;
    } cases[] = {{"rollback.db", "DELETE"}, {"wal.db", "WAL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / c.name;
        // sqlite3 alone creates each database in the journal mode named, with a table sharing a
        // name with one of ours.
        RawExec(file, std::string("PRAGMA journal_mode=") + c.journal +
                          "; CREATE TABLE SchoolInfo(x); CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('a');");
        const std::string before = ReadFileBytes(file);
        ASSERT_EQ(before.substr(0, 15), kPlainHeader);
        EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 0);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(FileHolds(file, before));
        // No WAL or shared-memory file may remain beside the database after the read.
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-shm"));
    }
    EXPECT_EQ(sink.tables, 0);
}

// One of ours left with the SQLite header (its program killed mid-connection) still opens
// and is signed again when the connection ends.
TEST_F(CourseFileReadTest, OurFileLeftWithThePlainHeaderOpensAndIsSignedAgain) {
    const auto file = TemplateCopy();
    std::string bytes = ReadFileBytes(file);
    // Puts the plain SQLite header over the signature, as a connection left open would leave the
    // file.
    bytes.replace(0, 15, kPlainHeader);
    WriteFileBytes(file, bytes);
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(sink.tables, static_cast<int>(kCourseTableCount));
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
}

// A table replaced by a view over an endless query is refused at once, before any row.
TEST_F(CourseFileReadTest, AViewInPlaceOfATableIsRefusedPromptly) {
    const auto file = TemplateCopy();
    // The header is set so sqlite3 can open the file, Fangjia becomes a view whose recursive query
    // never ends, and the file is signed again.
    ASSERT_EQ(WriteJetHeader(file), 1);
    RawExec(file,
            "DROP TABLE Fangjia; CREATE VIEW Fangjia AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM r) SELECT i AS riqi, i AS ts, '' AS yuanyin, '' AS banji, '' AS beizhu FROM r;");
    ASSERT_EQ(SignFileInPlace(file), 0);
    const std::string before = ReadFileBytes(file);
    EXPECT_EQ(ReadCourseFile(file, appDir.path(), sink, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "读写数据文件时出错.\nADO访问出错:SQLite no such table: Fangjia\nSQL logic error");
    // No table reached the sink, so the endless view was never stepped; the file keeps its bytes.
    EXPECT_EQ(sink.tables, 0);
    EXPECT_TRUE(FileHolds(file, before));
}

}  // namespace
