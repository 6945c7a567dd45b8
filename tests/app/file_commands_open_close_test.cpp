// 打开, 新建, closing and the reopen at start: opens that fail or meet a journal, a new
// timetable from the template, closes that ask, and the remembered file at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "app/file_commands_fixtures.h"
#include "document/course_doc.h"
#include "document/file_signature.h"
#include "platform/rollback_journal.h"
#include "support/child_process.h"
#include "support/course_file_builder.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/non_regular_files.h"

namespace file_commands_test {
namespace {

// Why an open on a failing disk was refused.
const std::string kHeaderNotWritten = "打开时写入该文件的开头出错(磁盘故障、U盘被拔出或网络中断),没有打开;"
                                      "文件中的课程表没有改动.请检查磁盘或U盘后再打开,或改用这个课程表的备份.";

// What a journal that cannot be used leaves the user to do.
const std::string kJournalWayOn = "可以改用这个课程表的备份;也可以把这个日志文件移到别的文件夹后再打开,"
                                  "课程表将按现在的样子打开,其中可能有那次保存只写了一部分的内容.";

TEST_F(FileCommandsTest, OpenFailuresLeaveEverythingAsItWas) {
    answers = {P("无此文件.qh")};
    commands.OnOpenCourse();
    EXPECT_EQ(captions, std::vector<std::string>{"打开课程"});
    EXPECT_EQ(Texts(), std::vector<std::string>{P("无此文件.qh") + " 不存在!"});

    // A file the document refuses is named, with the reason the document found; one in
    // use was said to be so by the document, and nothing more is said.
    struct Refused {
        const char* name;
        CourseFileProblem problem;
        std::string reason;  // "-": no message at all
    };
    const Refused refused[] = {
        {"note.qh", CourseFileProblem::NotACourseFile, "\r\n该文件不是课程表文件."},
        {"damaged.qh", CourseFileProblem::None, ""},
        {"readonly.qh", CourseFileProblem::ReadOnly, "\r\n该文件是只读的(只读文件或只读磁盘),不能打开."},
        {"busy.qh", CourseFileProblem::Busy, "-"},
        {"cut.qh", CourseFileProblem::UnfinishedSaveReadOnly,
         "\r\n该课程表上次的保存没有完成,要先用旁边的日志文件(cut.qh-journal)把它恢复为那次保存之前的内容才能打开,"
         "但文件或所在的文件夹不能写入(只读文件、只读文件夹或只读磁盘),没有恢复."},
        {"torn.qh", CourseFileProblem::UnfinishedSaveDamaged,
         "\r\n该课程表上次的保存没有完成,而能把它恢复为那次保存之前的内容的日志文件(torn.qh-journal)已损坏或无法读取,"
         "没有恢复.该文件和日志文件都原样保留.\r\n" + kJournalWayOn},
        {"other.qh", CourseFileProblem::UnfinishedSaveNotOwnJournal,
         "\r\n该课程表上次的保存没有完成,但旁边的日志文件(other.qh-journal)不能确认是这个课程表那次保存留下的"
         "(可能来自另一个课程表,或同一个课程表的另一个版本),没有用它恢复.该文件和日志文件都原样保留.\r\n" +
             kJournalWayOn},
        {"garbled.qh", CourseFileProblem::UnfinishedSaveTornFile,
         "\r\n该文件的开头已损坏(既不是课程表文件的标记,也不是SQLite数据库的标记),看来是上次的保存没有完成;"
         "旁边的日志文件(garbled.qh-journal)已损坏或不能确认是这个文件的,不能用它恢复,没有恢复."
         "该文件和日志文件都原样保留.\r\n请改用这个课程表的备份."},
        {"folder.qh", CourseFileProblem::JournalNotAFile,
         "\r\n课程表文件旁边的日志文件的位置上(folder.qh-journal)是一个文件夹,不是SQLite的日志文件,没有打开."
         "请把它移到别处或删除后再打开."},
        {"aside.qh", CourseFileProblem::JournalNotMovedAside,
         "\r\n该课程表上次的保存已经完成,旁边的日志文件(aside.qh-journal)不属于它,要先把它改名保留才能打开,"
         "但不能在所在的文件夹中改名(只读文件夹、只读磁盘或磁盘出错),没有打开."},
    };
    fs::create_directory(dir / "folder.qh-journal");
    for (const auto& [name, problem, reason] : refused) {
        SCOPED_TRACE(name);
        WriteFileBytes(dir / name, "QH refused");
        doc.refusals[P(name)] = problem;
        host.Clear();
        answers = {P(name)};
        commands.OnOpenCourse();
        EXPECT_FALSE(doc.open);
        if (reason == "-") {
            EXPECT_TRUE(host.messages.empty());
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, "打开课程表没有成功!\r\n" + P(name) + reason);
            EXPECT_EQ(host.messages[0].caption, "错误");
            EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
        }
        EXPECT_EQ(ReadFileBytes(dir / name), "QH refused");
        EXPECT_EQ(settings.CourseFilePath(), "");
    }

