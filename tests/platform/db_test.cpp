#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/db.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

class DbTest : public ::testing::Test {
protected:
    // A database with one table of every affinity.
    std::filesystem::path MakeDb() {
        const auto file = dir / "t.db";
        Db db(file, DbOpenMode::Create);
        db.Exec(R"(CREATE TABLE "T" ("id" TEXT, "Mornum" INTEGER, "riqi" REAL, "raw" BLOB))");
        db.Close();
        return file;
    }
    TempDir dir;
};

TEST_F(DbTest, MissingFileIsAnErrorAndIsNotCreated) {
    const auto file = dir / "missing.qh";
    try {
        Db db(file);
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.source, "SQLite");
        EXPECT_EQ(e.code & 0xff, SQLITE_CANTOPEN);
        EXPECT_FALSE(e.description.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DbTest, FileThatIsNoDatabaseFailsAtOpenWithTheUserText) {
    const auto file = dir / "notes.qh";
    const std::string text(4096, 'x');
    WriteFileBytes(file, text);
    try {
        Db db(file);
        FAIL() << "opened a text file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code, SQLITE_NOTADB);
        EXPECT_EQ(e.UserText(), "该文件不是本程序的数据文件,或已严重损坏.\nADO访问出错:SQLite file is not a database");
    }
    EXPECT_EQ(ReadFileBytes(file), text);
}

TEST_F(DbTest, ConnectionIsConfiguredStrictly) {
    Db db(MakeDb());
    sqlite3* h = db.Handle();
    const auto get = [h](int op) {
        int v = -1;
        sqlite3_db_config(h, op, -1, &v);
        return v;
    };
    EXPECT_EQ(get(SQLITE_DBCONFIG_DQS_DML), 0);
    EXPECT_EQ(get(SQLITE_DBCONFIG_DQS_DDL), 0);
    EXPECT_EQ(get(SQLITE_DBCONFIG_DEFENSIVE), 1);
    EXPECT_EQ(get(SQLITE_DBCONFIG_TRUSTED_SCHEMA), 0);
    EXPECT_FALSE(db.IsReadOnly());

    // A double-quoted word is an identifier, never a string literal.
    EXPECT_THROW(db.Prepare(R"(SELECT "no such column" FROM "T")"), DbError);

    DbStatement s = db.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Column(0).Get<std::string>(), "delete");
}

TEST_F(DbTest, WalFileIsSwitchedBackToRollbackJournal) {
    const auto file = MakeDb();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_close(raw), SQLITE_OK);
    }
    Db db(file);
    db.Close();
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes[18], 1);  // file format write/read version 1: legacy journal
    EXPECT_EQ(bytes[19], 1);
}

// A file reached through links (of the file and of a folder) keeps its journal where SQLite
// does, beside the file the links lead to: a journal looked for beside the link is missed.
TEST_F(DbTest, TheJournalOfAFileReachedThroughLinksIsWhereSQLiteKeepsIt) {
    const auto file = MakeDb();
    std::filesystem::create_directory(dir / "links");
    std::filesystem::create_symlink(file, dir / "links" / "course.qh");
    std::filesystem::create_directory_symlink(dir / "links", dir / "folder");
    for (const std::filesystem::path& link : {dir / "links" / "course.qh", dir / "folder" / "course.qh"}) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(link.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(RollbackJournalPath(link), std::filesystem::path(sqlite3_filename_journal(sqlite3_db_filename(raw, "main"))))
            << link;
        sqlite3_close(raw);
    }
}

TEST_F(DbTest, ReadOnlyConnectionIsReported) {
    Db db(MakeDb(), DbOpenMode::ReadOnly);
    EXPECT_TRUE(db.IsReadOnly());
}

