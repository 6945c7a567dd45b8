// A file changed on disk while open, and the whole save into a new file: the places it
// cannot write, the modes and links of the files it writes, disks that fail, and the files
// left by a save cut short.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "document/course_save_fixtures.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/db.h"
#include "platform/file_replace.h"
#include "support/child_process.h"
#include "support/course_file_builder.h"
#include "support/document_on_disk.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/non_regular_files.h"
#include "support/read_only_file.h"
#include "support/school_builder.h"
#include "support/school_file.h"
#include "support/scoped_umask.h"
#include "support/scripted_host.h"

namespace course_save_test {
namespace {

// ---- a file changed on disk ----

// The open file replaced by another school with more classes per grade, then a grade
// deleted: written incrementally into the other file, the delete would leave that
// grade's other classes, lessons and course assignments behind.
TEST_F(CourseSaveTest, AFileReplacedWhileOpenIsNeverWrittenInto) {
    SchoolDoc small, large;
    BuildGrades(small, 2);
    BuildGrades(large, 5);
    file = dir / "school.qh";
    const fs::path other = dir / "other.qh";
    WriteSchoolFile(file, small);
    WriteSchoolFile(other, large);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);

    // As long as the file is as the document left it, saves ask nothing.
    doc.SetSchoolJiancheng("一中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    doc.SetSchoolJiancheng("二中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());

    fs::copy_file(other, file, fs::copy_options::overwrite_existing);
    const std::string replacement = ReadFileBytes(file);
    doc.DeleteGradeInfo(doc.Data().GradeInfo.working.GetById("000"), 1);
    ASSERT_EQ(doc.Data().BanjiInfo.deletes.GetCount(), 2);

    // No, Yes and the dialog cancelled (the user's choice), Yes and a file that cannot be
    // made (said why): nothing written, every change kept.
    struct Refusal {
        const char* name;
        MsgResult answer;
        std::optional<std::string> path;
        std::optional<std::string> reason;
    };
    const Refusal refusals[] = {
        {"no", MsgResult::No, std::nullopt, std::nullopt},
        {"cancelled dialog", MsgResult::Yes, "", std::nullopt},
        {"missing folder", MsgResult::Yes, (dir / "无此文件夹" / "新.qh").string(), "这个文件夹不存在,请选择其他位置."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        host.Clear();
        host.Answer(r.answer);
        if (r.path) host.AnswerFile(*r.path);
        // A place that cannot take the file asks for another: cancelled.
        if (r.reason) host.AnswerFile("");
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        EXPECT_TRUE(doc.SaveDeclined());
        ASSERT_EQ(host.messages.size(), r.reason ? 2u : 1u);
        EXPECT_EQ(host.messages[0].text,
                  "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n"
                  "是否把当前课程表完整保存为一个新的课程表文件?");
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        if (r.reason) {
            EXPECT_EQ(host.messages[1].text, *r.reason);
        }
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_TRUE(FileHolds(file, replacement));
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_EQ(doc.Data().GradeInfo.deletes.GetCount(), 1);
        EXPECT_EQ(doc.Data().BanjiInfo.deletes.GetCount(), 2);
        EXPECT_EQ(doc.Data().CourseAll.deletes.GetCount(), 4);
        EXPECT_EQ(doc.FilePath(), file.string());
        EXPECT_TRUE(host.movedTo.empty());
    }
    EXPECT_FALSE(fs::exists(dir / "无此文件夹"));

    // Yes and a new file: the whole timetable is written there, and it is the open file.
    const fs::path replaced = file;
    const fs::path saved = dir / "另存.qh";
    host.Clear();
    host.Answer(MsgResult::Yes);
    host.AnswerFile(saved.string());
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_TRUE(FileHolds(replaced, replacement));
    EXPECT_EQ(doc.FilePath(), saved.string());
    EXPECT_EQ(ReadFileBytes(saved).substr(0, 15), kSignature);
    file = saved;
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(Count("BanjiInfo"), 2);
    EXPECT_EQ(Count("BanjiInfo WHERE ID LIKE '000%'") + Count("CourseAll WHERE banji LIKE '000%'") +
                  Count("TeacherXuanke WHERE banji LIKE '000%'") + Count("GradeXuanke WHERE grade = '000'"),
              0);
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "二中");

