#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/connection_lock.h"
#include "platform/db.h"
#include "platform/file_replace.h"
#include "platform/profile.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_error.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/read_only_file.h"
#include "support/scripted_host.h"
#include "support/non_regular_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

fs::perms ModeOf(const fs::path& file) { return fs::status(file).permissions() & fs::perms::mask; }

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

void Backdate(const fs::path& file, std::chrono::hours by = std::chrono::hours(1)) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - by);
}

// What the copy writer copies: made before any test forks a second user, readable by every
// user, and limiting no mode.
struct CopySource {
    TempDir dir;
    fs::path file = dir / "课程表.qh";
    CopySource() {
        WriteFileBytes(file, "QH copied");
        fs::permissions(file, fs::perms(0666));
    }
};
const CopySource kCopySource;

// Each writer that replaces a file whole: nothing when it wrote, otherwise the reason it
// gives ("" for one that gives none).
struct Writer {
    const char* name;
    const char* file;
    std::function<std::optional<std::string>(const fs::path&)> write;
};

const Writer kWriters[] = {
    {"settings", "settings.ini",
     [](const fs::path& f) -> std::optional<std::string> {
         if (WriteProfileString(f, "Ado", "Path", "x")) return std::nullopt;
         return "";
     }},
    {"workbook", "表.xlsx",
     [](const fs::path& f) -> std::optional<std::string> {
         Workbook wb = Workbook::create();
         wb.setText(1, 1, "x");
         if (const auto error = wb.save(f.string())) return WorkbookErrorText(*error);
         return std::nullopt;
     }},
    {"content", "any.dat",
     [](const fs::path& f) -> std::optional<std::string> {
         if (const int err = ReplaceFileContent(f, "x")) return ReplaceFailureText(err);
         return std::nullopt;
     }},
    {"copy", "备份.qh",
     [](const fs::path& f) -> std::optional<std::string> {
         if (const int err = ReplaceFileWithCopy(f, kCopySource.file)) return ReplaceFailureText(err);
         return std::nullopt;
     }},
};

// A shared file stays shared, a private one private; a new file gets the usual mode.
TEST(FileReplacement, EveryWriterKeepsTheModeOfTheFileItReplaces) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const fs::path file = dir / w.file;
        for (const fs::perms mode : {fs::perms(0664), fs::perms(0600), fs::perms(0640)}) {
            WriteFileBytes(file, "");
            fs::permissions(file, mode);
            ASSERT_EQ(w.write(file), std::nullopt);
            EXPECT_EQ(ModeOf(file), mode);
        }
        fs::remove(file);
        const mode_t old = ::umask(002);
        const auto written = w.write(file);
        ::umask(old);
        ASSERT_EQ(written, std::nullopt);
        EXPECT_EQ(ModeOf(file), fs::perms(0664));
        EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{w.file}) << "no part file is left behind";
    }
}

