#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/course_save_statements.h"
#include "document/course_schema.h"
#include "document/file_fingerprint.h"
#include "document/file_signature.h"
#include "document/users_file.h"
#include "platform/exception.h"
#include "platform/file_head.h"
#include "platform/globals.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/held_connection.h"
#include "support/read_only_file.h"
#include "support/scripted_host.h"
#include "support/non_regular_files.h"
#include "support/temp_dir.h"

namespace {

const std::string kSignature(kCourseFileSignature.begin(), kCourseFileSignature.end());
const std::string kSqlite(kSqliteFileHeader.begin(), kSqliteFileHeader.end());

TEST(FileHeads, AreTheFifteenBytesOfEachForm) {
    EXPECT_EQ(kSignature, "\x80QingheZhiBan2.");
    EXPECT_EQ(kSqlite, "SQLite format 3");
}

class HeaderSwapTest : public ::testing::Test {
protected:
    // A signed copy of the template.
    std::filesystem::path SignedTimetable(const char* name = "a.qh") {
        const auto file = dir / name;
        std::filesystem::copy_file(std::filesystem::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
        return file;
    }
    TempDir dir;
    TempDir appDir;
    ScriptedHost host;
};

TEST_F(HeaderSwapTest, RestoringTouchesOnlyTheSignatureOrTheDatabaseHeader) {
    const std::string body(200, '\x07');
    struct Case {
        const char* what;
        std::string content;  // empty with `create` false: no file at all
        bool create;
        int result;
        std::string after;  // expected content after
    };
    const Case cases[] = {
        {"signed file", kSignature + body, true, 1, kSqlite + body},
        {"plain database header", kSqlite + body, true, 1, kSqlite + body},
        {"text file", "课程表,星期一\r\n" + body, true, 0, "课程表,星期一\r\n" + body},
        {"image", "\x89PNG\r\n\x1a\n" + body, true, 0, "\x89PNG\r\n\x1a\n" + body},
        {"short signature", kSignature.substr(0, 14), true, 0, kSignature.substr(0, 14)},
        {"empty file", "", true, 0, ""},
        {"missing file", "", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "f.qh";
        std::filesystem::remove(file);
        if (c.create) WriteFileBytes(file, c.content);
        EXPECT_EQ(WriteJetHeader(file), c.result);
        if (c.create)
            EXPECT_TRUE(FileHolds(file, c.after));
        else
            EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(WriteJetHeader(dir.path()), 0);  // a folder
    ASSERT_EQ(::mkfifo((dir / "pipe.qh").c_str(), 0600), 0);
    EXPECT_EQ(WriteJetHeader(dir / "pipe.qh"), 0);  // would block on the read
    EXPECT_TRUE(host.messages.empty());
}

// A signed timetable read under SQLite's header shows its tables, its bytes and time untouched and
// nothing made beside it, reading its pages through the program's own reads: a read that fails
// fails the statement. A file that is no database, a folder and a missing file are refused.
TEST_F(HeaderSwapTest, ASignedFileIsReadUnderSqlitesHeaderWithoutAByteChanged) {
    const auto file = SignedTimetable();
    const std::string signed_ = ReadFileBytes(file);
    const auto time = std::filesystem::last_write_time(file);
    {
        Db db = Db::InspectUnderSqliteHeader(file);
        EXPECT_TRUE(db.HasTables(CourseTableNames()));
        DbStatement s = db.Prepare("SELECT COUNT(*) FROM SubjectInfo");
        EXPECT_TRUE(s.Step());
    }
    EXPECT_TRUE(FileHolds(file, signed_));
    EXPECT_EQ(std::filesystem::last_write_time(file), time);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // A failed read or open is the disk's, with the errno of the system's call.
    const auto failure = [](const std::filesystem::path& at) -> std::optional<DbError> {
        try {
            Db db = Db::InspectUnderSqliteHeader(at);
            DbStatement s = db.Prepare("SELECT COUNT(*) FROM CourseAll");
            s.Step();
        } catch (const DbError& e) {
            return e;
        }
        return std::nullopt;
    };
    SetFileReadForTesting([](const std::filesystem::path&, std::int64_t at, std::size_t) { return at > 0; });
    const std::optional<DbError> unread = failure(file);
    SetFileReadForTesting(nullptr);
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->PrimaryCode(), SQLITE_IOERR);
    EXPECT_EQ(unread->systemErrno, EIO);

    WriteFileBytes(dir / "text.qh", "课程表,星期一\r\n" + std::string(5000, 'x'));
    const struct {
        std::filesystem::path at;
        int code, systemErrno;
    } refused[] = {
        {dir / "text.qh", SQLITE_NOTADB, 0},
        {dir.path(), SQLITE_CANTOPEN, EINVAL},
        {dir / "missing.qh", SQLITE_CANTOPEN, ENOENT},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.at.string());
        const std::optional<DbError> e = failure(r.at);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->PrimaryCode(), r.code);
        EXPECT_EQ(e->systemErrno, r.systemErrno);
    }
}

// The change counter a connection reads under its write lock is the one the fingerprint
// read before; a committed write raises it, and another file in the path's place has
// another inode. Nothing is read from a pipe, a folder or a missing file.
TEST_F(HeaderSwapTest, TheFingerprintFollowsWritesAndReplacements) {
    const auto file = SignedTimetable();
    const std::optional<FileFingerprint> before = TakeFileFingerprint(file);
    ASSERT_TRUE(before);
    EXPECT_EQ(TakeFileFingerprint(file), before);
    {
        SignedFileConnection c(file, appDir.path(), host);
        Db& db = c.Connect();
        db.Exec("BEGIN IMMEDIATE");
        EXPECT_EQ(db.FileChangeCounter(), before->changeCounter);
        db.Exec("INSERT INTO SubjectInfo(ID) VALUES('001')");
        db.Exec("COMMIT");
        EXPECT_EQ(db.FileChangeCounter(), before->changeCounter + 1);
        c.Disconnect();
        ASSERT_EQ(c.Sign(), 1);
    }
    const std::optional<FileFingerprint> after = TakeFileFingerprint(file);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->changeCounter, before->changeCounter + 1);
    EXPECT_EQ(after->inode, before->inode);