    // The next save goes into the new file, asking nothing; it reopens as saved.
    host.Clear();
    doc.SetSchoolJiancheng("三中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(FileHolds(replaced, replacement));
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(saved.string()), 1);
    EXPECT_EQ(doc.WorkingSchool().info.SchoolJiancheng, "三中");
    EXPECT_EQ(doc.Data().CourseAll.working.GetCount(), 4);
}

// ---- the whole save ----

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

fs::perms ModeOf(const fs::path& file) { return fs::status(file).permissions() & fs::perms::mask; }

// Every wait on the file shows the wait cursor (the open, the save with its write lock, the
// save of a close, the whole save), and no question or file dialog comes under it.
TEST_F(WholeSaveTest, TheWaitCursorCoversEveryWaitOnTheFileAndNoQuestion) {
    using Event = ScriptedHost::Event;
    // The host's events as "(" and ")" for the wait cursor, "M" for a message and "F" for
    // the file dialog.
    const auto shape = [&] {
        std::string out;
        for (Event e : host.events) {
            if (e == Event::BeginWait) out += '(';
            if (e == Event::EndWait) out += ')';
            if (e == Event::Message) out += 'M';
            if (e == Event::ChooseFile) out += 'F';
        }
        return out;
    };
    {
        SchoolDoc school;
        BuildGrades(school, 2);
        WriteSchoolFile(dir / "甲.qh", school);
    }
    file = dir / "甲.qh";
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_EQ(shape(), "()");

    doc.SetSchoolJiancheng("一中");
    int depthAtLock = -1;
    int saved = 0;
    {
        const BeforeSaveLock lookAtLock([&] { depthAtLock = host.waitDepth; });
        host.Clear();
        saved = doc.SaveCourseFile();
    }
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(shape(), "()");
    EXPECT_EQ(depthAtLock, 1);

    doc.SetSchoolJiancheng("二中");
    host.Clear();
    host.Answer(MsgResult::Yes);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    EXPECT_EQ(shape(), "M()");

    OpenChanged(dir / "乙.qh");
    ReplaceOpenFile();
    ASSERT_EQ(SaveWholeTo(dir / "新.qh"), 1);
    EXPECT_EQ(shape(), "()MF()");
    EXPECT_EQ(host.waitDepth, 0);
}

// Each place the whole save cannot write says why, and the dialog comes again (here
// cancelled); nothing is written anywhere (every name of the folder leads to what it led
// to), and the changes stay for another try.
TEST_F(WholeSaveTest, APlaceItCannotWriteIsNamedAndEveryChangeKept) {
    OpenChanged(dir / "甲.qh");
    const std::string replacement = ReplaceOpenFile();
    const ReadOnlyCopy readOnly(Template(), dir / "ro", "只读.qh");
    const SmallDiskFolder smallDisk(dir / "small", 64 * 1024);
    const fs::path lockedFolder = dir / "locked";
    const ReadOnlyFolder locked(lockedFolder);
    struct Case {
        const char* name;
        fs::path path;
        std::string reason;
        bool possible;
    };
    std::vector<Case> cases = {
        {"the program's template", Template(), "不能保存到程序的模板文件,请选择其他位置.", true},
        {"a read-only file", readOnly.path(), "该文件是只读的(只读文件或只读磁盘),不能保存到这个文件.", readOnly.ok()},
        {"a folder that cannot be written", lockedFolder / "新.qh",
         "不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.", locked.ok()},
        {"a full disk", dir / "small" / "新.qh", "磁盘空间不足,不能保存到这个位置.请腾出磁盘空间或选择其他位置.",
         smallDisk.ok()},
    };
    fs::create_directory(dir / "特殊");
    const std::vector<NonRegularTarget> special = MakeNonRegularTargets(dir / "特殊", ".qh");
    for (const NonRegularTarget& t : special)
        cases.push_back({t.what.c_str(), t.name,
                         "这个名字不是普通文件(管道、套接字或设备),不能保存到这里,请选择其他位置或名字.", true});
    // Each name of the folder with the type and inode of what it names.
    const auto nodesIn = [](const fs::path& folder) {
        std::map<std::string, std::string> nodes;
        for (const std::string& name : NamesIn(folder)) nodes[name] = NodeIdentity(folder / name);
        return nodes;
    };
    std::string notTried;
    for (const Case& c : cases) {
        if (!c.possible) {
            notTried += std::string(notTried.empty() ? "" : ", ") + c.name;
            continue;
        }
        SCOPED_TRACE(c.name);
        const fs::path folder = c.path.parent_path();
        const auto before = nodesIn(folder);
        EXPECT_EQ(SaveWholeTo({c.path, ""}), 0);
        ASSERT_EQ(Texts(), (std::vector<std::string>{kChangedQuestion, c.reason}));
        EXPECT_EQ(host.messages.back().caption, "错误提示");
        EXPECT_EQ(std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::ChooseFile), 2);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_TRUE(doc.SaveDeclined());
        EXPECT_EQ(nodesIn(folder), before);
        EXPECT_TRUE(FileHolds(file, replacement));
        EXPECT_EQ(doc.FilePath(), file.string());
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_TRUE(host.movedTo.empty());
    }
    EXPECT_TRUE(FileHolds(Template(), ReadFileBytes(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh")));
    if (!notTried.empty())
        GTEST_SKIP() << "not tried, as no read-only folder or small disk could be mounted here: " << notTried;
}

// A shared file stays shared when the whole save replaces it; a new file gets the usual mode.
TEST_F(WholeSaveTest, AFileItReplacesKeepsItsMode) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    const fs::path shared = dir / "共享.qh";
    fs::copy_file(Template(), shared);
    fs::permissions(shared, fs::perms(0664));
    ASSERT_EQ(SaveWholeTo(shared), 1);
    EXPECT_EQ(ModeOf(shared), fs::perms(0664));
    EXPECT_EQ(doc.FilePath(), shared.string());
    file = shared;
    ExpectFileHoldsWorkingRows();

    ReplaceOpenFile();
    const mode_t old = ::umask(022);
    const int saved = SaveWholeTo(dir / "新.qh");
    ::umask(old);
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ModeOf(dir / "新.qh"), fs::perms(0644));
}

// 新建 gives a new file the mode the user's umask gives, not the template's (installed 0644): in
// a group folder (umask 002) a colleague opens the new timetable, and its 备份 as well. A file
// that 新建 replaces keeps its own mode.
TEST_F(WholeSaveTest, ANewTimetableGetsTheModeTheUmaskGives) {
    fs::permissions(Template(), fs::perms(0644));
    const fs::path made = dir / "新学期.qh", backup = dir / "新学期备份.qh";
    using Row = std::pair<mode_t, fs::perms>;
    for (const auto& [umask, mode] : {Row{002, fs::perms(0664)}, Row{022, fs::perms(0644)}}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << std::showbase << umask);
        const ScopedUmask set(umask);
        ASSERT_EQ(NewCourseFile(made, Template(), host), 0);
        EXPECT_EQ(ModeOf(made), mode);
        ASSERT_EQ(CopyCourseFile(backup, made, host), 0);
        EXPECT_EQ(ModeOf(backup), mode);
        fs::permissions(made, fs::perms(0640));
        ASSERT_EQ(NewCourseFile(made, Template(), host), 0);
        EXPECT_EQ(ModeOf(made), fs::perms(0640));
        fs::remove(made);
        fs::remove(backup);
    }
    EXPECT_TRUE(host.messages.empty());
}

