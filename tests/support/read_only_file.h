#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

// Files and folders the program cannot write, made for tests.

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

// An existing file made read-only for this user where it lies, as a chmod by its owner or
// a remount would while the program has it open: for root its folder bind-mounted
// read-only over itself, for anyone else its write bits cleared. Undone with the object.
class ReadOnlyInPlace {
public:
    explicit ReadOnlyInPlace(const std::filesystem::path& file);
    ~ReadOnlyInPlace();
    ReadOnlyInPlace(const ReadOnlyInPlace&) = delete;
    ReadOnlyInPlace& operator=(const ReadOnlyInPlace&) = delete;

    // False when the file could not be made read-only (root where no mount can be made).
    bool ok() const { return ok_; }

private:
    std::filesystem::path file_;
    std::string mountedAt_;
    bool ok_ = false;
};

// A folder (made here) in which this user cannot make a file: for root bound read-only over
// itself, for anyone else with its write bits cleared. Undone with the object.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when none could be made (root where no mount can be made): skip the test.
    bool ok() const { return ok_; }

private:
    std::filesystem::path folder_;
    std::string mountedAt_;
    bool ok_ = false;
};

// A folder (made here) on a file system of `bytes` bytes, for root a tmpfs mounted there:
// a disk that is full once the bytes are written. Unmounted with the object.
class SmallDiskFolder {
public:
    SmallDiskFolder(const std::filesystem::path& folder, std::size_t bytes);
    ~SmallDiskFolder();
    SmallDiskFolder(const SmallDiskFolder&) = delete;
    SmallDiskFolder& operator=(const SmallDiskFolder&) = delete;

    // False when none could be mounted (not root): skip the test.
    bool ok() const { return !mountedAt_.empty(); }
    // Takes the room left with a file of its own, "填满", to the last byte it can.
    void FillUp() const;

private:
    std::string mountedAt_;
};

// An existing file that cannot be removed or renamed where it lies (EBUSY), as a mount point,
// an immutable file or a network share that lost the answer to the unlink leaves it: for root
// the file bound over itself. Undone with the object.
class FileThatCannotGo {
public:
    explicit FileThatCannotGo(const std::filesystem::path& file);
    ~FileThatCannotGo();
    FileThatCannotGo(const FileThatCannotGo&) = delete;
    FileThatCannotGo& operator=(const FileThatCannotGo&) = delete;

    // False when none could be made (not root, or no mount can be made): skip the test.
    bool ok() const { return !mountedAt_.empty(); }

private:
    std::string mountedAt_;
};