    // Cancelled in the dialog: nothing at all.
    host.Clear();
    commands.OnOpenCourse();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(doc.open);
}

// 打开 on a disk that fails the flush of the header swap before the connection, or of the
// signature put back after the read: one message says that writing the file's beginning failed,
// with the timetable in the file unchanged; nothing is open, nothing remembered, and the file
// holds the bytes it was found with. The disk well again, the file opens.
TEST_F(FileCommandsTest, AnOpenOnADiskThatFailsItsFlushSaysSoAndLeavesTheFileAsFound) {
    ProgramDocument program(host, doc);
    const fs::path disk = dir / "盘";
    fs::create_directory(disk);
    const fs::path course = disk / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Identity().Finish();
    const std::string found = ReadFileBytes(course);
    for (const auto swap : {FailingHeadWrites::Swap::Restore, FailingHeadWrites::Swap::Sign}) {
        SCOPED_TRACE(swap == FailingHeadWrites::Swap::Restore ? "header swap" : "signature");
        {
            const FailingHeadWrites failing(disk, EIO, FailingHeadWrites::Step::Flush, swap);
            host.Clear();
            answers = {course.string()};
            commands.OnOpenCourse();
        }
        EXPECT_FALSE(program.doc.IsOpen());
        EXPECT_EQ(Texts(), std::vector<std::string>{"打开课程表没有成功!\r\n" + course.string() + "\r\n" +
                                                    kHeaderNotWritten});
        EXPECT_TRUE(FileHolds(course, found));
        EXPECT_EQ(settings.CourseFilePath(), "");
    }
    host.Clear();
    EXPECT_TRUE(OpenedQuietly(course));
}

// A remembered timetable, or one chosen at 打开, whose path names no regular file, on the
// program's own document: a FIFO (an open for reading waits for a writer for ever: every
// start would freeze), a socket, a device. The start and 打开 say once that it is no
// timetable and go on; the start forgets it, so the next start asks nothing; nothing is
// written to it. Run in a child with a bound, so that an open that waits fails the test
// instead of hanging it.
TEST_F(FileCommandsTest, APathThatNamesNoRegularFileIsRefusedAtOnce) {
    const fs::path shared = dir / "共享";
    fs::create_directory(shared);
    for (const NonRegularFile& p : MakeNonRegularFiles(shared, ".qh")) {
        SCOPED_TRACE(p.what);
        const std::vector<std::string> said = {"打开课程表没有成功!\r\n" + p.path.string() + "\r\n该文件不是课程表文件."};
        EXPECT_EQ(RunInChild([&]() -> std::string {
                      ProgramDocument program(host, doc);
                      const CCourseDoc& real = program.doc;
                      std::string wrong;
                      const auto check = [&](const char* step) {
                          if (Texts() != said)
                              for (const std::string& t : Texts()) wrong += std::string(" ") + step + " said " + t + ";";
                          if (real.IsOpen()) wrong += std::string(" ") + step + " opened it;";
                      };
                      settings.SetCourseFilePath(p.path.string());
                      commands.ReopenLastCourse();
                      check("the start");
                      if (!settings.CourseFilePath().empty()) wrong += " still remembered;";
                      host.Clear();
                      answers = {p.path.string()};
                      commands.OnOpenCourse();
                      check("打开");
                      return wrong;
                  }),
                  "");
    }
    EXPECT_EQ(NamesIn(shared), (std::set<std::string>{"s.qh", "x.qh"}));
    EXPECT_EQ(fs::status(shared / "x.qh").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status(shared / "s.qh").type(), fs::file_type::socket);
}

// A journal beside a signed timetable is never the timetable's own: 打开 renames it aside, under
// the next name free, says so in one sentence and opens the timetable as it is. Reached
// through a link in another folder, the texts give the whole path of the journal, which lies
// beside the file the link leads to: so does the refusal of a journal that is damaged.
TEST_F(FileCommandsTest, AJournalBesideASignedTimetableIsSetAsideWithOneSentence) {
    ProgramDocument program(host, doc);
    const fs::path course = dir / "课表.qh";
    CourseFileBuilder(course).SampleRows(2).Identity().Finish();
    const std::string bytes = ReadFileBytes(course);
    const fs::path journal = dir / "课表.qh-journal";
    const std::string foreign = "\xd9\xd5\x05\xf9 the journal of another file";
    fs::create_directory(dir / "链接");
    const fs::path link = dir / "链接" / "课表.qh";
    fs::create_symlink(course, link);
    const std::string real = fs::canonical(dir.path()).string() + "/";
    struct Case {
        fs::path opened;
        std::string said;
        fs::path aside;
    };
    const Case cases[] = {
        {course, "该文件上次的保存已经完成,旁边的日志文件(课表.qh-journal)不属于它,没有使用,已改名为课表.qh-journal.未用保留.",
         dir / "课表.qh-journal.未用"},
        {course, "该文件上次的保存已经完成,旁边的日志文件(课表.qh-journal)不属于它,没有使用,已改名为课表.qh-journal.未用2保留.",
         dir / "课表.qh-journal.未用2"},
        {link,
         "该文件上次的保存已经完成,旁边的日志文件(" + real + "课表.qh-journal)不属于它,没有使用,已改名为" + real +
             "课表.qh-journal.未用3保留.",
         dir / "课表.qh-journal.未用3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        WriteFileBytes(journal, foreign);
        host.Clear();
        answers = {c.opened.string()};
        commands.OnOpenCourse();
        EXPECT_TRUE(program.doc.IsOpen());
        EXPECT_EQ(Texts(), std::vector<std::string>{c.said});
        if (!host.messages.empty()) {
            EXPECT_EQ(host.messages[0].caption, "提示");
            EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
            EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
        }
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_TRUE(FileHolds(c.aside, foreign));
        ExpectSampleRows(program.doc, 2);
        ASSERT_EQ(program.doc.CloseCourseFile(), 1);
        EXPECT_TRUE(FileHolds(course, bytes));
    }

    // A save cut short (SQLite's header) with a journal that is damaged.
    ASSERT_EQ(WriteJetHeader(course), 1);
    const std::string cut = ReadFileBytes(course);
    const std::string damaged = std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + std::string(504, '\0');
    WriteFileBytes(journal, damaged);
    host.Clear();
    answers = {link.string()};
    commands.OnOpenCourse();
    EXPECT_FALSE(program.doc.IsOpen());
    EXPECT_EQ(Texts(), std::vector<std::string>{"打开课程表没有成功!\r\n" + link.string() +
                                                "\r\n该课程表上次的保存没有完成,而能把它恢复为那次保存之前的内容的日志文件(" +
                                                real + "课表.qh-journal)已损坏或无法读取,没有恢复.该文件和日志文件都原样保留.\r\n" +
                                                kJournalWayOn});
    EXPECT_TRUE(FileHolds(course, cut));
    EXPECT_TRUE(FileHolds(journal, damaged));
}

TEST_F(FileCommandsTest, OpenRemembersTheFileAndClosesTheOldOneFirst) {
    WriteFileBytes(dir / "a.qh", "QH a");
    WriteFileBytes(dir / "b.qh", "QH b");
    answers = {P("a.qh")};
    commands.OnOpenCourse();
    EXPECT_TRUE(doc.open);
    EXPECT_EQ(settings.CourseFilePath(), P("a.qh"));
    EXPECT_GT(host.invalidations, 0);
    EXPECT_EQ(host.waitDepth, 0);

    // Declining to close the open timetable ends the command before the dialog.
    captions.clear();
    host.Answer(MsgResult::No);
    commands.OnOpenCourse();
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(doc.path, P("a.qh"));
    EXPECT_EQ(host.messages.back().text,
              "当前已经打开了课程表,必须关闭当前操作的课程表才能继续.\r\n是否关闭当前操作的课程表?");
    EXPECT_EQ(host.messages.back().buttons, MsgButtons::YesNo);

    // Cancelled at the document's save question: the old timetable still open, its views too.
    doc.modified = true;
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::Cancel);
    commands.OnOpenCourse();
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(host.closeViewCalls, 0);
    EXPECT_EQ(doc.path, P("a.qh"));

    // Agreed: the views close and the next file opens.
    doc.modified = false;
    host.Answer(MsgResult::Yes);
    answers = {P("b.qh")};
    commands.OnOpenCourse();
    EXPECT_EQ(host.closeViewCalls, 1);
    EXPECT_EQ(doc.path, P("b.qh"));
    EXPECT_EQ(settings.CourseFilePath(), P("b.qh"));
}

// The new timetable is the template with an identity of its own; the template keeps none.
TEST_F(FileCommandsTest, NewCopiesTheTemplateOpensAndSaves) {
    UseProgramTemplate();
    const std::string templ = ReadFileBytes(CFileCommands::TemplatePath());
    answers = {P("初二.qh")};
    commands.OnNewCourse();
    EXPECT_EQ(captions, std::vector<std::string>{"新建课程--请给新课程选择一个位置及名字"});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(CourseFileIsSound(dir / "初二.qh"));
    EXPECT_NE(FileIdentityOf(dir / "初二.qh"), 0u);
    EXPECT_TRUE(FileHolds(CFileCommands::TemplatePath(), templ));
    EXPECT_EQ(doc.calls, (std::vector<std::string>{"open " + P("初二.qh"), "save"}));
    EXPECT_EQ(settings.CourseFilePath(), P("初二.qh"));
    EXPECT_EQ(CurrentTimetable().courseName, "初二");
    EXPECT_EQ(CurrentTimetable().filePath, P("初二.qh"));
}

TEST_F(FileCommandsTest, NewFailuresKeepTheTemplate) {
    const std::string failure = "\r\n新建课程失败!\r\n请打开帮助-关于,查看联系方式,然后联系软件商。\r\n";
    // Onto the template itself: the reason.
    const std::string tpl = CFileCommands::TemplatePath().string();
    answers = {tpl};
    commands.OnNewCourse();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              tpl + "\r\n新建课程失败!\r\n这个文件就是要复制的文件,不能复制到它自己,请选择其他位置或名字.");
    EXPECT_EQ(host.messages[0].caption, "失败");
    EXPECT_EQ(ReadFileBytes(tpl), "QH template");
    EXPECT_FALSE(doc.open);

