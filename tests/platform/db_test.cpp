#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db.h"
#include "platform/rollback_journal.h"
#include "support/file_bytes.h"
#include "support/journal_fixtures.h"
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
    EXPECT_TRUE(FileHolds(file, text));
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

// A database of some fifty pages of rows, its size in pages, and the write that changes each
// of them.
std::filesystem::path MakeRowsDb(const std::filesystem::path& file) {
    Db db(file, DbOpenMode::Create);
    db.Exec(R"(CREATE TABLE "T" ("id" INTEGER PRIMARY KEY, "v" TEXT))");
    db.Exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
               INSERT INTO "T" SELECT i, printf('%0200d', i) FROM n)");
    db.Close();
    return file;
}
constexpr const char* kChangeEveryRow = R"(UPDATE "T" SET "v" = printf('%0200d', "id" + 7);)";

std::string Flipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(~bytes[at]);
    return bytes;
}

std::uint32_t Field32(const std::string& bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) | static_cast<unsigned char>(bytes[at + 3]);
}

// Journals SQLite itself left at a write cut short, some then damaged or put beside another
// file, each judged as SQLite's own rollback plays it on a copy: a whole journal holds as many
// records as SQLite plays and brings back the file as it was before the write; one SQLite
// plays nothing of leaves the file as it lies; a damaged one is one whose rollback SQLite
// stops part way, without a word, leaving pages of the write.
TEST_F(DbTest, AJournalIsJudgedAsSQLitesRollbackPlaysIt) {
    namespace fs = std::filesystem;
    const fs::path base = MakeRowsDb(dir / "base.db");
    const std::string before = ReadFileBytes(base);
    // The file and journal a cut write leaves, from `sql` cut at `killAt` (0: left open).
    struct Cut {
        std::string file, journal;
    };
    int made = 0;
    const auto cut = [&](const std::string& sql, int killAt, const fs::path& from) {
        const fs::path at = dir / ("cut" + std::to_string(++made)) / "t.db";
        fs::create_directories(at.parent_path());
        fs::copy_file(from, at);
        EXPECT_EQ(CutWrite(at, sql, killAt), "") << sql;
        return Cut{ReadFileBytes(at), ReadFileBytes(RollbackJournalPath(at))};
    };
    const std::string commit = std::string("BEGIN;") + kChangeEveryRow + "COMMIT;";
    // One header, synced, pages of the write in the file.
    const Cut oneHeader = cut(commit, 3, base);
    // The same cut before the write's first page: the file as it was.
    const Cut beforeAnyPage = cut(commit, 1, base);
    ASSERT_TRUE(SameBytes(beforeAnyPage.file, before));
    // A cache of a few pages spills the write into the file, syncing the journal each time
    // and starting a new header.
    const Cut spilled = cut(std::string("PRAGMA cache_size=5;BEGIN;") + kChangeEveryRow, 0, base);
    const std::vector<std::uint64_t> headers = JournalHeaderOffsets(spilled.journal);
    ASSERT_GE(headers.size(), 3u);
    // Without syncs, one header whose records the journal's size counts.
    const Cut bySize = cut(std::string("PRAGMA synchronous=OFF;PRAGMA cache_size=5;BEGIN;") + kChangeEveryRow, 0, base);
    ASSERT_EQ(Field32(bySize.journal, 8), 0xffffffffu);
    // Before its first sync, the header is still zero and nothing of the write is in the file.
    const Cut unsynced = cut(R"(BEGIN;UPDATE "T" SET "v" = 'x' WHERE "id" < 5;)", 0, base);
    ASSERT_EQ(unsynced.journal.substr(0, 12), std::string(12, '\0'));
    ASSERT_TRUE(SameBytes(unsynced.file, before));
    std::string changedSince;  // the file after another write committed past that journal
    {
        const fs::path at = dir / "changed" / "t.db";
        fs::create_directories(at.parent_path());
        fs::copy_file(base, at);
        Db db(at);
        db.Exec(R"(UPDATE "T" SET "v" = 'y' WHERE "id" < 500)");
        db.Close();
        changedSince = ReadFileBytes(at);
    }
    const std::size_t sector = Field32(oneHeader.journal, 20), pageSize = Field32(oneHeader.journal, 24);
    std::string torn = beforeAnyPage.journal;
    torn.replace(0, 512, std::string(512, static_cast<char>(0xA5)));
    const std::string secondHeaderChecksum =
        Flipped(spilled.journal, static_cast<std::size_t>(headers[1]) + sector + 4 + pageSize + 3);
    const fs::path superThere = dir / "super-journal";
    WriteFileBytes(superThere, "no journal names it");
    std::string laterVersion;  // the file two writes on
    {
        const fs::path at = dir / "later" / "t.db";
        fs::create_directories(at.parent_path());
        fs::copy_file(base, at);
        Db db(at);
        db.Exec(R"(UPDATE "T" SET "v" = 'z' WHERE "id" = 1)");
        db.Exec(R"(UPDATE "T" SET "v" = 'z' WHERE "id" = 2)");
        db.Close();
        laterVersion = ReadFileBytes(at);
    }
    std::string otherPageSize;
    {
        const fs::path at = dir / "other" / "t.db";
        fs::create_directories(at.parent_path());
        {
            Db db(at, DbOpenMode::Create);
            db.Exec("PRAGMA page_size=1024");
            db.Exec(R"(CREATE TABLE "T" ("id" INTEGER PRIMARY KEY, "v" TEXT))");
            db.Close();
        }
        otherPageSize = ReadFileBytes(at);
    }

    // The same database with an identity of its own, and its writes as the program's are:
    // the identity written first, so that page 1 has the first record.
    const fs::path identified = dir / "identified.db";
    fs::copy_file(base, identified);
    {
        Db db(identified);
        db.Exec("PRAGMA user_version = 1234567");
        db.Close();
    }
    const std::string identifiedBefore = ReadFileBytes(identified);
    const std::string stamped = std::string("BEGIN;PRAGMA user_version = 1234567;") + kChangeEveryRow + "COMMIT;";
    const Cut ownWritten = cut(stamped, 3, identified), ownUntouched = cut(stamped, 1, identified);
    ASSERT_EQ(JournalRecordPages(ownUntouched.journal).front(), 1u);
    ASSERT_TRUE(std::ranges::count(JournalRecordPages(spilled.journal), 1u) == 0);
    ASSERT_NE(ownWritten.file.substr(24, 4), identifiedBefore.substr(24, 4));  // page 1 written
    // The file's header a byte changed, in its bytes at `at`.
    const auto headerChanged = [](std::string bytes, std::size_t at) {
        bytes[at] = static_cast<char>(bytes[at] + 1);
        return bytes;
    };
    // Page 1 written in part by a power cut: its header's sector as before, the one after torn.
    std::string tornPastHeader = ownWritten.file;
    tornPastHeader.replace(0, 512, identifiedBefore.substr(0, 512));
    tornPastHeader.replace(512, 512, std::string(512, static_cast<char>(0xA5)));
    // The database grown since its journal's write.
    std::string grown;
    {
        const fs::path at = dir / "grown" / "t.db";
        fs::create_directories(at.parent_path());
        fs::copy_file(base, at);
        Db db(at);
        db.Exec(R"(INSERT INTO "T" SELECT "id" + 1000, "v" FROM "T")");
        db.Close();
        grown = ReadFileBytes(at);
    }
    const std::size_t writtenPages = ownWritten.file.size() / pageSize;
    const std::vector<std::uint32_t> writtenRecords = JournalRecordPages(ownWritten.journal);
    // A size before the write past the file, given alike by the journal's header and its record
    // of page 1, as SQLite gives both from one size.
    const auto sizeBefore = [&](std::uint64_t pages) {
        return WithPageOneRecordSize(WithSizeBefore(ownWritten.journal, pages), pages);
    };
    const std::string pastTheFile = sizeBefore(writtenPages + writtenRecords.size() + 1000);
    // A size before the write one page past the file, of a page no record brings back: SQLite
    // would add a page of zeros. And one page past the file and all its records.
    ASSERT_EQ(std::ranges::count(writtenRecords, static_cast<std::uint32_t>(writtenPages + 1)), 0);
    const std::string aPagePastTheFile = sizeBefore(writtenPages + 1);
    const std::string aPagePastItsRecords = sizeBefore(writtenPages + writtenRecords.size() + 1);
    // The commit that gave the database its identity, cut once page 1 was written: its journal
    // holds that page alone, without the identity.
    const Cut identityGiven = cut("BEGIN;PRAGMA user_version = 1234567;COMMIT;", 1, base);
    ASSERT_EQ(JournalRecordPages(identityGiven.journal), std::vector<std::uint32_t>{1});
    const std::size_t basePages = before.size() / pageSize;
    ASSERT_GT(basePages, 3u);
    // The file without an identity, a change after its journal's record of page 1.
    std::string withoutIdentity = ownWritten.file;
    withoutIdentity.replace(60, 4, std::string(4, '\0'));
    // Files a page longer than their header gives (another tool's chunk size, a VACUUM cut short,
    // bytes appended), which SQLite reads and writes: its journal gives the file's size, page 1
    // its header's.
    const auto aPageLonger = [&](const fs::path& from, const std::string& name) {
        const fs::path at = dir / name / "t.db";
        fs::create_directories(at.parent_path());
        WriteFileBytes(at, ReadFileBytes(from) + std::string(pageSize, '\0'));
        return at;
    };
    const fs::path longerIdentified = aPageLonger(identified, "longer-identified");
    const fs::path longerBase = aPageLonger(base, "longer-base");
    const std::string longerIdentifiedBefore = ReadFileBytes(longerIdentified);
    const std::string longerBaseBefore = ReadFileBytes(longerBase);
    const Cut longerWritten = cut(stamped, 3, longerIdentified), longerUntouched = cut(stamped, 1, longerIdentified);
    const Cut longerSpilled = cut(std::string("PRAGMA cache_size=5;BEGIN;") + kChangeEveryRow, 0, longerBase);
    ASSERT_EQ(Field32(longerWritten.journal, 16), identifiedBefore.size() / pageSize + 1);
    ASSERT_TRUE(std::ranges::count(JournalRecordPages(longerSpilled.journal), 1u) == 0);

    struct Case {
        std::string what;
        std::string file, journal;
        RollbackJournal verdict;
        const std::string* restored = nullptr;  // what a Whole journal brings back; the base's by default
        bool identityCommit = false;            // a Whole journal is the identity's commit
    };
    std::vector<Case> cases = {
        {"one header", oneHeader.file, oneHeader.journal, RollbackJournal::Whole},
        {"one header, cut before any page", beforeAnyPage.file, beforeAnyPage.journal, RollbackJournal::Whole},
        {"several headers", spilled.file, spilled.journal, RollbackJournal::Whole},
        {"counted by its size", bySize.file, bySize.journal, RollbackJournal::Whole},
        {"a header still zero", unsynced.file, unsynced.journal, RollbackJournal::None},
        {"a header still zero beside the file written since", changedSince, unsynced.journal, RollbackJournal::None},
        {"a first sector torn before the sync", beforeAnyPage.file, torn, RollbackJournal::None},
        {"a super-journal that is gone", oneHeader.file,
         WithSuperJournal(oneHeader.journal, (dir / "gone-super-journal").string()), RollbackJournal::None},
        {"its magic lost once pages were written", oneHeader.file, Flipped(oneHeader.journal, 3),
         RollbackJournal::Damaged},
        {"a checksum of the second header's records", spilled.file, secondHeaderChecksum, RollbackJournal::Damaged},
        {"cut in the last header's records", spilled.file,
         spilled.journal.substr(0, static_cast<std::size_t>(headers.back()) + sector + 100), RollbackJournal::Damaged},
        {"beside the file two writes on", laterVersion, oneHeader.journal, RollbackJournal::NotOwn},
        {"beside a database of another page size", otherPageSize, oneHeader.journal, RollbackJournal::NotOwn},
        {"a super-journal that is there", oneHeader.file, WithSuperJournal(oneHeader.journal, superThere.string()),
         RollbackJournal::NotOwn},
        {"its identity, page 1 written", ownWritten.file, ownWritten.journal, RollbackJournal::Whole, &identifiedBefore},
        {"its identity, cut before any page", ownUntouched.file, ownUntouched.journal, RollbackJournal::Whole,
         &identifiedBefore},
        {"page 1's header as before, a sector past it torn", tornPastHeader, ownWritten.journal, RollbackJournal::Whole,
         &identifiedBefore},
        {"beside a file of another identity", headerChanged(ownWritten.file, 63), ownWritten.journal,
         RollbackJournal::NotOwn},
        {"beside a file of another reserved space", headerChanged(ownWritten.file, 20), ownWritten.journal,
         RollbackJournal::NotOwn},
        {"beside a file of another text encoding", headerChanged(ownWritten.file, 59), ownWritten.journal,
         RollbackJournal::NotOwn},
        {"beside a file of another application id", headerChanged(ownWritten.file, 71), ownWritten.journal,
         RollbackJournal::NotOwn},
        {"the same counter, another free-page count", headerChanged(ownUntouched.file, 39), ownUntouched.journal,
         RollbackJournal::NotOwn},
        {"no record of page 1, beside a file with an identity", identifiedBefore, spilled.journal,
         RollbackJournal::NotOwn},
        {"no record of page 1, beside the file grown since", grown, spilled.journal, RollbackJournal::NotOwn},
        {"beside the file cut a page short", ownWritten.file.substr(0, ownWritten.file.size() - pageSize),
         ownWritten.journal, RollbackJournal::NotOwn},
        {"cut before any page, beside the file cut a page short",
         ownUntouched.file.substr(0, ownUntouched.file.size() - pageSize), ownUntouched.journal, RollbackJournal::NotOwn},
        {"a size before the write past the file and its records", ownWritten.file, pastTheFile,
         RollbackJournal::Damaged, &identifiedBefore},
        {"a size before the write a page past the file and its records", ownWritten.file, aPagePastItsRecords,
         RollbackJournal::Damaged, &identifiedBefore},
        {"a size before the write a page past the file, no record of it", ownWritten.file, aPagePastTheFile,
         RollbackJournal::Damaged, &identifiedBefore},
        {"its identity beside the file without one, a change on", withoutIdentity, ownWritten.journal,
         RollbackJournal::NotOwn},
        {"the commit that gave its identity, page 1 written", identifiedBefore, identityGiven.journal,
         RollbackJournal::Whole, nullptr, true},
        {"the commit that gave its identity, cut before page 1", before, identityGiven.journal, RollbackJournal::Whole,
         nullptr, true},
        // That commit never changes the file's size: SQLite would cut the file to the size given,
        // whether page 1 was written or not yet.
        {"the commit that gave its identity, a size before it short of the file", identifiedBefore,
         WithSizeBefore(identityGiven.journal, 2), RollbackJournal::NotOwn},
        {"the commit that gave its identity cut before page 1, a size of 2 pages", before,
         WithSizeBefore(identityGiven.journal, 2), RollbackJournal::NotOwn},
        {"the commit that gave its identity cut before page 1, a page short of the file", before,
         WithSizeBefore(identityGiven.journal, basePages - 1), RollbackJournal::NotOwn},
        {"the commit that gave its identity cut before page 1, the file's size", before,
         WithSizeBefore(identityGiven.journal, basePages), RollbackJournal::Whole, nullptr, true},
        {"the commit that gave its identity cut before page 1, a page past the file", before,
         WithSizeBefore(identityGiven.journal, basePages + 1), RollbackJournal::NotOwn},
        {"the commit that gave its identity, beside a file of another schema cookie",
         headerChanged(identifiedBefore, 43), identityGiven.journal, RollbackJournal::NotOwn},
        {"the commit that gave its identity, beside a file of another free-page count",
         headerChanged(identifiedBefore, 39), identityGiven.journal, RollbackJournal::NotOwn},
        {"no identity, pages of a write, beside a file with one a change on", identifiedBefore, oneHeader.journal,
         RollbackJournal::NotOwn},
        {"a file a page longer than its header, page 1 written", longerWritten.file, longerWritten.journal,
         RollbackJournal::Whole, &longerIdentifiedBefore},
        {"a file a page longer than its header, cut before any page", longerUntouched.file, longerUntouched.journal,
         RollbackJournal::Whole, &longerIdentifiedBefore},
        {"a file a page longer than its header, no record of page 1", longerSpilled.file, longerSpilled.journal,
         RollbackJournal::Whole, &longerBaseBefore},
    };
    // A save's journal whose header gives a size short of its record of page 1 (SQLite gives the
    // file's size, never less than that record's): SQLite would cut committed pages away, page 1
    // written or not yet. One page more than the file: before page 1 is written the file cannot
    // have shrunk since, so it is not the file's; after, the commit may have cut the file, but no
    // record brings that page back, and SQLite would add a page of zeros.
    const std::size_t identifiedPages = identifiedBefore.size() / pageSize;
    ASSERT_EQ(Field32(ownWritten.journal, 16), identifiedPages);
    for (const Cut* save : {&ownWritten, &ownUntouched}) {
        for (const std::size_t pages : {std::size_t{2}, identifiedPages - 1, identifiedPages, identifiedPages + 1}) {
            const std::string what = std::string(save == &ownWritten ? "page 1 written" : "cut before any page") +
                                     ", a size before of " + std::to_string(pages) + " pages";
            RollbackJournal verdict = RollbackJournal::NotOwn;
            if (pages == identifiedPages) verdict = RollbackJournal::Whole;
            if (pages == identifiedPages + 1 && save == &ownWritten) verdict = RollbackJournal::Damaged;
            cases.push_back({"a save's journal, " + what, save->file, WithSizeBefore(save->journal, pages), verdict,
                             &identifiedBefore});
        }
    }
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / ("case" + std::to_string(++round)) / "t.db";
        fs::create_directories(file.parent_path());
        WriteFileBytes(file, c.file);
        WriteFileBytes(RollbackJournalPath(file), c.journal);
        const JournalJudgement judged = JudgeRollbackJournal(file);
        EXPECT_EQ(judged.verdict, c.verdict);
        // Read without a byte changed.
        EXPECT_TRUE(FileHolds(file, c.file));
        EXPECT_TRUE(FileHolds(RollbackJournalPath(file), c.journal));
        if (c.verdict == RollbackJournal::NotOwn) continue;
        const SqliteRollback sqlite = RollBackAsSqliteDoes(file, dir / ("sqlite" + std::to_string(round)));
        ASSERT_EQ(sqlite.error, "");
        switch (c.verdict) {
        case RollbackJournal::Whole:
            EXPECT_EQ(judged.identityCommit, c.identityCommit);
            EXPECT_GT(judged.records, 0u);
            EXPECT_EQ(judged.records, static_cast<std::uint32_t>(sqlite.records));
            EXPECT_TRUE(SameBytes(sqlite.file, c.restored ? *c.restored : before));
            EXPECT_TRUE(judged.restores);
            break;
        case RollbackJournal::None:
            EXPECT_EQ(sqlite.records, 0);
            EXPECT_TRUE(SameBytes(sqlite.file, c.file));
            break;
        default:
            EXPECT_FALSE(SameBytes(sqlite.file, c.restored ? *c.restored : before))
                << "SQLite's rollback brought the file back whole";
            break;
        }
    }
    // What SQLite would do with a journal that names a file as its super-journal: play it,
    // then delete that file.
    const fs::path file = dir / "super" / "t.db";
    fs::create_directories(file.parent_path());
    WriteFileBytes(file, oneHeader.file);
    WriteFileBytes(RollbackJournalPath(file), WithSuperJournal(oneHeader.journal, superThere.string()));
    EXPECT_EQ(RollBackAsSqliteDoes(file, dir / "sqlite-super").error, "");
    EXPECT_FALSE(fs::exists(superThere));
}

