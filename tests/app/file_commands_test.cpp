#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileDialog>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <set>

#include "app/course_shell_document.h"
#include "app/file_commands.h"
#include "document/course_doc.h"
#include "document/file_signature.h"
#include "fake_document.h"
#include "platform/db.h"
#include "platform/file_replace.h"
#include "platform/globals.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/rollback_journal.h"
#include "support/child_process.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/document_on_disk.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/held_connection.h"
#include "support/large_timetable.h"
#include "support/read_only_file.h"
#include "support/scripted_host.h"
#include "support/non_regular_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

const std::string kSignature(kCourseFileSignature.begin(), kCourseFileSignature.end());
const std::string kInUseText = "文件正被其他程序使用,请稍后再试.";
// A backup that holds the file's damage as it is, after the backup's path, where every
// index agrees with its table; then SQLite's findings.
const std::string kBackupOfDamage = "\r\n课程表已备份.\r\nSQLite检查发现课程表文件有损坏,备份按文件原样保存,"
                                    "其中也有这个损坏.\r\n表中现有的记录都能读取.\r\nSQLite的检查结果:";
// The same where an index and its table disagree.
const std::string kBackupOfMissing = "\r\n课程表已备份.\r\nSQLite检查发现课程表文件有损坏,备份按文件原样保存,"
                                     "其中也有这个损坏.\r\n有的索引与其表的记录不符,表中可能缺少了记录.\r\nSQLite的检查结果:";
const std::string kSaveWholeQuestion = "是否把当前课程表完整保存为一个新的课程表文件?";
// Said at a close between why the file cannot take a save and kSaveWholeQuestion.
const std::string kClosingLosesWork = "现在关闭的话,当前课程表的内容可能不在任何文件中.";
// Why an open on a failing disk was refused.
const std::string kHeaderNotWritten = "打开时写入该文件的开头出错(磁盘故障、U盘被拔出或网络中断),没有打开;"
                                      "文件中的课程表没有改动.请检查磁盘或U盘后再打开,或改用这个课程表的备份.";
// What a journal that cannot be used leaves the user to do.
const std::string kJournalWayOn = "可以改用这个课程表的备份;也可以把这个日志文件移到别的文件夹后再打开,"
                                  "课程表将按现在的样子打开,其中可能有那次保存只写了一部分的内容.";

// What is wrong with a timetable file: "" when it carries the signature and, with the
// SQLite header put back in a copy of it at `scratch`, passes SQLite's integrity check.
std::string FileProblem(const fs::path& file, const fs::path& scratch) {
    std::string bytes = ReadFileBytes(file);
    std::string problem = bytes.compare(0, kSignature.size(), kSignature) == 0 ? "" : "not signed; ";
    bytes.replace(0, kSignature.size(), std::string(kSqliteFileHeader.begin(), kSqliteFileHeader.end()));
    WriteFileBytes(scratch, bytes);
    try {
        Db db(scratch, DbOpenMode::Inspect);
        DbStatement check = db.Prepare("PRAGMA integrity_check");
        std::string said;
        while (check.Step()) said += check.Column(0).Get<std::string>() + " ";
        if (said != "ok ") problem += said;
    } catch (const DbError& e) {
        problem += e.what();
    }
    return problem;
}

// What is wrong with a backup: FileProblem, and whether it opens in the program.
std::string BackupProblem(const fs::path& backup, const fs::path& scratch) {
    {
        SilentHost silent;
        CCourseDoc opened;
        opened.SetHost(&silent);
        if (opened.OpenCourseFile(backup.string()) != 1) return "does not open; ";
    }
    return FileProblem(backup, scratch);
}

// Every table of the open timetable holds SampleRows' rows 0 to `rows` - 1, each once, and
// nothing else but in the table `grown`.
void ExpectSampleRows(const CCourseDoc& d, int rows, std::optional<CourseTable> grown = std::nullopt) {
    ForEachGroupTable([&]<CourseTable T>() {
        SCOPED_TRACE(std::string(CourseTableDef(T).name));
        const auto stored = BlockRows<T>(CourseGroup<T>(d.Data()).stored);
        if (grown != T) {
            EXPECT_EQ(stored.size(), static_cast<std::size_t>(rows));
        }
        for (int row = 0; row < rows; ++row) {
            const auto holds = [&](const auto& r) { return MatchesSample<T>(r, row); };
            EXPECT_EQ(std::count_if(stored.begin(), stored.end(), holds), 1) << "row " << row;
        }
    });
}

