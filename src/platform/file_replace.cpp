#include "platform/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/connection_lock.h"
#include "platform/format.h"
#include "platform/rollback_journal.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Between the target's name and the letters: marks a part file as the program's own.
constexpr std::string_view kPartNameInfix = ".~qh-part~";
constexpr std::size_t kPartNameSuffixLength = 6;
constexpr std::string_view kJournalSuffix = "-journal";
// A longer target name is cut in its part's name, so that the part's journal still has a
// name the file system takes (255 bytes).
constexpr std::size_t kPartNameStemMax =
    255 - 1 - kPartNameInfix.size() - kPartNameSuffixLength - kJournalSuffix.size();
// Symbolic links followed before a target is refused as a loop.
constexpr int kMaxLinkHops = 40;
// A part file is locked at once after it is made; one younger than this may still be
// on its way to its lock.
constexpr double kUnlockedPartGraceSeconds = 10;
// A part file this old is left over, whether or not its lock can be judged.
constexpr double kAbandonedPartSeconds = 24 * 3600;
// Tries of a commit's rename while nodes keep appearing under the name of a new target.
constexpr int kRenameAttempts = 8;
// Names RenameAside tries.
constexpr int kAsideNames = 1000;

fs::path FolderOf(const fs::path& target) {
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// The target's name as its part files carry it: cut to kPartNameStemMax bytes, never
// inside a UTF-8 sequence.
std::string_view PartNameStem(std::string_view targetName) {
    if (targetName.size() <= kPartNameStemMax) return targetName;
    std::size_t end = kPartNameStemMax;
    while (end > 0 && (static_cast<unsigned char>(targetName[end]) & 0xC0) == 0x80) --end;
    return targetName.substr(0, end);
}

bool IsPartNameLetter(char c) { return kPartNameLetters.find(c) != std::string_view::npos; }

// ".NAME.~qh-part~XXXXXX" (a part file of a target whose name is cut to `stem`) or that
// with "-journal".
bool MatchPartFileName(std::string_view name, std::string_view stem, bool& journal) {
    journal = name.size() > kJournalSuffix.size() && name.substr(name.size() - kJournalSuffix.size()) == kJournalSuffix;
    if (journal) name.remove_suffix(kJournalSuffix.size());
    const std::size_t head = 1 + stem.size() + kPartNameInfix.size();
    if (name.size() != head + kPartNameSuffixLength) return false;
    if (name[0] != '.' || name.substr(1, stem.size()) != stem ||
        name.substr(1 + stem.size(), kPartNameInfix.size()) != kPartNameInfix)
        return false;
    for (char c : name.substr(head))
        if (!IsPartNameLetter(c)) return false;
    return true;
}

// Whether the link `at` (lstat `st`) may be followed: in a folder that users other than
// its owner may write and that has the sticky bit, only a link of this user or of the
// folder's owner is, as the kernel's protected links rule for a path it opens; anyone
// else's link there may have been put in the way of this user's save. 0,
// kReplaceOtherUsersLink or an errno.
int RefusalOfLink(const fs::path& at, const struct stat& st) {
    const uid_t me = ::geteuid();
    if (st.st_uid == me) return 0;
    struct stat folder {};
    if (::stat(FolderOf(at).c_str(), &folder) != 0) return errno;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & (S_IWGRP | S_IWOTH));
    return shared && st.st_uid != folder.st_uid ? kReplaceOtherUsersLink : 0;
}

