#pragma once
#include <filesystem>
#include <string>

// A copy of a file that this user cannot open for writing: for root, who writes any file,
// in a read-only bind mount of a folder of its own; for anyone else with its write bits
// cleared. Undone with the object.
class ReadOnlyCopy {
public:
    // Copies `source` into `folder` (made here) as `name`.
    ReadOnlyCopy(const std::filesystem::path& source, const std::filesystem::path& folder, const std::string& name);
    ~ReadOnlyCopy();
    ReadOnlyCopy(const ReadOnlyCopy&) = delete;
    ReadOnlyCopy& operator=(const ReadOnlyCopy&) = delete;

    // False when none could be made (root where no mount can be made): skip the test.
    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string mountedAt_;
};
