#include "support/held_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "document/course_doc.h"
#include "platform/format.h"
#include "platform/host.h"
#include "support/child_process.h"
#include "support/scripted_host.h"

namespace {

// A child process that the parent stops by closing one pipe and that answers through another.
struct Child {
    pid_t pid = -1;
    int stop = -1;    // the write end, closed to stop the child
    int answer = -1;  // the read end of what the child writes
};

// Forks a child that runs `body` with the read end of the stop pipe and the write end of
// the answer pipe, then ends.
Child StartChild(const std::function<void(int stop, int answer)>& body) {
    Child child;
    int answer[2], stop[2];
    if (::pipe(answer) != 0) return child;
    if (::pipe(stop) != 0) {
        ::close(answer[0]);
        ::close(answer[1]);
        return child;
    }
    child.pid = ::fork();
    if (child.pid == 0) {
        ::close(answer[0]);
        ::close(stop[1]);
        body(stop[0], answer[1]);
        ::_exit(0);
    }
    ::close(answer[1]);
    ::close(stop[0]);
    child.stop = stop[1];
    child.answer = answer[0];
    return child;
}

// The child's first answer byte; 0 when it ended without one.
char FirstAnswer(int answer) {
    char c = 0;
    ssize_t n = 0;
    while ((n = ::read(answer, &c, 1)) < 0 && errno == EINTR) {
    }
    return n == 1 ? c : 0;
}

// The child of RepeatedSaves: its bound, and its pause between saves, in which a backup
// (polling every 10 ms for the lock) finds the file free.
constexpr int kMaxRepeatedSaves = 5000;
constexpr int kPauseBetweenSavesMs = 5;

bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The child's saves: "" when every one succeeded. "y" goes to `report` after the first.
std::string SaveOverAndOver(const std::filesystem::path& file, int stop, int report) {
    g_pCourseDoc = nullptr;  // the parent's main document is not this one
    ScriptedHost host;
    CCourseDoc doc;
    doc.SetHost(&host);
    if (doc.OpenCourseFile(file.string()) != 1) return "the saving process could not open the file";
    for (int save = 0; save < kMaxRepeatedSaves; ++save) {
        const CourseAllIndex& working = doc.Data().CourseAll.working;
        std::vector<jgCourseAll> lessons;
        for (int i = 0; i < working.GetCount(); ++i) lessons.push_back(working.GetAtById(i));
        for (jgCourseAll& lesson : lessons) {
            lesson.lock = save % 2;
            doc.UpdateCourseAll(lesson, 0);
        }
        doc.SetSchoolJiancheng("第" + std::to_string(save) + "次");
        if (doc.SaveCourseFile() != 1) {
            std::string why = "save " + std::to_string(save) + " failed:";
            for (const auto& m : host.messages) why += " [" + m.text + "]";
            return why;
        }
        if (save == 0 && !WriteAll(report, "y")) return "no report";
        pollfd p{stop, POLLIN, 0};
        if (::poll(&p, 1, kPauseBetweenSavesMs) != 0) break;
    }
    return "";
}

// The child of InPlaceRewrites: its bound, and its longest pause between rewrites.
constexpr int kMaxInPlaceRewrites = 200000;
constexpr unsigned kMaxPauseBetweenRewritesMs = 3;

// The child's rewrites: "" when every one succeeded. "y" goes to `report` after the first.
std::string RewriteOverAndOver(const std::filesystem::path& file, const std::vector<std::string>& contents, int stop,
                               int report) {
    if (contents.empty()) return "nothing to write";
    const auto deadline = std::chrono::steady_clock::now() + kChildBound;
    std::minstd_rand pause(1);
    for (int i = 0; i < kMaxInPlaceRewrites && std::chrono::steady_clock::now() < deadline; ++i) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return "rewrite " + FormatInt(i) + " could not open the file";
        const bool written = WriteAll(fd, contents[static_cast<std::size_t>(i) % contents.size()]);
        ::close(fd);
        if (!written) return "rewrite " + FormatInt(i) + " failed";
        if (i == 0 && !WriteAll(report, "y")) return "no report";
        pollfd p{stop, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(pause() % (kMaxPauseBetweenRewritesMs + 1))) != 0) break;
    }
    return "";
}

}  // namespace

HeldConnection::HeldConnection(const std::filesystem::path& file) {
    const Child child = StartChild([&file](int release, int ready) {
        SilentHost silent;
        SignedFileConnection c(file, std::filesystem::path(), silent);
        bool connected = false;
        try {
            connected = c.HeaderRestored() && c.Connect().IsOpen();
        } catch (...) {
        }
        const char answer = connected ? 'y' : 'n';
        if (::write(ready, &answer, 1) != 1) ::_exit(1);
        char any = 0;
        while (::read(release, &any, 1) < 0 && errno == EINTR) {
        }
        c.Sign();
    });
    pid_ = child.pid;
    release_ = child.stop;
    if (child.answer < 0) return;
    ok_ = FirstAnswer(child.answer) == 'y';
    ::close(child.answer);
}

HeldConnection::~HeldConnection() {
    if (release_ >= 0) ::close(release_);
    if (pid_ <= 0) return;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

ReportingChild::ReportingChild(std::string who, const std::function<std::string(int stop, int report)>& work)
    : who_(std::move(who)) {
    const Child child = StartChild([&work](int stop, int report) { WriteAll(report, "." + work(stop, report)); });
    pid_ = child.pid;
    stop_ = child.stop;
    report_ = child.answer;
    if (report_ < 0) {
        result_ = "no pipe";
        return;
    }
    const char first = FirstAnswer(report_);
    ok_ = first == 'y';
    if (first && !ok_) heard_ = first;
    if (!ok_) Stop();
}

std::string ReportingChild::Stop() {
    if (stop_ >= 0) ::close(stop_);
    stop_ = -1;
    if (report_ < 0) return result_;
    std::string said = heard_;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(report_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(report_);
    report_ = -1;
    int status = 0;
    if (pid_ > 0)
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    // The child ends with "." and what went wrong.
    result_ = said.empty() || said[0] != '.' ? who_ + " ended without a word" : said.substr(1);
    if (pid_ <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) result_ += " (" + who_ + " ended abnormally)";
    return result_;
}

RepeatedSaves::RepeatedSaves(const std::filesystem::path& file)
    : child_("the saving process", [&file](int stop, int report) { return SaveOverAndOver(file, stop, report); }) {}

InPlaceRewrites::InPlaceRewrites(const std::filesystem::path& file, const std::vector<std::string>& contents)
    : child_("the rewriting process", [&file, &contents](int stop, int report) {
          return RewriteOverAndOver(file, contents, stop, report);
      }) {}