// The file a whole save wrote, opened again as at the next start: sound, with SampleRows'
// two rows in every table and the one subject added. Closed again.
void ExpectReopensWithTheSubjectAdded(CCourseDoc& doc, const fs::path& saved, const fs::path& scratch) {
    EXPECT_EQ(FileProblem(saved, scratch), "");
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(saved.string()), 1);
    ExpectSampleRows(doc, 2, kSubjectInfo);
    EXPECT_EQ(doc.Data().SubjectInfo.stored.GetCount(), 3);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
}

// Another program's timetable put in the place of `course` by a rename, as a file manager
// does. Its time is not the open file's: two files written within one tick of the file
// system's clock would share it, and a file of the same size, time and header under another
// inode counts as the file as left.
void ReplaceWithAnotherFile(const fs::path& other, const fs::path& course) {
    const fs::path incoming = course.parent_path() / "新来的.qh";
    fs::copy_file(other, incoming);
    fs::last_write_time(incoming, fs::last_write_time(course) - std::chrono::hours(1));
    fs::rename(incoming, course);
}

// The program's own document as the main document, for the scope, in place of the fake.
struct ProgramDocument {
    ProgramDocument(Host& host, ShellDocument& fake) : fake(fake) {
        doc.SetHost(&host);
        g_pCourseDoc = &doc;
        SetMainDocument(&shell);
    }
    ~ProgramDocument() {
        SetMainDocument(&fake);
        g_pCourseDoc = previous;
    }
    ProgramDocument(const ProgramDocument&) = delete;
    ProgramDocument& operator=(const ProgramDocument&) = delete;