TEST_F(DbTest, BoundValuesRoundTripWithTheirKinds) {
    Db db(MakeDb());
    const std::string tricky = "a\"b'c); DROP TABLE \"T\"; --";
    DbStatement ins = db.Prepare(R"(INSERT INTO "T" ("id", "Mornum", "riqi", "raw") VALUES (?, ?, ?, ?))");
    ins.Bind(1, "001").Bind(2, 213).Bind(3, 40422.5).Bind(4, CellValue(CellValue::Blob{0, 1, 2}));
    ins.Run();
    ins.Reset();
    ins.Bind(1, tricky).Bind(2, CellValue(std::int64_t{1} << 40)).Bind(3, CellValue(DateTime::MakeInvalid()));
    ins.Run();  // parameter 4 cleared by Reset: NULL
    ins.Reset();
    ins.Bind(1, CellValue()).Bind(2, CellValue(true)).Bind(3, CellValue(DateTime::FromDays(40422.25))).Bind(4, "中文");
    ins.Run();

    DbStatement sel = db.Prepare(R"(SELECT * FROM "T" ORDER BY rowid)");
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.Get("ID").Get<std::string>(), "001");
    EXPECT_EQ(sel.Get("mornum").Get<std::int64_t>(), 213);
    EXPECT_DOUBLE_EQ(sel.Get("RIQI").Get<double>(), 40422.5);
    EXPECT_EQ(sel.Get("raw").Get<CellValue::Blob>(), (CellValue::Blob{0, 1, 2}));
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.Get("id").Get<std::string>(), tricky);
    EXPECT_EQ(sel.Get("Mornum").Get<std::int64_t>(), std::int64_t{1} << 40);
    EXPECT_TRUE(sel.Get("riqi").IsNull());  // an invalid date is stored as NULL
    EXPECT_TRUE(sel.Get("raw").IsNull());
    ASSERT_TRUE(sel.Step());
    EXPECT_TRUE(sel.Get("id").IsNull());
    EXPECT_EQ(sel.Get("Mornum").Get<std::int64_t>(), 1);
    EXPECT_DOUBLE_EQ(sel.Get("riqi").Get<double>(), 40422.25);  // a valid date as its day number
    EXPECT_EQ(sel.Get("raw").Get<std::string>(), "中文");
    EXPECT_FALSE(sel.Step());
    // The table is still there.
    EXPECT_NO_THROW(db.Prepare(R"(SELECT 1 FROM "T")"));
}

TEST_F(DbTest, MissingColumnFailsOnlyWhenARowIsRead) {
    Db db(MakeDb());
    {
        DbStatement empty = db.Prepare(R"(SELECT * FROM "T")");
        EXPECT_FALSE(empty.HasColumn("zhouci"));
        EXPECT_FALSE(empty.Step());  // no row: nothing is read, nothing fails
    }
    db.Exec(R"(INSERT INTO "T" ("id") VALUES ('1'))");
    DbStatement s = db.Prepare(R"(SELECT * FROM "T")");
    ASSERT_TRUE(s.Step());
    try {
        s.Get("zhouci");
        FAIL() << "read a missing column";
    } catch (const DbError& e) {
        EXPECT_EQ(e.description, "no such column: zhouci");
        EXPECT_EQ(e.UserText(), "读写数据文件时出错.\nADO访问出错:SQLite no such column: zhouci\nSQL logic error");
    }
}

TEST_F(DbTest, ErrorsCarryExtendedCodes) {
    Db db(MakeDb());
    db.Exec(R"(CREATE TABLE "N" ("v" TEXT NOT NULL))");
    try {
        db.Exec(R"(INSERT INTO "N" VALUES (NULL))");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code, SQLITE_CONSTRAINT_NOTNULL);
        EXPECT_EQ(e.description, "NOT NULL constraint failed: N.v");
        EXPECT_EQ(e.message, "constraint failed");
    }
    try {
        db.Prepare(R"(SELECT * FROM "Fangjia")");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.description, "no such table: Fangjia");
    }
}

