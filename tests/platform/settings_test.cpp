/*
 * Tests SettingsStore, which keeps a course file path and an application look number in an INI
 * file. The file's location is taken from XDG_CONFIG_HOME or HOME, unless a path is passed in.
 * ScopedEnv swaps environment variables for one block, so a single store can be checked under
 * several environments. The tests cover defaults on a missing file, round trips through the file,
 * the HOME fallback, and writes that are dropped when their folder cannot be made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/settings.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string, because a later setenv may replace the text that
        // getenv pointed to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Settings, FollowsXdgConfigHomeAtCallTime) {
    TempDir home, config;
    ScopedEnv h("HOME", home.path().c_str());
    // The store is built before XDG_CONFIG_HOME is set and still sees it later, so the path is
    // resolved on each call.
    SettingsStore store;
    {
        ScopedEnv x("XDG_CONFIG_HOME", config.path().c_str());
        EXPECT_EQ(store.FilePath(), config / "qinghe-course" / "settings.ini");
        EXPECT_EQ(store.ApplicationLook(), 215);
        EXPECT_EQ(store.CourseFilePath(), "");
        store.SetCourseFilePath("/srv/课程/2024 秋.qh");
        store.SetApplicationLook(209);
        EXPECT_TRUE(fs::exists(config / "qinghe-course" / "settings.ini"));
        EXPECT_EQ(store.CourseFilePath(), "/srv/课程/2024 秋.qh");
        EXPECT_EQ(store.ApplicationLook(), 209);
        store.SetCourseFilePath("");
        EXPECT_EQ(store.CourseFilePath(), "");
    }
    // An unset, empty or relative XDG_CONFIG_HOME each falls back to HOME/.config.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv x("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(store.FilePath(), home / ".config" / "qinghe-course" / "settings.ini");
    }
}

TEST(Settings, InjectedFileAndIgnoredFailures) {
    TempDir dir;
    SettingsStore store(dir / "s" / "settings.ini");
    store.SetApplicationLook(212);
    EXPECT_EQ(SettingsStore(dir / "s" / "settings.ini").ApplicationLook(), 212);

    // A folder that cannot be created (a file stands in its way): the write is dropped.
    { std::ofstream(dir / "blocked") << "x"; }
    SettingsStore blocked(dir / "blocked" / "settings.ini");
    blocked.SetCourseFilePath("/x.qh");
    // The dropped write leaves the store reporting defaults, with no error raised.
    EXPECT_EQ(blocked.CourseFilePath(), "");
    EXPECT_EQ(blocked.ApplicationLook(), 215);
}

}  // namespace