// A FIFO, socket or device: a node that a rename over it would put a file in place of.
bool IsSpecialFile(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

// Why a commit may not put its part in place of a node of type `mode`, as a rename over it
// would: kReplaceNotRegularTarget for a FIFO, socket or device, EISDIR for a folder; 0 for
// a file or a link (a link is replaced, never followed).
int RefusalOfReplaced(mode_t mode) {
    if (IsSpecialFile(mode)) return kReplaceNotRegularTarget;
    return S_ISDIR(mode) ? EISDIR : 0;
}

// The file a replacement of `target` writes: `target` itself, or the file at the end of
// its chain of symbolic links (which need not exist); 0, an errno (ELOOP for a loop or a
// chain too long, EISDIR for a folder), kReplaceNotRegularTarget for a FIFO, socket or
// device, or kReplaceOtherUsersLink for a link of the chain that is not followed.
int ResolveTarget(const fs::path& target, fs::path& resolved) {
    fs::path at = target;
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            break;  // a new file, or the missing file a link names
        }
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (IsSpecialFile(st.st_mode)) return kReplaceNotRegularTarget;
        if (!S_ISLNK(st.st_mode)) break;
        if (hop == kMaxLinkHops) return ELOOP;
        if (const int refusal = RefusalOfLink(at, st)) return refusal;
        std::string text(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), text.data(), text.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= text.size()) return ENAMETOOLONG;
        text.resize(static_cast<std::size_t>(n));
        const fs::path link(text);
        if (link.is_absolute()) {
            at = link;
            continue;
        }
        // Relative to the link's own folder, taken as it really lies so the path stays short.
        const std::unique_ptr<char, decltype(&std::free)> folder(::realpath(FolderOf(at).c_str(), nullptr), &std::free);
        if (!folder) return errno;
        at = fs::path(folder.get()) / link;
    }
    const fs::path name = at.filename();
    if (name.empty() || name == "." || name == "..") return EISDIR;
    resolved = at;
    return 0;
}

// A target this user may not write, or may write but not replace: a refusal, or 0.
int RefusalOf(const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return 0;  // a new file
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return kReplaceReadOnlyTarget;
    return OtherUsersFileInStickyFolder(target) ? kReplaceOtherUsersTarget : 0;
}

// The mode a new file is given: 0666 less the process's umask.
mode_t NewFileMode() {
    mode_t mask = 0;
    bool known = false;
    UniqueFd status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (status.valid()) {
        std::string text(4096, '\0');
        const ssize_t n = ::read(status.get(), text.data(), text.size());
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        const std::size_t at = text.find("\nUmask:");
        if (at != std::string::npos) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(text.c_str() + at + 7, &end, 8);
            known = end != text.c_str() + at + 7;
            mask = static_cast<mode_t>(value & 0777);
        }
    }
    if (!known) {
        // Only for a moment, and only stricter for a file another thread makes meanwhile.
        mask = ::umask(077);
        ::umask(mask);
    }
    return 0666 & ~mask;
}

// A write lock on the part's first byte, held by the open file description.
int LockPartByte(int fd, bool wait) { return LockFileBytes(fd, 0, 1, wait); }

double AgeSeconds(const struct stat& st) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec - st.st_mtim.tv_sec) +
           static_cast<double>(now.tv_nsec - st.st_mtim.tv_nsec) / 1e9;
}

bool LstatRegular(const fs::path& file, struct stat& st) { return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode); }

void UnlinkRegular(const fs::path& file) {
    struct stat st {};
    if (LstatRegular(file, st)) ::unlink(file.c_str());
}

// Whether the part file is left over from a save that ended without removing it.
bool PartFileIsStale(const fs::path& part) {
    UniqueFd fd(::open(part.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid()) return LstatRegular(part, st) && AgeSeconds(st) >= kAbandonedPartSeconds;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int lock = LockPartByte(fd.get(), false);
    if (lock == EAGAIN || lock == EACCES) return false;  // its save is alive
    return AgeSeconds(st) >= (lock == 0 ? kUnlockedPartGraceSeconds : kAbandonedPartSeconds);
}

// `target` with its links followed already.
void RemoveStalePartFilesOf(const fs::path& target) {
    const std::string name = target.filename().string();
    const std::string_view stem = PartNameStem(name);
    std::vector<fs::path> parts, journals;
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        bool journal = false;
        if (MatchPartFileName(it->path().filename().native(), stem, journal))
            (journal ? journals : parts).push_back(it->path());
    }
    for (const fs::path& part : parts) {
        if (!PartFileIsStale(part)) continue;
        UnlinkRegular(part);
        UnlinkRegular(part.native() + std::string(kJournalSuffix));
    }
    // A journal lives only while its part does.
    for (const fs::path& journal : journals) {
        const std::string& path = journal.native();
        struct stat st {};
        if (::lstat(path.substr(0, path.size() - kJournalSuffix.size()).c_str(), &st) == 0) continue;
        if (LstatRegular(journal, st) && AgeSeconds(st) >= kUnlockedPartGraceSeconds) ::unlink(journal.c_str());
    }
}

std::function<int(unsigned)>& CommitRenameHook() {
    static std::function<int(unsigned)> hook;
    return hook;
}

