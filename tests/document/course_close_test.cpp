// Closing a timetable whose file another program replaced since the document last wrote it:
// the close says so and offers the whole save, changes or not. A colleague who only opens the
// file changes nothing of it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
#include "platform/rollback_journal.h"
#include "support/child_process.h"
#include "support/document_on_disk.h"
#include "support/file_bytes.h"
#include "support/failing_disk.h"
#include "support/held_connection.h"

namespace {

namespace fs = std::filesystem;

const std::string kReplacedOffer =
    "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n"
    "现在关闭的话,当前课程表的内容可能不在任何文件中.\r\n"
    "是否把当前课程表完整保存为一个新的课程表文件?";

using CourseCloseTest = DocumentOnDiskTest<>;

// A colleague's 另存为 onto the file that is open here, saved: the new file takes its name (as
// the whole save's replacement does), with another time. Each row closes the timetable with
// the answers given.
TEST_F(CourseCloseTest, AFileReplacedBehindTheTimetableIsSaidAtTheCloseWithTheOfferOfTheWholeSave) {
    const fs::path other = dir / "同事的.qh";
    fs::copy_file(TemplateFile(), other);
    struct Row {
        const char* what;
        bool replaced;
        bool changed;
        std::optional<MsgResult> answer;  // to the offer
        std::optional<std::string> place;  // in the dialog after 是 ("" to cancel it)
        int result;
        bool written;  // the new file holds the work
    };
    const Row rows[] = {
        {"as left, unchanged: nothing said", false, false, std::nullopt, std::nullopt, 1, false},
        {"replaced, 是", true, false, MsgResult::Yes, "新.qh", 1, true},
        {"replaced, changed, 是: one question", true, true, MsgResult::Yes, "新.qh", 1, true},
        {"replaced, 否: let go", true, false, MsgResult::No, std::nullopt, 1, false},
        {"replaced, 取消: kept open", true, true, MsgResult::Cancel, std::nullopt, 0, false},
        {"replaced, 是, the dialog cancelled: kept open", true, false, MsgResult::Yes, "", 0, false},
    };
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TempDir shared;
        const fs::path file = shared / "school_A.qh";
        fs::copy_file(TemplateFile(), file);
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        AddSubject("001", "语文");
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        if (row.changed) AddSubject("002", "数学");
        if (row.replaced) {
            ASSERT_EQ(ReplaceFileWithCopy(file, other, host), 0);
            fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
        }
        const std::string lying = ReadFileBytes(file);
        const fs::path saved = shared / ("新" + std::to_string(++round) + ".qh");
        host.Clear();
        if (row.answer) host.Answer(*row.answer);
        if (row.place) host.AnswerFile(row.place->empty() ? "" : saved.string());

        EXPECT_EQ(doc.CloseCourseFile(), row.result);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        ASSERT_EQ(host.messages.size(), row.answer ? 1u : 0u);
        if (row.answer) {
            EXPECT_EQ(host.messages[0].text, kReplacedOffer);
            EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(host.messages[0].owner, MsgOwner::MainWindow);
        }
        EXPECT_TRUE(FileHolds(file, lying));
        EXPECT_EQ(fs::exists(saved), row.written);
        if (row.written) {
            EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
            EXPECT_EQ(SubjectIds(saved), row.changed ? (std::vector<std::string>{"001", "002"})
                                                     : std::vector<std::string>{"001"});
        }
        // Kept open: the work and the views stay, and the next close asks again.
        EXPECT_EQ(doc.IsOpen(), row.result == 0 ? 1 : 0);
        EXPECT_EQ(host.closeViewCalls, row.result == 0 ? 0 : 1);
        if (row.result == 0) {
            EXPECT_EQ(doc.IsChanged(), row.changed ? 1 : 0);
            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.CloseCourseFile(), 1);
            EXPECT_EQ(host.messages.size(), 1u);
        }
    }
}

