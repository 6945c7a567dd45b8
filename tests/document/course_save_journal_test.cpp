// Saves cut short and the journals they leave: what the next open rolls back, sets aside or
// refuses, the identity that tells whose a journal is, and sectors torn by a power cut.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_save_fixtures.h"
#include "document/course_save_statements.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/file_head.h"
#include "platform/file_replace.h"
#include "platform/format.h"
#include "support/child_process.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/journal_fixtures.h"
#include "support/large_timetable.h"
#include "support/non_regular_files.h"
#include "support/read_only_file.h"
#include "support/school_file.h"
#include "support/scripted_host.h"

namespace course_save_test {
namespace {

// The texts of the messages shown.
std::vector<std::string> MessageTexts(const ScriptedHost& host) {
    std::vector<std::string> texts;
    for (const auto& m : host.messages) texts.push_back(m.text);
    return texts;
}

// Every table of `a` as read holds the rows of `b`.
void ExpectSameStoredRows(const CCourseDoc& a, const CCourseDoc& b) {
    ForEachGroupTable([&]<CourseTable T>() {
        SCOPED_TRACE(std::string(CourseTableDef(T).name));
        EXPECT_EQ(SortedTexts<T>(CourseGroup<T>(a.Data()).stored), SortedTexts<T>(CourseGroup<T>(b.Data()).stored));
    });
    EXPECT_EQ(RowText(a.StoredSchool().info), RowText(b.StoredSchool().info));
}

// A save killed at each of its writes into the file in turn (a crash, a power cut, a stick
// pulled) leaves some of its pages written among the old ones and SQLite's journal beside
// the file. The next open rolls the journal back, opens the timetable as it was before that
// save and says so. A journal that cannot be rolled back, damaged or on a read-only disk,
// refuses the open, and the file and the journal stay as they are.
TEST_F(CourseSaveTest, ASaveKilledAtAnyOfItsWritesOpensAsItWasBefore) {
    SchoolSize size;
    size.grades = 2;
    size.classesPerGrade = 4;
    size.teachers = 60;
    size.substitutions = 40;
    file = dir / "原.qh";
    WriteLargeTimetable(file, size);
    TrackedDoc before;
    Reload(before);
    const fs::path work = dir / "课表.qh";
    const fs::path journal = dir / "课表.qh-journal";
    const auto killedSave = [&](int nth) {
        fs::remove(work);
        fs::copy_file(file, work);
        return KilledSave(work, nth);
    };

    int killed = 0;
    bool savedWhole = false;
    for (int nth = 1; nth <= 500 && !savedWhole; ++nth) {
        SCOPED_TRACE("killed at write " + std::to_string(nth));
        const std::string outcome = killedSave(nth);
        savedWhole = outcome == "saved";
        if (savedWhole) break;
        ASSERT_EQ(outcome, " (the child ended abnormally)");
        ASSERT_TRUE(fs::exists(journal));
        ++killed;
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        if (!host.messages.empty()) {
            EXPECT_EQ(host.messages[0].caption, "提示");
        }
        EXPECT_FALSE(fs::exists(journal));
        ExpectSameStoredRows(doc, before);
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_EQ(ReadFileBytes(work).substr(0, 15), kSignature);
    }
    EXPECT_TRUE(savedWhole);
    ASSERT_GT(killed, 4);

    // Killed half-way, then its journal damaged: the open refuses it and writes nothing.
    ASSERT_EQ(killedSave(killed / 2), " (the child ended abnormally)");
    const std::string torn = ReadFileBytes(work);
    const std::string whole = ReadFileBytes(journal);
    const auto field = [&whole](std::size_t at) {
        return (std::size_t{static_cast<unsigned char>(whole[at])} << 24) |
               (std::size_t{static_cast<unsigned char>(whole[at + 1])} << 16) |
               (std::size_t{static_cast<unsigned char>(whole[at + 2])} << 8) | static_cast<unsigned char>(whole[at + 3]);
    };
    const std::size_t sector = field(20), pageSize = field(24);
    ASSERT_GT(field(8), 1u);  // records counted
    ASSERT_GT(whole.size(), sector + 2 * (pageSize + 8));
    const auto flipped = [&whole](std::size_t at) {
        std::string bytes = whole;
        bytes[at] = static_cast<char>(~bytes[at]);
        return bytes;
    };
    const struct {
        const char* what;
        std::string journal;
    } damaged[] = {
        {"its header", flipped(3)},
        {"its page size", flipped(25)},
        {"a page number of zero", whole.substr(0, sector + pageSize + 8) + std::string(4, '\0') +
                                      whole.substr(sector + pageSize + 12)},
        {"a checksum", flipped(sector + 4 + pageSize + 3)},
        {"a page at a byte its checksum reads", flipped(sector + 4 + pageSize - 200)},
        {"cut short in its second record", whole.substr(0, sector + (pageSize + 8) + 100)},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(work, torn);
        WriteFileBytes(journal, c.journal);
        host.Clear();
        EXPECT_EQ(doc.OpenCourseFile(work.string()), 0);
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::UnfinishedSaveDamaged);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(FileHolds(work, torn));
        EXPECT_TRUE(FileHolds(journal, c.journal));
    }

    // On a read-only disk.
    WriteFileBytes(work, torn);
    WriteFileBytes(journal, whole);
    {
        const ReadOnlyInPlace readOnly(work);
        if (readOnly.ok()) {
            host.Clear();
            EXPECT_EQ(doc.OpenCourseFile(work.string()), 0);
            EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::UnfinishedSaveReadOnly);
            EXPECT_TRUE(host.messages.empty());
            EXPECT_TRUE(FileHolds(work, torn));
            EXPECT_TRUE(FileHolds(journal, whole));
        }
    }
    // Writable again, it opens as it was before the save.
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(work.string()), 1);
    EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
    ExpectSameStoredRows(doc, before);
}