    // Without a template.
    fs::remove(tpl);
    host.Clear();
    answers = {P("x.qh")};
    commands.OnNewCourse();
    EXPECT_EQ(Texts(), std::vector<std::string>{P("x.qh") + failure});
    EXPECT_FALSE(fs::exists(dir / "x.qh"));
    EXPECT_EQ(settings.CourseFilePath(), "");

    // A template that holds no timetable: the same, no file made.
    WriteFileBytes(tpl, "broken");
    host.Clear();
    answers = {P("y.qh")};
    commands.OnNewCourse();
    EXPECT_EQ(Texts(), std::vector<std::string>{P("y.qh") + failure});
    EXPECT_FALSE(fs::exists(dir / "y.qh"));
    EXPECT_FALSE(doc.open);
    EXPECT_EQ(settings.CourseFilePath(), "");
}

// The first open of a timetable made before identities, on a disk that fails the flush of the
// commit that gives it one: the start says that writing the file failed, as for its header, and
// keeps the file for the next start; the disk well again, the next start brings the file back
// from that commit's journal without a word of a save and opens it.
TEST_F(FileCommandsTest, AFirstOpenWhoseIdentityTheDiskFailsIsToldAndTriedAgain) {
    ProgramDocument program(host, doc);
    const fs::path disk = dir / "盘";
    fs::create_directory(disk);
    const fs::path course = disk / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Finish();
    ASSERT_EQ(FileIdentityOf(course), 0u);
    settings.SetCourseFilePath(course.string());
    {
        const FaultyFolder failing(disk, FaultyFolder::Fault::FileSyncFails);
        host.Clear();
        commands.ReopenLastCourse();
    }
    EXPECT_FALSE(program.doc.IsOpen());
    EXPECT_EQ(Texts(), std::vector<std::string>{"打开课程表没有成功!\r\n" + course.string() + "\r\n" + kHeaderNotWritten});
    EXPECT_EQ(settings.CourseFilePath(), course.string());
    host.Clear();
    commands.ReopenLastCourse();
    ASSERT_TRUE(program.doc.IsOpen());
    EXPECT_TRUE(host.messages.empty()) << Texts()[0];
    ExpectSampleRows(program.doc, 1);
    EXPECT_NE(FileIdentityOf(course), 0u);
}