// Another local user who lists the folder never reads a private file through its part:
// the part is its owner's alone from its creation until the commit.
TEST(FileReplacement, APartIsReadableByItsOwnerOnlyUntilTheCommit) {
    TempDir dir;
    const mode_t oldMask = ::umask(0);
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "a private file" : "a new file");
        const fs::path target = dir / (exists ? "私有.qh" : "新.qh");
        if (exists) {
            WriteFileBytes(target, "old");
            fs::permissions(target, fs::perms(0600));
        }
        FileReplacement r(target);
        ASSERT_EQ(r.Error(), 0);
        struct stat st {};
        ASSERT_EQ(::lstat(r.PartPath().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << "made with " << std::oct << (st.st_mode & 07777);
        ASSERT_EQ(::write(r.PartFd(), "new", 3), 3);
        ASSERT_EQ(::fstat(r.PartFd(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << "written with " << std::oct << (st.st_mode & 07777);
        ASSERT_EQ(r.Commit(), 0);
        EXPECT_EQ(ModeOf(target), exists ? fs::perms(0600) : fs::perms(0666));
        EXPECT_EQ(ReadFileBytes(target), "new");
    }
    ::umask(oldMask);
}

// A file reached through symbolic links (relative ones, a chain of them) is replaced where
// it lies; the links stay as they were, and a link to a missing file makes that file.
TEST(FileReplacement, AFileReachedThroughLinksIsReplacedWhereItLies) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        fs::create_directories(dir / "同步" / "课表");
        fs::create_directories(dir / "桌面");
        const fs::path real = dir / "同步" / "课表" / w.file;
        WriteFileBytes(real, "old");
        const fs::path viaRelative = dir / "桌面" / "相对";
        const fs::path chain = dir / "桌面" / w.file;
        fs::create_symlink(fs::path("..") / "同步" / "课表" / w.file, viaRelative);
        fs::create_symlink(viaRelative, chain);

        ASSERT_EQ(w.write(chain), std::nullopt);
        EXPECT_TRUE(fs::is_symlink(chain));
        EXPECT_EQ(fs::read_symlink(chain), viaRelative);
        EXPECT_EQ(fs::read_symlink(viaRelative), fs::path("..") / "同步" / "课表" / w.file);
        EXPECT_NE(ReadFileBytes(real), "old");
        EXPECT_EQ(NamesIn(dir / "同步" / "课表"), std::set<std::string>{w.file});
        EXPECT_EQ(NamesIn(dir / "桌面"), (std::set<std::string>{"相对", w.file}));

        const fs::path dangling = dir / "桌面" / "新";
        fs::create_symlink(fs::path("..") / "同步" / "新的", dangling);
        ASSERT_EQ(w.write(dangling), std::nullopt);
        EXPECT_TRUE(fs::is_symlink(dangling));
        EXPECT_TRUE(fs::is_regular_file(dir / "同步" / "新的"));
    }

    // The part is made beside the file the links name, not beside the link.
    TempDir dir;
    fs::create_directories(dir / "real");
    WriteFileBytes(dir / "real" / "a.ini", "old");
    fs::create_symlink("real/a.ini", dir / "a.ini");
    FileReplacement r(dir / "a.ini");
    ASSERT_EQ(r.Error(), 0);
    EXPECT_TRUE(fs::equivalent(r.PartPath().parent_path(), dir / "real"));
}

// Links that lead nowhere a file can be written: refused with the reason, nothing made.
TEST(FileReplacement, ALinkLoopOrALinkToAFolderIsRefused) {
    TempDir dir;
    fs::create_symlink("环2", dir / "环1");
    fs::create_symlink("环1", dir / "环2");
    fs::create_directory(dir / "文件夹");
    fs::create_symlink("文件夹", dir / "到文件夹");
    // One link more than may be followed.
    WriteFileBytes(dir / "链41", "end");
    for (int i = 0; i <= 40; ++i)
        fs::create_symlink("链" + std::to_string(i + 1), dir / ("链" + std::to_string(i)));
    const std::set<std::string> before = NamesIn(dir.path());

    struct Case {
        const char* link;
        int error;
    };
    for (const Case& c : {Case{"环1", ELOOP}, Case{"到文件夹", EISDIR}, Case{"链0", ELOOP}}) {
        SCOPED_TRACE(c.link);
        const int err = ReplaceFileContent(dir / c.link, "x");
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(ReplaceFailureText(err).find("错误代码"), std::string::npos) << ReplaceFailureText(err);
    }
    EXPECT_EQ(NamesIn(dir.path()), before);
    EXPECT_TRUE(NamesIn(dir / "文件夹").empty());
    EXPECT_EQ(ReadFileBytes(dir / "链41"), "end");
    EXPECT_EQ(ReplaceFileContent(dir / "链1", "x"), 0) << "forty links are followed";
    EXPECT_EQ(ReadFileBytes(dir / "链41"), "x");
}

const std::string kNotRegularText = "这个名字不是普通文件(管道、套接字或设备),不能保存到这里,请选择其他位置或名字.";

// A name that leads to a FIFO, a socket or a device, by itself or through the user's own
// link, and another user's FIFO that the user may not write in a folder with the sticky
// bit: every writer refuses it with its reason before a part is made; the node stays (its
// type and inode), and nothing is written beside it. A FIFO made under the name while the
// part is written is refused at the commit.
TEST(FileReplacement, ATargetThatIsNoRegularFileIsRefusedWithItsReason) {
    const bool root = ::geteuid() == 0;
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const fs::path sticky = dir / "共享";
        fs::create_directory(sticky);
        fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
        std::vector<NonRegularTarget> targets = MakeNonRegularTargets(dir.path(), ".x");
        if (root) {
            const fs::path fifo = sticky / "他人的管道.x";
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
            targets.push_back({"another user's FIFO in a shared folder", fifo, fifo});
        }
        for (const NonRegularTarget& t : targets) {
            SCOPED_TRACE(t.what);
            const std::set<std::string> names = NamesIn(dir.path()), shared = NamesIn(sticky);
            const std::string name = NodeIdentity(t.name), node = NodeIdentity(t.node);
            const bool asOther = t.name.parent_path() == sticky;
            EXPECT_EQ(RunInChild(
                          [&]() -> std::string {
                              const auto said = w.write(t.name);
                              if (!said) return "written";
                              // The settings give no reason.
                              if (!said->empty() && said->find(kNotRegularText) == std::string::npos)
                                  return "said: " + *said;
                              return "";
                          },
                          asOther ? std::optional<uid_t>(kOtherUserId) : std::nullopt),
                      "");
            EXPECT_EQ(NodeIdentity(t.name), name);
            EXPECT_EQ(NodeIdentity(t.node), node);
            EXPECT_EQ(NamesIn(dir.path()), names);
            EXPECT_EQ(NamesIn(sticky), shared);
        }
    }

    TempDir dir;
    const fs::path target = dir / "新.x";
    FileReplacement r(target);
    ASSERT_EQ(r.Error(), 0);
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    const std::string fifo = NodeIdentity(target);
    EXPECT_EQ(r.Commit(), kReplaceNotRegularTarget);
    EXPECT_EQ(ReplaceFailureText(kReplaceNotRegularTarget), kNotRegularText);
    EXPECT_EQ(NodeIdentity(target), fifo);
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"新.x"});
}

