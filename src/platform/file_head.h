#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sys/types.h>

// The first bytes of a file, read and written in place through a descriptor.
constexpr std::size_t kFileHeadSize = 15;
using FileHead = std::array<unsigned char, kFileHeadSize>;
// "SQLite format 3" (without its terminating zero, which lies beyond these bytes).
inline constexpr FileHead kSqliteFileHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                               'o', 'r', 'm', 'a', 't', ' ', '3'};

// The big-endian 32-bit number at `p`, as SQLite writes the fields of its file and journal
// headers.
inline std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The page size a SQLite database header (`header`, its bytes 16-17) gives; 0 for one SQLite
// does not take (a power of two from 512 to 65536, 1 standing for 65536).
inline std::uint32_t SqlitePageSize(const unsigned char* header) {
    const std::uint32_t v = (std::uint32_t{header[16]} << 8) | header[17];
    const std::uint32_t size = v == 1 ? 65536 : v;
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

// An owned POSIX file descriptor, closed with the object.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// Opens an existing regular file (never creates it) with `flags`, O_RDONLY or O_RDWR, and
// never waits: a FIFO, socket, device or folder that the path names is not opened at all,
// and one put in the file's place meanwhile is opened without waiting and refused on its
// descriptor. An invalid descriptor with errno set on failure (EINVAL for anything but a
// regular file).
UniqueFd OpenRegularFile(const std::filesystem::path& file, int flags);

// The same for reading and writing.
UniqueFd OpenExistingReadWrite(const std::filesystem::path& file);

// Reads up to `size` bytes at `at` of the file `file`, open as `fd`: the count (0 at the
// end), or -1 with errno set. The copies, fingerprints, whole images and journal reads of a
// file go through it, and Db::InspectUnderSqliteHeader's pages.
ssize_t ReadFileAt(const std::filesystem::path& file, int fd, void* into, std::size_t size, std::int64_t at);
// The same, read on until `size` bytes or the end of the file: the count (fewer only at the
// end), or -1 with errno set.
ssize_t ReadFileFully(const std::filesystem::path& file, int fd, void* into, std::size_t size, std::int64_t at);

// Tests only: called before each ReadFileAt with its file, offset and size; true fails that
// read with EIO, as a failing disk does.
void SetFileReadForTesting(std::function<bool(const std::filesystem::path& file, std::int64_t at, std::size_t size)> hook);

// Reads up to 15 bytes at offset 0; returns how many were read (fewer for a short
// file), or -1 with errno set.
int ReadFileHead(int fd, FileHead& head);

// Writes the 15 bytes at offset 0 and flushes them to the disk; false with errno set.
bool WriteFileHead(int fd, const FileHead& head);

// Tests only: called with the descriptor and the bytes before each WriteFileHead's write
// (`flush` false) and before its flush (`flush` true); a non-zero result fails that step
// with it as the errno, as a failing, full or read-only disk does.
void SetFileHeadWriteForTesting(std::function<int(int fd, const FileHead& head, bool flush)> hook);

// Takes an open-file-description write lock on `length` bytes at `offset`, without
// waiting, or waiting as long as it takes. The lock belongs to this descriptor: closing
// another descriptor of the file (as sqlite3 does) keeps it, and it conflicts with every
// other descriptor's lock on those bytes, in this process too. 0, or the errno of the
// failure: EAGAIN or EACCES while another descriptor holds one of the bytes.
int LockFileBytes(int fd, off_t offset, off_t length, bool wait);
