#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

// Runs `body` in a forked child and returns what it returns: empty when all went well,
// otherwise what went wrong. The child ends with _exit, so nothing it made is cleaned up
// by destructors (a save killed half-way). With `asUser` the child first drops to that
// user and group (the caller must be root).
std::string RunInChild(const std::function<std::string()>& body, std::optional<uid_t> asUser = std::nullopt);

// A user id no account on the machine owns, for files of "another user".
inline constexpr uid_t kOtherUserId = 54321;