// A timetable reached through a link is saved whole into the file the link names, and
// saved there again: the link stays.
TEST_F(WholeSaveTest, AFileReachedThroughALinkIsSavedWhereItLies) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    fs::create_directories(dir / "同步");
    fs::copy_file(Template(), dir / "同步" / "乙.qh");
    const fs::path link = dir / "乙.qh";
    fs::create_symlink(fs::path("同步") / "乙.qh", link);
    ASSERT_EQ(SaveWholeTo(link), 1);
    EXPECT_EQ(doc.FilePath(), link.string());
    file = dir / "同步" / "乙.qh";
    ExpectFileHoldsWorkingRows();

    doc.SetSchoolJiancheng("二中");
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "二中");
    EXPECT_EQ(fs::read_symlink(link), fs::path("同步") / "乙.qh");
    EXPECT_EQ(NamesIn(dir / "同步"), std::set<std::string>{"乙.qh"});
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"甲.qh", "乙.qh", "同步"}));
}

// A template that can be read but is damaged is named; nothing is written, and the
// changes stay.
TEST_F(WholeSaveTest, ADamagedTemplateIsNamed) {
    OpenChanged(dir / "甲.qh");
    const std::string replacement = ReplaceOpenFile();
    const std::string good = ReadFileBytes(Template());
    const fs::path foreign = dir / "别的.db";
    {
        Db other(foreign, DbOpenMode::Create);
        other.Exec("CREATE TABLE t(x)");
    }
    const fs::path missingTable = dir / "缺表.qh";
    fs::copy_file(Template(), missingTable);
    ExecOn(missingTable, "DROP TABLE SubjectInfo", appDir.path());
    struct Case {
        const char* name;
        std::string bytes;
    };
    const fs::path leafGarbage = dir / "坏页.qh";
    fs::copy_file(Template(), leafGarbage);
    WriteGarbagePage(leafGarbage, LastLeafPage(leafGarbage, "TeacherInfo"));
    const Case cases[] = {
        {"no database", std::string(4096, 'x')},
        {"another program's database", ReadFileBytes(foreign)},
        {"signed, but no database", kSignature + std::string(4096, 'x')},
        {"a table missing", ReadFileBytes(missingTable)},
        {"a page of a table garbage", ReadFileBytes(leafGarbage)},
    };
    fs::remove(leafGarbage);
    fs::remove(foreign);
    fs::remove(missingTable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Template(), c.bytes);
        const std::set<std::string> before = NamesIn(dir.path());
        EXPECT_EQ(SaveWholeTo(dir / "新.qh"), 0);
        EXPECT_EQ(Texts(), (std::vector<std::string>{
                               kChangedQuestion, "程序的模板文件已损坏:" + Template().string() + "\r\n请重新安装本程序."}));
        EXPECT_EQ(NamesIn(dir.path()), before);
        EXPECT_TRUE(FileHolds(file, replacement));
        EXPECT_EQ(doc.IsChanged(), 1);
    }
    WriteFileBytes(Template(), good);
}

