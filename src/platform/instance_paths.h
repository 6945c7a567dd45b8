#pragma once
// Where a user's running copy keeps its lock and its socket. Every start of one user must
// find the same two files whatever its environment says (a desktop session and a terminal
// differ in TMPDIR and XDG_RUNTIME_DIR), and whoever holds the lock owns the socket beside
// it. So the place follows from the user id alone: the folder "qinghe-course-<uid>" in a
// fixed base, made by the user with mode 0700 and used only while it is a real folder of
// the user's own that nobody else may enter.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

// The longest path a local socket can be bound to (sun_path less its closing zero).
inline constexpr std::size_t kMaxSocketPathLength = 107;

// Makes "<base>/qinghe-course-<uid>" when missing and returns it when it is a folder (not a
// link) owned by `uid` with no access for group or others; nothing otherwise.
std::optional<std::filesystem::path> PrepareUserFolder(const std::filesystem::path& base, uid_t uid);

struct InstancePaths {
    std::filesystem::path lock;
    std::filesystem::path socket;
};

// The lock and the socket in the user folder of the first of `bases` that can be prepared
// and keeps the socket's path short enough to bind; nothing when no base serves.
std::optional<InstancePaths> UserInstancePaths(const std::vector<std::filesystem::path>& bases, uid_t uid);
