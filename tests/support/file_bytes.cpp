/*
 * Whole-file byte helpers for tests. ReadFileBytes reads a regular file through one non-blocking
 * descriptor until end of file, and WriteFileBytes truncates the file and writes through a stream.
 * SameBytes turns a byte comparison into a gtest result whose message points at the first
 * difference with a hex window, and FileHolds runs it on what ReadFileBytes returns, turning a
 * read exception into a failure. IsCopyWithItsOwnIdentity compares all bytes but a four-byte field
 * at offset 60. ChangeKeepingTime puts back a file's times after a change, and
 * BytesReadByThisProcess parses the kernel's rchar counter.
 */
#include "support/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "platform/file_head.h"

std::string ReadFileBytes(const std::filesystem::path& file) {
    // Opened without waiting and judged before anything is read, apart from the code under test:
    // a FIFO where a file should be (left there by a regression) fails the test, never blocks it.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    // fstat on the descriptor just opened, so the type checked is that of the file actually read,
    // not of whatever the name points at later.
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) throw std::runtime_error("cannot read " + file.string());
    // Directories, devices and FIFOs are refused here; a non-blocking read of a FIFO with no
    // writer would otherwise end the loop at once as an empty file.
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("cannot read " + file.string() + ": no regular file");
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // Zero means end of file; EINTR is retried; any other error, EAGAIN included, throws.
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) return bytes;
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            throw std::runtime_error("cannot read " + file.string());
        }
    }
}

namespace {

// Up to `count` bytes of `bytes` from `from`, in hex; none past its end.
std::string HexAt(const std::string& bytes, std::size_t from, std::size_t count) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Stops at the end of `bytes`, so a window past the shorter string shows fewer bytes: from 6
    // with 16 asked of a 10-byte string gives 4.
    for (std::size_t i = from; i < bytes.size() && i < from + count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!hex.empty()) hex += ' ';
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex.empty() ? "(nothing)" : hex;
}

}  // namespace

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    // std::mismatch runs only over the common length; when one string is a prefix of the other,
    // `at` is that length, the point where the longer one goes on.
    const std::size_t shorter = std::min(actual.size(), expected.size());
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(shorter), expected.begin()).first -
        actual.begin());
    if (at == shorter && actual.size() == expected.size())
        return ::testing::AssertionSuccess() << "both hold the same " << actual.size() << " bytes";
    // 16 bytes from a few before the first difference, which shows where it lies.
    constexpr std::size_t kShown = 16, kBefore = 4;
    // Example: first difference at byte 10 shows bytes 6 to 21; a difference at byte 2 starts the
    // window at 0.
    const std::size_t from = at < kBefore ? 0 : at - kBefore;
    return ::testing::AssertionFailure() << "actual holds " << actual.size() << " bytes, expected " << expected.size()
                                         << "; they first differ at byte " << at << ". From byte " << from
                                         << ":\n  actual:   " << HexAt(actual, from, kShown)
                                         << "\n  expected: " << HexAt(expected, from, kShown);
}

::testing::AssertionResult FileHolds(const std::filesystem::path& file, const std::string& expected) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(file);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << e.what();
    }
    const ::testing::AssertionResult same = SameBytes(bytes, expected);
    return (same ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << file.string() << ": " << same.message();
}

bool IsCopyWithItsOwnIdentity(const std::string& copy, const std::string& source) {
    constexpr std::size_t kAt = 60, kSize = 4;
    // Files under 64 bytes, or of unequal sizes, are never copies; the identity must be set (not
    // four zero bytes) and differ from the source's, with every other byte equal.
    if (copy.size() != source.size() || copy.size() < kAt + kSize) return false;
    const std::string identity = copy.substr(kAt, kSize);
    return identity != std::string(kSize, '\0') && identity != source.substr(kAt, kSize) &&
           copy.compare(0, kAt, source, 0, kAt) == 0 && copy.compare(kAt + kSize, std::string::npos, source, kAt + kSize) == 0;
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked once after the write; the stream is closed by its destructor at the end of the
    // scope.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void ChangeKeepingTime(const std::filesystem::path& file, const std::function<void()>& change) {
    struct stat st {};
    // Times are taken before `change` runs, so they are the file's earlier ones.
    if (::stat(file.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + file.string());
    change();
    // Access time first, then modification time, the order utimensat expects; the kernel still
    // moves the change time.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0) throw std::runtime_error("cannot set the time of " + file.string());
}

std::int64_t BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    // /proc/self/io holds "key: value" pairs; the loop also ends at the first pair it cannot
    // parse. Where the file cannot be opened, -1 is returned.
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}
