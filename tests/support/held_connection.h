#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/file_signature.h"

// Another program's connection to a timetable or users file: a child process that takes
// the connection (its lock, the SQLite header restored, connected) and holds it until the
// object is destroyed, then closes and signs the file as the program does.
class HeldConnection {
public:
    explicit HeldConnection(const std::filesystem::path& file);
    ~HeldConnection();
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;

    // False when the child could not take the connection.
    bool ok() const { return ok_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;  // closed to let the child go
    bool ok_ = false;
};

// A child process that says once its first piece of work is done, then works on until it
// is stopped: what RepeatedSaves and InPlaceRewrites share.
class ReportingChild {
public:
    // Runs `work` in the child with the read end of a pipe that becomes readable when the
    // child is stopped and the write end of the report, to which it writes "y" after its
    // first piece of work; it returns "" or what went wrong. Returns once the "y" came, or
    // the child failed; `who` names the child in what went wrong.
    ReportingChild(std::string who, const std::function<std::string(int stop, int report)>& work);
    ~ReportingChild() { Stop(); }
    ReportingChild(const ReportingChild&) = delete;
    ReportingChild& operator=(const ReportingChild&) = delete;

    // False when the child could not do its first piece of work.
    bool ok() const { return ok_; }
    // Lets the piece of work under way end and stops the child: "" when all went well,
    // otherwise what went wrong. Later calls repeat it.
    std::string Stop();

private:
    std::string who_;
    pid_t pid_ = -1;
    int stop_ = -1;    // closed to stop the child
    int report_ = -1;  // the child's first piece of work, then what went wrong
    bool ok_ = false;
    std::string heard_;  // what the child said in place of its first piece of work
    std::string result_;
};

// Another program saving a timetable over and over (another user on a shared folder): a
// child process that opens the file as the program does, then changes every lesson and
// saves, again and again with a pause of a few milliseconds, until stopped (at most a few
// thousand saves).
class RepeatedSaves {
public:
    // Returns once the child has made its first save, or failed.
    explicit RepeatedSaves(const std::filesystem::path& file);

    // False when the child could not open the file or make its first save.
    bool ok() const { return child_.ok(); }
    // Lets the save under way end and stops the child: "" when every save succeeded,
    // otherwise what went wrong. Later calls repeat it.
    std::string Stop() { return child_.Stop(); }

private:
    ReportingChild child_;
};

// Another program that rewrites a file in place without the connection lock (a file
// manager copying another file over it, a sync tool): a child process that truncates the
// file and writes the next of `contents` into it, over and over with a pause of up to a
// few milliseconds, until stopped (at most a few hundred thousand rewrites, and never past
// kChildBound).
class InPlaceRewrites {
public:
    // Returns once the child has made its first rewrite, or failed.
    InPlaceRewrites(const std::filesystem::path& file, const std::vector<std::string>& contents);

    // False when the child could not make its first rewrite.
    bool ok() const { return child_.ok(); }
    // Lets the rewrite under way end, which leaves the file with one of `contents`, and
    // stops the child: "" when every rewrite succeeded, otherwise what went wrong. Later
    // calls repeat it.
    std::string Stop() { return child_.Stop(); }

private:
    ReportingChild child_;
};

// Connections give up on a file that another one holds after `wait` instead of the
// program's own bound, for the scope.
class ShortConnectionWait {
public:
    explicit ShortConnectionWait(std::chrono::milliseconds wait = std::chrono::milliseconds(200)) {
        SetConnectionWaitForTesting(wait);
    }
    ~ShortConnectionWait() { SetConnectionWaitForTesting(std::chrono::milliseconds(0)); }
    ShortConnectionWait(const ShortConnectionWait&) = delete;
    ShortConnectionWait& operator=(const ShortConnectionWait&) = delete;
};