// Another program renames a FIFO over the target at some moment of the commit (while the
// part is synced, say): the FIFO is never replaced. The commit refuses it and leaves it, or
// was done before it came; no part file is left. The moments spread over about twice an
// uncontested commit, so that many FIFOs come during one.
TEST(FileReplacement, AFifoRenamedOverTheTargetDuringTheCommitIsNeverReplaced) {
    constexpr int kRounds = 100;
    TempDir dir;
    const fs::path folder = dir / "课表";
    const fs::path keep = dir / "管道";
    fs::create_directory(folder);
    fs::create_directory(keep);
    auto commitTime = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 3; ++i) {
        FileReplacement r(folder / "量.qh");
        ASSERT_EQ(r.Error(), 0);
        ASSERT_EQ(::write(r.PartFd(), "new", 3), 3);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(r.Commit(), 0);
        commitTime = std::min(commitTime, std::chrono::steady_clock::now() - start);
    }
    fs::remove(folder / "量.qh");
    const auto step = std::chrono::duration_cast<std::chrono::microseconds>(commitTime) / 10;

    FifoRenamer renamer(keep);
    std::set<std::string> targets;
    int refused = 0, replaced = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const fs::path target = folder / ("课表" + std::to_string(round) + ".qh");
        targets.insert(target.filename().string());
        WriteFileBytes(target, "old");
        FileReplacement r(target);
        ASSERT_EQ(r.Error(), 0);
        ASSERT_EQ(::write(r.PartFd(), "new", 3), 3);
        ASSERT_TRUE(renamer.Order(round, target, step * (round % 20)));
        const int committed = r.Commit();
        ASSERT_EQ(renamer.Done(), "");
        EXPECT_TRUE(committed == 0 || committed == kReplaceNotRegularTarget) << committed;
        if (committed == kReplaceNotRegularTarget) ++refused;
        if (NodeIdentity(target) != NodeIdentity(renamer.Kept(round))) ++replaced;
    }
    EXPECT_EQ(replaced, 0) << "FIFOs replaced in " << kRounds << " rounds (" << refused << " refused)";
    EXPECT_EQ(NamesIn(folder), targets);
    RecordProperty("refused", refused);
}

// The exchange of a commit takes out a FIFO that another program renamed over the target,
// and neither a second exchange nor a rename puts it back: the new file stays at the target,
// and the commit says that it is written. The FIFO is kept beside the target under a name
// the user sees, not a hidden one; only where the folder takes no rename at all does it stay
// under the part's name.
TEST(FileReplacement, AFifoThatCannotBePutBackIsKeptAndTheFileWritten) {
    for (const bool renamesRefused : {false, true}) {
        SCOPED_TRACE(renamesRefused ? "no rename at all" : "no rename back");
        TempDir dir;
        const fs::path target = dir / "课表.qh";
        const fs::path racer = dir / "管道";
        WriteFileBytes(target, "old");
        ASSERT_EQ(::mkfifo(racer.c_str(), 0600), 0);
        const std::string fifo = NodeIdentity(racer);
        FileReplacement r(target);
        ASSERT_EQ(r.Error(), 0);
        ASSERT_EQ(::write(r.PartFd(), "new", 3), 3);
        const std::string partName = r.PartPath().filename().string();
        std::vector<unsigned> renames;
        SetCommitRenameForTesting([&](unsigned flags) {
            renames.push_back(flags);
            // The FIFO comes just before the exchange; what puts it back fails.
            if (renames.size() == 1) fs::rename(racer, target);
            return renames.size() == 1 || (renames.size() > 3 && !renamesRefused) ? 0 : EIO;
        });
        const int committed = r.Commit();
        SetCommitRenameForTesting(nullptr);
        EXPECT_EQ(committed, 0);
        // Judged before it is read: a FIFO left at the target would hold the read for ever.
        ASSERT_TRUE(NodeIdentity(target).starts_with("file ")) << NodeIdentity(target);
        EXPECT_EQ(ReadFileBytes(target), "new");
        EXPECT_EQ(renames, (std::vector<unsigned>{RENAME_EXCHANGE, RENAME_EXCHANGE, 0, RENAME_NOREPLACE}));
        const std::string keptAs = renamesRefused ? partName : partName.substr(1);
        EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"课表.qh", keptAs}));
        EXPECT_EQ(NodeIdentity(dir / keptAs), fifo);
    }
}