    ShellDocument& fake;
    CCourseDoc* previous = g_pCourseDoc;
    CCourseDoc doc;
    CourseShellDocument shell{doc};
};

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        saved = g_strAppDir;
        g_strAppDir = dir.path();
        fs::create_directories(dir / "source");
        WriteFileBytes(dir / "source" / "source.qh", "QH template");
        CCourseFileDlg::SetSeam([this](QFileDialog& d) -> std::optional<std::string> {
            captions.push_back(d.windowTitle().toStdString());
            confirmsOverwrite.push_back(!d.testOption(QFileDialog::DontConfirmOverwrite));
            if (answers.empty()) return std::nullopt;
            std::optional<std::string> a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override {
        CCourseFileDlg::SetSeam(nullptr);
        g_strAppDir = saved;
    }
    std::string P(const char* name) const { return (dir / name).string(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    // 打开 of `file`: true when the main document opened it without a word.
    bool OpenedQuietly(const fs::path& file) {
        answers = {file.string()};
        commands.OnOpenCourse();
        return MainDocument()->IsOpen() && host.messages.empty();
    }
    // The program's own template in place of the stand-in, for a whole save.
    void UseProgramTemplate() {
        fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", CFileCommands::TemplatePath(),
                      fs::copy_options::overwrite_existing);
    }
    // 备份课程表 to `target`, chosen in the dialog: what the command said.
    std::vector<std::string> BackUp(const fs::path& target) {
        host.Clear();
        answers = {target.string()};
        commands.OnBackupCourse();
        return Texts();
    }

    TempDir dir;
    ScriptedHost host;
    FakeDocument doc;
    SettingsStore settings{dir / "settings.ini"};
    CFileCommands commands{settings};
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> captions;
    std::vector<bool> confirmsOverwrite;  // whether each dialog asks before it names an existing file
    fs::path saved;
};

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
        EXPECT_TRUE(ReadFileBytes(course) == found);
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
        EXPECT_EQ(ReadFileBytes(c.aside), foreign);
        ExpectSampleRows(program.doc, 2);
        ASSERT_EQ(program.doc.CloseCourseFile(), 1);
        EXPECT_TRUE(ReadFileBytes(course) == bytes);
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
    EXPECT_TRUE(ReadFileBytes(course) == cut);
    EXPECT_TRUE(ReadFileBytes(journal) == damaged);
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
    EXPECT_TRUE(ReadFileBytes(CFileCommands::TemplatePath()) == templ);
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
        EXPECT_EQ(ReadFileBytes(dir / "b.qh"), bytes);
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
    EXPECT_EQ(ReadFileBytes(course), plain);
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

// 备份 and 新建 onto a name that leads to no regular file (a FIFO, a socket, a FIFO through
// the user's own link, a device): the command's own text and the reason; the node stays
// (its type and inode) and nothing is written. Run in a child with a bound, as a writer
// that opened the FIFO would wait on it for ever.
TEST_F(FileCommandsTest, ABackupOrANewTimetableOntoANameThatIsNoRegularFileIsRefused) {
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(course).SampleRows(1).Finish();
    const fs::path place = dir / "目标";
    fs::create_directory(place);
    const std::string reason = "这个名字不是普通文件(管道、套接字或设备),不能保存到这里,请选择其他位置或名字.";
    for (const NonRegularTarget& t : MakeNonRegularTargets(place, ".qh")) {
        SCOPED_TRACE(t.what);
        const std::string name = NodeIdentity(t.name), node = NodeIdentity(t.node);
        const std::set<std::string> before = NamesIn(place);
        const std::string path = t.name.string();
        EXPECT_EQ(RunInChild([&]() -> std::string {
                      doc.Pretend("a", course.string());
                      answers = {path};
                      commands.OnBackupCourse();
                      doc.open = false;
                      answers = {path};
                      commands.OnNewCourse();
                      const std::vector<std::string> expected = {path + "\r\n备份课程表失败!\r\n" + reason,
                                                                 path + "\r\n新建课程失败!\r\n" + reason};
                      std::string wrong;
                      if (Texts() != expected)
                          for (const std::string& text : Texts()) wrong += "said " + text + "; ";
                      if (!doc.calls.empty()) wrong += "the document was called; ";
                      if (!settings.CourseFilePath().empty()) wrong += "remembered; ";
                      return wrong;
                  }),
                  "");
        EXPECT_EQ(NodeIdentity(t.name), name);
        EXPECT_EQ(NodeIdentity(t.node), node);
        EXPECT_EQ(NamesIn(place), before);
    }
}

// A file in the timetable's place that is no timetable (left empty by another program, the
// signature alone, a text file, another program's database): no backup is taken, the user
// is told why, and nothing is written; the file stays as it is.
TEST_F(FileCommandsTest, ABackupOfAFileThatIsNoWholeTimetableIsNotTaken) {
    CourseFileBuilder(dir / "整.qh").SampleRows(1).Finish();
    const std::string whole = ReadFileBytes(dir / "整.qh");
    fs::remove(dir / "整.qh");
    {
        Db other(dir / "其他.db", DbOpenMode::Create);
        other.Exec("CREATE TABLE Notes(x)");
    }
    const std::string foreign = ReadFileBytes(dir / "其他.db");
    fs::remove(dir / "其他.db");
    const std::pair<const char*, std::string> sources[] = {
        {"empty", ""},
        {"the signature alone", whole.substr(0, 15)},
        {"a text file", "课程表\r\n第一节 语文\r\n"},
        {"another program's database", foreign},
    };
    const fs::path course = dir / "a.qh";
    for (const auto& [what, bytes] : sources) {
        SCOPED_TRACE(what);
        WriteFileBytes(course, bytes);
        doc.Pretend("a", course.string());
        const std::set<std::string> before = NamesIn(dir.path());
        EXPECT_EQ(BackUp(dir / "备份.qh"), std::vector<std::string>{P("备份.qh") + "\r\n备份课程表失败!\r\n" +
                                                                   "要复制的文件不是完整的课程表文件,没有备份."});
        EXPECT_EQ(NamesIn(dir.path()), before);
        EXPECT_EQ(ReadFileBytes(course), bytes);
    }
}

// A timetable whose only damage is an index that no longer matches its table (what an
// interrupted tool or a disk error leaves) opens in the program with every record. Its
// backup is the file byte for byte, and the user is told that SQLite finds damage in it and
// that the backup holds it as it is. A copy whose damage the file no longer holds (the file
// written while it was read, its fingerprint kept) was torn: refused as such.
TEST_F(FileCommandsTest, ABackupOfATimetableWithAStaleIndexHoldsItAsItIs) {
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(dir / "整.qh").SampleRows(2).Finish();
    CourseFileBuilder(course).SampleRows(2).StaleKeyIndex(kSubjectInfo, "quancheng").Finish();
    ProgramDocument program(host, doc);
    CCourseDoc& real = program.doc;
    ASSERT_TRUE(OpenedQuietly(course)) << (Texts().empty() ? "" : Texts()[0]);
    ExpectSampleRows(real, 2);

    const std::string bytes = ReadFileBytes(course);
    EXPECT_EQ(BackUp(dir / "备份.qh"),
              std::vector<std::string>{P("备份.qh") + kBackupOfMissing + "row 1 missing from index SubjectInfo_key"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "提示");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(dir / "备份.qh"), bytes));
    EXPECT_EQ(ReadFileBytes(course), bytes);

    // Mended in place while it is read, with its size, time and change counter kept.
    std::string mended = ReadFileBytes(dir / "整.qh");
    ASSERT_EQ(mended.size(), bytes.size());
    mended.replace(24, 4, bytes, 24, 4);
    SetCourseFileCopyReadForTesting([&] {
        struct stat st {};
        ASSERT_EQ(::stat(course.c_str(), &st), 0);
        WriteFileBytes(course, mended);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, course.c_str(), times, 0), 0);
    });
    const std::set<std::string> before = NamesIn(dir.path());
    EXPECT_EQ(BackUp(dir / "又.qh"), std::vector<std::string>{P("又.qh") + "\r\n备份课程表失败!\r\n" +
                                                             "要复制的文件在复制时被其他程序改动了,请稍后再试."});
    SetCourseFileCopyReadForTesting(nullptr);
    EXPECT_EQ(NamesIn(dir.path()), before);
    EXPECT_EQ(ReadFileBytes(course), mended);
}

