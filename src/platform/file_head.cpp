#include "platform/file_head.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.release();
    }
    return *this;
}

UniqueFd OpenExistingReadWrite(const std::filesystem::path& file) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    UniqueFd owned(fd);
    // Only regular files: a pipe or a device would block or misbehave on the head read.
    struct stat st {};
    if (owned.valid() && (::fstat(owned.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
        owned = UniqueFd();
        errno = EINVAL;
    }
    return owned;
}

int ReadFileHead(int fd, FileHead& head) {
    std::size_t done = 0;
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

bool WriteFileHead(int fd, const FileHead& head) {
    std::size_t done = 0;
    while (done < head.size()) {
        const ssize_t n = ::pwrite(fd, head.data() + done, head.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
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
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR && wait);
    return rc == 0 ? 0 : errno;
}