// A field of a journal's header: four bytes, big-endian.
std::size_t JournalField(const std::string& journal, std::size_t at) {
    std::size_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(journal[at + i]);
    return v;
}

// A timetable longer than its header gives (another SQLite tool's chunk size, a VACUUM cut short,
// bytes appended): its save's journal gives the file's length, its record of page 1 the header's.
// A save cut short once its journal was synced, before any page of it and with pages written,
// opens as it was before the save, byte for byte as SQLite's own rollback gives it back.
TEST_F(CourseSaveTest, ASaveCutShortInAFileLongerThanItsHeaderOpensAsItWasBefore) {
    file = dir / "长.qh";
    WriteLargeTimetable(file, kSmallSchool);
    // Saved once, so that it has an identity and the save's marks.
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    doc.SetSchoolJiancheng("一中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const std::string saved = ReadFileBytes(file);
    const std::size_t pageSize = SqlitePageSize(reinterpret_cast<const unsigned char*>(saved.data()));
    ASSERT_GT(pageSize, 0u);
    WriteFileBytes(file, saved + std::string(pageSize, '\0'));
    TrackedDoc before;
    Reload(before);
    const fs::path work = dir / "课表.qh";
    for (const int nth : {1, 3}) {
        SCOPED_TRACE("killed at write " + std::to_string(nth));
        fs::remove(work);
        fs::copy_file(file, work);
        ASSERT_EQ(KilledSave(work, nth), " (the child ended abnormally)");
        const std::string journal = ReadFileBytes(RollbackJournalPath(work));
        ASSERT_EQ(JournalField(journal, 16), saved.size() / pageSize + 1);
        const SqliteRollback sqlite = RollBackAsSqliteDoes(work, dir / ("sqlite" + std::to_string(nth)));
        ASSERT_EQ(sqlite.error, "");
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1) << static_cast<int>(doc.OpenProblem());
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        ExpectSameStoredRows(doc, before);
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_FALSE(fs::exists(RollbackJournalPath(work)));
        const std::string opened = ReadFileBytes(work);
        EXPECT_EQ(opened.substr(0, 15), kSignature);
        EXPECT_TRUE(SameBytes(opened.substr(15), sqlite.file.substr(15)));
    }
}

// Every table of a document as read: the rows of each, sorted, then the school row.
std::vector<std::vector<std::string>> DocTables(const CCourseDoc& d) {
    std::vector<std::vector<std::string>> tables;
    ForEachGroupTable([&]<CourseTable T>() { tables.push_back(SortedTexts<T>(CourseGroup<T>(d.Data()).stored)); });
    tables.push_back({RowText(d.StoredSchool().info)});
    return tables;
}

// Every table of a timetable file as it lies, read from a copy of the file alone.
std::vector<std::vector<std::string>> FileTables(const fs::path& file, const fs::path& appDir) {
    ScriptedHost quiet;
    const ReadingCopy copy(file);
    CCourseDoc read;
    read.SetHost(&quiet);
    SignedFileConnection c(copy.path, appDir, quiet);
    EXPECT_EQ(read.LoadAllTables(c.Connect()), 1) << file;
    c.Disconnect();
    c.Sign();
    return DocTables(read);
}

