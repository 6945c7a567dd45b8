// 保存 and 备份课程表: a save or backup while a colleague's copy saves or holds the file, and
// backups that cannot be written, go through a link or read a file another program writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/file_commands_fixtures.h"
#include "document/file_signature.h"
#include "platform/file_replace.h"
#include "support/child_process.h"
#include "support/course_file_builder.h"
#include "support/document_on_disk.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/held_connection.h"
#include "support/large_timetable.h"
#include "support/read_only_file.h"
#include "support/scripted_host.h"

namespace file_commands_test {
namespace {

const std::string kInUseText = "文件正被其他程序使用,请稍后再试.";

TEST_F(FileCommandsTest, SaveAndBackup) {
    commands.OnSaveCourse();
    commands.OnBackupCourse();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"保存失败!", "请打开一个课程表文件再执行此操作."}));
    EXPECT_TRUE(captions.empty());

    CourseFileBuilder(dir / "a.qh").SampleRows(1).Finish();
    const std::string saved = ReadFileBytes(dir / "a.qh");
    doc.Pretend("a", P("a.qh"));
    doc.modified = true;  // unsaved changes never reach the backup
    host.Clear();
    answers = {P("copy.qh")};
    commands.OnBackupCourse();
    EXPECT_EQ(captions.back(), "备份课程");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(dir / "copy.qh"), saved));

    // Onto an existing file: the dialog asks, once, and the command asks nothing more.
    WriteFileBytes(dir / "copy.qh", "older");
    fs::permissions(dir / "copy.qh", fs::perms(0640));
    confirmsOverwrite.clear();
    answers = {P("copy.qh")};
    commands.OnBackupCourse();
    EXPECT_EQ(confirmsOverwrite, std::vector<bool>{true});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(dir / "copy.qh"), saved));
    EXPECT_EQ(fs::status(dir / "copy.qh").permissions(), fs::perms(0640)) << "the replaced file keeps its mode";
    EXPECT_EQ(settings.CourseFilePath(), "");
}

// A colleague's copy of the program saved the open timetable since it was opened here, with
// changes here or none: 备份 copies the file as that save left it and says that the backup holds
// the last save, which the window does not show; nothing else is offered, and the window stays
// on its file.
TEST_F(FileCommandsTest, ABackupAfterAColleaguesSaveHoldsThatSaveAndSaysSo) {
    ProgramDocument program(host, doc);
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Identity().Finish();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changes here" : "");
        ASSERT_TRUE(OpenedQuietly(course));
        if (changed) program.doc.AddSubjectInfo(jgSubjectInfo{"002", "数学", "数学", 1}, 0);
        const std::string subject = changed ? "010" : "009";
        ASSERT_EQ(AnotherCopy(course, jgSubjectInfo{subject, "美术", "美术", 1}), "");
        const fs::path backup = dir / ("备份" + subject + ".qh");
        EXPECT_EQ(BackUp(backup), std::vector<std::string>{backup.string() + "\r\n课程表已备份.\r\n" +
                                                            std::string(kBackupOfSaveElsewhereText)});
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
        const std::vector<std::string> ids = SubjectIds(backup);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), subject), 1);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "002"), 0);
        EXPECT_EQ(program.doc.FilePath(), course.string());
        EXPECT_EQ(program.doc.IsChanged(), changed ? 1 : 0);
        host.Clear();
        if (changed) host.Answer(MsgResult::No);
        program.doc.CloseCourseFile();
    }
}

