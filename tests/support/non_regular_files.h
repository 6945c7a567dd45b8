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