// A journal is played only into the file it belongs to. Beside a signed file none is the
// file's own (the signature goes on once a save's journal is gone): the journal is renamed
// aside, the open says so, and the file opens as it is, whichever timetable's or version's
// the journal is, damaged or whole; one of the file's own saves, older than the file, says that
// the save was done. Beside a file that a save cut short left with SQLite's
// header, that save's journal brings it back; another journal refuses the open, both left as
// they are: another timetable's, though made alike and saved as often (its identity tells),
// one whose write spilled before it reached page 1, one a save behind from a copy that has
// an identity of its own; one that gives a size before its write far past the file is not
// whole, and one that gives another size than its page 1 is not the file's. 备份, 另存为 and
// 新建 onto a file that a save cut short left take its journal away with it, as does the next
// save after 另存为; cut short before they took it, the journal is set aside as not the file's,
// with no word of a save of the file. Each way every table of the file after the open is the
// file's own.
TEST_F(WholeSaveTest, AJournalIsPlayedOnlyIntoTheFileItBelongsTo) {
    const fs::path v1 = dir / "一中.qh";
    WriteLargeTimetable(v1, kSmallSchool);
    // Saved once, so that it has an identity that its later versions keep.
    ASSERT_EQ(doc.OpenCourseFile(v1.string()), 1);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    // The same school a version on: a teacher's phone changed and saved.
    const fs::path v2 = dir / "一中新.qh";
    fs::copy_file(v1, v2);
    ASSERT_EQ(doc.OpenCourseFile(v2.string()), 1);
    jgTeacherInfo changed = doc.Data().TeacherInfo.working.GetAt(0);
    changed.phone = "13700000000";
    TrackUpdate(doc.D().TeacherInfo, changed, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const fs::path other = dir / "二中.qh";
    WriteLargeTimetable(other, SchoolSize{.grades = 3, .classesPerGrade = 3, .teachers = 50, .substitutions = 20});
    const auto v1Tables = FileTables(v1, appDir.path()), v2Tables = FileTables(v2, appDir.path());
    // Two timetables made alike from one file and each saved once alike (a teacher's phone of
    // its own): their page 1 the same but for the identity each save gave it.
    const fs::path alikeA = dir / "甲中.qh", alikeB = dir / "乙中.qh";
    WriteLargeTimetable(alikeA, kSmallSchool);
    fs::copy_file(alikeA, alikeB);
    for (const auto& [at, phone] : {std::pair{alikeA, "13711111111"}, std::pair{alikeB, "13722222222"}}) {
        ASSERT_EQ(doc.OpenCourseFile(at.string()), 1);
        jgTeacherInfo teacher = doc.Data().TeacherInfo.working.GetAt(0);
        teacher.phone = phone;
        TrackUpdate(doc.D().TeacherInfo, teacher, doc.Sink(), 0, 0);
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
    const auto aTables = FileTables(alikeA, appDir.path());

    // A save of `from` cut short at its `nth` write: the file and its journal as it leaves them.
    struct Cut {
        std::string file, journal;
    };
    int cuts = 0;
    const auto cutSave = [&](const fs::path& from, int nth) {
        const fs::path work = dir / ("cut" + std::to_string(++cuts)) / "课表.qh";
        fs::create_directories(work.parent_path());
        fs::copy_file(from, work);
        EXPECT_EQ(KilledSave(work, nth), " (the child ended abnormally)");
        return Cut{ReadFileBytes(work), ReadFileBytes(RollbackJournalPath(work))};
    };
    const Cut cutV1 = cutSave(v1, 3), cutV2 = cutSave(v2, 3), cutOther = cutSave(other, 3);
    // A's cut before its first write (the file as saved, with SQLite's header) and once page 1
    // was written; B's, which journals page 1 first, as every save does.
    const Cut cutA1 = cutSave(alikeA, 1), cutA = cutSave(alikeA, 3), cutB = cutSave(alikeB, 3);
    // A 备份 of A, edited apart from it: its save cut short.
    const fs::path backupA = dir / "甲中备份.qh";
    ASSERT_EQ(CopyCourseFile(backupA, alikeA, host), 0);
    const Cut cutBackupA = cutSave(backupA, 3);
    EXPECT_EQ(JournalRecordPages(cutB.journal).front(), 1u);
    EXPECT_NE(FileIdentityOf(alikeA), FileIdentityOf(alikeB));
    // A write of B whose pages spilled into the file before any of page 1 (another program's,
    // or one made before identities): records, none of page 1.
    std::string spilledB;
    {
        const fs::path work = dir / "溢出" / "课表.qh";
        fs::create_directories(work.parent_path());
        fs::copy_file(alikeB, work);
        ASSERT_EQ(WriteJetHeader(work), 1);
        ASSERT_EQ(CutWrite(work, "PRAGMA cache_size=2;BEGIN;UPDATE CourseAll SET lock = 1 - IFNULL(lock, 0);"
                                 "UPDATE TeacherInfo SET phone = '13933333333';"),
                  "");
        spilledB = ReadFileBytes(RollbackJournalPath(work));
        ASSERT_FALSE(JournalRecordPages(spilledB).empty());
        ASSERT_EQ(std::ranges::count(JournalRecordPages(spilledB), 1u), 0);
    }
    // A's own write that does not grow the file, written as the program's (its identity
    // first), cut once page 1 was written.
    Cut inPlace;
    {
        const fs::path work = dir / "原地" / "课表.qh";
        fs::create_directories(work.parent_path());
        fs::copy_file(alikeA, work);
        ASSERT_EQ(WriteJetHeader(work), 1);
        ASSERT_EQ(CutWrite(work,
                           "BEGIN;PRAGMA user_version = " + FormatInt(static_cast<std::int32_t>(FileIdentityOf(work))) +
                               ";UPDATE TeacherInfo SET phone = '13944444444';COMMIT;",
                           2),
                  "");
        inPlace = {ReadFileBytes(work), ReadFileBytes(RollbackJournalPath(work))};
    }
    const std::size_t pages = inPlace.file.size() / JournalField(inPlace.journal, 24);
    // The first open of a smaller school made before identities, cut short at the identity's
    // commit; beside the larger school given its identity, its change counter one past that
    // journal's: the headers differ in the size, to which SQLite's rollback would cut the file.
    std::string smallIdentityCommit, largeAChangeOn;
    {
        const fs::path small = dir / "小" / "课表.qh", large = dir / "大" / "课表.qh";
        fs::create_directories(small.parent_path());
        fs::create_directories(large.parent_path());
        WriteLargeTimetable(small, kSmallSchool);
        WriteLargeTimetable(large, SchoolSize{.grades = 3, .classesPerGrade = 4, .teachers = 60});
        ASSERT_EQ(RunInChild([&] {
                      const KilledAtWrite kill(small, 1);
                      return std::string(doc.OpenCourseFile(small.string()) ? "opened" : "not opened");
                  }),
                  " (the child ended abnormally)");
        smallIdentityCommit = ReadFileBytes(RollbackJournalPath(small));
        ASSERT_EQ(JournalRecordPages(smallIdentityCommit), std::vector<std::uint32_t>{1});
        ASSERT_EQ(doc.OpenCourseFile(large.string()), 1);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        largeAChangeOn = ReadFileBytes(large);
        const std::uint32_t counter = JournalField(smallIdentityCommit, JournalField(smallIdentityCommit, 20) + 4 + 24) + 1;
        for (const std::size_t at : {std::size_t{24}, std::size_t{92}})
            for (int i = 0; i < 4; ++i) largeAChangeOn[at + i] = static_cast<char>(counter >> (24 - 8 * i));
        // As that commit, cut short, leaves a file: with SQLite's header.
        largeAChangeOn.replace(0, 15, std::string(kSqliteFileHeader.begin(), kSqliteFileHeader.end()));
        ASSERT_GT(largeAChangeOn.size(), ReadFileBytes(small).size());
    }
    // A record of it garbled after its first two: SQLite plays those and stops.
    std::string damaged = cutV2.journal;
    const std::size_t sector = JournalField(damaged, 20), pageSize = JournalField(damaged, 24);
    ASSERT_GE(JournalField(damaged, 8), 3u);
    damaged[sector + 2 * (pageSize + 8) + 4 + pageSize - 200] ^= 1;

    struct Case {
        const char* what;
        std::string file, journal;
        std::vector<std::vector<std::string>> tables;  // the file's own; none: refused as it is
        bool signedFile;
        CourseFileProblem refusal = CourseFileProblem::UnfinishedSaveNotOwnJournal;
        bool anotherFiles = false;  // set aside as another file's (its identity tells)
        bool journalOlder = false;  // last written before the file
    };
    const Case cases[] = {
        {"another version's journal beside a signed file", ReadFileBytes(v1), cutV2.journal, v1Tables, true},
        {"another school's journal beside a signed file", ReadFileBytes(v1), cutOther.journal, v1Tables, true,
         CourseFileProblem::None, true},
        {"its own older journal beside a newer signed version", ReadFileBytes(v2), cutV1.journal, v2Tables, true},
        // A commit's journal that a power cut brought back, the folder's sync having failed,
        // beside the file it signed after.
        {"its own save's journal older than the signed file", ReadFileBytes(v2), cutV2.journal, v2Tables, true,
         CourseFileProblem::None, false, true},
        {"a damaged journal beside a signed file", ReadFileBytes(v1), damaged, v1Tables, true},
        {"its own journal beside the file a save cut short left", cutV2.file, cutV2.journal, v2Tables, false},
        {"another version's journal beside the file a save cut short left", cutV2.file, cutV1.journal, {}, false},
        {"another school's journal beside the file a save cut short left", cutV2.file, cutOther.journal, {}, false},
        {"its own journal, page 1 written", cutA.file, cutA.journal, aTables, false},
        {"another timetable's journal at the file's own counter", cutA1.file, cutB.journal, {}, false},
        {"a spilled journal without a record of page 1 beside a file of its size", cutA1.file, spilledB, {}, false},
        {"a journal a save behind from a copy with another identity", cutA.file, cutB.journal, {}, false},
        {"the journal of a 备份 edited apart, at the file's own counter", cutA1.file, cutBackupA.journal, {}, false},
        {"its own journal", inPlace.file, inPlace.journal, aTables, false},
        {"its own journal giving a size far past the file", inPlace.file,
         WithPageOneRecordSize(WithSizeBefore(inPlace.journal, pages * 16), pages * 16), {}, false,
         CourseFileProblem::UnfinishedSaveDamaged},
        {"its own journal giving a size its page 1 does not", inPlace.file, WithSizeBefore(inPlace.journal, 2), {},
         false, CourseFileProblem::UnfinishedSaveNotOwnJournal},
        {"another school's journal of the commit that gave its identity, beside a file a change on", largeAChangeOn,
         smallIdentityCommit, {}, false},
    };
    const fs::path opened = dir / "开" / "课表.qh";
    fs::create_directories(opened.parent_path());
    const fs::path journal = RollbackJournalPath(opened);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(opened.parent_path())) fs::remove(e.path());
        WriteFileBytes(opened, c.file);
        WriteFileBytes(journal, c.journal);
        if (c.journalOlder) fs::last_write_time(journal, fs::last_write_time(opened) - std::chrono::hours(1));
        host.Clear();
        const int result = doc.OpenCourseFile(opened.string());
        if (c.tables.empty()) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(doc.OpenProblem(), c.refusal);
            EXPECT_TRUE(host.messages.empty());
            EXPECT_TRUE(FileHolds(opened, c.file));
            EXPECT_TRUE(FileHolds(journal, c.journal));
            if (result) {
                ASSERT_EQ(doc.CloseCourseFile(), 1);
            }
            continue;
        }
        ASSERT_EQ(result, 1) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_TRUE(DocTables(doc) == c.tables);
        fs::path aside = journal;
        aside += ".未用";
        if (c.signedFile) {
            EXPECT_EQ(MessageTexts(host), std::vector<std::string>{JournalSetAsideText(opened, aside, c.anotherFiles)});
            if (!c.anotherFiles) {
                EXPECT_EQ(MessageTexts(host), std::vector<std::string>{"该文件上次的保存已经完成,旁边的日志文件(课表.qh-journal)"
                                                                      "不属于它,没有使用,已改名为课表.qh-journal.未用保留."});
            }
            EXPECT_TRUE(FileHolds(aside, c.journal));
        } else {
            EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        }
        EXPECT_FALSE(fs::exists(journal));
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_EQ(ReadFileBytes(opened).substr(0, 15), kSignature);
        EXPECT_TRUE(FileTables(opened, appDir.path()) == c.tables);
    }

    // The commands that put a new file in the place of one a save cut short left.
    const fs::path target = dir / "替" / "课表.qh";
    fs::create_directories(target.parent_path());
    const auto cutTarget = [&] {
        for (const auto& e : fs::directory_iterator(target.parent_path())) fs::remove(e.path());
        WriteFileBytes(target, cutV2.file);
        WriteFileBytes(RollbackJournalPath(target), cutV2.journal);
    };
    const auto expectOpensAs = [&](const std::vector<std::vector<std::string>>& tables) {
        EXPECT_FALSE(fs::exists(RollbackJournalPath(target)));
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(target.string()), 1);
        EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_TRUE(DocTables(doc) == tables);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    };
    {
        SCOPED_TRACE("备份");
        cutTarget();
        ASSERT_EQ(CopyCourseFile(target, v1, host), 0);
        expectOpensAs(v1Tables);
    }
    {
        SCOPED_TRACE("新建");
        cutTarget();
        ASSERT_EQ(NewCourseFile(target, Template(), host), 0);
        expectOpensAs(FileTables(Template(), appDir.path()));
    }
    // Cut short between the rename that put the new file in place and the journal's removal:
    // the new file had no save. Its identity tells (新建), or the journal's age (备份 of a file
    // without one).
    const auto expectSetAsideAsAnotherFiles = [&](const std::vector<std::vector<std::string>>& tables) {
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(target.string()), 1);
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{"旁边的日志文件(课表.qh-journal)不属于该文件,没有使用,"
                                                              "已改名为课表.qh-journal.未用保留."});
        EXPECT_TRUE(DocTables(doc) == tables);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    };
    {
        SCOPED_TRACE("新建 cut short before the journal went");
        cutTarget();
        const fs::path made = dir / "新建的.qh";
        ASSERT_EQ(NewCourseFile(made, Template(), host), 0);
        fs::rename(made, target);
        expectSetAsideAsAnotherFiles(FileTables(Template(), appDir.path()));
    }
    {
        SCOPED_TRACE("备份 cut short before the journal went");
        cutTarget();
        fs::last_write_time(RollbackJournalPath(target), fs::file_time_type::clock::now() - std::chrono::hours(1));
        const fs::path made = dir / "备份的.qh";
        ASSERT_EQ(CopyCourseFile(made, v1, host), 0);
        fs::rename(made, target);
        expectSetAsideAsAnotherFiles(v1Tables);
    }
    {
        SCOPED_TRACE("另存为");
        cutTarget();
        OpenChanged(dir / "乙.qh");
        ReplaceOpenFile();
        ASSERT_EQ(SaveWholeTo(target), 1);
        EXPECT_FALSE(fs::exists(RollbackJournalPath(target)));
        // The next save of the session goes into it as into any file.
        doc.SetSchoolJiancheng("二中");
        host.Clear();
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
        file = target;
        ExpectFileHoldsWorkingRows();
        const auto saved = DocTables(doc);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        expectOpensAs(saved);
    }
}

