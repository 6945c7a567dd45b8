#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_head.h"
#include "platform/host.h"

// Syncs the folder `folder`, so that the names made and removed in it are on the disk: 0, or
// the errno of the failure (some file systems cannot sync a folder: a VirtualBox shared
// folder answers EINVAL).
int SyncFolder(const std::filesystem::path& folder);
// Tests only: called with the folder before each SyncFolder; a non-zero result fails it with
// that errno.
void SetFolderSyncForTesting(std::function<int(const std::filesystem::path& folder)> hook);

// Every file the program replaces whole (a timetable saved whole, the settings files, a
// workbook) is written into a hidden part file, ".NAME.~qh-part~XXXXXX", beside the file it
// replaces: the target itself or, for a symbolic link, the file its chain of links names
// (the links stay; a link to a missing file makes that file). The part is readable by its
// owner only until the commit, which syncs it, gives it the target's group and mode (a new
// file the usual mode), renames it over the target and syncs the folder. Until the rename
// the target stays as it was, and a replacement that fails or is dropped removes its part
// file. A target that is there but is no regular file (a folder, a FIFO, a socket, a
// device), which the rename would put a file in place of, is refused before a part is
// made. So is a target this user may not write, or may write but not replace (another
// user's file in a folder with the sticky bit), and a chain with a link that another user
// put in a shared folder (one that other users may write, with the sticky bit), which the
// kernel's protected links would not follow either: there only the links of this user and
// of the folder's owner are followed.
//
// A node that another program puts under the target's name while the part is written or
// synced is refused at the commit too: the rename exchanges the part with whatever lies
// there, and puts back what came out if it is no regular file (nor a link). Where the
// folder no longer lets it go back, the part stays in the target's place and the node is
// kept beside it, under the part's name without its leading dot (failing that, under the
// part's name). On a file system without the exchange the target is judged just before a
// plain rename instead, and a node put there between the two is replaced.
//
// A part file holds a lock (an open-file-description lock on its first byte, which SQLite
// never locks) while its replacement lives. The next replacement of the same target clears
// the part files, and their SQLite journals, that a killed save left: those it can lock
// and that are a few seconds old, and those a day old that it cannot judge. Only names of
// that form are touched: a user's ".NAME.Backup" or ".NAME.abc123" stays.
//
// A timetable or users file (ReplacesDatabase) is put in place under the connection lock of
// the file it replaces and of the new one, and its rollback journal goes with the old file.
class FileReplacement {
public:
    // Clears the target's stale part files and makes a new, empty part file.
    explicit FileReplacement(std::filesystem::path target);
    // Removes the part file unless it was renamed over the target.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // 0, a refusal below, or the errno of finding the target or making the part file.
    int Error() const { return error_; }
    const std::filesystem::path& PartPath() const { return part_; }
    // A descriptor of the part, open for reading and writing; -1 when none was made. It
    // stays open until Commit or the end of the object: a writer that opens the part by
    // name (SQLite, libxlsxwriter) must be done with it by then.
    int PartFd() const { return fd_.get(); }

    // A new file is given `mode` narrowed by the umask in place of the usual 0666 narrowed
    // by it; an existing target keeps its own mode.
    void SetNewFileMode(mode_t mode) { newFileMode_ = mode & 0777; }

    // The target is a database file whose connections take the connection lock
    // (WaitForConnectionLock): the commit waits for that lock of the file it replaces, as a
    // connection does (the wait cursor through `host`), holds it and the part's own, and once
    // the part is in place removes the journal the replaced file left beside the name
    // (RollbackJournalPath), which could only roll the old file's pages into the new one,
    // before the folder's sync. A node other than a regular file there stays, for the open to
    // name. A journal that another user has in a folder with the sticky bit, which could not
    // be removed, refuses the commit before anything is replaced.
    void ReplacesDatabase(Host& host) { databaseHost_ = &host; }

    // Syncs the part, gives it its group and mode, renames it over the target and syncs
    // the folder. 0 once the part is in place (a node it took out that cannot go back
    // included); otherwise kReplaceNotRegularTarget for a FIFO, socket or device found in
    // the target's place (which stays), or the errno of the step that failed, and the part
    // file is gone. A failed sync of the folder after the rename is not reported: the target
    // is replaced by then. A database file that another connection holds past the wait gives
    // kReplaceTargetInUse and stays; kReplaceOtherUsersJournal likewise. kReplaceJournalLeft:
    // the part is in place, but the old file's journal could not be removed.
    int Commit();

private:
    // Removes the part file, if it is still under its name.
    void Discard() noexcept;
    // Puts the part in the target's place, judging what it takes out: 0, a refusal or an errno.
    int RenameIntoPlace();