// The part of a save killed half-way, and its journal, go with the next replacement of their
// target; a part whose save still runs, one too young to judge, and every file the user
// made, whatever its name or age, stay.
TEST(FileReplacement, OnlyPartFilesOfAKilledSaveAreCleared) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const std::string n = w.file;
        const std::string part = "." + n + ".~qh-part~";
        const std::set<std::string> users = {
            "." + n + ".Backup", "." + n + ".abc123", "." + n + ".abc123-journal", "." + n + ".Orphan-journal",
            part + "AbC12", part + "AbC1234", part + "AbC123.bak", part + "Ab-123", ".other.ini.~qh-part~AbC123",
            n + ".~qh-part~AbC123"};
        for (const std::string& name : users) {
            WriteFileBytes(dir / name, "user");
            Backdate(dir / name, std::chrono::hours(48));
        }
        // A save of another copy of the program still writing its part, and one just begun.
        WriteFileBytes(dir / (part + "Live00"), "part");
        WriteFileBytes(dir / (part + "Young0"), "part");
        Backdate(dir / (part + "Live00"));
        const int live = ::open((dir / (part + "Live00")).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(live, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_len = 1;
        ASSERT_EQ(::fcntl(live, F_OFD_SETLK, &lock), 0);
        // A save killed while its part and journal were written; an orphan journal.
        const std::set<std::string> kept = NamesIn(dir.path());
        EXPECT_EQ(RunInChild([&] {
                      auto* killed = new FileReplacement(dir / n);
                      if (killed->Error()) return std::string("no part");
                      WriteFileBytes(killed->PartPath().native() + "-journal", "journal");
                      return std::string();
                  }),
                  "");
        WriteFileBytes(dir / (part + "Orphan-journal"), "journal");
        for (const std::string& name : NamesIn(dir.path()))
            if (!kept.count(name)) Backdate(dir / name);
        ASSERT_EQ(NamesIn(dir.path()).size(), kept.size() + 3);

        ASSERT_EQ(w.write(dir / n), std::nullopt);
        std::set<std::string> expected = kept;
        expected.insert(n);
        EXPECT_EQ(NamesIn(dir.path()), expected);
        for (const std::string& name : users) EXPECT_EQ(ReadFileBytes(dir / name), "user") << name;
        ::close(live);
    }
}

TEST(FileReplacement, AFailedReplacementSaysWhyAndLeavesTheTarget) {
    TempDir dir;
    EXPECT_EQ(ReplaceFileContent(dir / "无此文件夹" / "a.ini", "x"), ENOENT);
    // Two bytes longer than the file system takes.
    std::string longName;
    for (int i = 0; i < 21; ++i) longName += "课时统计";
    longName += ".xlsx";
    ASSERT_EQ(longName.size(), 257u);
    const int tooLong = ReplaceFileContent(dir / longName, "x");
    EXPECT_EQ(tooLong, ENAMETOOLONG);
    EXPECT_EQ(ReplaceFailureText(tooLong), "这个文件名太长(超过了系统允许的长度),请选择较短的名字.");
    EXPECT_TRUE(NamesIn(dir.path()).empty());

    const fs::path target = dir / "a.ini";
    WriteFileBytes(target, "old");
    // The writer fails half-way: the target stays, and so does nothing else.
    {
        FileReplacement r(target);
        ASSERT_EQ(r.Error(), 0);
        EXPECT_TRUE(fs::exists(r.PartPath()));
        EXPECT_EQ(r.PartPath().parent_path(), dir.path());
    }
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"a.ini"});
    EXPECT_EQ(ReadFileBytes(target), "old");

    const ReadOnlyCopy readOnly(target, dir / "ro", "a.ini");
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    if (::geteuid() != 0) fs::permissions(dir / "ro", fs::perms(0555));
    EXPECT_EQ(ReplaceFileContent(readOnly.path(), "new"), kReplaceReadOnlyTarget);
    EXPECT_EQ(ReadFileBytes(readOnly.path()), "old");
    if (::geteuid() != 0) fs::permissions(dir / "ro", fs::perms(0755));
}

