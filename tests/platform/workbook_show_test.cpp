/*
 * Tests for showWorkbook, which asks a WorkbookTargetChooser for a path, saves the workbook there
 * and passes the saved path to a WorkbookOpener, and for WorkbookDialogFolder, which picks the
 * folder a workbook dialog starts in. Each showWorkbook test installs a ScriptedHost first, so
 * message boxes are recorded rather than shown. The tests then check the returned ShowOutcome, the
 * recorded messages, the opener's calls and what is left in a TempDir. Workbook::save is also
 * tested on its own: it returns an empty result on success and an error carrying systemText on
 * failure.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>

#include "platform/file_replace.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_show.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/read_only_file.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a workbook whose cell at row 1, column 1 holds the given text, so a file read
// back shows which save wrote it.
Workbook OneCell(const char* text) {
    Workbook wb = Workbook::create();
    wb.setText(1, 1, text);
    return wb;
}

// Declines every time, like a dialog closed without choosing; showWorkbook must then return
// Cancelled and write nothing.
class CancelChooser : public WorkbookTargetChooser {
public:
    std::optional<std::string> chooseTarget(const std::string&) override { return std::nullopt; }
};

// Returns the same path whatever name is suggested, so a test can aim a save at a place where it
// must fail.
class FixedChooser : public WorkbookTargetChooser {
public:
    explicit FixedChooser(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> chooseTarget(const std::string&) override { return path_; }

private:
    std::string path_;
};

// Fails for every path, which drives showWorkbook into its OpenFailed branch after the save has
// succeeded.
class FailingOpener : public WorkbookOpener {
public:
    bool open(const std::string&) override { return false; }
};

}  // namespace

TEST(WorkbookShow, SavesUnderTheDefaultNameAndOpens) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    FolderTargetChooser chooser(dir.path().string());
    RecordingOpener opener;
    EXPECT_EQ(showWorkbook(OneCell("一"), "课程表.xlsx", chooser, opener), ShowOutcome::Opened);
    // The first file now exists, so a second save under the same default name must land under a
    // name with " (2)" before the extension instead of overwriting it.
    EXPECT_EQ(showWorkbook(OneCell("二"), "课程表.xlsx", chooser, opener), ShowOutcome::Opened);
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], (dir / "课程表.xlsx").string());
    EXPECT_EQ(opener.opened[1], (dir / "课程表 (2).xlsx").string());
    auto second = ReadFirstSheet(opener.opened[1], nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->at(1, 1).Get<std::string>(), "二");
    // A save and an open that both succeed show no message at all.
    EXPECT_TRUE(host.messages.empty());
}

TEST(WorkbookShow, CancelSavesNothing) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    CancelChooser chooser;
    RecordingOpener opener;
    EXPECT_EQ(showWorkbook(OneCell("x"), "课程表.xlsx", chooser, opener), ShowOutcome::Cancelled);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(host.messages.empty());
    // Cancelling must leave the folder empty, with not even a partly written file in it.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A workbook that cannot be written at the place chosen says so, with the reason: the path,
// the workbook's failure, why. Nothing is made there, and what was there stays.
TEST(WorkbookShow, FailedSaveShowsTheErrorAndLeavesNoFile) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    RecordingOpener opener;
    // A folder that takes the target's name, so a save to "taken.xlsx" meets a directory where a
    // file should be.
    fs::create_directory(dir / "taken.xlsx");
    struct Case {
        fs::path target;
        std::string reason;
    };
    std::vector<Case> cases = {
        {dir / "missing" / "a.xlsx", "这个文件夹不存在,请选择其他位置."},
        {dir / "taken.xlsx", "这个名字是一个文件夹,请选择其他位置或名字."},
    };
    // A link another user put in a shared folder, at one of the user's private files.
    if (::geteuid() == 0) {
        // Only root can give the link another owner, so this case is added only when running as
        // root.
        WriteFileBytes(dir / "notes.txt", "private notes");
        fs::create_directory(dir / "共享");
        // World-writable with the sticky bit set, like a shared temporary folder.
        fs::permissions(dir / "共享", fs::perms(01777));
        fs::create_symlink(dir / "notes.txt", dir / "共享" / "课表.xlsx");
        // lchown changes the owner of the link itself, not of notes.txt, so the link belongs to
        // another user while its target stays the user's.
        ASSERT_EQ(::lchown((dir / "共享" / "课表.xlsx").c_str(), kOtherUserId, kOtherUserId), 0);
        // The expected reason is taken from ReplaceFailureText, so the message must use the
        // replace code's own wording for this failure.
        cases.push_back({dir / "共享" / "课表.xlsx", ReplaceFailureText(kReplaceOtherUsersLink)});
    }
    // Records every path under the folder, so the comparison after the loop shows that no failed
    // save created or removed anything.
    std::set<fs::path> before;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) before.insert(e.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        // Clearing before each case lets the check below require exactly one message for that case
        // alone.
        host.Clear();
        FixedChooser chooser(c.target.string());
        EXPECT_EQ(showWorkbook(OneCell("x"), "a.xlsx", chooser, opener), ShowOutcome::SaveFailed);
        ASSERT_EQ(host.messages.size(), 1u);
        // The text is the target path, a CRLF, the fixed failure line, a CRLF and the case's
        // reason.
        EXPECT_EQ(host.messages[0].text, c.target.string() + "\r\n保存工作簿失败!\r\n" + c.reason);
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
    }
    EXPECT_TRUE(opener.opened.empty());
    std::set<fs::path> after;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) after.insert(e.path());
    EXPECT_EQ(after, before);
    if (::geteuid() == 0) {
        // The link's target keeps its content, so the refused save did not write through the link.
        EXPECT_EQ(ReadFileBytes(dir / "notes.txt"), "private notes");
    }
}

TEST(WorkbookShow, FailedSaveKeepsTheExistingFile) {
    TempDir dir;
    const std::string path = (dir / "old.xlsx").string();
    // Writes a good file first, so the failed save below has an existing file to replace.
    ASSERT_FALSE(OneCell("old").save(path));
    Workbook bad = Workbook::create();
    bad.setText(1, 1, std::string(40000, 'x'));  // longer than a cell may hold
    auto err = bad.save(path);
    ASSERT_TRUE(err);
    // A failed save reports a non-empty system text alongside its error.
    EXPECT_FALSE(err->systemText.empty());
    auto back = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(1, 1).Get<std::string>(), "old");
    // Exactly one entry means the failed save left no temporary file behind next to the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WorkbookShow, FailedOpenNamesTheSavedPath) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    FolderTargetChooser chooser(dir.path().string());
    FailingOpener opener;
    std::string saved;
    // The fifth argument receives the path that was actually written, so the caller can still name
    // it when opening fails.
    EXPECT_EQ(showWorkbook(OneCell("x"), "统计.xlsx", chooser, opener, &saved), ShowOutcome::OpenFailed);
    EXPECT_EQ(saved, (dir / "统计.xlsx").string());
    EXPECT_TRUE(fs::exists(saved));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "工作簿已保存到:" + saved + "\r\n但无法用默认程序打开它。");
    // This message has an empty caption, unlike the save-failure messages.
    EXPECT_EQ(host.messages[0].caption, "");
}

TEST(WorkbookShow, SavedFileGetsTheUsualMode) {
    TempDir dir;
    // The umask is set only around the save and restored before any ASSERT, so a failing check
    // cannot leave the process with a changed umask.
    const mode_t old = umask(022);
    const std::string path = (dir / "m.xlsx").string();
    const bool saved = !OneCell("x").save(path);
    umask(old);
    ASSERT_TRUE(saved);
    // With umask 022 a file created with 0666 ends up 0666 & ~022 = 0644: the owner reads and
    // writes, group and others only read.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// The dialogs of exports and of imports start in the folder their kind chose in last, else
// in the open timetable's folder, else at home; a folder that is gone or is no folder is
// passed over.
TEST(WorkbookShow, WorkbookDialogFolderPassesOverFoldersThatAreGone) {
    TempDir dir;
    const fs::path last = dir / "导出", school = dir / "课表", linked = dir / "链接";
    fs::create_directories(last);
    fs::create_directories(school);
    // The last folder reached through a symlink is returned as the link's path, not resolved to
    // its target.
    fs::create_directory_symlink(last, linked);
    WriteFileBytes(dir / "文件", "x");
    const std::string timetable = (school / "2025秋.qh").string();
    const struct {
        std::string last, timetable, want;
    } cases[] = {
        {last.string(), timetable, last.string()},
        {linked.string(), timetable, linked.string()},
        {"", timetable, school.string()},
        {(dir / "没有").string(), timetable, school.string()},
        {(dir / "文件").string(), timetable, school.string()},
        {(dir / "没有").string(), (dir / "没有" / "a.qh").string(), "/home/u"},
        {"", "", "/home/u"},
        {"", "a.qh", "/home/u"},  // a bare name has no folder
    };
    // Every folder here can be written, so exports and imports must give the same answer for every
    // case.
    for (const DialogFile file : {DialogFile::Written, DialogFile::Read})
        for (const auto& c : cases)
            EXPECT_EQ(WorkbookDialogFolder(c.last, c.timetable, "/home/u", file), c.want)
                << c.last << " | " << c.timetable << " | " << static_cast<int>(file);
}

// A folder that cannot be written is passed over by an export, and not by an import, which
// only reads there.
TEST(WorkbookShow, WorkbookDialogFolderPassesOverAFolderThatCannotBeWrittenOnlyForAnExport) {
    TempDir dir;
    WriteFileBytes(dir / "a.qh", "x");
    const fs::path locked = dir / "只读";
    // Root writes anywhere but on a read-only mount.
    std::optional<ReadOnlyCopy> mounted;
    // Root can write into a folder whatever its permission bits, so as root only a read-only mount
    // makes the folder unwritable, and the test is skipped when none can be made.
    if (::geteuid() == 0) {
        mounted.emplace(dir / "a.qh", locked, "a.qh");
        if (!mounted->ok()) GTEST_SKIP() << "no read-only mount can be made here";
    } else {
        fs::create_directories(locked);
        // Removes every write bit, which blocks writes only for a user who is not root.
        fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    const std::string timetable = (dir / "a.qh").string(), lockedTimetable = (locked / "a.qh").string();
    // The last folder is unwritable, so an export falls back to the folder of the open timetable.
    EXPECT_EQ(WorkbookDialogFolder(locked.string(), timetable, "/home/u", DialogFile::Written), dir.path().string());
    // With no last folder and the timetable inside the unwritable folder, an export falls through
    // to the home folder.
    EXPECT_EQ(WorkbookDialogFolder("", lockedTimetable, "/home/u", DialogFile::Written), "/home/u");
    EXPECT_EQ(WorkbookDialogFolder(locked.string(), timetable, "/home/u", DialogFile::Read), locked.string());
    EXPECT_EQ(WorkbookDialogFolder("", lockedTimetable, "/home/u", DialogFile::Read), locked.string());
    // Gives the owner back write access in the permission branch only; the mount branch changed no
    // permission bits.
    if (!mounted) fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
}