    std::filesystem::path target_;  // the file the rename replaces, links followed
    std::filesystem::path part_;
    UniqueFd fd_;
    mode_t newFileMode_ = 0666;
    int error_ = 0;
    Host* databaseHost_ = nullptr;
};

// Tests only: called before each rename of a commit, and RenameAside's first try of each
// name, with the rename's flags (0 for a plain rename); a non-zero result fails that rename
// with it as the errno.
void SetCommitRenameForTesting(std::function<int(unsigned flags)> hook);

// Whether `file` (a link not followed) lies in a folder with the sticky bit and belongs to
// another user than this one and the folder's owner: only they, and root, may rename or
// remove it there.
bool OtherUsersFileInStickyFolder(const std::filesystem::path& file);

// Returned in place of an errno (which is positive) for a replacement that is refused.
inline constexpr int kReplaceReadOnlyTarget = -1;    // exists, and this user may not write it
inline constexpr int kReplaceOtherUsersTarget = -2;  // another user's file in a folder with the sticky bit
inline constexpr int kReplaceOtherUsersLink = -3;    // a link another user put in a shared folder
inline constexpr int kReplaceOntoSource = -4;        // a copy onto the file it copies
inline constexpr int kReplaceUnreadableSource = -5;  // a copy whose source cannot be read
inline constexpr int kReplaceSourceChanged = -6;     // a copy whose source changed while it was read
inline constexpr int kReplaceNotRegularTarget = -7;  // a FIFO, socket or device
inline constexpr int kReplaceSourceReadError = -8;   // a copy whose source failed to read (a disk error)
inline constexpr int kReplaceTargetInUse = -9;       // a database file another connection held past the wait
inline constexpr int kReplaceOtherUsersJournal = -10;  // a database file's journal another user has in a
                                                       // folder with the sticky bit: nothing replaced
inline constexpr int kReplaceJournalLeft = -11;  // the new file is in place, the journal beside it could not go

inline constexpr std::string_view kReadOnlyFileText = "该文件是只读的(只读文件或只读磁盘),不能保存到这个文件.";

// Why a file could not be written at the place the user chose, from the error of a
// replacement (an errno or a refusal above).
std::string ReplaceFailureText(int err);

// Clears the part files a killed replacement of `target` left, as a new replacement does
// first; for a file that is also written in place.
void RemoveStalePartFiles(const std::filesystem::path& target);

// Replaces `target` with `content`; 0, a refusal above or the errno of the step that failed.
int ReplaceFileContent(const std::filesystem::path& target, std::string_view content);

// Writes the bytes of the file `source` to `fd`: 0, the errno of a failed write,
// kReplaceUnreadableSource (also for a source that is not a regular file, which is not
// waited for), or kReplaceSourceReadError where a read of the opened source failed.
int CopyFileBytesTo(const std::filesystem::path& source, int fd);

// Writes the bytes of `source` into the part file of `part` (open as PartFd, named by
// PartPath); 0, or an error as CopyFileBytesTo's or one of the writer's own.
using CopyBytesFn = std::function<int(const std::filesystem::path& source, const FileReplacement& part)>;

// The mode of a copy that makes a new file (an existing target keeps its own).
enum class NewCopyMode {
    LikeSource,  // open to other users no further than its source: a copy of a user's file
    Usual,       // 0666 less the umask, as any new file: a new timetable from the program's template
};

// Replaces the timetable file `target` with a copy of `source` that `copy` writes
// (ReplacesDatabase, the wait cursor through `host`); a new file is given `mode`. The target is
// judged before `copy` runs. 0, a refusal above (never onto `source` itself), what `copy`
// returned or the errno of the step that failed.
int ReplaceFileWithCopy(const std::filesystem::path& target, const std::filesystem::path& source,
                        const CopyBytesFn& copy, Host& host = CurrentHost(),
                        NewCopyMode mode = NewCopyMode::LikeSource);
// The same with a byte copy.
int ReplaceFileWithCopy(const std::filesystem::path& target, const std::filesystem::path& source,
                        Host& host = CurrentHost());

// Renames `file` to a name beside it that nothing has: its name and `suffix`, else with 2, 3
// and so on after that (a thousand names at most), never over anything (on a file system
// without a rename that refuses to replace, through a second link, or failing links a file of
// its own made under the new name first). The new path, or an empty one with errno set
// (ENOENT where `file` is gone).
std::filesystem::path RenameAside(const std::filesystem::path& file, std::string_view suffix);