// A file the user may not write, though its folder is writable, and another user's file
// the user may write but not replace (a folder with the sticky bit): every writer refuses
// it with the reason, and the file stays as it was.
TEST(FileReplacement, AFileTheUserMayNotReplaceIsRefusedWithTheReason) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can act as a second user here";
    TempDir dir;
    const fs::path own = dir / "自己的";
    const fs::path sticky = dir / "共享";
    fs::create_directory(own);
    ASSERT_EQ(::chown(own.c_str(), kOtherUserId, kOtherUserId), 0);
    fs::create_directory(sticky);
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    const fs::path locked = dir / "他人的";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms(0755));
    struct Case {
        const char* name;
        fs::path folder;
        uid_t owner;
        fs::perms mode;
        std::string reason;
        bool viaLink;  // reached through a link in the user's own folder
    };
    const Case cases[] = {
        {"a read-only file in the user's folder", own, kOtherUserId, fs::perms(0444), std::string(kReadOnlyFileText),
         false},
        {"another user's file in a shared folder", sticky, 0, fs::perms(0666),
         "该文件属于其他用户,不能替换(这个文件夹只允许文件的主人替换它),请选择其他位置.", false},
        {"a link into a folder the user may not write", locked, 0, fs::perms(0666),
         "不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.", true},
    };
    for (const Case& c : cases) {
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.name);
            const fs::path file = c.folder / w.file;
            WriteFileBytes(file, "[Ado]\nPath=old\n");
            ASSERT_EQ(::chown(file.c_str(), c.owner, c.owner), 0);
            fs::permissions(file, c.mode);
            const fs::path target = c.viaLink ? own / "链接" : file;
            if (c.viaLink) fs::create_symlink(file, target);
            EXPECT_EQ(RunInChild(
                          [&]() -> std::string {
                              const auto reason = w.write(target);
                              if (!reason) return "written";
                              if (!reason->empty() && reason->find(c.reason) == std::string::npos)
                                  return "said: " + *reason;
                              return "";
                          },
                          kOtherUserId),
                      "");
            EXPECT_EQ(ReadFileBytes(file), "[Ado]\nPath=old\n");
            EXPECT_EQ(NamesIn(c.folder), std::set<std::string>{w.file});
            EXPECT_EQ(fs::is_symlink(target), c.viaLink);
            fs::remove(file);
            if (c.viaLink) fs::remove(target);
        }
    }
}

// A copy into a new file is open to other users no further than its source, and is
// writable by its owner; a usual copy gets the usual mode, whatever its source's. A copy onto
// its source, or from a source that cannot be read, makes nothing.
TEST(FileReplacement, ACopyIsNoMoreOpenThanItsSourceAndNeverOntoItself) {
    TempDir dir;
    const fs::path source = dir / "课程表.qh";
    WriteFileBytes(source, "QH source");
    const mode_t oldMask = ::umask(022);
    const auto bytes = [](const fs::path& f, const FileReplacement& part) { return CopyFileBytesTo(f, part.PartFd()); };
    using P = std::pair<fs::perms, fs::perms>;
    for (const auto& [from, to] : {P{fs::perms(0600), fs::perms(0600)}, P{fs::perms(0640), fs::perms(0640)},
                                   P{fs::perms(0444), fs::perms(0644)}, P{fs::perms(0666), fs::perms(0644)}}) {
        fs::permissions(source, from);
        const fs::path copy = dir / "备份.qh";
        ASSERT_EQ(ReplaceFileWithCopy(copy, source), 0);
        EXPECT_EQ(ReadFileBytes(copy), "QH source");
        EXPECT_EQ(ModeOf(copy), to) << "from " << std::oct << static_cast<unsigned>(from);
        fs::remove(copy);
        ASSERT_EQ(ReplaceFileWithCopy(copy, source, bytes, CurrentHost(), NewCopyMode::Usual), 0);
        EXPECT_EQ(ModeOf(copy), fs::perms(0644)) << "usual, from " << std::oct << static_cast<unsigned>(from);
        fs::remove(copy);
    }
    ::umask(oldMask);
    fs::permissions(source, fs::perms(0644));

    fs::create_symlink("课程表.qh", dir / "链接");
    for (const char* onto : {"课程表.qh", "链接"}) {
        SCOPED_TRACE(onto);
        const int err = ReplaceFileWithCopy(dir / onto, source);
        EXPECT_EQ(err, kReplaceOntoSource);
        EXPECT_EQ(ReplaceFailureText(err).find("错误代码"), std::string::npos) << ReplaceFailureText(err);
    }
    EXPECT_EQ(ReplaceFileWithCopy(dir / "新.qh", dir / "无此文件.qh"), kReplaceUnreadableSource);
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"课程表.qh", "链接"}));
    EXPECT_EQ(ReadFileBytes(source), "QH source");
}