// Every timetable carries an identity of its own, which each save writes first: 新建 and the
// whole save give the new file one, the first open gives one to a file made before
// identities, in a commit of its own that journals page 1 alone, and the saves keep it; 备份
// gives its copy one of its own, the timetable as it is. The template has none, so that no
// two new timetables share one.
TEST_F(WholeSaveTest, EveryTimetableHasAnIdentityOfItsOwn) {
    const fs::path a = dir / "甲.qh", b = dir / "乙.qh", backup = dir / "甲备份.qh";
    ASSERT_EQ(NewCourseFile(a, Template(), host), 0);
    ASSERT_EQ(NewCourseFile(b, Template(), host), 0);
    EXPECT_EQ(FileIdentityOf(Template()), 0u);
    EXPECT_NE(FileIdentityOf(a), 0u);
    EXPECT_NE(FileIdentityOf(a), FileIdentityOf(b));
    ASSERT_EQ(CopyCourseFile(backup, a, host), 0);
    EXPECT_NE(FileIdentityOf(backup), 0u);
    EXPECT_NE(FileIdentityOf(backup), FileIdentityOf(a));
    EXPECT_TRUE(FileTables(backup, appDir.path()) == FileTables(a, appDir.path()));

    // A timetable made before identities, its first open cut short at the identity's commit:
    // the journal holds page 1 alone, without an identity, and the next open brings the file
    // back as it was, without a word of a save (none was cut short), and gives it one. A save's
    // journal holds it.
    const fs::path old = dir / "旧.qh";
    WriteLargeTimetable(old, kSmallSchool);
    ASSERT_EQ(FileIdentityOf(old), 0u);
    const auto oldTables = FileTables(old, appDir.path());
    const auto journalIdentity = [](const std::string& journal) {
        return static_cast<std::uint32_t>(JournalField(journal, JournalField(journal, 20) + 4 + 60));
    };
    ASSERT_EQ(RunInChild([&] {
                  const KilledAtWrite kill(old, 1);
                  return std::string(doc.OpenCourseFile(old.string()) ? "opened" : "not opened");
              }),
              " (the child ended abnormally)");
    const std::string opening = ReadFileBytes(RollbackJournalPath(old));
    EXPECT_EQ(JournalRecordPages(opening), std::vector<std::uint32_t>{1});
    EXPECT_EQ(journalIdentity(opening), 0u);
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(old.string()), 1);
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
    EXPECT_FALSE(fs::exists(RollbackJournalPath(old)));
    EXPECT_TRUE(DocTables(doc) == oldTables);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const std::uint32_t given = FileIdentityOf(old);
    EXPECT_NE(given, 0u);
    ASSERT_EQ(KilledSave(old, 1), " (the child ended abnormally)");
    const std::string saving = ReadFileBytes(RollbackJournalPath(old));
    EXPECT_EQ(JournalRecordPages(saving).front(), 1u);
    EXPECT_GT(JournalRecordPages(saving).size(), 1u);
    EXPECT_EQ(journalIdentity(saving), given);
    ASSERT_EQ(doc.OpenCourseFile(old.string()), 1);
    EXPECT_TRUE(DocTables(doc) == oldTables);
    ASSERT_EQ(doc.CloseCourseFile(), 1);

    // The saves keep the identity; the whole save gives its new file one of its own.
    OpenChanged(dir / "丙.qh");
    const std::uint32_t opened = FileIdentityOf(file);
    EXPECT_NE(opened, 0u);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    doc.SetSchoolJiancheng("二中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(FileIdentityOf(file), opened);
    ReplaceOpenFile();
    ASSERT_EQ(SaveWholeTo(dir / "丁.qh"), 1);
    EXPECT_NE(FileIdentityOf(dir / "丁.qh"), 0u);
    EXPECT_NE(FileIdentityOf(dir / "丁.qh"), opened);
}