// A whole save killed half-way leaves its part file and SQLite's journal of it beside the
// target: the next save of that target, whole or into the open file, clears them.
TEST_F(WholeSaveTest, PartFilesOfAKilledSaveGoWithTheNextSave) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    const auto killedSave = [&](const fs::path& target) {
        const std::set<std::string> before = NamesIn(dir.path());
        ASSERT_EQ(RunInChild([&] {
                      auto* part = new FileReplacement(target);
                      if (part->Error()) return std::string("no part");
                      WriteFileBytes(part->PartPath(), ReadFileBytes(Template()));
                      auto* c = new SignedFileConnection(part->PartPath(), appDir.path(), *new ScriptedHost);
                      Db& db = c->Connect();
                      db.Exec("BEGIN IMMEDIATE");
                      db.Exec("INSERT INTO SubjectInfo(ID,quancheng,jiancheng,type) VALUES('099','半','半',1)");
                      return std::string();
                  }),
                  "");
        std::set<std::string> left;
        for (const std::string& name : NamesIn(dir.path())) {
            if (before.count(name)) continue;
            left.insert(name);
            fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(*left.begin() + "-journal", *left.rbegin());
    };
    killedSave(dir / "新.qh");
    ASSERT_EQ(SaveWholeTo(dir / "新.qh"), 1);
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"甲.qh", "新.qh"}));

    killedSave(dir / "新.qh");
    doc.SetSchoolJiancheng("二中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"甲.qh", "新.qh"}));
}

// A file made read-only while open (its folder remounted read-only, or its mode changed):
// the save says so and offers the whole save into a new file, as for a replaced file.
TEST_F(WholeSaveTest, AFileMadeReadOnlyWhileOpenIsSavedToANewFile) {
    fs::create_directories(dir / "共享");
    OpenChanged(dir / "共享" / "甲.qh");
    const fs::path opened = file;
    const std::string before = ReadFileBytes(opened);
    const ReadOnlyInPlace readOnly(opened);
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    const std::string question = "该文件是只读的(只读文件或只读磁盘),不能保存到这个文件.\r\n" + kSaveWholeQuestion;

    // No, as often as asked: nothing written, the changes kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        ASSERT_EQ(Texts(), std::vector<std::string>{question});
        EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(doc.SaveDeclined());
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_TRUE(FileHolds(opened, before));
    }

    const fs::path saved = dir / "另存.qh";
    ASSERT_EQ(SaveWholeTo(saved), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{question});
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_EQ(doc.FilePath(), saved.string());
    EXPECT_TRUE(FileHolds(opened, before));
    file = saved;
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "一中");
}

