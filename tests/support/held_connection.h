#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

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

// Another program saving a timetable over and over (another user on a shared folder): a
// child process that opens the file as the program does, then changes every lesson and
// saves, again and again with a pause of a few milliseconds, until stopped (at most a few
// thousand saves).
class RepeatedSaves {
public:
    // Returns once the child has made its first save, or failed.
    explicit RepeatedSaves(const std::filesystem::path& file);
    ~RepeatedSaves() { Stop(); }
    RepeatedSaves(const RepeatedSaves&) = delete;
    RepeatedSaves& operator=(const RepeatedSaves&) = delete;

    // False when the child could not open the file or make its first save.
    bool ok() const { return ok_; }
    // Lets the save under way end and stops the child: "" when every save succeeded,
    // otherwise what went wrong. Later calls repeat it.
    std::string Stop();

private:
    pid_t pid_ = -1;
    int stop_ = -1;    // closed to stop the child
    int report_ = -1;  // the child's first save, then what went wrong
    bool ok_ = false;
    std::string heard_;  // what the child said in place of its first save
    std::string result_;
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