// What a colleague's copy of the program or another program does to the open file between
// an edit and 保存. Only opening it (the header swapped and put back, or left SQLite's by an
// open cut short), a touch or the same bytes copied over it leave the file holding what the
// timetable left: the save goes into it, each row once, and the close asks only the ordinary
// question. Another copy's save into it is still told, as that copy's save, and another version
// of the same size and header copied over it as a change, each with the offer of the whole save.
TEST_F(CourseCloseTest, AFileOnlyOpenedElsewhereIsSavedIntoAsLeft) {
    const jgSubjectInfo art{"009", "美术", "美术", 1};
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> act;
        bool told;
        std::string_view toldAs = kCourseFileChangedText;
    };
    const Row rows[] = {
        {"another copy opens and closes it", [](const fs::path& f) { EXPECT_EQ(AnotherCopy(f), ""); }, false},
        // The first 15 bytes SQLite's header, as a colleague's open cut short leaves them.
        {"another copy's open cut short",
         [](const fs::path& f) {
             std::string bytes = ReadFileBytes(f);
             bytes.replace(0, 15, std::string(kSqliteFileHeader.begin(), kSqliteFileHeader.end()));
             WriteFileBytes(f, bytes);
         },
         false},
        {"touched", [](const fs::path& f) { fs::last_write_time(f, fs::last_write_time(f) + std::chrono::hours(1)); },
         false},
        {"the same bytes copied over it", [](const fs::path& f) { WriteFileBytes(f, ReadFileBytes(f)); }, false},
        {"a copy of the same bytes put in its place",
         [](const fs::path& f) {
             const fs::path copy = f.parent_path() / "副本.qh";
             WriteFileBytes(copy, ReadFileBytes(f));
             fs::rename(copy, f);
         },
         false},
        // Page 1 written again, with the counter and the version of the SQLite that wrote it.
        {"another SQLite's commit that changes no row",
         [](const fs::path& f) {
             EXPECT_EQ(RunInChild([&]() -> std::string {
                           SignedFileConnection c(f);
                           if (!c.HeaderRestored()) return "not restored";
                           Db& db = c.Connect();
                           db.Exec("BEGIN IMMEDIATE");
                           db.Exec("PRAGMA user_version = " +
                                   std::to_string(static_cast<std::int32_t>(FileIdentityOf(f))));
                           db.Exec("COMMIT");
                           c.Disconnect();
                           return c.Sign() ? "" : "not signed";
                       }),
                       "");
             std::string bytes = ReadFileBytes(f);
             bytes.replace(96, 4, std::string("\x00\x2e\x3c\x99", 4));  // 3.030.000 and some
             WriteFileBytes(f, bytes);
         },
         false},
        {"another copy saves a change into it", [&](const fs::path& f) { EXPECT_EQ(AnotherCopy(f, art), ""); }, true,
         kCourseFileSavedElsewhereText},
        // Another version of the timetable of the same size, its header put back as it was:
        // only the bytes past it tell.
        {"another version of the same size and header copied over it",
         [&](const fs::path& f) {
             const std::string head = ReadFileBytes(f).substr(0, 100);
             const fs::path version = f.parent_path() / "另一版本.qh";
             fs::copy_file(f, version);
             ASSERT_EQ(AnotherCopy(version, art), "");
             std::string bytes = ReadFileBytes(version);
             ASSERT_EQ(bytes.size(), ReadFileBytes(f).size());
             bytes.replace(0, head.size(), head);
             WriteFileBytes(f, bytes);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TempDir shared;
        const fs::path file = shared / "school.qh";
        fs::copy_file(TemplateFile(), file);
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        AddSubject("001", "语文");
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        AddSubject("002", "数学");
        row.act(file);
        host.Clear();
        if (row.told) {
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.SaveCourseFile(), 0);
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text.rfind(row.toldAs, 0), 0u) << host.messages[0].text;
            EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "009"}));
            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.CloseCourseFile(), 1);
            continue;
        }
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
        EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
        // Once more between an edit and the close.
        AddSubject("003", "英语");
        row.act(file);
        host.Clear();
        host.Answer(MsgResult::Yes);
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "课程表数据有变动,是否保存?");
        EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002", "003"}));
    }
}