// A stick pulled while a save commits: SQLite's writes into the file fail from the second on,
// its rollback's too, and its journal stays beside the file. The file keeps SQLite's header
// (the signature goes on only once a save's journal is gone), so that the next open rolls the
// journal back and says so. Where one write fails and the rollback goes through, the
// signature that cannot be written back (the stick gone) adds no word: each time the save
// says once what the disk did, with the offer of the whole save.
TEST_F(WholeSaveTest, ACommitCutShortLeavesItsJournalToTheNextOpenAndSaysOneThing) {
    const fs::path stick = dir / "U盘";
    fs::create_directories(stick);
    file = stick / "课表.qh";
    WriteLargeTimetable(file, kSmallSchool);
    TrackedDoc before;
    Reload(before);
    const std::string sqliteHeader(kSqliteFileHeader.begin(), kSqliteFileHeader.end());
    const auto addTeachers = [&](int first) {
        for (int i = first; i < first + 200; ++i) {
            const std::string id = "N" + FormatInt(i);
            TrackAdd(doc.D().TeacherInfo, jgTeacherInfo{id, "新来的老师" + id, id, "", ""}, doc.Sink(), 0, 0);
        }
    };
    const auto expectOneWordOfTheDisk = [&] {
        ASSERT_EQ(host.messages.size(), 1u) << ::testing::PrintToString(Texts());
        EXPECT_THAT(Texts()[0], ::testing::StartsWith(std::string(kCourseFileDiskErrorText) + "\r\n" +
                                                      std::string(kSqliteSaidText)));
        EXPECT_THAT(Texts()[0], ::testing::EndsWith("\r\n" + kSaveWholeQuestion));
    };

    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    addTeachers(1000);
    {
        const FailingWrites failing(file, 2);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
    }
    expectOneWordOfTheDisk();
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), sqliteHeader);
    EXPECT_TRUE(HasHotJournal(file));
    // The stick back, 保存 again: the file holds that save, cut short by the disk.
    const std::string cut = ReadFileBytes(file);
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kCourseFileSaveFailedOnDiskText) + "\r\n" +
                                                kSaveWholeQuestion});
    EXPECT_TRUE(FileHolds(file, cut));
    host.Clear();
    host.Answer(MsgResult::No);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
    ExpectSameStoredRows(doc, before);
    EXPECT_FALSE(HasHotJournal(file));

    addTeachers(2000);
    {
        const FailingWrites failing(file, 2, 1);
        const FailingHeadWrites unsignable(stick, ENODEV, FailingHeadWrites::Step::Write,
                                           FailingHeadWrites::Swap::Sign);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
    }
    expectOneWordOfTheDisk();
    EXPECT_FALSE(fs::exists(RollbackJournalPath(file)));
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
}