// The whole save offered at 保存 or at 备份 where the open file holds what this copy did not write
// (a copy taken before this copy's save put back, another timetable put in its place, another
// copy's save cut short beside it): its dialog answered with the open file's own name asks first,
// 否 the default, and 否 brings the dialog again; nothing goes over the file. 备份's offer says
// that the window goes on with the new file.
TEST_F(FileCommandsTest, TheWholeSaveOfferedAtSaveOrBackupAsksBeforeItGoesOntoTheOpenFile) {
    UseProgramTemplate();
    ProgramDocument program(host, doc);
    CCourseDoc& real = program.doc;
    const fs::path course = dir / "a.qh";
    const fs::path other = dir / "别的.qh";
    CourseFileBuilder(other).SampleRows(1).Finish();
    const std::string changed(kCourseFileChangedText);
    const std::string unfinished(kCourseFileUnfinishedSaveText);
    struct Row {
        const char* what;
        std::function<void()> act;
        const std::string& said;
    };
    const Row rows[] = {
        {"a copy taken before this copy's save, put back",
         [&] {
             const fs::path copy = dir / "U盘" / "a.qh";
             fs::create_directories(copy.parent_path());
             fs::copy_file(course, copy, fs::copy_options::overwrite_existing);
             for (const char* id : {"201", "202"}) ASSERT_EQ(AnotherCopy(copy, jgSubjectInfo{id, id, id, 1}), "");
             ASSERT_EQ(real.SaveCourseFile(), 1);
             real.AddSubjectInfo(jgSubjectInfo{"098", "篆刻", "篆", 1}, 0);
             fs::copy_file(copy, course, fs::copy_options::overwrite_existing);
         },
         changed},
        {"another timetable put in its place", [&] { ReplaceWithAnotherFile(other, course); }, changed},
        {"another copy's save cut short beside it",
         [&] {
             ASSERT_EQ(WriteJetHeader(course), 1);
             WriteFileBytes(dir / "a.qh-journal", "\xd9\xd5\x05\xf9 the journal of a save cut short");
         },
         unfinished},
    };
    for (const Row& row : rows) {
        for (const bool backup : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (backup ? ", 备份" : ", 保存"));
            fs::remove(course);
            fs::remove(dir / "a.qh-journal");
            CourseFileBuilder(course).SampleRows(2).Identity().Finish();
            host.Clear();
            ASSERT_TRUE(OpenedQuietly(course)) << (Texts().empty() ? "" : Texts()[0]);
            real.AddSubjectInfo(jgSubjectInfo{"099", "书法", "书", 1}, 0);
            row.act();
            const std::string lying = ReadFileBytes(course);
            const fs::path target = dir / "备份.qh";
            host.Clear();
            host.Answer(MsgResult::Yes);
            host.AnswerFile(course.string());
            host.Answer(MsgResult::No);
            host.AnswerFile("");
            std::string offer = row.said + "\r\n" + kSaveWholeQuestion;
            if (backup) {
                answers = {target.string()};
                commands.OnBackupCourse();
                offer = target.string() + "\r\n备份课程表失败!\r\n" + row.said + "\r\n" +
                        kInsteadOfBackup + "\r\n" + kSaveWholeQuestion;
            } else {
                commands.OnSaveCourse();
            }
            EXPECT_EQ(host.PendingAnswers(), 0u);
            EXPECT_EQ(Texts(), (std::vector<std::string>{offer, std::string(kWholeSaveOverChangedFileText)}));
            ASSERT_EQ(host.messages.size(), 2u);
            EXPECT_EQ(host.messages[1].buttons, MsgButtons::YesNoDefaultNo);
            EXPECT_TRUE(FileHolds(course, lying));
            EXPECT_FALSE(fs::exists(target));
            EXPECT_EQ(real.FilePath(), course.string());
            EXPECT_EQ(real.IsChanged(), 1);
            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(real.CloseCourseFile(), 1);
        }
    }
}

// Another copy of the program holds the open file past the wait: 保存 says that the file is in
// use and nothing more; 备份 waits once, says it once and writes nothing.
TEST_F(FileCommandsTest, ASaveOrBackupOfAFileInUseSaysSoOnce) {
    const ShortConnectionWait shortWait;
    ProgramDocument program(host, doc);
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Identity().Finish();
    ASSERT_TRUE(OpenedQuietly(course));
    program.doc.AddSubjectInfo(jgSubjectInfo{"002", "数学", "数学", 1}, 0);
    const HeldConnection held(course);
    ASSERT_TRUE(held.ok());
    host.Clear();
    commands.OnSaveCourse();
    EXPECT_EQ(Texts(), std::vector<std::string>{kInUseText});
    EXPECT_EQ(BackUp(dir / "b.qh"), std::vector<std::string>{kInUseText});
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::BeginWait), 1);
    EXPECT_FALSE(fs::exists(dir / "b.qh"));
    EXPECT_EQ(program.doc.IsChanged(), 1);
}