// A rename of the commit: renameat2 with `flags`, or rename for 0; -1 with errno on failure.
int CommitRename(const char* from, const char* to, unsigned flags) {
    if (CommitRenameHook()) {
        if (const int err = CommitRenameHook()(flags)) {
            errno = err;
            return -1;
        }
    }
    return flags ? ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags) : ::rename(from, to);
}

bool WriteAllTo(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

FileReplacement::FileReplacement(fs::path target) {
    error_ = ResolveTarget(target, target_);
    if (!error_) error_ = RefusalOf(target_);
    if (error_) return;
    RemoveStalePartFilesOf(target_);
    const fs::path folder = FolderOf(target_);
    const std::string head = "." + std::string(PartNameStem(target_.filename().string())) + std::string(kPartNameInfix);
    std::random_device seed;
    std::uniform_int_distribution<std::size_t> letter(0, kPartNameLetters.size() - 1);
    error_ = EEXIST;
    for (int attempt = 0; attempt < 100 && (error_ == EEXIST || error_ == EINTR); ++attempt) {
        std::string suffix(kPartNameSuffixLength, 'X');
        for (char& c : suffix) c = kPartNameLetters[letter(seed)];
        const fs::path part = folder / (head + suffix);
        // Readable by this user only until the commit gives it its mode.
        UniqueFd fd(::open(part.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            error_ = errno;
            continue;
        }
        // Without locks (a file system that has none) the part is judged by its age alone.
        LockPartByte(fd.get(), true);
        part_ = part;
        fd_ = std::move(fd);
        error_ = 0;
    }
}

namespace {

std::function<int(const fs::path&)>& FolderSyncHook() {
    static std::function<int(const fs::path&)> hook;
    return hook;
}

}  // namespace

int SyncFolder(const fs::path& folder) {
    if (FolderSyncHook())
        if (const int err = FolderSyncHook()(folder)) return err;
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return errno;
    while (::fsync(fd.get()) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

void SetFolderSyncForTesting(std::function<int(const fs::path& folder)> hook) { FolderSyncHook() = std::move(hook); }

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() noexcept {
    // Only the part itself: another node may have been put under its name.
    struct stat named {}, held {};
    if (!part_.empty() && fd_.valid() && ::lstat(part_.c_str(), &named) == 0 && ::fstat(fd_.get(), &held) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(part_.c_str());
    part_.clear();
    fd_ = UniqueFd();
}

int FileReplacement::Commit() {
    if (!fd_.valid()) return error_ ? error_ : EBADF;
    struct stat old {};
    // Another program may have put a FIFO, socket or device in the target's place meanwhile.
    if (::lstat(target_.c_str(), &old) == 0 && IsSpecialFile(old.st_mode)) {
        Discard();
        return kReplaceNotRegularTarget;
    }
    // No connection to the old file is under way, and none to the new one starts before its
    // name no longer has the old file's journal beside it. No connection names the part.
    UniqueFd replacedLock;
    const fs::path journal = databaseHost_ ? RollbackJournalPath(target_) : fs::path();
    // A journal that cannot be taken away would stand beside the new file.
    if (databaseHost_ && OtherUsersFileInStickyFolder(journal)) {
        Discard();
        return kReplaceOtherUsersJournal;
    }
    if (databaseHost_) {
        bool busy = false;
        replacedLock = WaitForConnectionLock(target_, *databaseHost_, busy);
        if (busy) {
            Discard();
            return kReplaceTargetInUse;
        }
        (void)TakeConnectionLock(fd_.get());
    }
    const bool hadTarget = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A shared file stays shared: its group (where this user may give it) and its mode.
    struct stat part {};
    if (hadTarget && ::fstat(fd_.get(), &part) == 0 && part.st_gid != old.st_gid)
        (void)::fchown(fd_.get(), static_cast<uid_t>(-1), old.st_gid);
    int err = 0;
    if (::fchmod(fd_.get(), hadTarget ? old.st_mode & 07777 : NewFileMode() & newFileMode_) != 0) err = errno;
    if (!err && ::fsync(fd_.get()) != 0) err = errno;
    if (!err) err = RenameIntoPlace();
    if (err) {
        Discard();
        return err;
    }
    // Only once the new file is in place: a replacement that failed before leaves the old
    // file with the journal that may yet bring it back.
    int journalLeft = 0;
    struct stat left {};
    if (databaseHost_ && ::lstat(journal.c_str(), &left) == 0 && S_ISREG(left.st_mode) &&
        ::unlink(journal.c_str()) != 0 && errno != ENOENT)
        journalLeft = kReplaceJournalLeft;
    // The journal's removal too lasts before a connection may find the new file.
    (void)SyncFolder(FolderOf(target_));
    part_.clear();
    fd_ = UniqueFd();  // with the new file's lock
    return journalLeft;
}

int FileReplacement::RenameIntoPlace() {
    const char* part = part_.c_str();
    const char* target = target_.c_str();
    // A node put in the target's place after the exchange goes in place of the part, as it
    // would have gone in place of the old file: each try judges what it took out.
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        if (CommitRename(part, target, RENAME_EXCHANGE) == 0) {
            struct stat out {};
            if (::lstat(part, &out) != 0) return 0;  // gone already: nothing to remove
            const int refusal = RefusalOfReplaced(out.st_mode);
            if (!refusal) {
                ::unlink(part);
                return 0;
            }
            // Put it back. Should the exchange back fail, the node goes back over the part.
            if (CommitRename(part, target, RENAME_EXCHANGE) == 0 || CommitRename(part, target, 0) == 0) return refusal;
            // Failing that too, the part stays in place: the file is written. The node is kept
            // where the user sees it, beside the target; where the folder takes no rename, it
            // stays under the part's name.
            const fs::path shown = FolderOf(part_) / part_.filename().string().substr(1);
            (void)CommitRename(part, shown.c_str(), RENAME_NOREPLACE);
            return 0;
        }
        if (errno == ENOENT) {
            // No target (or no part): made anew, but over nothing that came meanwhile.
            if (CommitRename(part, target, RENAME_NOREPLACE) == 0) return 0;
            if (errno == EEXIST) continue;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
        // A file system without the exchange (some network and FUSE ones): the target is
        // judged just before a plain rename. A node put there between the two is replaced.
        struct stat old {};
        if (::lstat(target, &old) == 0 && RefusalOfReplaced(old.st_mode)) return RefusalOfReplaced(old.st_mode);
        return CommitRename(part, target, 0) == 0 ? 0 : errno;
    }
    return EEXIST;
}

void SetCommitRenameForTesting(std::function<int(unsigned flags)> hook) { CommitRenameHook() = std::move(hook); }

bool OtherUsersFileInStickyFolder(const fs::path& file) {
    const uid_t me = ::geteuid();
    struct stat st {}, folder {};
    return me != 0 && ::lstat(file.c_str(), &st) == 0 && st.st_uid != me &&
           ::stat(FolderOf(file).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) && folder.st_uid != me;
}

std::string ReplaceFailureText(int err) {
    switch (err) {
    case kReplaceReadOnlyTarget: return std::string(kReadOnlyFileText);
    case kReplaceOtherUsersTarget: return "该文件属于其他用户,不能替换(这个文件夹只允许文件的主人替换它),请选择其他位置.";
    case kReplaceOtherUsersLink:
        return "这个名字是其他用户的符号链接,不能通过它保存(共享文件夹中只跟随自己或文件夹主人的链接),请选择其他位置或名字.";
    case kReplaceOntoSource: return "这个文件就是要复制的文件,不能复制到它自己,请选择其他位置或名字.";
    case kReplaceUnreadableSource: return "不能读取要复制的文件.";
    case kReplaceSourceChanged: return "要复制的文件在复制时被其他程序改动了,请稍后再试.";
    case kReplaceSourceReadError: return "读取要复制的文件时出错(磁盘故障、U盘被拔出或网络中断).";
    case kReplaceTargetInUse: return "这个文件正被其他程序使用,不能替换,请稍后再试或选择其他位置.";
    case kReplaceOtherUsersJournal:
        return "这个名字旁边有其他用户留下的日志文件(名字后加-journal),这个共享文件夹只允许它的主人删除它,"
               "文件放在这里将打不开,没有保存到这里.请选择其他位置或名字.";
    case kReplaceJournalLeft:
        return "文件已写到这个位置,但不能删除这个名字旁边原有的日志文件(名字后加-journal),打开这个文件时会先处理它.";
    case kReplaceNotRegularTarget:
        return "这个名字不是普通文件(管道、套接字或设备),不能保存到这里,请选择其他位置或名字.";
    case EACCES:
    case EPERM:
    case EROFS: return "不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.";
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足,不能保存到这个位置.请腾出磁盘空间或选择其他位置.";
    case EIO: return "读写这个位置的文件时出错(磁盘故障、U盘被拔出或网络中断),请选择其他位置.";
    case ENOENT:
    case ENOTDIR: return "这个文件夹不存在,请选择其他位置.";
    case EISDIR: return "这个名字是一个文件夹,请选择其他位置或名字.";
    case ELOOP: return "这个文件的符号链接太多或绕成了环,请选择其他位置.";
    case ENAMETOOLONG: return "这个文件名太长(超过了系统允许的长度),请选择较短的名字.";
    default: return "不能保存到这个位置(错误代码:" + FormatInt(err) + "),请选择其他位置.";
    }
}

void RemoveStalePartFiles(const fs::path& target) {
    fs::path resolved;
    if (ResolveTarget(target, resolved) == 0) RemoveStalePartFilesOf(resolved);
}

int ReplaceFileContent(const fs::path& target, std::string_view content) {
    FileReplacement replacement(target);
    if (replacement.Error()) return replacement.Error();
    if (!WriteAllTo(replacement.PartFd(), content)) return errno ? errno : EIO;
    return replacement.Commit();
}

int CopyFileBytesTo(const fs::path& source, int fd) {
    UniqueFd in = OpenRegularFile(source, O_RDONLY);
    if (!in.valid()) return kReplaceUnreadableSource;
    std::vector<char> buffer(1 << 16);
    for (std::int64_t at = 0;;) {
        const ssize_t n = ReadFileAt(source, in.get(), buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return kReplaceSourceReadError;
        if (n == 0) return 0;
        at += n;
        if (!WriteAllTo(fd, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return errno ? errno : EIO;
    }
}

int ReplaceFileWithCopy(const fs::path& target, const fs::path& source, const CopyBytesFn& copy, Host& host,
                        NewCopyMode mode) {
    struct stat from {};
    if (::stat(source.c_str(), &from) != 0 || !S_ISREG(from.st_mode)) return kReplaceUnreadableSource;
    // A refused target says why before the file its links lead to is compared.
    FileReplacement replacement(target);
    if (replacement.Error()) return replacement.Error();
    replacement.ReplacesDatabase(host);
    struct stat to {};
    if (::stat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino)
        return kReplaceOntoSource;
    if (const int err = copy(source, replacement)) return err;
    if (mode == NewCopyMode::LikeSource) replacement.SetNewFileMode(0600 | (from.st_mode & 0066));
    return replacement.Commit();
}

int ReplaceFileWithCopy(const fs::path& target, const fs::path& source, Host& host) {
    return ReplaceFileWithCopy(
        target, source,
        [](const fs::path& from, const FileReplacement& part) { return CopyFileBytesTo(from, part.PartFd()); }, host);
}

namespace {

// Puts `file` under the name `to`, which nothing has, never over anything: 0, or the errno
// of the failure (EEXIST where something has the name).
int MoveToFreeName(const fs::path& file, const fs::path& to) {
    if (CommitRename(file.c_str(), to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A file system without the flag: a second name for the file, which a link never takes
    // from anything, then the old one removed.
    if (::link(file.c_str(), to.c_str()) == 0) {
        if (::unlink(file.c_str()) == 0 || errno == ENOENT) return 0;
        const int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) return errno;
    // Nor links (or none to another user's file): the name is taken first by a file of our
    // own, which the rename then replaces.
    UniqueFd held(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!held.valid()) return errno;
    if (::rename(file.c_str(), to.c_str()) == 0) return 0;
    const int err = errno;
    ::unlink(to.c_str());
    return err;
}

}  // namespace

fs::path RenameAside(const fs::path& file, std::string_view suffix) {
    for (int n = 1; n <= kAsideNames; ++n) {
        fs::path to = file;
        to += std::string(suffix) + (n == 1 ? std::string() : FormatInt(n));
        const int err = MoveToFreeName(file, to);
        if (err == 0) return to;
        if (err == EEXIST) continue;
        errno = err;
        return {};
    }
    errno = EEXIST;
    return {};
}