// A save's commit deletes its journal, and the folder is synced after that delete and before
// the signature goes on: a disk that keeps the file's bytes but not the folder's last change
// (a stick pulled right after 保存) can never hold the new, signed file with the old journal.
TEST_F(CourseSaveTest, TheFolderIsSyncedAfterTheJournalGoesAndBeforeTheSignature) {
    fs::create_directories(dir / "盘");
    file = dir / "盘" / "课表.qh";
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    std::vector<std::string> order;
    {
        const RecordedFileOrder recorded(dir / "盘");
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        order = recorded.Events();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"restore header 课表.qh", "delete 课表.qh-journal", "sync folder",
                                               "sign 课表.qh"}));
}

// What lies in the journal's place is looked at, a link not followed, before anything is
// written: a FIFO (whose open would wait for a writer for ever), a socket, a device, a folder
// or a link there refuses the open, which names it, and file and node stay as they are,
// whether the file carries the signature or SQLite's header. Opened in a child with a bound,
// so that an open that waits fails the test instead of hanging it.
TEST_F(CourseSaveTest, WhatLiesInTheJournalsPlaceIsNamedAndTheFileLeftAsItIs) {
    file = dir / "课表.qh";
    CourseFileBuilder(file).SampleRows(1).Finish();
    const std::string signedBytes = ReadFileBytes(file);
    ASSERT_EQ(WriteJetHeader(file), 1);
    const std::string plainBytes = ReadFileBytes(file);
    const fs::path journal = RollbackJournalPath(file);
    WriteFileBytes(dir / "别处的日志", "\xd9\xd5\x05\xf9 a journal SQLite would roll back");
    struct Node {
        std::string what;    // as the text names it
        std::string made;    // of MakeNonRegularTargets: "" for none
        JournalNode kind;
    };
    std::vector<Node> nodes = {{"管道(FIFO)", "管道", JournalNode::Fifo},
                               {"套接字", "套接字", JournalNode::Socket},
                               {"文件夹", "", JournalNode::Folder},
                               {"符号链接", "", JournalNode::Link}};
    if (::geteuid() == 0) nodes.push_back({"设备", "设备", JournalNode::Device});
    int round = 0;
    for (const Node& node : nodes) {
        for (const std::string* bytes : {&signedBytes, &plainBytes}) {
            SCOPED_TRACE(node.what + (bytes == &signedBytes ? " beside a signed file" : " beside SQLite's header"));
            WriteFileBytes(file, *bytes);
            const fs::path scratch = dir / ("节点" + std::to_string(++round));
            fs::create_directory(scratch);
            fs::remove_all(journal);
            if (!node.made.empty()) {
                MakeNonRegularTargets(scratch, "");
                fs::rename(scratch / node.made, journal);
            } else if (node.kind == JournalNode::Folder) {
                fs::create_directory(journal);
            } else {
                fs::create_symlink(dir / "别处的日志", journal);
            }
            EXPECT_EQ(RefusedInChild(file, CourseFileProblem::JournalNotAFile), "");
            EXPECT_TRUE(FileHolds(file, *bytes));
            EXPECT_EQ(JournalNodeOf(file), node.kind);
            EXPECT_EQ(CourseFileProblemText(CourseFileProblem::JournalNotAFile, file),
                      "课程表文件旁边的日志文件的位置上(课表.qh-journal)是一个" + node.what +
                          ",不是SQLite的日志文件,没有打开.请把它移到别处或删除后再打开.");
        }
    }
    EXPECT_EQ(ReadFileBytes(dir / "别处的日志"), "\xd9\xd5\x05\xf9 a journal SQLite would roll back");
}