// A page of a table that lost a cell (a disk fault: its cell count one lower): a subject
// is gone from the table while its key index still holds it, and every record left reads.
// The backup is the file byte for byte; the message does not claim that every record is
// there but says that records may be missing, with each kind of thing SQLite found.
TEST_F(FileCommandsTest, ABackupOfATableThatLostARowSaysThatRecordsMayBeMissing) {
    const fs::path course = dir / "a.qh";
    std::uint32_t table = 0;
    {
        CourseFileBuilder b(course);
        b.SampleRows(2);
        table = b.RootPage("SubjectInfo");
    }
    DropLastCell(course, table);
    doc.Pretend("a", course.string());
    const std::string bytes = ReadFileBytes(course);
    const fs::path backup = dir / "备份.qh";
    const std::vector<std::string> said = BackUp(backup);
    ASSERT_EQ(said.size(), 1u);
    const std::string head = backup.string() + kBackupOfMissing;
    ASSERT_EQ(said[0].substr(0, head.size()), head) << said[0];
    EXPECT_THAT(said[0].substr(head.size()),
                ::testing::MatchesRegex("Fragmentation of [0-9]+ bytes reported as 0 on page " + std::to_string(table) +
                                        "\r\nwrong # of entries in index SubjectInfo_key"));
    EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(backup), bytes));
    EXPECT_EQ(ReadFileBytes(course), bytes);
}