// A later commit is another copy's save only where it is whole, in either first form, and of
// this timetable (its identity, known at the open). Here nothing is unsaved and nothing saved
// since the open: a colleague's save is not told at the close, but another timetable of a later
// counter copied over the file, a colleague's save then cut or grown by a page or its first bytes
// torn, and a colleague's save into a file that was opened here without an identity are changes,
// told with the offer of the whole save, and so is another timetable without an identity copied
// over such a file.
TEST_F(CourseCloseTest, OnlyAWholeLaterCommitOfThisTimetableIsAColleaguesSave) {
    const jgSubjectInfo art{"009", "美术", "美术", 1};
    const fs::path other = dir / "另一个.qh";
    fs::copy_file(TemplateFile(), other);
    for (const char* id : {"101", "102", "103", "104", "105"}) ASSERT_EQ(AnotherCopy(other, jgSubjectInfo{id, id, id, 1}), "");
    const auto pageSize = [](const std::string& bytes) {
        return SqlitePageSize(reinterpret_cast<const unsigned char*>(bytes.data()));
    };
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> act;
        bool told;
    };
    const Row rows[] = {
        {"a colleague's save", [&](const fs::path& f) { EXPECT_EQ(AnotherCopy(f, art), ""); }, false},
        {"another timetable of a later counter copied over it",
         [&](const fs::path& f) { WriteFileBytes(f, ReadFileBytes(other)); }, true},
        {"a colleague's save, then the file a page short",
         [&](const fs::path& f) {
             EXPECT_EQ(AnotherCopy(f, art), "");
             const std::string bytes = ReadFileBytes(f);
             WriteFileBytes(f, bytes.substr(0, bytes.size() - pageSize(bytes)));
         },
         true},
        {"a colleague's save, then a page longer",
         [&](const fs::path& f) {
             EXPECT_EQ(AnotherCopy(f, art), "");
             const std::string bytes = ReadFileBytes(f);
             WriteFileBytes(f, bytes + std::string(pageSize(bytes), '\0'));
         },
         true},
        {"a colleague's save, then its first bytes torn",
         [&](const fs::path& f) {
             EXPECT_EQ(AnotherCopy(f, art), "");
             WriteFileBytes(f, std::string(15, 'x') + ReadFileBytes(f).substr(15));
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TempDir shared;
        const fs::path file = shared / "school.qh";
        fs::copy_file(TemplateFile(), file);
        ASSERT_EQ(AnotherCopy(file, jgSubjectInfo{"001", "语文", "语文", 1}), "");
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        row.act(file);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        if (!row.told) {
            EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
            continue;
        }
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, kReplacedOffer);
    }

    // A timetable without an identity, opened here on a full disk: a colleague's open gives it
    // one, and the colleague's save is no later commit of the timetable as it was known here.
    const TempDir shared;
    const fs::path old = shared / "old.qh";
    fs::copy_file(TemplateFile(), old);
    {
        const FullDisk full(shared.path());
        ASSERT_EQ(doc.OpenCourseFile(old.string()), 1);
    }
    ASSERT_EQ(FileIdentityOf(old), 0u);
    ASSERT_EQ(AnotherCopy(old, art), "");
    ASSERT_NE(FileIdentityOf(old), 0u);
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kReplacedOffer);

    // The same file, and another timetable without an identity (another program's commits) of a
    // later counter copied over it: no two files without one are told the same timetable.
    const fs::path plain = shared / "plain.qh";
    fs::copy_file(TemplateFile(), plain);
    for (const char* id : {"201", "202"}) {
        SignedFileConnection c(plain, appDir.path(), host);
        ASSERT_TRUE(c.HeaderRestored());
        c.Connect().Exec(std::string("INSERT INTO SubjectInfo(ID,quancheng,jiancheng,type) VALUES('") + id + "','" +
                         id + "','" + id + "',1)");
        c.Disconnect();
        ASSERT_EQ(c.Sign(), 1);
    }
    ASSERT_EQ(FileIdentityOf(plain), 0u);
    fs::copy_file(TemplateFile(), old, fs::copy_options::overwrite_existing);
    {
        const FullDisk full(shared.path());
        ASSERT_EQ(doc.OpenCourseFile(old.string()), 1);
    }
    ASSERT_EQ(FileIdentityOf(old), 0u);
    ASSERT_GT(TakeFileFingerprint(plain)->changeCounter, TakeFileFingerprint(old)->changeCounter);
    WriteFileBytes(old, ReadFileBytes(plain));
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kReplacedOffer);
}

// Another copy of the program holds the file's connection (its open or its save under way,
// SQLite's header in place and, for a save, its journal beside it): the save and the close wait
// for it as a connection does and, past the wait, say that the file is in use, to be tried
// again, without taking it for a save cut short or offering the whole save. Once it is done,
// both go on as usual.
TEST_F(CourseCloseTest, AFileAnotherCopyHoldsIsToBeTriedAgain) {
    const ShortConnectionWait shortWait;
    const fs::path file = dir / "school.qh";
    fs::copy_file(TemplateFile(), file);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    AddSubject("001", "语文");
    {
        const HeldConnection held(file);
        ASSERT_TRUE(held.ok());
        // Its save under way: the journal beside the file.
        WriteFileBytes(RollbackJournalPath(file), "journal of the save under way");
        const std::string lying = ReadFileBytes(file);
        for (const bool closing : {false, true}) {
            SCOPED_TRACE(closing ? "closing" : "saving");
            host.Clear();
            EXPECT_EQ(closing ? doc.CloseCourseFile() : doc.SaveCourseFile(), 0);
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, DbErrorExplanation(SQLITE_BUSY));
            EXPECT_EQ(host.messages[0].caption, "错误提示");
            EXPECT_EQ(doc.IsOpen(), 1);
            EXPECT_EQ(doc.IsChanged(), 1);
            EXPECT_TRUE(FileHolds(file, lying));
        }
        fs::remove(RollbackJournalPath(file));
    }
    host.Clear();
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(SubjectIds(file), std::vector<std::string>{"001"});
    EXPECT_EQ(doc.CloseCourseFile(), 1);
}

}  // namespace
