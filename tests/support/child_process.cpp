/*
 * Runs a body in a forked child and brings its text result back through a pipe. The child sets its
 * memory limit, may drop to another user, runs the body through BodyResult, writes the text and
 * ends with _exit(0). The parent reads until end of file or a deadline, and kills a child still
 * running past it. It then reaps the child and appends a note when the child was stopped or ended
 * with anything but status 0.
 */
#include "support/child_process.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>

#include "platform/format.h"
#include "support/process_memory.h"

namespace {

// What `body` returns, or what it threw: no exception may leave the child, which would go on
// with its caller's work (the rest of a test program) as a second copy.
std::string BodyResult(const std::function<std::string()>& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return "the child ran out of memory";
    } catch (const std::exception& e) {
        return std::string("the child threw: ") + e.what();
    } catch (...) {
        return "the child threw";
    }
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& body, std::optional<uid_t> asUser, std::chrono::seconds bound) {
    // The address space the child may reach: what the process holds now and the bound.
    const auto held = static_cast<rlim_t>(StatusMb("VmSize:") * 1024 * 1024);
    // VmSize is read before the fork, so the child may reach what the parent held plus
    // kChildMemoryBound: at 200 MB that is 209715200 bytes plus the bound. A zero reading leaves
    // the child unlimited.
    const rlim_t memoryLimit = held > 0 ? held + kChildMemoryBound : RLIM_INFINITY;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return "no fork";
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (kChildMemoryBounded) {
            const rlimit limit{memoryLimit, memoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        std::string result;
        // Groups and group id are set first, because once the user id is dropped the child may no
        // longer change them. The same number serves as both user and group.
        if (asUser && (::setgroups(0, nullptr) != 0 || ::setgid(*asUser) != 0 || ::setuid(*asUser) != 0))
            result = "cannot become user " + FormatInt(static_cast<long long>(*asUser));
        else
            result = BodyResult(body);
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(pipeFds[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    bool stopped = false;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{pipeFds[0], POLLIN, 0};
        // With no time left, poll is skipped and the case is taken as a timeout, so the child is
        // killed.
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            ::kill(pid, SIGKILL);
            stopped = true;
            break;
        }
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero is end of file, which comes once the child's write end closes at its exit. The
        // parent closed its own copy before the loop; without that, end of file would never come.
        if (n <= 0) break;
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (stopped)
        result += " (the child was still running after " + FormatInt(static_cast<long long>(bound.count())) +
                  " s and was stopped)";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += " (the child ended abnormally)";
    return result;
}