// The user reads first what the error means, by SQLite's primary code (an extended code
// counts as its primary one); SQLite's own words follow for support.
TEST(DbErrorText, SaysWhatTheErrorMeansBeforeSQLitesWords) {
    struct Case {
        int code;
        const char* meaning;
    };
    const Case cases[] = {
        {SQLITE_CORRUPT, "文件已损坏,其中的数据无法读取."},
        {SQLITE_CORRUPT_INDEX, "文件已损坏,其中的数据无法读取."},
        {SQLITE_NOTADB, "该文件不是本程序的数据文件,或已严重损坏."},
        {SQLITE_FULL, "磁盘已满,数据没有写入.请腾出磁盘空间后再试."},
        {SQLITE_IOERR, "读写磁盘时出错(磁盘故障或网络中断)."},
        {SQLITE_IOERR_SHORT_READ, "读写磁盘时出错(磁盘故障或网络中断)."},
        {SQLITE_BUSY, "文件正被其他程序使用,请稍后再试."},
        {SQLITE_LOCKED, "文件正被其他程序使用,请稍后再试."},
        {SQLITE_READONLY_DBMOVED, "文件是只读的,不能写入."},
        {SQLITE_CANTOPEN, "无法打开文件(文件不存在,没有权限,或所在文件夹不能写入)."},
        {SQLITE_CONSTRAINT_UNIQUE, "数据与文件中已有的数据冲突(例如重复的记录),没有写入."},
        {SQLITE_TOOBIG, "数据太大,超出了文件能保存的限度."},
        {SQLITE_ERROR, "读写数据文件时出错."},
        {SQLITE_NOMEM, "读写数据文件时出错."},
        {SQLITE_PERM, "读写数据文件时出错."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const DbError e("SQLite", "what SQLite says", sqlite3_errstr(c.code), c.code);
        EXPECT_EQ(e.UserText(), std::string(c.meaning) + "\nADO访问出错:SQLite what SQLite says\n" + sqlite3_errstr(c.code));
    }
}

// A damaged file, as a user meets it.
TEST_F(DbTest, ADamagedFileIsExplainedFirst) {
    const auto file = MakeDb();
    {
        Db db(file);
        db.Exec(R"(CREATE TABLE "Big" ("v" TEXT))");
        db.Exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
                   INSERT INTO "Big" SELECT printf('%0200d', i) FROM n)");
        db.Close();
    }
    std::string bytes = ReadFileBytes(file);
    ASSERT_GT(bytes.size(), 40000u);
    for (std::size_t i = 8192; i < 40000; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFileBytes(file, bytes);
    try {
        Db db(file);
        DbStatement s = db.Prepare(R"(SELECT COUNT(*), MAX("v") FROM "Big")");
        while (s.Step()) {
        }
        FAIL() << "read a damaged file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code & 0xFF, SQLITE_CORRUPT);
        EXPECT_EQ(e.UserText(), "文件已损坏,其中的数据无法读取.\nADO访问出错:SQLite database disk image is malformed");
    }
}

TEST_F(DbTest, CloseWithALiveStatementFailsButReleasesTheConnection) {
    Db db(MakeDb());
    DbStatement s = db.Prepare(R"(SELECT * FROM "T")");
    try {
        db.Close();
        FAIL() << "closed with a live statement";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code, SQLITE_BUSY);
    }
    EXPECT_FALSE(db.IsOpen());
    EXPECT_THROW(db.Prepare("SELECT 1"), DbError);
}

TEST_F(DbTest, ErrorIsShownAsTheDocumentReportsIt) {
    ScriptedHost host;
    ShowDbError(DbError("SQLite", "no such table: Fangjia", "SQL logic error", SQLITE_ERROR), host);
    ASSERT_EQ(host.messages.size(), 1u);
    const auto& m = host.messages[0];
    EXPECT_EQ(m.text, "读写数据文件时出错.\nADO访问出错:SQLite no such table: Fangjia\nSQL logic error");
    EXPECT_EQ(m.caption, "错误提示");
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.owner, MsgOwner::None);
}

TEST(AsciiEqualNoCase, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(AsciiEqualNoCase("Mornum", "mornum"));
    EXPECT_TRUE(AsciiEqualNoCase("HebanID", "hebanid"));
    EXPECT_FALSE(AsciiEqualNoCase("ts", "tsx"));
    EXPECT_FALSE(AsciiEqualNoCase("\xc3\x84", "\xc3\xa4"));  // Ä vs ä: not folded
    EXPECT_EQ(QuoteIdentifier("a\"b"), "\"a\"\"b\"");
}

}  // namespace