// A timetable this user may write in a folder where the user may make no file (another user's
// folder): the save, whose journal SQLite makes in the folder, says that the folder cannot be
// written, not that the file is read-only, and offers the whole save; the file and the folder
// are left as they were. For root, who writes any folder, a folder of root's that the second
// account saves into.
TEST_F(WholeSaveTest, AWritableFileInAFolderThatCannotBeWrittenIsToldByItsFolder) {
    const fs::path folder = dir / "别人的文件夹";
    fs::create_directories(folder);
    file = folder / "甲.qh";
    {
        SchoolDoc school;
        BuildGrades(school, 2);
        WriteSchoolFile(file, school);
    }
    fs::permissions(file, fs::perms(0666));
    const std::string before = ReadFileBytes(file);
    const std::string question = "课程表文件所在的文件夹不能写入(没有在其中新建文件的权限),而保存时要在这个文件夹中"
                                 "建立日志文件,不能保存到这个文件.\r\n" +
                                 kSaveWholeQuestion;
    const bool root = ::geteuid() == 0;
    if (!root) fs::permissions(folder, fs::perms(0555));
    const std::string wrong = RunInChild(
        [&]() -> std::string {
            if (doc.OpenCourseFile(file.string()) != 1) return "not opened";
            doc.SetSchoolJiancheng("一中");
            host.Clear();
            host.Answer(MsgResult::No);
            if (doc.SaveCourseFile() != 0) return "saved";
            return Texts() == std::vector<std::string>{question} && doc.IsChanged() == 1
                       ? ""
                       : ::testing::PrintToString(Texts());
        },
        root ? std::optional<uid_t>(kOtherUserId) : std::nullopt);
    if (!root) fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(wrong, "");
    EXPECT_TRUE(FileHolds(file, before));
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"甲.qh"});
}

// The save's first write, the header swap before its connection, fails at its write or its
// flush as a failing, full or read-only disk makes it: the save says why as a later fault of
// the same disk does and offers the whole save; the file keeps its signature and bytes. Once
// the fault has passed, the next save goes into the file without a question.
TEST_F(WholeSaveTest, AHeaderSwapThatFailsSaysWhyAndOffersTheWholeSave) {
    fs::create_directories(dir / "盘");
    OpenChanged(dir / "盘" / "甲.qh");
    const std::string before = ReadFileBytes(file);
    struct Case {
        int err;
        std::string cause;
    };
    const Case cases[] = {
        {EIO, "读写课程表文件时出错(磁盘故障、U盘被拔出或网络中断),这次没有写入这个文件."},
        {ENOSPC, "课程表文件所在的磁盘已满,这次保存没有写入这个文件(腾出磁盘空间后可以再保存到这个文件)."},
        {EROFS, "该文件是只读的(只读文件或只读磁盘),不能保存到这个文件."},
    };
    for (const Case& c : cases) {
        for (const auto step : {FailingHeadWrites::Step::Write, FailingHeadWrites::Step::Flush}) {
            SCOPED_TRACE(std::to_string(c.err) + (step == FailingHeadWrites::Step::Write ? " at the write" : " at the flush"));
            const FailingHeadWrites failing(dir / "盘", c.err, step, FailingHeadWrites::Swap::Restore);
            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.SaveCourseFile(), 0);
            EXPECT_EQ(Texts(), std::vector<std::string>{c.cause + "\r\n" + kSaveWholeQuestion});
            EXPECT_TRUE(doc.SaveDeclined());
            EXPECT_EQ(doc.IsChanged(), 1);
            EXPECT_TRUE(FileHolds(file, before));
        }
    }
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
}