// A copy whose source names no regular file (a template or timetable whose name another
// program took: a FIFO, which an open for reading waits on for ever; a socket; a device of
// endless bytes) reads nothing and makes nothing. Run in a child with a bound, so that a
// copy that waits or never ends fails the test instead of hanging it.
TEST(FileReplacement, ACopyFromAPathThatNamesNoRegularFileReadsNothing) {
    TempDir dir;
    const fs::path into = dir / "目标";
    fs::create_directory(into);
    for (const NonRegularFile& p : MakeNonRegularFiles(dir.path(), ".qh")) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(RunInChild([&]() -> std::string {
                      std::string wrong;
                      const UniqueFd sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
                      if (CopyFileBytesTo(p.path, sink.get()) != kReplaceUnreadableSource) wrong += " bytes copied;";
                      if (ReplaceFileWithCopy(into / "新.qh", p.path) != kReplaceUnreadableSource) wrong += " file copied;";
                      return wrong;
                  }),
                  "");
        EXPECT_TRUE(NamesIn(into).empty());
    }
}

// Another local user puts a link in a shared folder (one that other users may write, with
// the sticky bit) under a name the user saves to, pointing at one of the user's private
// files: every writer refuses it with the reason, at the start of a chain or further on,
// and the file stays as it was. There the links of the user and of the folder's owner are
// followed, and anyone's links in a folder that is not shared in that way.
TEST(FileReplacement, ALinkAnotherUserPutInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to a second user here";
    const uid_t me = ::geteuid();
    const std::string linkReason =
        "这个名字是其他用户的符号链接,不能通过它保存(共享文件夹中只跟随自己或文件夹主人的链接),请选择其他位置或名字.";
    struct Case {
        const char* name;
        fs::perms folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool viaOwnLink;  // reached through the user's own link in the user's folder
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a shared folder", fs::perms(01777), me, kOtherUserId, false, false},
        {"the same at the end of the user's own link", fs::perms(01777), me, kOtherUserId, true, false},
        {"another user's link in a group's shared folder", fs::perms(01770), me, kOtherUserId, false, false},
        {"the user's own link in a shared folder", fs::perms(01777), me, me, true, true},
        {"the user's own link in a shared folder another user owns", fs::perms(01777), kOtherUserId, me, false, true},
        {"the folder owner's link in a shared folder", fs::perms(01777), kOtherUserId, kOtherUserId, false, true},
        {"another user's link in a folder without the sticky bit", fs::perms(0777), me, kOtherUserId, false, true},
        {"another user's link in a sticky folder only its owner writes", fs::perms(01755), me, kOtherUserId, false,
         true},
    };
    for (const Case& c : cases) {
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.name);
            TempDir dir;
            const fs::path shared = dir / "共享";
            const fs::path own = dir / "自己的";
            fs::create_directory(shared);
            fs::create_directory(own);
            const fs::path notes = own / "notes.txt";
            WriteFileBytes(notes, "private notes");
            fs::permissions(notes, fs::perms(0600));
            const fs::path planted = shared / w.file;
            fs::create_symlink(notes, planted);
            ASSERT_EQ(::lchown(planted.c_str(), c.linkOwner, c.linkOwner), 0);
            ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
            fs::permissions(shared, c.folderMode);
            fs::path target = planted;
            std::set<std::string> ownNames = {"notes.txt"};
            if (c.viaOwnLink) {
                target = own / "课表";
                fs::create_symlink(planted, target);
                ownNames.insert("课表");
            }

            const auto reason = w.write(target);
            if (c.followed) {
                EXPECT_EQ(reason, std::nullopt);
                EXPECT_NE(ReadFileBytes(notes), "private notes");
            } else {
                ASSERT_NE(reason, std::nullopt);
                EXPECT_TRUE(reason->empty() || reason->find(linkReason) != std::string::npos) << *reason;
                EXPECT_EQ(ReadFileBytes(notes), "private notes");
            }
            EXPECT_EQ(ModeOf(notes), fs::perms(0600));
            EXPECT_TRUE(fs::is_symlink(planted));
            EXPECT_EQ(NamesIn(own), ownNames) << "no part file is left behind";
            EXPECT_EQ(NamesIn(shared), std::set<std::string>{w.file});
        }
    }
}

