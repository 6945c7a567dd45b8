#pragma once
#include <filesystem>
#include <string_view>

#include "platform/file_head.h"

// Every file the program replaces whole (a timetable saved whole, the settings files, a
// workbook) is written into a hidden part file beside it, ".NAME.XXXXXX", which is then
// synced, given the target's mode (a new file keeps the usual mode) and renamed over the
// target; the folder is synced after the rename. Until the rename the target stays as it
// was, and a replacement that fails or is dropped removes its part file.
//
// A part file holds a lock (an open-file-description lock on its first byte, which SQLite
// never locks) while its replacement lives. The next replacement of the same target clears
// the part files, and their SQLite journals, that a killed save left: those it can lock
// and that are a few seconds old, and those a day old that it cannot judge. Nothing else
// in the folder is touched.
class FileReplacement {
public:
    // Clears the target's stale part files and makes a new, empty part file.
    explicit FileReplacement(std::filesystem::path target);
    // Removes the part file unless it was renamed over the target.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // 0, or the errno of making the part file.
    int Error() const { return error_; }
    const std::filesystem::path& PartPath() const { return part_; }
    // A descriptor of the part, open for reading and writing; -1 when none was made. It
    // stays open until Commit or the end of the object: a writer that opens the part by
    // name (SQLite, libxlsxwriter) must be done with it by then.
    int PartFd() const { return fd_.get(); }

    // Syncs the part, gives it its mode, renames it over the target and syncs the folder.
    // 0 once the part is in place; otherwise the errno of the step that failed, and the
    // part file is gone. A failed sync of the folder after the rename is not reported:
    // the target is replaced by then.
    int Commit();

private:
    void Discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path part_;
    UniqueFd fd_;
    int error_ = 0;
    unsigned newFileMode_ = 0;  // the mode the part was made with
};

// Clears the part files a killed replacement of `target` left, as a new replacement does
// first; for a file that is also written in place.
void RemoveStalePartFiles(const std::filesystem::path& target);

// Replaces `target` with `content`; 0 or the errno of the step that failed.
int ReplaceFileContent(const std::filesystem::path& target, std::string_view content);

