/*
 * Builds non-regular files for tests that save to them, and runs a forked helper that swaps FIFOs
 * in under a name. The maker functions create FIFOs, socket files, a symlink and, for root, a
 * character device, and record refusals as non-fatal expectations. FifoRenamer forks a child at
 * construction and talks to it over a Unix socket pair. Order writes one newline-ended line per
 * request. The child's RenameFifosOnOrder parses it, makes the FIFO and a second hard link, waits
 * out the delay, renames that link over the target and answers one line. Done reads that line, so
 * call Done once per Order, in order.
 */
#include "support/non_regular_files.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

void MakeFifo(const std::filesystem::path& fifo) { EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo; }

// A socket file, which stays after its socket is closed.
void MakeSocketFile(const std::filesystem::path& socketFile) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // strncpy keeps the last byte of sun_path as the terminator that value-initialisation already
    // zeroed; a longer path only fails this expectation and is cut short.
    EXPECT_LT(socketFile.native().size(), sizeof address.sun_path) << socketFile;
    std::strncpy(address.sun_path, socketFile.c_str(), sizeof address.sun_path - 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The socket is never listened on; binding only creates the node in the filesystem.
    EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << socketFile;
    ::close(s);
}

// Sends all of `text` over a socket; false once the other end is gone.
bool SendAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        // MSG_NOSIGNAL makes a closed peer give EPIPE instead of raising SIGPIPE, which would end
        // the test process; partial sends advance `done` and loop.
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The next line `channel` brings, without its end; nothing once the other end is closed.
std::optional<std::string> ReadLine(int channel, std::string& pending) {
    // Bytes after the first newline stay in `pending` for the next call, so one read that brings
    // two orders loses neither.
    char buffer[1024];
    for (std::size_t end; (end = pending.find('\n')) == std::string::npos;) {
        const ssize_t n = ::read(channel, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file with an unfinished line in `pending` drops that partial line.
        if (n <= 0) return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end = pending.find('\n');
    std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    return line;
}

// The child of FifoRenamer: each order is "N DELAY_US NAME"; each answer a line, empty
// when the FIFO was put in place.
void RenameFifosOnOrder(const std::filesystem::path& keep, int channel) {
    std::string pending;
    while (const std::optional<std::string> order = ReadLine(channel, pending)) {
        // The delay counts from arrival, so the time spent in mkfifo and link falls inside it.
        const auto arrived = std::chrono::steady_clock::now();
        char* rest = nullptr;
        // For example "3 250 /tmp/t.xlsx" gives n 3, a delay of 250 µs and the name "/tmp/t.xlsx";
        // the name is everything after the second space, spaces included.
        const long n = std::strtol(order->c_str(), &rest, 10);
        const long long delayUs = std::strtoll(rest, &rest, 10);
        const std::string name = *rest == ' ' ? std::string(rest + 1) : std::string();
        const std::filesystem::path fifo = keep / std::to_string(n);
        // A second hard link is renamed, not the FIFO itself, so `keep`/N stays and both names
        // show the same node while the FIFO is in place.
        const std::string moving = fifo.native() + ".move";
        std::string answer;
        if (name.empty()) {
            answer = "an order without a name";
        } else if (::mkfifo(fifo.c_str(), 0600) != 0 || ::link(fifo.c_str(), moving.c_str()) != 0) {
            answer = "cannot make the FIFO: " + std::string(std::strerror(errno));
        } else {
            const auto due = arrived + std::chrono::microseconds(delayUs);
            // A busy wait rather than a sleep, for microsecond timing of the rename.
            while (std::chrono::steady_clock::now() < due) {
            }
            // rename replaces whatever `name` holds in one step.
            if (::rename(moving.c_str(), name.c_str()) != 0)
                answer = "cannot rename the FIFO: " + std::string(std::strerror(errno));
        }
        // An empty answer means success; a failed send means the parent closed its end, which ends
        // the child.
        if (!SendAll(channel, answer + "\n")) return;
    }
}

}  // namespace

std::vector<NonRegularFile> MakeNonRegularFiles(const std::filesystem::path& folder, const std::string& extension) {
    const std::filesystem::path fifo = folder / ("x" + extension);
    const std::filesystem::path socketFile = folder / ("s" + extension);
    MakeFifo(fifo);
    MakeSocketFile(socketFile);
    return {{"a FIFO", fifo}, {"a socket", socketFile}, {"a device", "/dev/zero"}};
}

std::vector<NonRegularTarget> MakeNonRegularTargets(const std::filesystem::path& folder, const std::string& extension) {
    const std::filesystem::path fifo = folder / ("管道" + extension);
    const std::filesystem::path socketFile = folder / ("套接字" + extension);
    const std::filesystem::path link = folder / ("链接" + extension);
    MakeFifo(fifo);
    MakeSocketFile(socketFile);
    // The link holds only the FIFO's file name, a relative target that resolves inside `folder`.
    std::filesystem::create_symlink(fifo.filename(), link);
    std::vector<NonRegularTarget> targets = {
        {"a FIFO", fifo, fifo}, {"a socket", socketFile, socketFile}, {"a link to a FIFO", link, fifo}};
    // Making a character device with mknod needs root, so other users get no device target.
    if (::geteuid() == 0) {
        const std::filesystem::path device = folder / ("设备" + extension);
        EXPECT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << device;
        targets.push_back({"a device", device, device});
    }
    return targets;
}

std::string NodeIdentity(const std::filesystem::path& path) {
    struct stat st {};
    // lstat, not stat, so a link reports itself; any failure, not only a missing path, gives "".
    if (::lstat(path.c_str(), &st) != 0) return "";
    const char* type = S_ISREG(st.st_mode)    ? "file"
                       : S_ISDIR(st.st_mode)  ? "folder"
                       : S_ISLNK(st.st_mode)  ? "link"
                       : S_ISFIFO(st.st_mode) ? "fifo"
                       : S_ISSOCK(st.st_mode) ? "socket"
                       : S_ISCHR(st.st_mode)  ? "character device"
                                              : "other";
    // Comparing two identities shows whether a name and a kept link are the same node.
    return std::string(type) + " " + std::to_string(st.st_ino);
}

FifoRenamer::FifoRenamer(std::filesystem::path keep) : keep_(std::move(keep)) {
    int ends[2];
    // On failure channel_ and pid_ stay -1, so Order returns false and Done reports that there is
    // no renamer.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    pid_ = ::fork();
    // The child closes the parent's end so that, once the parent closes its own, the child's read
    // sees end of file; _exit skips atexit handlers and static destructors in the copy.
    if (pid_ == 0) {
        ::close(ends[0]);
        RenameFifosOnOrder(keep_, ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    if (pid_ < 0) {
        ::close(ends[0]);
        return;
    }
    channel_ = ends[0];
}

FifoRenamer::~FifoRenamer() {
    // Closing first ends a child blocked in read; SIGKILL stops one still busy-waiting, and
    // waitpid reaps it, retried on EINTR.
    if (channel_ >= 0) ::close(channel_);
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool FifoRenamer::Order(int n, const std::filesystem::path& name, std::chrono::microseconds delay) {
    // Writes the line RenameFifosOnOrder parses; a send that fails because the child is gone gives
    // false.
    return channel_ >= 0 &&
           SendAll(channel_, std::to_string(n) + " " + std::to_string(delay.count()) + " " + name.native() + "\n");
}

std::string FifoRenamer::Done() {
    if (channel_ < 0) return "no FIFO renamer";
    std::string line;
    // One deadline for the whole line, recomputed each pass, so retries after EINTR do not extend
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (char c = 0; c != '\n';) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{channel_, POLLIN, 0};
        // Once the deadline has passed, poll is skipped and the pass counts as a timeout.
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return "the FIFO renamer did not answer";
        // Reads one byte at a time so that nothing after this answer is taken from the channel.
        const ssize_t n = ::read(channel_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "the FIFO renamer ended";
        if (c != '\n') line += c;
    }
    return line;
}