// A name as long as the file system takes: its parts, and their SQLite journals, still
// have names it takes, and the parts of a killed save are still known as its own.
// A copy onto a database file waits, with the wait cursor, while a connection holds the file,
// and past the connection's wait leaves it as it is and says why. Once it is free, the copy
// goes in its place and takes along the journal the old file left beside the name (which
// could only roll the old file's pages into the new one); a node of another kind there stays.
TEST(FileReplacement, ACopyOntoADatabaseWaitsForItsConnectionsAndTakesItsJournalAlong) {
    TempDir dir;
    const fs::path target = dir / "课表.qh";
    const fs::path journal = dir / "课表.qh-journal";
    WriteFileBytes(target, "QH old");
    WriteFileBytes(journal, "\xd9 the old file's journal");
    ScriptedHost host;
    {
        struct ShortWait {
            ShortWait() { SetConnectionWaitForTesting(std::chrono::milliseconds(200)); }
            ~ShortWait() { SetConnectionWaitForTesting(std::chrono::milliseconds(0)); }
        } const shortWait;
        const UniqueFd connection(::open(target.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_EQ(TakeConnectionLock(connection.get()), 0);
        EXPECT_EQ(ReplaceFileWithCopy(target, kCopySource.file, host), kReplaceTargetInUse);
        EXPECT_EQ(ReplaceFailureText(kReplaceTargetInUse), "这个文件正被其他程序使用,不能替换,请稍后再试或选择其他位置.");
        EXPECT_GT(host.events.size(), 0u);
        EXPECT_EQ(host.waitDepth, 0);
        EXPECT_TRUE(host.messages.empty());
    }
    EXPECT_EQ(ReadFileBytes(target), "QH old");
    EXPECT_EQ(ReadFileBytes(journal), "\xd9 the old file's journal");
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"课表.qh", "课表.qh-journal"}));

    ASSERT_EQ(ReplaceFileWithCopy(target, kCopySource.file, host), 0);
    EXPECT_EQ(ReadFileBytes(target), "QH copied");
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"课表.qh"});

    fs::create_directory(journal);
    ASSERT_EQ(ReplaceFileWithCopy(target, kCopySource.file, host), 0);
    EXPECT_TRUE(fs::is_directory(journal));
}