// 备份课程表 of a timetable that SQLite finds damaged while it is open (a disk or USB fault).
// Where every record of every table still reads (pages lost to the free-page list, a wrong
// count of free pages, garbage over an index's page), the backup is the file byte for byte
// and says what SQLite found. Where a table's records cannot be read (garbage over a
// table's page, the file cut short), nothing is written: the file is said to be damaged, and
// the whole save of the open timetable, which was read whole, into a new file is offered.
TEST_F(FileCommandsTest, ABackupOfADamagedTimetableHoldsItAsItIsWhereEveryRecordReads) {
    UseProgramTemplate();
    const fs::path sound = dir / "整.qh";
    std::uint32_t indexRoot = 0, tableRoot = 0;
    {
        CourseFileBuilder b(sound);
        b.SampleRows(2).FreePages(3);
        indexRoot = b.RootPage("SubjectInfo_key");
        tableRoot = b.RootPage("SubjectInfo");
    }
    const fs::path course = dir / "a.qh";
    const fs::path backup = dir / "备份.qh";
    const std::string unreadable = CourseCopyFailureText(kCopyDamagedCourseFile);
    struct Row {
        const char* what;
        std::function<void()> damage;
        std::string found;    // SQLite's report, as a regular expression; "": refused
        std::string refusal;  // why it was refused
    };
    const Row rows[] = {
        {"pages lost to the free-page list", [&] { ForgetFreePages(course); }, "Page [0-9]+ is never used", ""},
        {"a wrong count of free pages", [&] { MiscountFreePages(course); },
         "Main freelist: size is [0-9]+ but should be [0-9]+", ""},
        {"garbage over an index's page", [&] { WriteGarbagePage(course, indexRoot); },
         "Page " + std::to_string(indexRoot) + ": btreeInitPage\\(\\) returns error code 11", ""},
        {"garbage over a table's page", [&] { WriteGarbagePage(course, tableRoot); }, "", unreadable},
        // Its size changed with no write: the file is judged before it is copied.
        {"cut short", [&] { fs::resize_file(course, fs::file_size(course) / 2); }, "",
         "课程表文件已损坏(例如磁盘或U盘出错),不能再保存到这个文件."},
    };
    const auto refused = [&](const std::string& why) {
        return backup.string() + "\r\n备份课程表失败!\r\n" + why + "\r\n" + kSaveWholeQuestion;
    };
    ProgramDocument program(host, doc);
    CCourseDoc& real = program.doc;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::copy_file(sound, course, fs::copy_options::overwrite_existing);
        ASSERT_EQ(real.OpenCourseFile(course.string()), 1);
        ChangeKeepingTime(course, row.damage);
        const std::string bytes = ReadFileBytes(course);
        const std::set<std::string> before = NamesIn(dir.path());
        if (row.found.empty()) host.Answer(MsgResult::No);
        const std::vector<std::string> said = BackUp(backup);
        ASSERT_EQ(said.size(), 1u);
        if (row.found.empty()) {
            EXPECT_EQ(said[0], refused(row.refusal));
            EXPECT_EQ(NamesIn(dir.path()), before);
        } else {
            const std::string head = backup.string() + kBackupOfDamage;
            ASSERT_EQ(said[0].substr(0, head.size()), head);
            EXPECT_THAT(said[0].substr(head.size()), ::testing::MatchesRegex(row.found));
            EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(backup), bytes));
            fs::remove(backup);
        }
        EXPECT_EQ(ReadFileBytes(course), bytes);
        EXPECT_EQ(real.FilePath(), course.string());
        // A file whose look tells its damage: the close offers the whole save, declined here.
        if (!real.JudgeOpenFile().text.empty()) host.Answer(MsgResult::No);
        ASSERT_EQ(real.CloseCourseFile(), 1);
    }

    // Yes to the offer: the new file holds the timetable as the program holds it, its
    // change not yet saved too, and is the open timetable from now on.
    fs::copy_file(sound, course, fs::copy_options::overwrite_existing);
    ASSERT_EQ(real.OpenCourseFile(course.string()), 1);
    real.AddSubjectInfo(jgSubjectInfo{"099", "书法", "书", 1}, 0);
    ChangeKeepingTime(course, [&] { WriteGarbagePage(course, tableRoot); });
    const fs::path saved = dir / "新.qh";
    host.Answer(MsgResult::Yes);
    host.AnswerFile(saved.string());
    EXPECT_EQ(BackUp(backup), std::vector<std::string>{refused(unreadable)});
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_EQ(real.FilePath(), saved.string());
    EXPECT_FALSE(real.IsChanged());
    ASSERT_EQ(real.CloseCourseFile(), 1);
    ASSERT_EQ(real.OpenCourseFile(saved.string()), 1);
    ExpectSampleRows(real, 2, kSubjectInfo);
    EXPECT_EQ(real.Data().SubjectInfo.stored.GetCount(), 3);
}

// Another program rewrites the timetable in place without its lock, over and over (a file
// manager copying another timetable over it, a sync tool; at times leaving it empty or a
// text file): every backup reported as done opens in the program and is sound; every
// other wrote nothing and said why.
TEST_F(FileCommandsTest, ABackupTakenWhileAnotherProgramRewritesTheFileInPlaceIsWholeOrNotTaken) {
    const fs::path course = dir / "a.qh";
    CourseFileBuilder(dir / "甲.qh").SampleRows(1).Finish();
    CourseFileBuilder(dir / "乙.qh").SampleRows(3).Finish();
    const std::vector<std::string> contents = {ReadFileBytes(dir / "甲.qh"), ReadFileBytes(dir / "乙.qh"), "",
                                               "课程表\r\n"};
    WriteFileBytes(course, contents[0]);
    doc.Pretend("a", course.string());
    InPlaceRewrites rewrites(course, contents);
    ASSERT_TRUE(rewrites.ok()) << rewrites.Stop();
    const std::string failed = "\r\n备份课程表失败!\r\n";
    int taken = 0, refused = 0;
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE(round);
        const fs::path backup = dir / ("备份" + std::to_string(round) + ".qh");
        const std::vector<std::string> said = BackUp(backup);
        if (said.empty()) {
            EXPECT_EQ(BackupProblem(backup, dir / "检查.db"), "");
            ++taken;
            continue;
        }
        const std::vector<std::string> reasons = {ReplaceFailureText(kReplaceSourceChanged),
                                                  CourseCopyFailureText(kCopyNotCourseFile),
                                                  CourseCopyFailureText(kCopyDamagedCourseFile)};
        EXPECT_TRUE(std::any_of(reasons.begin(), reasons.end(), [&](const std::string& reason) {
            return said == std::vector<std::string>{backup.string() + failed + reason};
        })) << said[0];
        EXPECT_FALSE(fs::exists(backup));
        ++refused;
    }
    EXPECT_EQ(rewrites.Stop(), "");
    for (const std::string& name : NamesIn(dir.path()))
        EXPECT_EQ(name.find("~qh-part~"), std::string::npos) << name;
    RecordProperty("taken", taken);
    RecordProperty("refused", refused);
}

