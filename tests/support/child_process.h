#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// How long a child may run before it is stopped: far past any body's work, so that only a
// child that hangs (an open waiting for ever) meets it.
inline constexpr std::chrono::seconds kChildBound{60};

// Runs `body` in a forked child and returns what it returns: empty when all went well,
// otherwise what went wrong. The child ends with _exit, so nothing it made is cleaned up
// by destructors (a save killed half-way). With `asUser` the child first drops to that
// user and group (the caller must be root). A child still running after `bound` is killed,
// and the result says so.
std::string RunInChild(const std::function<std::string()>& body, std::optional<uid_t> asUser = std::nullopt,
                       std::chrono::seconds bound = kChildBound);

// A user id no account on the machine owns, for files of "another user".
inline constexpr uid_t kOtherUserId = 54321;
