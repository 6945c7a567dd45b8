#include "support/held_connection.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host.h"

HeldConnection::HeldConnection(const std::filesystem::path& file) {
    int ready[2], release[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(release) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        SilentHost silent;
        {
            SignedFileConnection c(file, std::filesystem::path(), silent);
            bool connected = false;
            try {
                connected = c.HeaderRestored() && c.Connect().IsOpen();
            } catch (...) {
            }
            const char answer = connected ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
            char any = 0;
            while (::read(release[0], &any, 1) < 0 && errno == EINTR) {
            }
            c.Sign();
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    if (pid_ < 0) {
        ::close(ready[0]);
        return;
    }
    char answer = 0;
    ssize_t n = 0;
    while ((n = ::read(ready[0], &answer, 1)) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    ok_ = n == 1 && answer == 'y';
}

HeldConnection::~HeldConnection() {
    if (release_ >= 0) ::close(release_);
    if (pid_ <= 0) return;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}
