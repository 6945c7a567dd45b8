#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// How long a child may run before it is stopped: far past any body's work, so that only a
// child that hangs (an open waiting for ever) meets it.
inline constexpr std::chrono::seconds kChildBound{60};

// How much address space a child may take beyond what it held when it was forked: far past
// any body's work, so that only a child that grows without bound meets it.
inline constexpr std::size_t kChildMemoryBound = std::size_t{1} << 30;

// AddressSanitizer reserves terabytes of address space for its shadow memory, so that its
// builds cannot bound a child's; they run their children bounded in time only.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kChildMemoryBounded = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kChildMemoryBounded = false;
#else
inline constexpr bool kChildMemoryBounded = true;
#endif
#else
inline constexpr bool kChildMemoryBounded = true;
#endif

// Runs `body` in a forked child and returns what it returns: empty when all went well,
// otherwise what went wrong. The child ends with _exit, so nothing it made is cleaned up
// by destructors (a save killed half-way). With `asUser` the child first drops to that
// user and group (the caller must be root). A child still running after `bound` is killed,
// and the result says so. Where kChildMemoryBounded, the child's address space may grow by
// kChildMemoryBound and no further: an allocation past it fails, and the result says that
// the child ran out of memory. An exception that leaves `body` ends the child, the result
// saying so.
std::string RunInChild(const std::function<std::string()>& body, std::optional<uid_t> asUser = std::nullopt,
                       std::chrono::seconds bound = kChildBound);

// A user id no account on the machine owns, for files of "another user".
inline constexpr uid_t kOtherUserId = 54321;
