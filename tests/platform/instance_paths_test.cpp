#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/instance_paths.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

mode_t UserFolderMode(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(InstancePaths, TheUserFolderIsMadePrivateAndAnythingElseInItsPlaceIsRefused) {
    const uid_t me = ::getuid();
    const std::string name = "qinghe-course-" + std::to_string(me);
    TempDir base;

    const auto made = PrepareUserFolder(base.path(), me);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, base / name);
    EXPECT_EQ(UserFolderMode(*made), 0700u);
    EXPECT_EQ(PrepareUserFolder(base.path(), me), made);  // found again as it is

    struct Case {
        const char* what;
        void (*put)(const fs::path& folder);
    };
    const Case cases[] = {
        {"a folder others may enter", [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0755); }},
        {"a folder others may write", [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0733); }},
        {"a link to a private folder",
         [](const fs::path& f) {
             fs::create_directory(f.string() + "-real");
             ::chmod((f.string() + "-real").c_str(), 0700);
             fs::create_directory_symlink(f.string() + "-real", f);
         }},
        {"a file", [](const fs::path& f) { WriteFileBytes(f, "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir other;
        c.put(other / name);
        EXPECT_FALSE(PrepareUserFolder(other.path(), me));
    }
    // A folder of this name that belongs to someone else.
    if (me == 0) {
        TempDir other;
        fs::create_directory(other / name);
        ::chmod((other / name).c_str(), 0700);
        ASSERT_EQ(::chown((other / name).c_str(), 65534, 65534), 0);
        EXPECT_FALSE(PrepareUserFolder(other.path(), me));
    }
    EXPECT_FALSE(PrepareUserFolder(base / "missing", me));
}

TEST(InstancePaths, LockAndSocketShareTheFirstBaseThatServes) {
    const uid_t me = ::getuid();
    const std::string name = "qinghe-course-" + std::to_string(me);
    TempDir unsafe, good;
    WriteFileBytes(unsafe / name, "x");
    const fs::path tooLong = good / std::string(100, 'l');
    fs::create_directory(tooLong);

    const auto paths = UserInstancePaths({"relative", unsafe.path(), tooLong, good.path()}, me);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->lock, good / name / "qinghe-course.lock");
    EXPECT_EQ(paths->socket, good / name / "qinghe-course.sock");
    EXPECT_LE(paths->socket.native().size(), kMaxSocketPathLength);
    EXPECT_FALSE(fs::exists(tooLong / name));  // passed over before anything was made

    EXPECT_FALSE(UserInstancePaths({unsafe.path()}, me));
    EXPECT_FALSE(UserInstancePaths({}, me));
}

}  // namespace