// A timetable one of whose index pages is garbage (a disk or USB fault) opens with every
// record. A save that meets the damage writes nothing and offers the whole save into a new
// file, at 保存 and at the save of the program's close: declined, the change and the file
// stay as they were; accepted, the new file holds every record and the change.
TEST_F(FileCommandsTest, ASaveThatFindsTheFileDamagedOffersTheWholeSaveToANewFile) {
    UseProgramTemplate();
    const fs::path course = dir / "a.qh";
    std::uint32_t indexRoot = 0;
    {
        CourseFileBuilder b(course);
        b.SampleRows(2);
        indexRoot = b.RootPage("SubjectInfo_key");
    }
    WriteGarbagePage(course, indexRoot);
    ProgramDocument program(host, doc);
    CCourseDoc& real = program.doc;
    ASSERT_TRUE(OpenedQuietly(course)) << (Texts().empty() ? "" : Texts()[0]);
    ASSERT_EQ(real.Data().SubjectInfo.working.GetCount(), 2);
    real.AddSubjectInfo(jgSubjectInfo{"099", "书法", "书", 1}, 0);
    const std::string before = ReadFileBytes(course);
    const std::set<std::string> names = NamesIn(dir.path());
    const std::string offer = "课程表文件已损坏(例如磁盘或U盘出错),不能再保存到这个文件.\r\nSQLite的报告:database disk "
                              "image is malformed\r\n" +
                              kSaveWholeQuestion;

    host.Clear();
    host.Answer(MsgResult::No);
    commands.OnSaveCourse();
    EXPECT_EQ(Texts(), std::vector<std::string>{offer});
    EXPECT_EQ(host.PendingAnswers(), 0u);
    EXPECT_TRUE(real.IsChanged());
    EXPECT_EQ(ReadFileBytes(course), before);
    EXPECT_EQ(NamesIn(dir.path()), names);

    const fs::path saved = dir / "新.qh";
    host.Clear();
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::Yes);
    host.AnswerFile(saved.string());
    EXPECT_TRUE(commands.CanClose());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"您当前正在操作课程表:" + real.CourseName() + "\r\n是否真的要关闭本软件?",
                                                 "课程表数据有变动,是否保存?", offer}));
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_EQ(ReadFileBytes(course), before);

    // The next start opens the new file: every record, and the subject added.
    ASSERT_EQ(real.CloseCourseFile(), 1);
    ASSERT_EQ(real.OpenCourseFile(saved.string()), 1);
    ExpectSampleRows(real, 2, kSubjectInfo);
    const auto subjects = BlockRows<kSubjectInfo>(real.Data().SubjectInfo.stored);
    EXPECT_EQ(subjects.size(), 3u);
    EXPECT_EQ(std::count_if(subjects.begin(), subjects.end(),
                            [](const jgSubjectInfo& r) { return r.ID == "099" && r.quancheng == "书法"; }),
              1);
}