// A backup that cannot be written says why, after the command's own text, and leaves the
// place as it was: nothing half-written, no part file.
TEST_F(FileCommandsTest, ABackupThatCannotBeWrittenSaysWhy) {
    WriteFileBytes(dir / "a.qh", "QH saved state");
    ASSERT_TRUE(doc.OpenCourseFile(P("a.qh")));
    const std::string failed = "\r\n备份课程表失败!\r\n";
    auto backUp = [&](const fs::path& target) {
        host.Clear();
        answers = {target.string()};
        commands.OnBackupCourse();
        std::string said;
        for (const auto& m : host.messages) said += m.text + (m.caption == "失败" ? "" : " (caption " + m.caption + ")");
        return said;
    };

    fs::create_symlink("a.qh", dir / "链接.qh");
    const std::set<std::string> before = NamesIn(dir.path());
    std::string longName;
    for (int i = 0; i < 22; ++i) longName += "课程备份";  // 267 bytes
    longName += ".qh";
    EXPECT_EQ(backUp(dir / longName),
              (dir / longName).string() + failed + "这个文件名太长(超过了系统允许的长度),请选择较短的名字.");
    EXPECT_EQ(backUp(dir / "无此文件夹" / "b.qh"), P("无此文件夹/b.qh") + failed + "这个文件夹不存在,请选择其他位置.");
    // Never onto the timetable itself, by its name or through a link.
    for (const char* onto : {"a.qh", "链接.qh"}) {
        EXPECT_EQ(backUp(dir / onto),
                  P(onto) + failed + "这个文件就是要复制的文件,不能复制到它自己,请选择其他位置或名字.");
    }
    EXPECT_EQ(ReadFileBytes(dir / "a.qh"), "QH saved state");
    EXPECT_EQ(NamesIn(dir.path()), before);

    // A folder the user may not write: for root, who writes any folder, a folder of root's
    // that the second account backs up into.
    const fs::path locked = dir / "不可写";
    fs::create_directory(locked);
    const bool root = ::geteuid() == 0;
    if (!root) fs::permissions(locked, fs::perms(0555));
    const std::optional<uid_t> asUser = root ? std::optional<uid_t>(kOtherUserId) : std::nullopt;
    EXPECT_EQ(RunInChild([&] { return backUp(locked / "备份.qh"); }, asUser),
              P("不可写/备份.qh") + failed + "不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.");
    if (!root) fs::permissions(locked, fs::perms(0755));
    EXPECT_TRUE(fs::is_empty(locked));

    const ReadOnlyCopy readOnly(dir / "a.qh", dir / "只读", "旧备份.qh");
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    EXPECT_EQ(backUp(readOnly.path()), readOnly.path().string() + failed + std::string(kReadOnlyFileText));
    EXPECT_EQ(ReadFileBytes(readOnly.path()), "QH saved state");
    EXPECT_EQ(NamesIn(dir / "只读"), std::set<std::string>{"旧备份.qh"});
}

