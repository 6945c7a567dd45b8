#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/file_replace.h"
#include "platform/profile.h"
#include "platform/workbook/workbook.h"
#include "support/file_bytes.h"
#include "support/read_only_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

fs::perms ModeOf(const fs::path& file) { return fs::status(file).permissions() & fs::perms::mask; }

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

void Backdate(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Each writer that replaces a file whole.
struct Writer {
    const char* name;
    const char* file;
    std::function<bool(const fs::path&)> write;
};

const Writer kWriters[] = {
    {"settings", "settings.ini", [](const fs::path& f) { return WriteProfileString(f, "Ado", "Path", "x"); }},
    {"workbook", "表.xlsx",
     [](const fs::path& f) {
         Workbook wb = Workbook::create();
         wb.setText(1, 1, "x");
         return !wb.save(f.string());
     }},
    {"content", "any.dat", [](const fs::path& f) { return ReplaceFileContent(f, "x") == 0; }},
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
            ASSERT_TRUE(w.write(file));
            EXPECT_EQ(ModeOf(file), mode);
        }
        fs::remove(file);
        const mode_t old = ::umask(002);
        const bool written = w.write(file);
        ::umask(old);
        ASSERT_TRUE(written);
        EXPECT_EQ(ModeOf(file), fs::perms(0664));
        EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{w.file}) << "no part file is left behind";
    }
}

// The parts and journals a killed save left go with the next replacement of their target;
// a part whose save still runs, one too young to judge and every other name stay.
TEST(FileReplacement, LeftoverPartFilesAreClearedAndNothingElse) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const std::string n = w.file;
        const std::set<std::string> stale = {"." + n + ".AbC123", "." + n + ".AbC123-journal",
                                             "." + n + ".zz9ZZ9", "." + n + ".Orphan-journal"};
        const std::set<std::string> kept = {"." + n + ".AbC12",  "." + n + ".AbC1234", "." + n + ".AbC123.bak",
                                            "." + n + ".Ab-123", ".other.ini.AbC123",  n + ".AbC123",
                                            "." + n + ".Live00", "." + n + ".Young0"};
        for (const std::string& name : stale) WriteFileBytes(dir / name, "part");
        for (const std::string& name : kept) WriteFileBytes(dir / name, "part");
        for (const std::string& name : stale) Backdate(dir / name);
        for (const std::string& name : kept)
            if (name != "." + n + ".Young0") Backdate(dir / name);
        // A save of another copy of the program that is still writing its part.
        const int live = ::open((dir / ("." + n + ".Live00")).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(live, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_len = 1;
        ASSERT_EQ(::fcntl(live, F_OFD_SETLK, &lock), 0);

        ASSERT_TRUE(w.write(dir / n));
        std::set<std::string> expected = kept;
        expected.insert(n);
        EXPECT_EQ(NamesIn(dir.path()), expected);
        ::close(live);
    }
}

TEST(FileReplacement, AFailedReplacementSaysWhyAndLeavesTheTarget) {
    TempDir dir;
    EXPECT_EQ(ReplaceFileContent(dir / "无此文件夹" / "a.ini", "x"), ENOENT);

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
    const int err = ReplaceFileContent(readOnly.path(), "new");
    EXPECT_TRUE(err == EACCES || err == EROFS) << err;
    EXPECT_EQ(ReadFileBytes(readOnly.path()), "old");
    if (::geteuid() != 0) fs::permissions(dir / "ro", fs::perms(0755));
}

}  // namespace