// A timetable whose file goes bad, goes away or is replaced while it is open. Gone bad, its
// size and time kept (a disk or USB fault): its page-size field garbled ("not a database"),
// its pages failing to read as a failing disk's do, every read failing (a dead stick), its
// first sector garbage, or, in a file that a connection cut short left with the plain SQLite
// header, the schema's page garbage. Gone: deleted (or its stick pulled). Replaced: another
// timetable put in its place. 保存, the save of the program's close and 备份课程表 each say
// what happened and offer the whole save; the file is left as it lies, and the new file
// holds every record and the change not yet saved.
TEST_F(FileCommandsTest, AFileThatGoesBadGoesOrIsReplacedWhileOpenIsOfferedTheWholeSaveAtEveryCommand) {
    UseProgramTemplate();
    const fs::path sound = dir / "整.qh";
    CourseFileBuilder(sound).SampleRows(2).Finish();
    const fs::path other = dir / "别的.qh";
    CourseFileBuilder(other).SampleRows(1).Finish();
    const fs::path course = dir / "a.qh";
    const std::string damaged = "课程表文件已损坏(例如磁盘或U盘出错),不能再保存到这个文件.";
    const std::string diskError = "读写课程表文件时出错(磁盘故障、U盘被拔出或网络中断),这次没有写入这个文件.";
    const std::string unfinished = "课程表文件上次的保存没有完成(程序中断、断电或U盘拔出),文件开头仍是SQLite数据库的标记,"
                                   "旁边留着那次保存的日志文件,不能再保存到这个文件.";
    std::optional<FailingReads> failing;
    // A disk fault: the file's bytes changed, its size and time not.
    const auto keepingTime = [&](std::function<void()> damage) {
        return [&, damage] { ChangeKeepingTime(course, damage); };
    };
    struct Row {
        const char* what;
        std::function<void()> damage;
        std::string saveSaid;    // before the question at 保存 and at the close's save
        std::string backupSaid;  // after the backup's failure
        // The file's look tells it (JudgeOpenFile), without a connection: the close offers
        // the whole save in place of its question on changes.
        bool seenByItsLook = false;
    };
    const Row rows[] = {
        {"page-size field garbled", keepingTime([&] { GarblePageSize(course); }),
         damaged + "\r\nSQLite的报告:file is not a database", CourseCopyFailureText(kCopyDamagedCourseFile)},
        {"page reads failing", keepingTime([&] { failing.emplace(course); }),
         diskError + "\r\nSQLite的报告:disk I/O error", "读取要复制的文件时出错(磁盘故障、U盘被拔出或网络中断)."},
        {"every read failing", keepingTime([&] { failing.emplace(course, 0); }), diskError, diskError, true},
        {"first sector garbage",
         keepingTime([&] { WriteFileBytes(course, std::string(512, 'Z') + ReadFileBytes(course).substr(512)); }), damaged,
         damaged, true},
        {"plain header, schema page garbage", keepingTime([&] {
             std::string bytes = ReadFileBytes(course);
             bytes.replace(0, kSignature.size(), std::string(kSqliteFileHeader.begin(), kSqliteFileHeader.end()));
             WriteFileBytes(course, bytes);
             WriteGarbagePage(course, 1);
         }),
         damaged + "\r\nSQLite的报告:database disk image is malformed", CourseCopyFailureText(kCopyDamagedCourseFile)},
        {"deleted", [&] { fs::remove(course); },
         "课程表文件已经不在原来的位置(被删除、移走,或U盘被拔出),不能再保存到这个文件.",
         "课程表文件已经不在原来的位置(被删除、移走,或U盘被拔出),不能再保存到这个文件.", true},
        {"replaced", [&] { ReplaceWithAnotherFile(other, course); },
         "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.",
         "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.", true},
        {"a save cut short, SQLite's header and its journal left", [&] {
             EXPECT_EQ(WriteJetHeader(course), 1);
             WriteFileBytes(dir / "a.qh-journal", "\xd9\xd5\x05\xf9 the journal of a save cut short");
         },
         unfinished, unfinished, true},
    };
    // The file as it lies: its bytes, or nothing.
    const auto lying = [&]() -> std::optional<std::string> {
        if (!fs::exists(course)) return std::nullopt;
        return ReadFileBytes(course);
    };
    enum class Command { Save, Close, Backup };
    ProgramDocument program(host, doc);
    CCourseDoc& real = program.doc;
    int round = 0;
    for (const Row& row : rows) {
        for (const Command command : {Command::Save, Command::Close, Command::Backup}) {
            SCOPED_TRACE(std::string(row.what) + ", command " + std::to_string(static_cast<int>(command)));
            fs::copy_file(sound, course, fs::copy_options::overwrite_existing);
            fs::remove(dir / "a.qh-journal");
            host.Clear();
            ASSERT_TRUE(OpenedQuietly(course)) << (Texts().empty() ? "" : Texts()[0]);
            real.AddSubjectInfo(jgSubjectInfo{"099", "书法", "书", 1}, 0);
            row.damage();
            const std::optional<std::string> bytes = lying();
            const fs::path saved = dir / ("新" + std::to_string(++round) + ".qh");
            const fs::path backup = dir / "备份.qh";
            host.Clear();
            std::vector<std::string> expected;
            if (command == Command::Save) {
                host.Answer(MsgResult::Yes);
                host.AnswerFile(saved.string());
                commands.OnSaveCourse();
                expected = {row.saveSaid + "\r\n" + kSaveWholeQuestion};
            } else if (command == Command::Close) {
                host.Answer(MsgResult::Ok);
                host.Answer(MsgResult::Yes);
                if (!row.seenByItsLook) host.Answer(MsgResult::Yes);
                host.AnswerFile(saved.string());
                EXPECT_TRUE(commands.CanClose());
                expected = {"您当前正在操作课程表:" + real.CourseName() + "\r\n是否真的要关闭本软件?"};
                if (row.seenByItsLook)
                    expected.push_back(row.saveSaid + "\r\n" + kClosingLosesWork + "\r\n" + kSaveWholeQuestion);
                else
                    expected.insert(expected.end(),
                                    {"课程表数据有变动,是否保存?", row.saveSaid + "\r\n" + kSaveWholeQuestion});
            } else {
                host.Answer(MsgResult::Yes);
                host.AnswerFile(saved.string());
                answers = {backup.string()};
                commands.OnBackupCourse();
                expected = {backup.string() + "\r\n备份课程表失败!\r\n" + row.backupSaid + "\r\n" + kSaveWholeQuestion};
                EXPECT_FALSE(fs::exists(backup));
            }
            failing.reset();
            EXPECT_EQ(Texts(), expected);
            EXPECT_EQ(host.PendingAnswers(), 0u);
            EXPECT_EQ(lying(), bytes);
            EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
            EXPECT_EQ(real.FilePath(), saved.string());
            EXPECT_FALSE(real.IsChanged());
            ExpectReopensWithTheSubjectAdded(real, saved, dir / "检查.db");
        }
    }
}