// What lies at the journal's path, a link not followed.
// A write into a file without an identity first gives it one in a commit of its own, then takes
// the write lock again. Another connection's commit in between is the file changed since the
// caller left it: nothing more is written, no transaction is left open, and the other's write
// stands. Without one, the write goes on at the counter that commit left.
TEST_F(DbTest, AWriteAfterTheIdentitysCommitFindsAnotherWriteInBetween) {
    namespace fs = std::filesystem;
    for (const bool between : {false, true}) {
        SCOPED_TRACE(between ? "another write in between" : "");
        const fs::path file = MakeRowsDb(dir / (between ? "between.db" : "alone.db"));
        Db db(file);
        const std::uint32_t counter = db.FileChangeCounter();
        SetAfterIdentityCommitForTesting([&] {
            if (!between) return;
            Db other(file);
            other.Exec(R"(UPDATE "T" SET "v" = 'other' WHERE "id" = 1)");
            other.Close();
        });
        const std::optional<std::uint32_t> began = BeginFileWrite(db, FileIdentity::Keep, counter);
        SetAfterIdentityCommitForTesting(nullptr);
        if (between) {
            EXPECT_FALSE(began);
            EXPECT_TRUE(sqlite3_get_autocommit(db.Handle()));
        } else {
            ASSERT_TRUE(began);
            EXPECT_EQ(*began, counter + 1);
            db.Exec(R"(UPDATE "T" SET "v" = 'mine' WHERE "id" = 1)");
            db.Exec("COMMIT");
        }
        DbStatement s = db.Prepare(R"(SELECT "v" FROM "T" WHERE "id" = 1)");
        ASSERT_TRUE(s.Step());
        EXPECT_EQ(s.Column(0).Get<std::string>(), between ? "other" : "mine");
        s = DbStatement();
        db.Close();
        EXPECT_NE(FileIdentityOf(file), 0u);
    }
}

TEST_F(DbTest, TheNodeAtTheJournalsPathIsToldWithoutFollowingALink) {
    namespace fs = std::filesystem;
    const fs::path file = MakeDb();
    const fs::path journal = RollbackJournalPath(file);
    EXPECT_EQ(JournalNodeOf(file), JournalNode::Nothing);
    EXPECT_FALSE(HasHotJournal(file));
    WriteFileBytes(journal, std::string(512, '\0'));
    EXPECT_EQ(JournalNodeOf(file), JournalNode::File);
    EXPECT_FALSE(HasHotJournal(file));  // its header not yet synced
    WriteFileBytes(journal, "\xd9 and more");
    EXPECT_TRUE(HasHotJournal(file));
    fs::remove(journal);
    fs::create_symlink(dir / "elsewhere", journal);
    WriteFileBytes(dir / "elsewhere", "\xd9 and more");
    EXPECT_EQ(JournalNodeOf(file), JournalNode::Link);
    EXPECT_FALSE(HasHotJournal(file));
    fs::remove(journal);
    fs::create_directory(journal);
    EXPECT_EQ(JournalNodeOf(file), JournalNode::Folder);
    EXPECT_EQ(JudgeRollbackJournal(file).verdict, RollbackJournal::NotAFile);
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
