#pragma once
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
