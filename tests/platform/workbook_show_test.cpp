#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_show.h"
#include "support/file_bytes.h"
#include "support/read_only_file.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

Workbook OneCell(const char* text) {
    Workbook wb = Workbook::create();
    wb.setText(1, 1, text);
    return wb;
}

class CancelChooser : public WorkbookTargetChooser {
public:
    std::optional<std::string> chooseTarget(const std::string&) override { return std::nullopt; }
};

class FixedChooser : public WorkbookTargetChooser {
public:
    explicit FixedChooser(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> chooseTarget(const std::string&) override { return path_; }

private:
    std::string path_;
};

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
    EXPECT_EQ(showWorkbook(OneCell("二"), "课程表.xlsx", chooser, opener), ShowOutcome::Opened);
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], (dir / "课程表.xlsx").string());
    EXPECT_EQ(opener.opened[1], (dir / "课程表 (2).xlsx").string());
    auto second = ReadFirstSheet(opener.opened[1], nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->at(1, 1).Get<std::string>(), "二");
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
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(WorkbookShow, FailedSaveShowsTheErrorAndLeavesNoFile) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    RecordingOpener opener;
    // A folder that does not exist, and a target name taken by a folder.
    fs::create_directory(dir / "taken.xlsx");
    for (const fs::path& target : {dir / "missing" / "a.xlsx", dir / "taken.xlsx"}) {
        SCOPED_TRACE(target.string());
        host.Clear();
        FixedChooser chooser(target.string());
        EXPECT_EQ(showWorkbook(OneCell("x"), "a.xlsx", chooser, opener), ShowOutcome::SaveFailed);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text.rfind("ADO访问出错:保存工作簿 ", 0), 0u) << host.messages[0].text;
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
    }
    EXPECT_TRUE(opener.opened.empty());
    // Nothing but the folder that was there.
    std::vector<fs::path> left;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], dir / "taken.xlsx");
}

TEST(WorkbookShow, FailedSaveKeepsTheExistingFile) {
    TempDir dir;
    const std::string path = (dir / "old.xlsx").string();
    ASSERT_FALSE(OneCell("old").save(path));
    Workbook bad = Workbook::create();
    bad.setText(1, 1, std::string(40000, 'x'));  // longer than a cell may hold
    auto err = bad.save(path);
    ASSERT_TRUE(err);
    EXPECT_FALSE(err->systemText.empty());
    auto back = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(1, 1).Get<std::string>(), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WorkbookShow, FailedOpenNamesTheSavedPath) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    FolderTargetChooser chooser(dir.path().string());
    FailingOpener opener;
    std::string saved;
    EXPECT_EQ(showWorkbook(OneCell("x"), "统计.xlsx", chooser, opener, &saved), ShowOutcome::OpenFailed);
    EXPECT_EQ(saved, (dir / "统计.xlsx").string());
    EXPECT_TRUE(fs::exists(saved));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "工作簿已保存到:" + saved + "\r\n但无法用默认程序打开它。");
    EXPECT_EQ(host.messages[0].caption, "");
}

TEST(WorkbookShow, SavedFileGetsTheUsualMode) {
    TempDir dir;
    const mode_t old = umask(022);
    const std::string path = (dir / "m.xlsx").string();
    const bool saved = !OneCell("x").save(path);
    umask(old);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// The save dialogs of exports start in the folder saved into last, else in the open
// timetable's folder, else at home; a folder that is gone, is no folder or cannot be
// written is passed over.
TEST(WorkbookShow, ExportDialogFolderPassesOverFoldersThatCannotTakeTheFile) {
    TempDir dir;
    const fs::path last = dir / "导出", school = dir / "课表", linked = dir / "链接";
    fs::create_directories(last);
    fs::create_directories(school);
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
    for (const auto& c : cases)
        EXPECT_EQ(ExportDialogFolder(c.last, c.timetable, "/home/u"), c.want) << c.last << " | " << c.timetable;
}

TEST(WorkbookShow, ExportDialogFolderPassesOverAFolderThatCannotBeWritten) {
    TempDir dir;
    WriteFileBytes(dir / "a.qh", "x");
    const fs::path locked = dir / "只读";
    // Root writes anywhere but on a read-only mount.
    std::optional<ReadOnlyCopy> mounted;
    if (::geteuid() == 0) {
        mounted.emplace(dir / "a.qh", locked, "a.qh");
        if (!mounted->ok()) GTEST_SKIP() << "no read-only mount can be made here";
    } else {
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    EXPECT_EQ(ExportDialogFolder(locked.string(), (dir / "a.qh").string(), "/home/u"), dir.path().string());
    EXPECT_EQ(ExportDialogFolder("", (locked / "a.qh").string(), "/home/u"), "/home/u");
    if (!mounted) fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
}
