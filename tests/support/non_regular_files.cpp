#include "support/non_regular_files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

void MakeFifo(const std::filesystem::path& fifo) { EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo; }

// A socket file, which stays after its socket is closed.
void MakeSocketFile(const std::filesystem::path& socketFile) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(socketFile.native().size(), sizeof address.sun_path) << socketFile;
    std::strncpy(address.sun_path, socketFile.c_str(), sizeof address.sun_path - 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << socketFile;
    ::close(s);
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
    std::filesystem::create_symlink(fifo.filename(), link);
    std::vector<NonRegularTarget> targets = {
        {"a FIFO", fifo, fifo}, {"a socket", socketFile, socketFile}, {"a link to a FIFO", link, fifo}};
    if (::geteuid() == 0) {
        const std::filesystem::path device = folder / ("设备" + extension);
        EXPECT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << device;
        targets.push_back({"a device", device, device});
    }
    return targets;
}

std::string NodeIdentity(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "";
    const char* type = S_ISREG(st.st_mode)    ? "file"
                       : S_ISDIR(st.st_mode)  ? "folder"
                       : S_ISLNK(st.st_mode)  ? "link"
                       : S_ISFIFO(st.st_mode) ? "fifo"
                       : S_ISSOCK(st.st_mode) ? "socket"
                       : S_ISCHR(st.st_mode)  ? "character device"
                                              : "other";
    return std::string(type) + " " + std::to_string(st.st_ino);
}
