// Damaged and changing files: backups of a file that is no regular file, no whole timetable,
// damaged or rewritten while read, and a timetable whose file goes bad, goes, is replaced or
// fills its disk while open, offered the whole save into a new file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/course_shell_document.h"
#include "app/file_commands_fixtures.h"
#include "document/course_doc.h"
#include "document/file_signature.h"
#include "platform/db.h"
#include "platform/file_replace.h"
#include "support/child_process.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/held_connection.h"
#include "support/non_regular_files.h"
#include "support/read_only_file.h"

namespace file_commands_test {
namespace {

// A backup that holds the file's damage as it is, after the backup's path, where every
// index agrees with its table; then SQLite's findings.
const std::string kBackupOfDamage = "\r\n课程表已备份.\r\nSQLite检查发现课程表文件有损坏,备份按文件原样保存,"
                                    "其中也有这个损坏.\r\n表中现有的记录都能读取.\r\nSQLite的检查结果:";

// The same where an index and its table disagree.
const std::string kBackupOfMissing = "\r\n课程表已备份.\r\nSQLite检查发现课程表文件有损坏,备份按文件原样保存,"
                                     "其中也有这个损坏.\r\n有的索引与其表的记录不符,表中可能缺少了记录.\r\nSQLite的检查结果:";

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
        EXPECT_TRUE(FileHolds(course, bytes));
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
    EXPECT_TRUE(FileHolds(course, bytes));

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
    EXPECT_TRUE(FileHolds(course, mended));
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
    EXPECT_TRUE(FileHolds(course, bytes));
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
        return backup.string() + "\r\n备份课程表失败!\r\n" + why + "\r\n" + kInsteadOfBackup + "\r\n" +
               kSaveWholeQuestion;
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
        EXPECT_TRUE(FileHolds(course, bytes));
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
// other wrote nothing and said why: the file changed during the copy, it is no timetable, or,
// caught half-rewritten and still so under the lock, it is damaged, and the whole save is
// offered in place of the backup, saying where the window goes on.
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
    const std::vector<std::string> reasons = {
        ReplaceFailureText(kReplaceSourceChanged), CourseCopyFailureText(kCopyNotCourseFile),
        CourseCopyFailureText(kCopyDamagedCourseFile) + "\r\n" + std::string(kWholeSaveInsteadOfBackupText)};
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
    EXPECT_TRUE(FileHolds(course, before));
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
    EXPECT_TRUE(FileHolds(course, before));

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
// timetable put in its place, also within the tick of the file's time. 保存, the save of the
// program's close and 备份课程表 each say what happened and offer the whole save; the file is
// left as it lies, and the new file holds every record and the change not yet saved.
TEST_F(FileCommandsTest, AFileThatGoesBadGoesOrIsReplacedWhileOpenIsOfferedTheWholeSaveAtEveryCommand) {
    UseProgramTemplate();
    const fs::path sound = dir / "整.qh";
    CourseFileBuilder(sound).SampleRows(2).Finish();
    const fs::path other = dir / "别的.qh";
    CourseFileBuilder(other).SampleRows(1).Finish();
    const fs::path course = dir / "a.qh";
    // A colleague's 新建 onto the name, of counter 2, where the timetable was saved since it was made.
    const fs::path made = dir / "新建的.qh";
    ASSERT_EQ(NewCourseFile(made, CFileCommands::TemplatePath(), host), 0);
    for (int save = 0; save < 2; ++save) {
        SignedFileConnection c(sound, host);
        ASSERT_TRUE(c.HeaderRestored());
        c.Connect().Exec("CREATE TABLE beiyong(x); DROP TABLE beiyong;");
        c.Disconnect();
        ASSERT_EQ(c.Sign(), 1);
    }
    ASSERT_GT(BigEndian32(reinterpret_cast<const unsigned char*>(ReadFileBytes(sound).data()) + 24),
              BigEndian32(reinterpret_cast<const unsigned char*>(ReadFileBytes(made).data()) + 24));
    const std::string damaged = "课程表文件已损坏(例如磁盘或U盘出错),不能再保存到这个文件.";
    const std::string replaced = "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.";
    const std::string diskError = "读写课程表文件时出错(磁盘故障、U盘被拔出或网络中断),这次没有写入这个文件.";
    const std::string unfinished = "课程表文件上次的保存没有完成(程序中断、断电或U盘拔出),文件开头仍是SQLite数据库的标记,"
                                   "旁边留着那次保存的日志文件,不能再保存到这个文件.";
    std::optional<FailingReads> failing;
    // A database's bytes with the change counter SQLite's commit leaves (and its valid-for
    // number) set to the four bytes `counter`.
    const auto WithCounter = [](std::string bytes, const std::string& counter) {
        for (const std::size_t at : {24, 92}) bytes.replace(at, 4, counter);
        return bytes;
    };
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
        {"replaced", [&] { ReplaceWithAnotherFile(other, course); }, replaced, replaced, true},
        // Within the tick of the file's time (a FAT stick keeps 2 s), a whole database put in its
        // place is no fault of the disk, whatever its identity and counter: another timetable, a
        // colleague's 新建, an older copy of this one.
        {"another timetable put in its place within one tick", keepingTime([&] {
             WriteFileBytes(course, WithCounter(ReadFileBytes(other), std::string("\x7f\x00\x00\x01", 4)));
         }),
         replaced, replaced, true},
        {"another timetable of an earlier counter within one tick", keepingTime([&] {
             WriteFileBytes(course, WithCounter(ReadFileBytes(other), std::string(4, '\0')));
         }),
         replaced, replaced, true},
        {"a colleague's 新建 within one tick", keepingTime([&] { WriteFileBytes(course, ReadFileBytes(made)); }),
         replaced, replaced, true},
        {"an older copy of this timetable within one tick", keepingTime([&] {
             const std::string bytes = ReadFileBytes(course);
             const std::uint32_t counter = BigEndian32(reinterpret_cast<const unsigned char*>(bytes.data()) + 24);
             std::string older(4, '\0');
             for (int i = 0; i < 4; ++i) older[i] = static_cast<char>((counter - 1) >> (24 - 8 * i));
             WriteFileBytes(course, WithCounter(bytes, older));
         }),
         replaced, replaced, true},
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
                expected = {backup.string() + "\r\n备份课程表失败!\r\n" + row.backupSaid + "\r\n" + kInsteadOfBackup +
                            "\r\n" + kSaveWholeQuestion};
                EXPECT_FALSE(fs::exists(backup));
            }
            failing.reset();
            EXPECT_EQ(Texts(), expected);
            EXPECT_EQ(host.PendingAnswers(), 0u);
            EXPECT_EQ(fs::exists(course), bytes.has_value());
            if (bytes) {
                EXPECT_TRUE(FileHolds(course, *bytes));
            }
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
            EXPECT_TRUE(FileHolds(course, bytes));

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
            EXPECT_TRUE(FileHolds(course, bytes));
            EXPECT_EQ(FileProblem(course, dir / "检查.db"), "");
            ExpectReopensWithTheSubjectAdded(real, saved, dir / "检查.db");
        }
    }
    if (!smallDisk.ok()) GTEST_SKIP() << "a small disk filled up not tried: no file system can be mounted here";
}

}  // namespace
}  // namespace file_commands_test