// A timetable whose disk fills up (a USB stick): 保存 and the save of the program's close say
// so and offer the whole save. 否 keeps the work; 是 writes the new file in another place,
// whole with the change, and the file on the full disk is left as it was. A disk full as
// SQLite meets it, and a small file system filled up (where one can be mounted).
TEST_F(FileCommandsTest, AFullDiskOffersTheWholeSaveAtSaveAndAtClosing) {
    UseProgramTemplate();
    const fs::path sound = dir / "整.qh";
    CourseFileBuilder(sound).SampleRows(2).Finish();
    const SmallDiskFolder smallDisk(dir / "小盘", 1024 * 1024);
    fs::create_directory(dir / "满");
    std::optional<FullDisk> full;
    struct Disk {
        const char* what;
        fs::path folder;
        std::function<void()> fill;
        std::function<void()> empty;
        bool possible;
    };
    const Disk disks[] = {
        {"full as SQLite meets it", dir / "满", [&] { full.emplace(dir / "满"); }, [&] { full.reset(); }, true},
        {"a small disk filled up", dir / "小盘", [&] { smallDisk.FillUp(); }, [&] { fs::remove(dir / "小盘" / "填满"); },
         smallDisk.ok()},
    };
    const std::string offer = "课程表文件所在的磁盘已满,这次保存没有写入这个文件(腾出磁盘空间后可以再保存到这个文件)."
                              "\r\nSQLite的报告:database or disk is full\r\n" +
                              kSaveWholeQuestion;
    ProgramDocument program(host, doc);
    CCourseDoc& real = program.doc;
    int round = 0;
    for (const Disk& disk : disks) {
        if (!disk.possible) continue;
        for (const bool closing : {false, true}) {
            SCOPED_TRACE(std::string(disk.what) + (closing ? ", closing" : ", 保存"));
            const fs::path course = disk.folder / "a.qh";
            fs::copy_file(sound, course, fs::copy_options::overwrite_existing);
            host.Clear();
            ASSERT_TRUE(OpenedQuietly(course)) << (Texts().empty() ? "" : Texts()[0]);
            real.AddSubjectInfo(jgSubjectInfo{"099", "书法", "书", 1}, 0);
            disk.fill();
            const std::string bytes = ReadFileBytes(course);

            // 否: the work stays, and so does the program.
            host.Clear();
            if (closing) {
                host.Answer(MsgResult::Ok);
                host.Answer(MsgResult::Yes);
            }
            host.Answer(MsgResult::No);
            if (closing) EXPECT_FALSE(commands.CanClose());
            else commands.OnSaveCourse();
            EXPECT_EQ(Texts().back(), offer);
            EXPECT_TRUE(real.IsChanged());
            EXPECT_EQ(ReadFileBytes(course), bytes);

            const fs::path saved = dir / ("新" + std::to_string(++round) + ".qh");
            host.Clear();
            if (closing) {
                host.Answer(MsgResult::Ok);
                host.Answer(MsgResult::Yes);
            }
            host.Answer(MsgResult::Yes);
            host.AnswerFile(saved.string());
            if (closing) EXPECT_TRUE(commands.CanClose());
            else commands.OnSaveCourse();
            EXPECT_EQ(Texts().back(), offer);
            EXPECT_EQ(host.PendingAnswers(), 0u);
            EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
            EXPECT_FALSE(real.IsChanged());
            disk.empty();
            EXPECT_EQ(ReadFileBytes(course), bytes);
            EXPECT_EQ(FileProblem(course, dir / "检查.db"), "");
            ExpectReopensWithTheSubjectAdded(real, saved, dir / "检查.db");
        }
    }
    if (!smallDisk.ok()) GTEST_SKIP() << "a small disk filled up not tried: no file system can be mounted here";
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