// The signature written back after the save committed fails (a failing, full or read-only
// disk): the save is done and says so, the document is saved, and the file, its header left
// as SQLite's, opens as it was saved. The next save signs it again.
TEST_F(WholeSaveTest, ASignatureThatCannotBeWrittenBackAfterTheCommitIsASaveDone) {
    fs::create_directories(dir / "盘");
    OpenChanged(dir / "盘" / "甲.qh");
    const std::string sqliteHeader(kSqliteFileHeader.begin(), kSqliteFileHeader.end());
    for (const int err : {EIO, ENOSPC, EROFS}) {
        SCOPED_TRACE(err);
        doc.SetSchoolJiancheng("校" + std::to_string(err));
        host.Clear();
        {
            const FailingHeadWrites failing(dir / "盘", err, FailingHeadWrites::Step::Write, FailingHeadWrites::Swap::Sign);
            EXPECT_EQ(doc.SaveCourseFile(), 1);
        }
        ASSERT_EQ(Texts(), std::vector<std::string>{"课程表已保存.\r\n但没能把本程序的标记写回文件开头(错误代码:" +
                                                    std::to_string(err) +
                                                    "),文件开头可能仍是SQLite数据库的标记;本程序照常打开这个文件,"
                                                    "下次保存时再写回标记."});
        EXPECT_EQ(host.messages[0].caption, "提示");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(doc.IsChanged(), 0);
        EXPECT_EQ(ReadFileBytes(file).substr(0, 15), sqliteHeader);
        ExpectFileHoldsWorkingRows();
    }
    host.Clear();
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_EQ(doc.WorkingSchool().info.SchoolJiancheng, "校" + std::to_string(EROFS));
    doc.SetSchoolJiancheng("一中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    ExpectFileHoldsWorkingRows();
}

// The timetable's USB stick pulled and plugged back in, or its disk mounted again: the same
// bytes and time under another inode. The file is judged by what it holds, and the save goes
// into it without a question. The same size and time with another change counter or header
// is another file, never written into.
TEST_F(WholeSaveTest, TheSameFileUnderANewIdentityIsSavedInto) {
    OpenChanged(dir / "甲.qh");
    // The file's bytes, changed by `change`, put in its place as a new file with its time.
    const auto putBack = [&](const std::function<void(std::string&)>& change) {
        ChangeKeepingTime(file, [&] {
            std::string bytes = ReadFileBytes(file);
            change(bytes);
            WriteFileBytes(dir / "回来.qh", bytes);
            fs::rename(dir / "回来.qh", file);
        });
    };
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    fs::create_hard_link(file, dir / "原来的.qh");  // its inode is not taken again
    for (const std::size_t at : {std::size_t{27}, std::size_t{60}, std::size_t{1}}) {
        SCOPED_TRACE(at);
        putBack([at](std::string& bytes) { bytes[at] = static_cast<char>(bytes[at] ^ 1); });
        const std::string other = ReadFileBytes(file);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        EXPECT_EQ(Texts(), std::vector<std::string>{kChangedQuestion});
        EXPECT_TRUE(FileHolds(file, other));
        putBack([at](std::string& bytes) { bytes[at] = static_cast<char>(bytes[at] ^ 1); });
    }
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    ASSERT_NE(now.st_ino, before.st_ino);
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "一中");
}

// The whole save's dialog answered with a folder that cannot be written, then with one on a
// full disk, then with one where the new file cannot be renamed into place: each says why
// and the dialog comes again, until a place that takes the file. One save, the new file
// written and open; nothing left in the other three folders.
TEST_F(WholeSaveTest, APlaceThatCannotTakeTheFileAsksForAnother) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    const fs::path lockedFolder = dir / "只读";
    const ReadOnlyFolder locked(lockedFolder);
    fs::create_directory(dir / "满");
    const FullDisk full(dir / "满");
    fs::create_directory(dir / "不能改名");
    int renames = 0;
    struct RenameHook {
        explicit RenameHook(std::function<int(unsigned)> f) { SetCommitRenameForTesting(std::move(f)); }
        ~RenameHook() { SetCommitRenameForTesting(nullptr); }
    } const renameHook([&](unsigned) { return ++renames == 1 ? EACCES : 0; });
    const fs::path saved = dir / "新.qh";
    std::vector<fs::path> places;
    std::vector<std::string> said = {kChangedQuestion};
    // Root where no read-only mount can be made writes any folder.
    if (locked.ok()) {
        places.push_back(lockedFolder / "新.qh");
        said.push_back("不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.");
    }
    places.push_back(dir / "满" / "新.qh");
    said.push_back("磁盘空间不足,不能保存到这个位置.请腾出磁盘空间或选择其他位置.");
    places.push_back(dir / "不能改名" / "新.qh");
    said.push_back("不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.");
    places.push_back(saved);
    ASSERT_EQ(SaveWholeTo(places), 1);
    EXPECT_EQ(Texts(), said);
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::ChooseFile),
              static_cast<std::ptrdiff_t>(places.size()));
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_TRUE(NamesIn(lockedFolder).empty());
    EXPECT_TRUE(NamesIn(dir / "满").empty());
    EXPECT_TRUE(NamesIn(dir / "不能改名").empty());
    EXPECT_EQ(doc.FilePath(), saved.string());
    file = saved;
    ExpectFileHoldsWorkingRows();
}