// The replaced file's journal goes only once the new file is in place, and the folder is
// synced after it went: a rename that fails leaves the old file with the journal that may yet
// bring it back, and the new file is never found beside the old journal after a power cut.
// A journal that cannot be taken away is said: another user's in a folder with the sticky bit
// refuses the copy before anything is replaced; one whose removal fails after the rename is
// told, the new file in place.
TEST(FileReplacement, TheReplacedFilesJournalGoesOnceTheNewFileIsInPlace) {
    TempDir dir;
    const fs::path target = dir / "课表.qh";
    const fs::path journal = dir / "课表.qh-journal";
    const auto leaveCut = [&] {
        WriteFileBytes(target, "QH cut");
        WriteFileBytes(journal, "\xd9 the cut save's journal");
    };
    ScriptedHost host;
    struct Hooks {
        ~Hooks() {
            SetCommitRenameForTesting(nullptr);
            SetFolderSyncForTesting(nullptr);
        }
    } const hooks;

    leaveCut();
    SetCommitRenameForTesting([](unsigned) { return EIO; });
    EXPECT_EQ(ReplaceFileWithCopy(target, kCopySource.file, host), EIO);
    SetCommitRenameForTesting(nullptr);
    EXPECT_EQ(ReadFileBytes(target), "QH cut");
    EXPECT_EQ(ReadFileBytes(journal), "\xd9 the cut save's journal");
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"课表.qh", "课表.qh-journal"}));

    std::vector<std::string> synced;  // at each sync of the folder, what lay in it
    SetFolderSyncForTesting([&](const fs::path& folder) {
        for (const std::string& name : NamesIn(folder)) synced.push_back(name);
        return 0;
    });
    ASSERT_EQ(ReplaceFileWithCopy(target, kCopySource.file, host), 0);
    SetFolderSyncForTesting(nullptr);
    EXPECT_EQ(synced, std::vector<std::string>{"课表.qh"});
    EXPECT_EQ(ReadFileBytes(target), "QH copied");

    if (::geteuid() != 0) GTEST_SKIP() << "only root can leave another user's journal, or one that cannot go, here";
    const fs::path shared = dir / "共享";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path sharedTarget = shared / "课表.qh", sharedJournal = shared / "课表.qh-journal";
    WriteFileBytes(sharedTarget, "QH cut");
    WriteFileBytes(sharedJournal, "\xd9 another user's journal");
    ASSERT_EQ(::chown(sharedTarget.c_str(), kOtherUserId + 1, kOtherUserId + 1), 0);
    ASSERT_EQ(::chown(sharedJournal.c_str(), kOtherUserId, kOtherUserId), 0);
    EXPECT_EQ(RunInChild(
                  [&]() -> std::string {
                      const int err = ReplaceFileWithCopy(sharedTarget, kCopySource.file, host);
                      return err == kReplaceOtherUsersJournal ? "" : "replaced: " + ReplaceFailureText(err);
                  },
                  kOtherUserId + 1),
              "");
    EXPECT_EQ(ReadFileBytes(sharedTarget), "QH cut");
    EXPECT_EQ(NamesIn(shared), (std::set<std::string>{"课表.qh", "课表.qh-journal"}));
    EXPECT_EQ(ReplaceFailureText(kReplaceOtherUsersJournal),
              "这个名字旁边有其他用户留下的日志文件(名字后加-journal),这个共享文件夹只允许它的主人删除它,"
              "文件放在这里将打不开,没有保存到这里.请选择其他位置或名字.");

    // A journal the file system will not let go (here a mount on it).
    leaveCut();
    int left = 0;
    {
        const FileThatCannotGo busy(journal);
        if (!busy.ok()) GTEST_SKIP() << "no mount can be made";
        left = ReplaceFileWithCopy(target, kCopySource.file, host);
    }
    EXPECT_EQ(left, kReplaceJournalLeft);
    EXPECT_EQ(ReadFileBytes(target), "QH copied");
    EXPECT_EQ(ReadFileBytes(journal), "\xd9 the cut save's journal");
}

// Where the file system has no rename that refuses to replace, a file set aside takes a name
// over nothing, not even one another program takes between a look and a rename; one gone
// meanwhile is told as gone.
TEST(FileReplacement, AFileSetAsideReplacesNothingWhereNoRenameRefusesTo) {
    TempDir dir;
    const fs::path journal = dir / "课表.qh-journal";
    const fs::path aside = dir / "课表.qh-journal.未用";
    int taken = 0;  // names another program took
    SetCommitRenameForTesting([&](unsigned flags) {
        if (flags != 0) return EINVAL;
        WriteFileBytes(aside.native() + (taken++ ? std::to_string(taken) : ""), "another program's");
        return 0;
    });
    struct Unhook {
        ~Unhook() { SetCommitRenameForTesting(nullptr); }
    } const unhook;
    WriteFileBytes(journal, "journal");
    const fs::path moved = RenameAside(journal, ".未用");
    EXPECT_FALSE(moved.empty());
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(ReadFileBytes(moved), "journal");
    for (int n = 1; n <= taken; ++n)
        EXPECT_EQ(ReadFileBytes(aside.native() + (n > 1 ? std::to_string(n) : "")), "another program's");
    EXPECT_EQ(NamesIn(dir.path()).size(), static_cast<std::size_t>(taken) + 1);

    errno = 0;
    EXPECT_TRUE(RenameAside(journal, ".未用").empty());
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileReplacement, ATargetOfTheLongestNameIsReplaced) {
    TempDir dir;
    std::string name = "a";
    for (int i = 0; i < 84; ++i) name += "课";  // 253 bytes
    const fs::path target = dir / name;
    fs::path journal;
    {
        FileReplacement r(target);
        ASSERT_EQ(r.Error(), 0);
        journal = r.PartPath().native() + "-journal";
        WriteFileBytes(journal, "journal");
        ASSERT_EQ(r.Commit(), 0);
    }
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{name, journal.filename().string()}));
    Backdate(journal);
    ASSERT_EQ(ReplaceFileContent(target, "x"), 0);
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{name});
}

}  // namespace
