#pragma once
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/file_head.h"
#include "platform/host.h"

// The lock every connection to a timetable or users file takes first, and whatever puts a new
// file in its place: an open-file-description lock on one byte just past the bytes SQLite
// locks, which sqlite3's closing of its own descriptors keeps. Connections to one file, from
// this and other processes, follow one another under it.

// How long a connection waits while another connection holds the file: the open or save
// of the largest timetable on a slow shared folder.
inline constexpr std::chrono::milliseconds kConnectionWait{10000};
// Tests only: another wait (zero restores kConnectionWait).
void SetConnectionWaitForTesting(std::chrono::milliseconds wait);
// Tests only: runs between a connection's open of the file and its lock, where another
// program can still put a new file in its place.
void SetBeforeConnectionLockForTesting(std::function<void()> hook);

// The lock of the file the path names (a file renamed over the path meanwhile is locked
// anew), taken within the wait, with the wait cursor on while another connection holds it.
// An invalid descriptor when the file cannot be opened for writing or has no locks (the
// connection goes on as without), and `busy` when another connection held it all the while
// or new files kept taking its place. Says nothing.
UniqueFd WaitForConnectionLock(const std::filesystem::path& file, Host& host, bool& busy);

// The same lock on the file open as `fd`, without waiting: 0, or the errno of the failure
// (EAGAIN or EACCES while a connection holds it).
int TakeConnectionLock(int fd);