// A backup onto a disk that fails: the flush of the header swap of the copy, or of the
// signature put on it, fails, or the copy's pages fail to read back. The place could not be
// written, said as every such place is, never that the timetable is no whole timetable; nothing
// is left there.
TEST_F(FileCommandsTest, ABackupOntoADiskThatFailsSaysThePlaceCouldNotBeWritten) {
    CourseFileBuilder(dir / "a.qh").SampleRows(1).Finish();
    doc.Pretend("a", P("a.qh"));
    const fs::path disk = dir / "盘";
    fs::create_directory(disk);
    using Swap = FailingHeadWrites::Swap;
    struct Case {
        const char* what;
        std::optional<Swap> headFlush;  // nothing: the reads of the copy fail
    };
    const Case cases[] = {
        {"the header swap's flush", Swap::Restore}, {"the signature's flush", Swap::Sign}, {"the copy's reads", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FailingHeadWrites> flush;
        std::optional<FailingReads> reads;
        if (c.headFlush) flush.emplace(disk, EIO, FailingHeadWrites::Step::Flush, *c.headFlush);
        else reads.emplace(disk);
        const std::vector<std::string> said = BackUp(disk / "备份.qh");
        flush.reset();
        reads.reset();
        EXPECT_EQ(said, std::vector<std::string>{P("盘/备份.qh") + "\r\n备份课程表失败!\r\n"
                                                 "读写这个位置的文件时出错(磁盘故障、U盘被拔出或网络中断),请选择其他位置."});
        EXPECT_EQ(host.messages.back().caption, "失败");
        EXPECT_TRUE(fs::is_empty(disk));
    }
}

// A link another user put in a shared folder under the name the user backs up to,
// pointing at the user's private file: refused with the reason, the file as it was.
TEST_F(FileCommandsTest, ABackupThroughALinkAnotherUserPutInASharedFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to a second user here";
    WriteFileBytes(dir / "a.qh", "QH saved state");
    ASSERT_TRUE(doc.OpenCourseFile(P("a.qh")));
    fs::create_directory(dir / "共享");
    fs::permissions(dir / "共享", fs::perms(01777));
    WriteFileBytes(dir / "notes.txt", "private notes");
    fs::permissions(dir / "notes.txt", fs::perms(0600));
    // At one of the user's files, or at the timetable itself: the link is the reason.
    for (const char* aim : {"notes.txt", "a.qh"}) {
        SCOPED_TRACE(aim);
        fs::remove(dir / "共享" / "课程表备份.qh");
        fs::create_symlink(dir / aim, dir / "共享" / "课程表备份.qh");
        ASSERT_EQ(::lchown((dir / "共享" / "课程表备份.qh").c_str(), kOtherUserId, kOtherUserId), 0);
        host.Clear();
        answers = {P("共享/课程表备份.qh")};
        commands.OnBackupCourse();
        EXPECT_EQ(Texts(), std::vector<std::string>{P("共享/课程表备份.qh") + "\r\n备份课程表失败!\r\n" +
                                                    ReplaceFailureText(kReplaceOtherUsersLink)});
    }
    EXPECT_EQ(ReadFileBytes(dir / "notes.txt"), "private notes");
    EXPECT_EQ(fs::status(dir / "notes.txt").permissions(), fs::perms(0600));
    EXPECT_EQ(ReadFileBytes(dir / "a.qh"), "QH saved state");
}

// Another user saves the timetable over and over on a shared folder while it is backed
// up, round after round: every backup is a whole timetable, signed, or the file was said
// to be in use and nothing was written.
TEST_F(FileCommandsTest, ABackupTakenWhileAnotherProgramSavesIsWholeAndSigned) {
    const fs::path course = dir / "共享.qh";
    WriteLargeTimetable(course, SchoolSize{2, 5, 40, 20});
    doc.Pretend("共享", course.string());
    RepeatedSaves saver(course);
    ASSERT_TRUE(saver.ok()) << saver.Stop();
    const ShortConnectionWait wait(std::chrono::seconds(3));
    int whole = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const fs::path backup = dir / ("备份" + std::to_string(round) + ".qh");
        if (BackUp(backup) == std::vector<std::string>{kInUseText}) {
            EXPECT_FALSE(fs::exists(backup));
            continue;
        }
        EXPECT_EQ(Texts(), std::vector<std::string>{});
        EXPECT_EQ(BackupProblem(backup, dir / "检查.db"), "");
        ++whole;
    }
    EXPECT_EQ(saver.Stop(), "");
    EXPECT_GT(whole, 0) << "no backup was taken between the saves";
    for (const std::string& name : NamesIn(dir.path()))
        EXPECT_EQ(name.find("~qh-part~"), std::string::npos) << name;
}

