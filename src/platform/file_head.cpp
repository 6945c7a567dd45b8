/*
 * Opens only regular files, without blocking on a FIFO or touching a device, and owns the
 * descriptor in UniqueFd, which closes it when destroyed or reassigned. General reads go through
 * ReadFileAt, where a test hook can fail a given file, offset and size with EIO. The fixed-size
 * head is read and written at offset 0 with pread and pwrite, and a write ends with fsync; a
 * second test hook can fail it before the write or before the sync. LockFileBytes takes a write
 * lock on a byte range.
 */
#include "platform/file_head.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

// The self-move check matters: without it the descriptor would be closed and then its stale number
// kept.
UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.release();
    }
    return *this;
}

UniqueFd OpenRegularFile(const std::filesystem::path& file, int flags) {
    // A FIFO's open waits for a writer, and a device's open acts on the device.
    struct stat st {};
    // A failed stat, such as a missing file, falls through so that open reports its own errno.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return UniqueFd();
    }
    int fd;
    do {
        // O_NONBLOCK keeps open from hanging if the path became a FIFO after the stat.
        fd = ::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENXIO) errno = EINVAL;  // a socket, or a device without its driver
        return UniqueFd();
    }
    UniqueFd owned(fd);
    // The fstat checks what was actually opened, closing the race with the path check; the
    // descriptor is closed before errno is set, so close cannot overwrite it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        owned = UniqueFd();
        errno = EINVAL;
        return owned;
    }
    const int status = ::fcntl(fd, F_GETFL);
    // Clearing O_NONBLOCK makes later reads and writes block normally.
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return UniqueFd();
    return owned;
}

UniqueFd OpenExistingReadWrite(const std::filesystem::path& file) { return OpenRegularFile(file, O_RDWR); }

namespace {

using FileReadHookFn = std::function<bool(const std::filesystem::path&, std::int64_t, std::size_t)>;
FileReadHookFn& FileReadHook() {
    static FileReadHookFn hook;
    return hook;
}

}  // namespace

void SetFileReadForTesting(std::function<bool(const std::filesystem::path& file, std::int64_t at, std::size_t size)> hook) {
    FileReadHook() = std::move(hook);
}

ssize_t ReadFileAt(const std::filesystem::path& file, int fd, void* into, std::size_t size, std::int64_t at) {
    // A hook that returns true makes the read fail with EIO, and no pread is done.
    if (FileReadHook() && FileReadHook()(file, at, size)) {
        errno = EIO;
        return -1;
    }
    return ::pread(fd, into, size, static_cast<off_t>(at));
}

ssize_t ReadFileFully(const std::filesystem::path& file, int fd, void* into, std::size_t size, std::int64_t at) {
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ReadFileAt(file, fd, bytes + got, size - got, at + static_cast<std::int64_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // A zero-byte read means end of file, so a result below `size` means the file ended early.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

int ReadFileHead(int fd, FileHead& head) {
    std::size_t done = 0;
    // Returns the bytes read, fewer than head.size() when the file is shorter, or -1 on error.
    while (done < head.size()) {
        const ssize_t n = ::pread(fd, head.data() + done, head.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<int>(done);
}

namespace {

std::function<int(int fd, const FileHead& head, bool flush)>& FileHeadWriteHook() {
    static std::function<int(int fd, const FileHead& head, bool flush)> hook;
    return hook;
}

// The test hook's errno for this step of a head's write, or 0.
int HookedFailure(int fd, const FileHead& head, bool flush) {
    const int err = FileHeadWriteHook() ? FileHeadWriteHook()(fd, head, flush) : 0;
    if (err) errno = err;
    return err;
}

}  // namespace

void SetFileHeadWriteForTesting(std::function<int(int fd, const FileHead& head, bool flush)> hook) {
    FileHeadWriteHook() = std::move(hook);
}

bool WriteFileHead(int fd, const FileHead& head) {
    // The hook is asked with flush false before the write and true before the fsync; a nonzero
    // answer becomes errno.
    if (HookedFailure(fd, head, false)) return false;
    std::size_t done = 0;
    while (done < head.size()) {
        const ssize_t n = ::pwrite(fd, head.data() + done, head.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write of zero bytes would otherwise loop forever, so it is reported as EIO.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (HookedFailure(fd, head, true)) return false;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

int LockFileBytes(int fd, off_t offset, off_t length, bool wait) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    int rc;
    do {
        // OFD locks belong to the open file description, so closing another descriptor of the file
        // keeps them. A length of 0 locks to the end of the file. EINTR is retried only when
        // waiting, and the result is 0 or the errno.
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR && wait);
    return rc == 0 ? 0 : errno;
}