TEST_F(FileCommandsTest, ClosingAsksAndAFailedSaveKeepsTheProgram) {
    EXPECT_TRUE(commands.CanClose());
    EXPECT_TRUE(host.messages.empty());

    doc.Pretend("高二", P("g.qh"));
    doc.modified = true;
    host.Answer(MsgResult::Cancel);
    EXPECT_FALSE(commands.CanClose());
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Cancel);
    EXPECT_FALSE(commands.CanClose());
    EXPECT_EQ(host.messages.back().text, "课程表数据有变动,是否保存?");
    EXPECT_EQ(host.messages.back().buttons, MsgButtons::YesNoCancel);

    doc.saveFails = true;
    host.Clear();
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Yes);
    EXPECT_FALSE(commands.CanClose());
    EXPECT_EQ(Texts().back(), "保存失败!");
    EXPECT_TRUE(doc.open);
    EXPECT_TRUE(doc.modified);

    doc.saveFails = false;
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Yes);
    EXPECT_TRUE(commands.CanClose());
    EXPECT_FALSE(doc.modified);
    doc.modified = true;
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::No);
    EXPECT_TRUE(commands.CanClose());
}

// Edits that leave every row as the file holds it (修改 without a change, a value typed and typed
// back): the program's end asks only whether to end it, not whether to save, and the file stays
// byte for byte.
TEST_F(FileCommandsTest, TheProgramsEndAsksNothingMoreAfterEditsThatChangeNothing) {
    ProgramDocument program(host, doc);
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Identity().Finish();
    ASSERT_TRUE(OpenedQuietly(course));
    const jgSubjectInfo subject = program.doc.Data().SubjectInfo.working.GetAt(0);
    jgSubjectInfo typed = subject;
    typed.quancheng += "课";
    program.doc.UpdateSubjectInfo(subject, 1);
    program.doc.UpdateSubjectInfo(typed, 1);
    program.doc.UpdateSubjectInfo(subject, 1);
    ASSERT_EQ(program.doc.IsChanged(), 1);
    const std::string lying = ReadFileBytes(course);
    host.Clear();
    host.Answer(MsgResult::Ok);
    EXPECT_TRUE(commands.CanClose());
    EXPECT_EQ(host.PendingAnswers(), 0u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"您当前正在操作课程表:" + program.doc.CourseName() +
                                                "\r\n是否真的要关闭本软件?"});
    EXPECT_TRUE(FileHolds(course, lying));
}

