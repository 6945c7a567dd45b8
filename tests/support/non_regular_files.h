#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// A path that names no regular file, and what it is.
struct NonRegularFile {
    std::string what;
    std::filesystem::path path;
};

// Makes in `folder` a FIFO "x" + `extension` (an open for reading waits for a writer for
// ever) and a socket "s" + `extension`, and adds the device /dev/zero (endless zeros).
// Fails the test when the system refuses one.
std::vector<NonRegularFile> MakeNonRegularFiles(const std::filesystem::path& folder, const std::string& extension);

// A name a file may be saved to that leads to no regular file: `name` is what the save is
// given, `node` what it leads to.
struct NonRegularTarget {
    std::string what;
    std::filesystem::path name;
    std::filesystem::path node;
};

// Makes in `folder` a FIFO "管道" + `extension`, a socket "套接字" + `extension`, a link
// "链接" + `extension` to the FIFO and, for root, a character device "设备" + `extension`
// (the null device's numbers, made in `folder`: never a device of the system). Fails the
// test when the system refuses one.
std::vector<NonRegularTarget> MakeNonRegularTargets(const std::filesystem::path& folder, const std::string& extension);

// The type and inode of what `path` names itself (a link not followed), e.g. "fifo 1234";
// "" when nothing is there.
std::string NodeIdentity(const std::filesystem::path& path);

// Another program that puts FIFOs in a file's place: a child process that, on each order,
// makes a new FIFO in `keep` and, once the order's delay has passed, renames a second link
// of it over the order's name. While the FIFO lies under that name it is the same node as
// its link in `keep`; once something replaced it, the name holds another.
class FifoRenamer {
public:
    explicit FifoRenamer(std::filesystem::path keep);
    // Stops the child.
    ~FifoRenamer();
    FifoRenamer(const FifoRenamer&) = delete;
    FifoRenamer& operator=(const FifoRenamer&) = delete;

    // Orders FIFO number `n` over `name` after `delay` (waited for busily, to the
    // microsecond, from when the order arrives); returns at once. False when the child is gone.
    bool Order(int n, const std::filesystem::path& name, std::chrono::microseconds delay);
    // Waits for the last order to be done, at most a few seconds: "" or what went wrong.
    std::string Done();
    // The FIFO of order `n`, as `keep` holds it.
    std::filesystem::path Kept(int n) const { return keep_ / std::to_string(n); }

private:
    std::filesystem::path keep_;
    pid_t pid_ = -1;
    int channel_ = -1;  // the parent's end of a socket pair
};