// The whole save onto a name whose old journal cannot be removed (here a mount on it): the new
// file is in place and holds the work, so the timetable follows it, saved, and the journal
// left beside it is told once after the save; the dialog does not come again.
TEST_F(WholeSaveTest, AWholeSaveBesideAJournalThatCannotGoIsSavedAndSaysSoOnce) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    const fs::path saved = dir / "新.qh";
    WriteFileBytes(saved, "an older file");
    const fs::path journal = RollbackJournalPath(saved);
    WriteFileBytes(journal, "\xd9 the older file's journal");
    {
        const FileThatCannotGo stays(journal);
        if (!stays.ok()) GTEST_SKIP() << "no mount can be made here";
        ASSERT_EQ(SaveWholeTo(saved), 1);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{kChangedQuestion,
                                                 saved.string() + "\r\n课程表已保存.\r\n文件已写到这个位置,但不能删除"
                                                                  "这个名字旁边原有的日志文件(名字后加-journal),"
                                                                  "打开这个文件时会先处理它."}));
    EXPECT_EQ(host.messages.back().caption, "提示");
    EXPECT_EQ(host.messages.back().icon, MsgIcon::Information);
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::ChooseFile), 1);
    EXPECT_EQ(host.PendingAnswers(), 0u);
    EXPECT_EQ(ReadFileBytes(journal), "\xd9 the older file's journal");
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_EQ(doc.FilePath(), saved.string());
    file = saved;
    ExpectFileHoldsWorkingRows();
}

// The new file's disk fails the whole save: the header swap of its part file fails at the
// write or the flush (a failing, full or read-only disk), or the part file's reads fail or
// give zeros (a disk that lost what it was given), so that SQLite finds the copy damaged. The
// template is whole: the save names the disk's fault and asks for another place, which takes
// the file; nothing is left at the failing place.
TEST_F(WholeSaveTest, ATargetDiskThatFailsIsNamedAndAnotherPlaceAskedFor) {
    const fs::path bad = dir / "坏盘";
    fs::create_directory(bad);
    const std::string diskError = "读写这个位置的文件时出错(磁盘故障、U盘被拔出或网络中断),请选择其他位置.";
    std::optional<FailingHeadWrites> failingSwaps;
    std::optional<FailingReads> failingReads;
    struct Case {
        std::string what;
        std::function<void()> fail;
        std::string said;
    };
    std::vector<Case> cases;
    const std::pair<int, std::string> causes[] = {
        {EIO, diskError},
        {ENOSPC, "磁盘空间不足,不能保存到这个位置.请腾出磁盘空间或选择其他位置."},
        {EROFS, "不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置."},
    };
    for (const auto& [err, said] : causes) {
        for (const auto step : {FailingHeadWrites::Step::Write, FailingHeadWrites::Step::Flush}) {
            const bool write = step == FailingHeadWrites::Step::Write;
            cases.push_back({"header swap, errno " + std::to_string(err) + (write ? " at the write" : " at the flush"),
                             [&, err, step] { failingSwaps.emplace(bad, err, step); }, said});
        }
    }
    cases.push_back({"reads failing", [&] { failingReads.emplace(bad); }, diskError});
    for (const std::int64_t from : {0, 8192, 100000})
        cases.push_back({"reads giving zeros from byte " + std::to_string(from),
                         [&, from] { failingReads.emplace(bad, from, FailingReads::Fault::Zeros); }, diskError});
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenChanged(dir / ("甲" + std::to_string(++round) + ".qh"));
        const std::string replacement = ReplaceOpenFile();
        const fs::path saved = dir / ("新" + std::to_string(round) + ".qh");
        c.fail();
        const int result = SaveWholeTo({bad / "新.qh", saved});
        failingSwaps.reset();
        failingReads.reset();
        ASSERT_EQ(result, 1);
        EXPECT_EQ(Texts(), (std::vector<std::string>{kChangedQuestion, c.said}));
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_TRUE(NamesIn(bad).empty());
        EXPECT_TRUE(FileHolds(dir / ("甲" + std::to_string(round) + ".qh"), replacement));
        EXPECT_EQ(doc.FilePath(), saved.string());
        file = saved;
        ExpectFileHoldsWorkingRows();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

}  // namespace
}  // namespace course_save_test