// A folder that cannot be written, beside a journal SQLite would roll back (another user's
// folder whose write bits are cleared, where the tests run as root): a signed file's journal
// cannot be renamed aside, the journal of a save cut short could not be deleted once played.
// Either way the open is refused, saying what stands in its way, and file and journal stay as
// they are.
TEST_F(CourseSaveTest, AJournalInAFolderThatCannotBeWrittenIsLeftAsItIs) {
    const fs::path folder = dir / "只读";
    fs::create_directory(folder);
    const fs::path work = folder / "课表.qh";
    const fs::path journal = RollbackJournalPath(work);
    WriteLargeTimetable(work, kSmallSchool);
    const std::string signedBytes = ReadFileBytes(work);
    ASSERT_EQ(KilledSave(work, 3), " (the child ended abnormally)");
    const std::string cut = ReadFileBytes(work), own = ReadFileBytes(journal);
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::string file, journal;
        CourseFileProblem problem;
    };
    const Case cases[] = {
        {"a journal beside a signed file", signedBytes, "\xd9\xd5\x05\xf9 the journal of another file",
         CourseFileProblem::JournalNotMovedAside},
        {"the journal of a save cut short", cut, own, CourseFileProblem::UnfinishedSaveReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(folder, fs::perms(0755));
        WriteFileBytes(work, c.file);
        WriteFileBytes(journal, c.journal);
        if (root) {
            for (const fs::path& p : {folder, work, journal}) ASSERT_EQ(::chown(p.c_str(), kOtherUserId, kOtherUserId), 0);
        }
        fs::permissions(folder, fs::perms(0555));
        EXPECT_EQ(RefusedInChild(work, c.problem, root ? std::optional<uid_t>(kOtherUserId) : std::nullopt), "");
        EXPECT_TRUE(FileHolds(work, c.file));
        EXPECT_TRUE(FileHolds(journal, c.journal));
    }
    fs::permissions(folder, fs::perms(0755));
}

// A power cut that tears a sector. The journal's first sector torn as the journal was synced,
// before any page of the file was written: no journal to SQLite, which opens the file whole,
// and neither to the program. The file's first bytes torn as the commit wrote page 1, its own
// journal whole: the rest of page 1's header shows the journal to be the file's own, and it
// is rolled back as SQLite rolls it back on a copy; so too where page 1's header sector kept
// its bytes from before the save and a sector past it was torn. The file's whole first sector
// torn: nothing shows whose the journal is, and the open says that a save was cut short and
// both are kept.
TEST_F(CourseSaveTest, ATornSectorIsJudgedAsSQLiteRollsItBack) {
    TrackedDoc before;
    WriteSmallSchool(before);
    // Its identity given once, which each cut copy keeps.
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const fs::path work = dir / "课表.qh";
    const fs::path journal = RollbackJournalPath(work);
    const auto cutAt = [&](int nth) {
        fs::remove(work);
        fs::copy_file(file, work);
        EXPECT_EQ(KilledSave(work, nth), " (the child ended abnormally)");
        return std::pair{ReadFileBytes(work), ReadFileBytes(journal)};
    };
    const auto [untouched, synced] = cutAt(1);
    const auto [written, own] = cutAt(3);
    const auto torn = [](std::string bytes, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(0xA5);
        return bytes;
    };

    {
        SCOPED_TRACE("the journal's first sector torn before any page was written");
        WriteFileBytes(work, untouched);
        WriteFileBytes(journal, torn(synced, 512));
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1);
        EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
        ExpectSameStoredRows(doc, before);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
    {
        SCOPED_TRACE("the file's first bytes torn, its own journal whole");
        WriteFileBytes(work, torn(written, 15));
        WriteFileBytes(journal, own);
        const SqliteRollback sqlite = RollBackAsSqliteDoes(work, dir / "SQLite");
        ASSERT_EQ(sqlite.error, "");
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1);
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        ExpectSameStoredRows(doc, before);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_TRUE(SameBytes(ReadFileBytes(work).substr(15), sqlite.file.substr(15)));
    }
    {
        SCOPED_TRACE("page 1's header sector as before the save, a sector past it torn");
        std::string garbled = written;
        garbled.replace(0, 512, untouched.substr(0, 512));
        garbled.replace(512, 512, std::string(512, static_cast<char>(0xA5)));
        WriteFileBytes(work, garbled);
        WriteFileBytes(journal, own);
        const SqliteRollback sqlite = RollBackAsSqliteDoes(work, dir / "SQLite过");
        ASSERT_EQ(sqlite.error, "");
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        ExpectSameStoredRows(doc, before);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_TRUE(SameBytes(ReadFileBytes(work).substr(15), sqlite.file.substr(15)));
    }
    {
        SCOPED_TRACE("the file's whole first sector torn");
        const std::string garbled = torn(written, 512);
        WriteFileBytes(work, garbled);
        WriteFileBytes(journal, own);
        host.Clear();
        EXPECT_EQ(doc.OpenCourseFile(work.string()), 0);
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::UnfinishedSaveTornFile);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(FileHolds(work, garbled));
        EXPECT_TRUE(FileHolds(journal, own));
    }
}