// While another program holds the timetable, a backup waits for it as an open does and
// then says that the file is in use, writing nothing; a place it refuses is refused at
// once, without the wait. A timetable another program holds at the place chosen is waited
// for as well, and left as it is.
TEST_F(FileCommandsTest, ABackupWaitsForTheFileInUseButNeverForAPlaceItRefuses) {
    const ShortConnectionWait shortWait;
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Finish();
    const std::string saved = ReadFileBytes(course);
    doc.Pretend("a", course.string());
    const std::string failed = "\r\n备份课程表失败!\r\n";
    auto waited = [&] {
        return std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::BeginWait) > 0;
    };
    std::string longName;
    for (int i = 0; i < 25; ++i) longName += "课程备份";  // 300 bytes
    longName += ".qh";
    {
        HeldConnection held(course);
        ASSERT_TRUE(held.ok());
        const std::set<std::string> before = NamesIn(dir.path());
        const std::pair<fs::path, std::string> refused[] = {
            {dir / longName, "这个文件名太长(超过了系统允许的长度),请选择较短的名字."},
            {dir / "无此文件夹" / "b.qh", "这个文件夹不存在,请选择其他位置."},
            {course, "这个文件就是要复制的文件,不能复制到它自己,请选择其他位置或名字."},
        };
        for (const auto& [target, reason] : refused) {
            SCOPED_TRACE(target.filename().string().substr(0, 12));
            EXPECT_EQ(BackUp(target), std::vector<std::string>{target.string() + failed + reason});
            EXPECT_FALSE(waited());
        }
        EXPECT_EQ(BackUp(dir / "b.qh"), std::vector<std::string>{kInUseText});
        EXPECT_TRUE(waited());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
        EXPECT_EQ(host.waitDepth, 0);
        EXPECT_EQ(NamesIn(dir.path()), before) << "nothing written";
    }
    EXPECT_EQ(BackUp(dir / "b.qh"), std::vector<std::string>{});
    EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(dir / "b.qh"), saved));
    // Onto a timetable another program holds: waited for, then left as it is.
    {
        HeldConnection held(dir / "b.qh");
        ASSERT_TRUE(held.ok());
        const std::string bytes = ReadFileBytes(dir / "b.qh");
        EXPECT_EQ(BackUp(dir / "b.qh"),
                  std::vector<std::string>{(dir / "b.qh").string() + failed +
                                           "这个文件正被其他程序使用,不能替换,请稍后再试或选择其他位置."});
        EXPECT_TRUE(waited());
        EXPECT_EQ(host.waitDepth, 0);
        EXPECT_TRUE(FileHolds(dir / "b.qh", bytes));
    }
}

// A timetable whose last connection was cut short carries the plain SQLite header: its
// backup carries the signature, like the file after its next connection; the file itself
// is not touched.
TEST_F(FileCommandsTest, ABackupOfAFileLeftWithThePlainHeaderIsSigned) {
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Finish();
    std::string plain = ReadFileBytes(course);
    plain.replace(0, kSignature.size(), std::string(kSqliteFileHeader.begin(), kSqliteFileHeader.end()));
    WriteFileBytes(course, plain);
    doc.Pretend("a", course.string());
    answers = {P("b.qh")};
    commands.OnBackupCourse();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(FileHolds(course, plain));
    EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(dir / "b.qh"), kSignature + plain.substr(kSignature.size())));
    EXPECT_EQ(BackupProblem(dir / "b.qh", dir / "检查.db"), "");
}

// A timetable made read-only while open (its mode changed, its disk remounted): its lock,
// which takes the file open for writing, cannot be had, and the backup is taken all the same.
TEST_F(FileCommandsTest, ABackupOfAFileMadeReadOnlyWhileOpenIsTaken) {
    const fs::path course = dir / "只读" / "a.qh";
    fs::create_directories(course.parent_path());
    CourseFileBuilder(course).SampleRows(1).Finish();
    const std::string saved = ReadFileBytes(course);
    doc.Pretend("a", course.string());
    const ReadOnlyInPlace readOnly(course);
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    answers = {P("b.qh")};
    commands.OnBackupCourse();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(dir / "b.qh"), saved));
}

// A program that writes the timetable without taking its lock, while the backup reads it:
// the copy may be torn, so nothing is written and the backup says why.
TEST_F(FileCommandsTest, ABackupOfAFileWrittenWhileItIsReadIsNotTaken) {
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Finish();
    const std::string saved = ReadFileBytes(course);
    doc.Pretend("a", course.string());
    const std::pair<const char*, std::function<void()>> writers[] = {
        // A commit in place: the same size, SQLite's change counter moved on.
        {"in place", [&] {
             std::string bytes = saved;
             bytes[27] = static_cast<char>(bytes[27] + 1);
             WriteFileBytes(course, bytes);
         }},
        {"replaced", [&] {
             WriteFileBytes(dir / "新.qh", saved);
             fs::rename(dir / "新.qh", course);
         }},
    };
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        const std::set<std::string> before = NamesIn(dir.path());
        const fs::path backup = dir / (std::string(what) + ".qh");
        SetCourseFileCopyReadForTesting(write);
        host.Clear();
        answers = {backup.string()};
        commands.OnBackupCourse();
        SetCourseFileCopyReadForTesting(nullptr);
        EXPECT_EQ(Texts(), std::vector<std::string>{backup.string() + "\r\n备份课程表失败!\r\n" +
                                                    "要复制的文件在复制时被其他程序改动了,请稍后再试."});
        EXPECT_EQ(NamesIn(dir.path()), before);
    }
}

}  // namespace
}  // namespace file_commands_test
