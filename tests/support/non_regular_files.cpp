#include "support/non_regular_files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

std::vector<NonRegularFile> MakeNonRegularFiles(const std::filesystem::path& folder, const std::string& extension) {
    const std::filesystem::path fifo = folder / ("x" + extension);
    const std::filesystem::path socketFile = folder / ("s" + extension);
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(socketFile.native().size(), sizeof address.sun_path) << socketFile;
    std::strncpy(address.sun_path, socketFile.c_str(), sizeof address.sun_path - 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The file stays after the socket is closed.
    EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << socketFile;
    ::close(s);
    return {{"a FIFO", fifo}, {"a socket", socketFile}, {"a device", "/dev/zero"}};
}