// 打开 with a timetable whose file another program replaced: 是 to close it, then the reason
// and the offer of the whole save, 取消. The timetable stays open with its change and its
// views, and no file dialog comes. Asked again and saved whole, it closes with its views and
// the other timetable opens.
TEST_F(FileCommandsTest, ADeclinedCloseWhileSwitchingFilesLeavesTheWindowAsItWas) {
    UseProgramTemplate();
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(course).SampleRows(2).Finish();
    const fs::path other = dir / "b.qh";
    CourseFileBuilder(other).SampleRows(1).Finish();
    ProgramDocument program(host, doc);
    CCourseDoc& real = program.doc;
    ASSERT_TRUE(OpenedQuietly(course)) << (Texts().empty() ? "" : Texts()[0]);
    real.AddSubjectInfo(jgSubjectInfo{"099", "书法", "书", 1}, 0);
    // Another program's file in its place.
    ReplaceWithAnotherFile(other, course);
    const std::vector<std::string> asked = {
        "当前已经打开了课程表,必须关闭当前操作的课程表才能继续.\r\n是否关闭当前操作的课程表?",
        "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n" + kClosingLosesWork + "\r\n" +
            kSaveWholeQuestion};

    host.Clear();
    captions.clear();
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::Cancel);
    answers = {other.string()};
    commands.OnOpenCourse();
    EXPECT_EQ(Texts(), asked);
    EXPECT_EQ(host.closeViewCalls, 0);
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(real.FilePath(), course.string());
    EXPECT_TRUE(real.IsChanged());

    const fs::path saved = dir / "新.qh";
    host.Clear();
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::Yes);
    host.AnswerFile(saved.string());
    commands.OnOpenCourse();
    EXPECT_EQ(Texts(), asked);
    EXPECT_EQ(host.closeViewCalls, 1);
    EXPECT_EQ(captions, std::vector<std::string>{"打开课程"});
    EXPECT_EQ(real.FilePath(), other.string());
    ExpectReopensWithTheSubjectAdded(real, saved, dir / "检查.db");
}

