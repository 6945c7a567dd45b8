#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>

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