    const auto other = SignedTimetable("b.qh");
    std::filesystem::rename(other, file);
    ASSERT_TRUE(TakeFileFingerprint(file));
    EXPECT_NE(TakeFileFingerprint(file)->inode, after->inode);

    ASSERT_EQ(::mkfifo((dir / "pipe.qh").c_str(), 0600), 0);
    EXPECT_FALSE(TakeFileFingerprint(dir / "pipe.qh"));
    EXPECT_FALSE(TakeFileFingerprint(dir.path()));
    EXPECT_FALSE(TakeFileFingerprint(dir / "missing.qh"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HeaderSwapTest, ReadOnlyFileIsNotRestored) {
    const auto file = SignedTimetable();
    const std::string before = ReadFileBytes(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    if (::access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore file modes";
    EXPECT_EQ(WriteJetHeader(file), 0);
    EXPECT_TRUE(FileHolds(file, before));
}

TEST_F(HeaderSwapTest, SigningRewritesOnlyTheHeadAndRemovesAStaleCopy) {
    host.Install();
    const std::string body(100, 'b');
    const auto file = dir / "f.qh";
    WriteFileBytes(file, kSqlite + body);
    WriteFileBytes(appDir / "CourseData.dat", "stale");
    EXPECT_EQ(WriteCourseFileSignature(file, appDir.path()), 1);
    EXPECT_TRUE(FileHolds(file, kSignature + body));
    EXPECT_FALSE(std::filesystem::exists(appDir / "CourseData.dat"));
    EXPECT_EQ(WriteCourseFileSignature(file, appDir.path()), 1);  // already signed
    EXPECT_TRUE(FileHolds(file, kSignature + body));

    // Without a folder: the program directory.
    const auto saved = g_strAppDir;
    g_strAppDir = appDir.path();
    WriteFileBytes(appDir / "CourseData.dat", "stale");
    WriteFileBytes(file, kSqlite + body);
    EXPECT_EQ(WriteCourseFileSignature(file), 1);
    g_strAppDir = saved;
    EXPECT_TRUE(FileHolds(file, kSignature + body));
    EXPECT_FALSE(std::filesystem::exists(appDir / "CourseData.dat"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HeaderSwapTest, SigningFailureShowsTheFatalErrorWithTheSystemCode) {
    const auto missing = dir / "gone.qh";
    EXPECT_EQ(WriteCourseFileSignature(missing, appDir.path(), host), 0);
    const auto foreign = dir / "notes.txt";
    WriteFileBytes(foreign, "plain text, not ours");
    EXPECT_EQ(WriteCourseFileSignature(foreign, appDir.path(), host), 0);
    EXPECT_EQ(ReadFileBytes(foreign), "plain text, not ours");

    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "出现致命错误\r\n错误代码:2");   // ENOENT
    EXPECT_EQ(host.messages[1].text, "出现致命错误\r\n错误代码:22");  // EINVAL: not a database head
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.caption, "Error! ");
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
        EXPECT_EQ(m.icon, MsgIcon::None);
        EXPECT_EQ(m.owner, MsgOwner::None);
    }
}

TEST_F(HeaderSwapTest, ConnectionGuardRestoresForTheConnectionAndSignsAfterClosing) {
    const auto file = SignedTimetable();
    const std::string before = ReadFileBytes(file);
    WriteFileBytes(appDir / "CourseData.dat", "stale");
    {
        SignedFileConnection c(file, appDir.path(), host);
        ASSERT_TRUE(c.HeaderRestored());
        Db& db = c.Connect();
        {
            DbStatement s = db.Prepare(SelectAllSql(CourseTableDef(kCourseAll)));
            EXPECT_FALSE(s.Step());
        }
        c.Disconnect();
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(c.Sign(), 1);
        EXPECT_EQ(c.Sign(), 1);  // once only
    }
    EXPECT_TRUE(FileHolds(file, before));
    EXPECT_FALSE(std::filesystem::exists(appDir / "CourseData.dat"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HeaderSwapTest, ConnectionGuardSignsOnEveryFailurePath) {
    // A signed file whose body is no database: the connection fails, the file ends byte-identical.
    const auto fake = dir / "fake.qh";
    const std::string fakeBytes = kSignature + std::string(4096, 'z');
    WriteFileBytes(fake, fakeBytes);
    {
        SignedFileConnection c(fake, appDir.path(), host);
        ASSERT_TRUE(c.HeaderRestored());
        try {
            c.Connect();
            FAIL() << "connected to a file that is no database";
        } catch (const DbError& e) {
            EXPECT_EQ(e.UserText(), "该文件不是本程序的数据文件,或已严重损坏.\nADO访问出错:SQLite file is not a database");
        }
    }
    EXPECT_TRUE(FileHolds(fake, fakeBytes));

    // An exception while the connection is open, with a statement live.
    const auto file = SignedTimetable("b.qh");
    const std::string before = ReadFileBytes(file);
    try {
        SignedFileConnection c(file, appDir.path(), host);
        DbStatement s = c.Connect().Prepare(SelectAllSql(CourseTableDef(kSchoolInfo)));
        throw InvalidArgException("refused row");
    } catch (const InvalidArgException&) {
    }
    EXPECT_TRUE(FileHolds(file, before));

    // A file the guard could not restore is never connected to nor written.
    const auto text = dir / "t.qh";
    WriteFileBytes(text, "hello");
    {
        SignedFileConnection c(text, appDir.path(), host);
        EXPECT_FALSE(c.HeaderRestored());
        EXPECT_THROW(c.Connect(), InvalidArgException);
        EXPECT_EQ(c.Sign(), 0);
    }
    EXPECT_EQ(ReadFileBytes(text), "hello");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HeaderSwapTest, ChangesMadeThroughTheGuardPersist) {
    const auto file = SignedTimetable();
    {
        SignedFileConnection c(file, appDir.path(), host);
        Db& db = c.Connect();
        {
            DbStatement ins = db.Prepare(InsertRowSql(CourseTableDef(kTimesliceInfo)));
            ins.Bind(1, 213).Run();
        }
        c.Disconnect();
        ASSERT_EQ(c.Sign(), 1);
    }
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.qh-journal"));
    SignedFileConnection c(file, appDir.path(), host);
    DbStatement s = c.Connect().Prepare(SelectAllSql(CourseTableDef(kTimesliceInfo)));
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Get("TS").Get<std::int64_t>(), 213);
}

// Why a connection refused its file, found while its lock is held. A file that another
// program's connection holds past the wait is in use: said once, after the wait cursor,
// whatever header that connection has put in it.
TEST_F(HeaderSwapTest, ARefusedConnectionSaysWhy) {
    using Event = ScriptedHost::Event;
    const ShortConnectionWait shortWait;
    const auto timetable = SignedTimetable();
    const auto text = dir / "t.qh";
    WriteFileBytes(text, "课程表,星期一\r\n");
    const auto otherDatabase = dir / "other.qh";
    {
        Db db(otherDatabase, DbOpenMode::Create);
        db.Exec("CREATE TABLE Notes(a)");
    }
    const ReadOnlyCopy readOnly(timetable, dir / "ro", "ro.qh");
    struct Case {
        const char* what;
        std::filesystem::path file;
        CourseFileProblem problem;
    };
    std::vector<Case> cases = {
        {"timetable", timetable, CourseFileProblem::None},
        {"text", text, CourseFileProblem::NotACourseFile},
        {"another program's database", otherDatabase, CourseFileProblem::NotACourseFile},
        {"missing", dir / "missing.qh", CourseFileProblem::None},
    };
    if (readOnly.ok()) cases.push_back({"read-only", readOnly.path(), CourseFileProblem::ReadOnly});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Clear();
        SignedFileConnection connection(c.file, appDir.path(), host);
        EXPECT_EQ(connection.Problem(), c.problem);
        EXPECT_EQ(connection.HeaderRestored(), c.problem == CourseFileProblem::None && c.what != std::string("missing"));
        EXPECT_TRUE(host.events.empty());
    }

    const std::string before = ReadFileBytes(timetable);
    HeldConnection held(timetable);
    ASSERT_TRUE(held.ok());
    const std::string whileHeld = ReadFileBytes(timetable);
    ASSERT_EQ(whileHeld.substr(0, 15), kSqlite);
    host.Clear();
    {
        SignedFileConnection connection(timetable, appDir.path(), host);
        EXPECT_EQ(connection.Problem(), CourseFileProblem::Busy);
        EXPECT_FALSE(connection.HeaderRestored());
    }
    EXPECT_EQ(host.events, (std::vector{Event::BeginWait, Event::EndWait, Event::Message}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "文件正被其他程序使用,请稍后再试.");
    EXPECT_EQ(host.messages[0].caption, "错误提示");
    EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
    EXPECT_TRUE(FileHolds(timetable, whileHeld));
}

// A timetable or users file whose path names no regular file (a FIFO, which an open for
// reading waits on for ever; a socket; a device; a folder) is no timetable: the connection
// refuses it at once and says nothing, and the users file is not connected. Run in a child
// with a bound, so that an open that waits fails the test instead of hanging it.
TEST_F(HeaderSwapTest, APathThatNamesNoRegularFileIsRefusedWithoutWaiting) {
    std::vector<NonRegularFile> paths = MakeNonRegularFiles(dir.path(), ".qh");
    paths.push_back({"a folder", dir / "文件夹"});
    std::filesystem::create_directory(paths.back().path);
    for (const NonRegularFile& p : paths) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(RunInChild([&]() -> std::string {
                      std::string wrong;
                      {
                          SignedFileConnection connection(p.path, appDir.path(), host);
                          if (connection.HeaderRestored()) wrong += " restored;";
                          if (connection.Problem() != CourseFileProblem::NotACourseFile)
                              wrong += " problem " + std::to_string(static_cast<int>(connection.Problem())) + ";";
                      }
                      UserList users;
                      if (LoadUsers(p.path, users, host).status != UsersFileStatus::NotConnected)
                          wrong += " users file connected;";
                      for (const auto& m : host.messages) wrong += " said " + m.text + ";";
                      return wrong;
                  }),
                  "");
    }
    EXPECT_EQ(std::filesystem::status(paths[0].path).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::status(paths[1].path).type(), std::filesystem::file_type::socket);
    EXPECT_TRUE(std::filesystem::is_empty(paths[3].path));
}

// Another program's save renames a new file over the path while a connection opens the
// old one: the lock is taken anew on the file the path names, so that connections to the
// path still follow one another; a file replaced at every try is in use.
TEST_F(HeaderSwapTest, AFileRenamedOverThePathBeforeTheLockIsTheOneLocked) {
    const ShortConnectionWait shortWait;
    const auto file = SignedTimetable();
    struct Hook {
        explicit Hook(std::function<void()> f) { SetBeforeConnectionLockForTesting(std::move(f)); }
        ~Hook() { SetBeforeConnectionLockForTesting(nullptr); }
    };
    int copies = 0;
    const auto renameANewFileOver = [&] {
        const auto newer = SignedTimetable(("new" + std::to_string(++copies) + ".qh").c_str());
        std::filesystem::rename(newer, file);
    };

    // Nobody holds the new file: the connection holds it, and the next one waits for it.
    {
        bool once = false;
        const Hook hook([&] {
            if (!std::exchange(once, true)) renameANewFileOver();
        });
        SignedFileConnection connection(file, appDir.path(), host);
        ASSERT_EQ(copies, 1);
        ASSERT_TRUE(connection.HeaderRestored());
        SignedFileConnection next(file, appDir.path(), host);
        EXPECT_EQ(next.Problem(), CourseFileProblem::Busy);
    }
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);

    // Another program's connection holds the new file: in use, the file left as it holds it.
    {
        const auto newer = SignedTimetable("held.qh");
        HeldConnection held(newer);
        ASSERT_TRUE(held.ok());
        const std::string whileHeld = ReadFileBytes(newer);
        bool once = false;
        const Hook hook([&] {
            if (!std::exchange(once, true)) std::filesystem::rename(newer, file);
        });
        host.Clear();
        SignedFileConnection connection(file, appDir.path(), host);
        EXPECT_EQ(connection.Problem(), CourseFileProblem::Busy);
        EXPECT_FALSE(connection.HeaderRestored());
        EXPECT_TRUE(FileHolds(file, whileHeld));
    }

    // Replaced at every try: in use, after a bounded number of tries.
    {
        const Hook hook(renameANewFileOver);
        host.Clear();
        copies = 0;
        SignedFileConnection connection(file, appDir.path(), host);
        EXPECT_EQ(connection.Problem(), CourseFileProblem::Busy);
        EXPECT_FALSE(connection.HeaderRestored());
        EXPECT_GT(copies, 1);
        EXPECT_LT(copies, 100);
        EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    }
}

// Every save adds a mark of its own; the file keeps the marks of its last kSaveMarksKept saves at
// least, and never twice as many.
TEST(SaveMarks, AFileKeepsTheMarksOfItsLastSaves) {
    const TempDir dir;
    Db db(dir / "t.db", DbOpenMode::Create);
    std::vector<std::int64_t> marks;
    for (int save = 0; save < 5 * kSaveMarksKept; ++save) {
        db.Exec("BEGIN IMMEDIATE");
        const std::optional<std::int64_t> mark = course_save::RecordSaveMark(db);
        ASSERT_TRUE(mark);
        marks.push_back(*mark);
        db.Exec("COMMIT");
    }
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 0);
    std::set<std::int64_t> kept;
    DbStatement s = db.Prepare("SELECT biaoji FROM BaocunJilu");
    while (s.Step()) kept.insert(s.Column(0).Get<std::int64_t>());
    EXPECT_GE(kept.size(), static_cast<std::size_t>(kSaveMarksKept));
    EXPECT_LT(kept.size(), static_cast<std::size_t>(2 * kSaveMarksKept));
    for (auto last = marks.end() - kSaveMarksKept; last != marks.end(); ++last) EXPECT_EQ(kept.count(*last), 1u);
}

// The place of the newest mark's row is read through the connection's own descriptor: inside a
// read transaction the connection's lock stays (closing another descriptor of the file would drop
// every POSIX lock of the process on it), and the place holds the mark's row.
TEST(SaveMarks, ThePlaceOfTheNewestMarkIsReadWithoutDroppingTheConnectionsLock) {
    const TempDir dir;
    const std::filesystem::path file = dir / "t.db";
    Db db(file, DbOpenMode::Create);
    db.Exec("BEGIN IMMEDIATE");
    const std::optional<std::int64_t> mark = course_save::RecordSaveMark(db);
    db.Exec("COMMIT");
    ASSERT_TRUE(mark);
    // Whether another process finds SQLite's shared lock on the file, as the kernel tells it
    // (SQLite's own view in a forked child is its parent's).
    const auto sharedLockSeen = [&file] {
        return RunInChild([&file] {
            const UniqueFd fd = OpenRegularFile(file, O_RDWR);
            struct flock range {};
            range.l_type = F_WRLCK;
            range.l_whence = SEEK_SET;
            range.l_start = 0x40000000 + 2;  // SQLite's shared bytes, past its pending and reserved bytes
            range.l_len = 510;
            if (!fd.valid() || ::fcntl(fd.get(), F_GETLK, &range) != 0) return "unread";
            return range.l_type == F_UNLCK ? "free" : "locked";
        });
    };
    db.Exec("BEGIN");
    {
        DbStatement s = db.Prepare("SELECT COUNT(*) FROM BaocunJilu");
        ASSERT_TRUE(s.Step());
    }
    ASSERT_EQ(sharedLockSeen(), "locked");
    const KnownSaveMark known = LocateSaveMark(db, *mark);
    EXPECT_EQ(known.mark, *mark);
    EXPECT_EQ(sharedLockSeen(), "locked");
    db.Exec("COMMIT");
    db.Close();
    ASSERT_GT(known.at, 0);
    EXPECT_EQ(ReadFileBytes(file).substr(static_cast<std::size_t>(known.at), known.cell.size()), known.cell);
}

// Only the table as the program makes it takes marks, and shows them: nothing under the name is
// made so by the first mark; what another program made there (another shape, a view, an index or a
// trigger on it, an index of the name) is left alone and shows none.
TEST(SaveMarks, OnlyTheTableAsTheProgramMakesItTakesMarks) {
    const std::string ours(kSaveMarksTableSql);
    struct Row {
        std::string sql;
        SaveMarksTable found;
    };
    const Row rows[] = {
        {"", SaveMarksTable::None},
        {ours, SaveMarksTable::Ours},
        {"CREATE TABLE IF NOT EXISTS BaocunJilu(xuhao INTEGER PRIMARY KEY, biaoji INTEGER NOT NULL)",
         SaveMarksTable::Ours},
        {"CREATE TABLE BaocunJilu(xuhao INTEGER PRIMARY KEY, shijian TEXT)", SaveMarksTable::Foreign},
        {"CREATE TABLE BaocunJilu(xuhao INTEGER PRIMARY KEY, biaoji INTEGER NOT NULL, yonghu TEXT NOT NULL)",
         SaveMarksTable::Foreign},
        {ours + " WITHOUT ROWID", SaveMarksTable::Foreign},
        {"CREATE VIEW BaocunJilu AS SELECT 1 AS xuhao, 2 AS biaoji", SaveMarksTable::Foreign},
        {"CREATE TABLE baocunjilu(xuhao INTEGER PRIMARY KEY, biaoji INTEGER NOT NULL, beizhu TEXT)",
         SaveMarksTable::Foreign},
        {ours + "; CREATE TRIGGER qingkong AFTER INSERT ON BaocunJilu BEGIN DELETE FROM BaocunJilu; END",
         SaveMarksTable::Foreign},
        {ours + "; CREATE UNIQUE INDEX weiyi ON BaocunJilu(biaoji)", SaveMarksTable::Foreign},
        {"CREATE TABLE t(x); CREATE INDEX BaocunJilu ON t(x)", SaveMarksTable::Foreign},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sql);
        const TempDir dir;
        Db db(dir / "t.db", DbOpenMode::Create);
        if (!row.sql.empty()) db.Exec(row.sql);
        EXPECT_EQ(SaveMarksTableOf(db), row.found);
        EXPECT_EQ(NewestSaveMark(db), std::nullopt);
        db.Exec("BEGIN IMMEDIATE");
        const std::optional<std::int64_t> mark = course_save::RecordSaveMark(db);
        db.Exec("COMMIT");
        EXPECT_EQ(mark.has_value(), row.found != SaveMarksTable::Foreign);
        EXPECT_EQ(NewestSaveMark(db), mark);
        EXPECT_EQ(SaveMarksTableOf(db), mark ? SaveMarksTable::Ours : SaveMarksTable::Foreign);
    }
}

}  // namespace