TEST_F(FileCommandsTest, ReopenAtStartForgetsAFileThatIsGone) {
    commands.ReopenLastCourse();
    EXPECT_TRUE(doc.calls.empty());

    WriteFileBytes(dir / "last.qh", "QH last");
    settings.SetCourseFilePath(P("last.qh"));
    commands.ReopenLastCourse();
    EXPECT_TRUE(doc.open);
    EXPECT_EQ(settings.CourseFilePath(), P("last.qh"));

    // Gone: said once, with its path, and forgotten.
    doc.CloseCourseFile();
    fs::remove(dir / "last.qh");
    commands.ReopenLastCourse();
    EXPECT_FALSE(doc.open);
    EXPECT_EQ(settings.CourseFilePath(), "");
    EXPECT_EQ(Texts(), std::vector<std::string>{"上次打开的课程表文件不存在:\r\n" + P("last.qh")});
    EXPECT_EQ(host.waitDepth, 0);
    host.Clear();
    commands.ReopenLastCourse();
    EXPECT_TRUE(host.messages.empty());
}

// A remembered file that does not open now: one in use or read-only (a save cut short on a
// read-only disk too, or a journal that cannot be renamed aside) is kept for the next start
// (the one in use without a word of the start's own), any other is forgotten.
TEST_F(FileCommandsTest, ReopenAtStartKeepsAFileInUseOrReadOnly) {
    struct Case {
        CourseFileProblem problem;
        std::vector<std::string> texts;
        bool kept;
    };
    const std::string refused = "打开课程表没有成功!\r\n" + P("last.qh");
    const Case cases[] = {
        {CourseFileProblem::Busy, {}, true},
        {CourseFileProblem::ReadOnly, {refused + "\r\n该文件是只读的(只读文件或只读磁盘),不能打开."}, true},
        {CourseFileProblem::NotACourseFile, {refused + "\r\n该文件不是课程表文件."}, false},
        {CourseFileProblem::None, {refused}, false},
        {CourseFileProblem::UnfinishedSaveReadOnly,
         {refused + "\r\n该课程表上次的保存没有完成,要先用旁边的日志文件(last.qh-journal)把它恢复为那次保存之前的内容"
                    "才能打开,但文件或所在的文件夹不能写入(只读文件、只读文件夹或只读磁盘),没有恢复."},
         true},
        {CourseFileProblem::UnfinishedSaveDamaged,
         {refused + "\r\n该课程表上次的保存没有完成,而能把它恢复为那次保存之前的内容的日志文件(last.qh-journal)"
                    "已损坏或无法读取,没有恢复.该文件和日志文件都原样保留.\r\n" + kJournalWayOn},
         false},
        {CourseFileProblem::JournalNotMovedAside,
         {refused + "\r\n该课程表上次的保存已经完成,旁边的日志文件(last.qh-journal)不属于它,要先把它改名保留才能打开,"
                    "但不能在所在的文件夹中改名(只读文件夹、只读磁盘或磁盘出错),没有打开."},
         true},
        {CourseFileProblem::HeaderNotWritten, {refused + "\r\n" + kHeaderNotWritten}, true},
        {CourseFileProblem::NoWritePermission,
         {refused + "\r\n当前用户没有写入该文件的权限(文件属于其他用户),不能打开.可以请其他用户或管理员给当前用户"
                    "写入这个文件的权限."},
         true},
    };
    WriteFileBytes(dir / "last.qh", "QH last");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.problem));
        doc.refusals[P("last.qh")] = c.problem;
        settings.SetCourseFilePath(P("last.qh"));
        host.Clear();
        commands.ReopenLastCourse();
        EXPECT_FALSE(doc.open);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(settings.CourseFilePath(), c.kept ? P("last.qh") : "");
    }
}

}  // namespace
}  // namespace file_commands_test