// Following the refusal's way on with a file a power cut tore as a save wrote it: a sector of
// a page of the save garbled (the teachers', or page 1's past its header), its journal moved
// to another folder, the open. SQLite finds the file damaged and the open says so, leaving
// the file byte for byte as it was (SQLite's header, no signature); the journal moved back,
// the next open brings the file back as it was before that save.
TEST_F(CourseSaveTest, AnOpenThatFailsLeavesTheFileAsItWasForItsJournal) {
    TrackedDoc before;
    WriteSmallSchool(before);
    const fs::path work = dir / "课表.qh";
    const fs::path journal = RollbackJournalPath(work);
    const fs::path away = dir / "别处" / journal.filename();
    fs::create_directories(away.parent_path());
    const auto teachers = static_cast<std::uint32_t>(VariantToInt(Query("SELECT rootpage FROM sqlite_schema WHERE name = 'TeacherInfo'")));
    const struct {
        const char* torn;
        std::uint32_t page;
        std::size_t sector;  // from the page's end
    } cases[] = {
        {"a sector of the teachers' page", teachers, 0},
        {"the last sector of page 1, which holds the tables' records", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.torn);
        fs::remove(work);
        fs::copy_file(file, work);
        ASSERT_EQ(KilledSave(work, 1), " (the child ended abnormally)");
        std::string torn = ReadFileBytes(work);
        const std::string own = ReadFileBytes(journal);
        const std::size_t pageSize = JournalField(own, 24);
        ASSERT_EQ(std::ranges::count(JournalRecordPages(own), c.page), 1);
        const std::size_t at = c.sector ? c.page * pageSize - 512 * c.sector : (c.page - 1) * pageSize;
        torn.replace(at, 512, std::string(512, static_cast<char>(0xA5)));
        WriteFileBytes(work, torn);
        fs::rename(journal, away);
        host.Clear();
        EXPECT_EQ(doc.OpenCourseFile(work.string()), 0);
        EXPECT_THAT(MessageTexts(host), ::testing::ElementsAre(::testing::StartsWith("文件已损坏,其中的数据无法读取.")));
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::None);
        EXPECT_TRUE(FileHolds(work, torn));
        fs::rename(away, journal);
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        ExpectSameStoredRows(doc, before);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A journal beside a signed file that another program takes away while the open sets it aside
// is nothing to set aside: the open goes on without a word.
TEST_F(CourseSaveTest, AJournalGoneWhileItIsSetAsideIsNothingToSetAside) {
    TrackedDoc before;
    WriteSmallSchool(before);
    const fs::path journal = RollbackJournalPath(file);
    WriteFileBytes(journal, "\xd9\xd5\x05\xf9 another file's journal");
    struct GoneAtTheRename {
        explicit GoneAtTheRename(const fs::path& journal) {
            SetCommitRenameForTesting([journal](unsigned) {
                fs::remove(journal);
                return 0;
            });
        }
        ~GoneAtTheRename() { SetCommitRenameForTesting(nullptr); }
    };
    {
        const GoneAtTheRename gone(journal);
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1) << static_cast<int>(doc.OpenProblem());
    }
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
    ExpectSameStoredRows(doc, before);
}

// A journal another user left in a shared folder with the sticky bit, where only its owner
// may rename or remove it: beside a signed file it cannot be set aside, beside the file its
// save cut short it cannot be played (SQLite deletes it once played). Either way the open
// says whose it is, not that the folder is read-only, and file and journal stay as they are.
// 备份 onto that name replaces nothing and says why.
TEST_F(WholeSaveTest, AnotherUsersJournalInASharedFolderIsNamedAndLeftAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can leave another user's journal in a shared folder here";
    const uid_t me = kOtherUserId + 1;
    const fs::path shared = dir / "共享";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path work = shared / "课表.qh";
    const fs::path journal = RollbackJournalPath(work);
    WriteLargeTimetable(work, kSmallSchool);
    const std::string signedBytes = ReadFileBytes(work);
    ASSERT_EQ(KilledSave(work, 3), " (the child ended abnormally)");
    const std::string cut = ReadFileBytes(work), own = ReadFileBytes(journal);
    const fs::path source = dir / "源.qh";
    WriteLargeTimetable(source, kSmallSchool);
    fs::permissions(source, fs::perms(0644));
    const auto leave = [&](const std::string& bytes) {
        WriteFileBytes(work, bytes);
        WriteFileBytes(journal, own);
        ASSERT_EQ(::chown(work.c_str(), me, me), 0);
        ASSERT_EQ(::chown(journal.c_str(), kOtherUserId, kOtherUserId), 0);
        fs::permissions(journal, fs::perms(0644));
    };
    const struct {
        const char* what;
        const std::string& file;
        CourseFileProblem problem;
    } cases[] = {
        {"beside a signed file", signedBytes, CourseFileProblem::JournalOfOtherUser},
        {"the journal of a save cut short", cut, CourseFileProblem::UnfinishedSaveOtherUsersJournal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        leave(c.file);
        EXPECT_EQ(RefusedInChild(work, c.problem, me), "");
        EXPECT_TRUE(FileHolds(work, c.file));
        EXPECT_TRUE(FileHolds(journal, own));
    }
    EXPECT_EQ(CourseFileProblemText(CourseFileProblem::JournalOfOtherUser, work),
              "旁边的日志文件(课表.qh-journal)不属于该文件,要先把它改名保留才能打开,但它是其他用户(用户号54321)的文件,"
              "这个共享文件夹只允许它的主人改名或删除它,没有打开.请让用户号54321或管理员把它移到别处后再打开.");
    EXPECT_THAT(CourseFileProblemText(CourseFileProblem::UnfinishedSaveOtherUsersJournal, work),
                ::testing::HasSubstr("这个日志文件是其他用户(用户号54321)的"));

    SCOPED_TRACE("备份");
    leave(signedBytes);
    EXPECT_EQ(RunInChild([&]() -> std::string {
                  const int err = CopyCourseFile(work, source, host);
                  return err == kReplaceOtherUsersJournal ? "" : "copied: " + FormatInt(err);
              },
              me),
              "");
    EXPECT_TRUE(FileHolds(work, signedBytes));
    EXPECT_TRUE(FileHolds(journal, own));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 2);
}

// A save's journal that names a super-journal no longer there: SQLite deletes it without a
// page played. The open says nothing of a save brought back, and the file opens as it lies.
TEST_F(CourseSaveTest, ASaveBroughtBackIsSaidOnlyWherePagesWereRestored) {
    TrackedDoc before;
    WriteSmallSchool(before);
    const fs::path work = dir / "课表.qh";
    fs::copy_file(file, work);
    ASSERT_EQ(KilledSave(work, 1), " (the child ended abnormally)");
    const fs::path journal = RollbackJournalPath(work);
    WriteFileBytes(journal, WithSuperJournal(ReadFileBytes(journal), (dir / "不在了").string()));
    ASSERT_EQ(JudgeRollbackJournal(work).verdict, RollbackJournal::None);
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(work.string()), 1);
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
    ExpectSameStoredRows(doc, before);
    EXPECT_FALSE(fs::exists(journal));
}

}  // namespace
}  // namespace course_save_test
