#include "platform/connection_lock.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>

namespace {

// The byte the lock takes: just past the bytes SQLite locks (from 1 GiB on), far beyond a
// timetable's data, so that no reader of the file (on a file system whose locks are
// mandatory too), no lock of SQLite and no part file's lock ever meets it.
constexpr off_t kConnectionLockByte = 0x40000000 + 512;
constexpr auto kConnectionLockPoll = std::chrono::milliseconds(10);
// Files renamed over the path one after another while the lock was taken: past these the
// file counts as in use (another program is writing it).
constexpr int kConnectionLockReopens = 8;

std::atomic<std::int64_t> g_connectionWaitMs{0};  // 0: kConnectionWait

std::chrono::milliseconds ConnectionWait() {
    const std::int64_t ms = g_connectionWaitMs.load();
    return ms > 0 ? std::chrono::milliseconds(ms) : kConnectionWait;
}

std::function<void()>& BeforeConnectionLockHook() {
    static std::function<void()> hook;
    return hook;
}

// True when `fd` is the file the path names now (device and inode).
bool IsFileAtPath(int fd, const std::filesystem::path& file) {
    struct stat held {}, named {};
    return fstat(fd, &held) == 0 && stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

void SetConnectionWaitForTesting(std::chrono::milliseconds wait) { g_connectionWaitMs = wait.count(); }

void SetBeforeConnectionLockForTesting(std::function<void()> hook) { BeforeConnectionLockHook() = std::move(hook); }

int TakeConnectionLock(int fd) { return LockFileBytes(fd, kConnectionLockByte, 1, false); }

UniqueFd WaitForConnectionLock(const std::filesystem::path& file, Host& host, bool& busy) {
    busy = false;
    const auto deadline = std::chrono::steady_clock::now() + ConnectionWait();
    std::optional<WaitCursorGuard> wait;
    for (int reopen = 0; reopen <= kConnectionLockReopens; ++reopen) {
        UniqueFd fd = OpenExistingReadWrite(file);
        if (!fd.valid()) return fd;
        if (BeforeConnectionLockHook()) BeforeConnectionLockHook()();
        for (;;) {
            const int err = TakeConnectionLock(fd.get());
            if (err == 0) break;
            if (err != EAGAIN && err != EACCES) return UniqueFd();
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                busy = true;
                return UniqueFd();
            }
            if (!wait) wait.emplace(host);
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(kConnectionLockPoll, deadline - now));
        }
        // Another program's save may have renamed a new file over the path meanwhile: the
        // lock must be that file's.
        if (IsFileAtPath(fd.get(), file)) return fd;
    }
    busy = true;
    return UniqueFd();
}
