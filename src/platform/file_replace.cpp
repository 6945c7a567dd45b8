#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kPartNameSuffixLength = 6;
constexpr std::string_view kJournalSuffix = "-journal";
// A part file is locked at once after it is made; one younger than this may still be
// on its way to its lock.
constexpr double kUnlockedPartGraceSeconds = 10;
// A part file this old is left over, whether or not its lock can be judged.
constexpr double kAbandonedPartSeconds = 24 * 3600;

fs::path FolderOf(const fs::path& target) {
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

bool IsPartNameLetter(char c) { return kPartNameLetters.find(c) != std::string_view::npos; }

// ".NAME.XXXXXX" (a part file of `targetName`) or that with "-journal".
bool MatchPartFileName(std::string_view name, std::string_view targetName, bool& journal) {
    journal = name.size() > kJournalSuffix.size() && name.substr(name.size() - kJournalSuffix.size()) == kJournalSuffix;
    if (journal) name.remove_suffix(kJournalSuffix.size());
    if (name.size() != targetName.size() + 2 + kPartNameSuffixLength) return false;
    if (name[0] != '.' || name.substr(1, targetName.size()) != targetName || name[targetName.size() + 1] != '.')
        return false;
    for (char c : name.substr(targetName.size() + 2))
        if (!IsPartNameLetter(c)) return false;
    return true;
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

void RemoveStalePartFilesIn(const fs::path& folder, std::string_view targetName) {
    std::vector<fs::path> parts, journals;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        bool journal = false;
        if (MatchPartFileName(it->path().filename().native(), targetName, journal))
            (journal ? journals : parts).push_back(it->path());
    }
    for (const fs::path& part : parts) {
        if (!PartFileIsStale(part)) continue;
        UnlinkRegular(part);
        UnlinkRegular(part.native() + std::string(kJournalSuffix));
    }
    // A journal lives only while its part does.
    for (const fs::path& journal : journals) {
        const std::string& name = journal.native();
        struct stat st {};
        if (::lstat(name.substr(0, name.size() - kJournalSuffix.size()).c_str(), &st) == 0) continue;
        if (LstatRegular(journal, st) && AgeSeconds(st) >= kUnlockedPartGraceSeconds) ::unlink(journal.c_str());
    }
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

FileReplacement::FileReplacement(fs::path target) : target_(std::move(target)) {
    const fs::path folder = FolderOf(target_);
    const std::string name = target_.filename().string();
    RemoveStalePartFilesIn(folder, name);
    std::random_device seed;
    std::uniform_int_distribution<std::size_t> letter(0, kPartNameLetters.size() - 1);
    error_ = EEXIST;
    for (int attempt = 0; attempt < 100 && (error_ == EEXIST || error_ == EINTR); ++attempt) {
        std::string suffix(kPartNameSuffixLength, 'X');
        for (char& c : suffix) c = kPartNameLetters[letter(seed)];
        const fs::path part = folder / ("." + name + "." + suffix);
        UniqueFd fd(::open(part.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.valid()) {
            error_ = errno;
            continue;
        }
        // Without locks (a file system that has none) the part is judged by its age alone.
        LockPartByte(fd.get(), true);
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) {
            error_ = errno;
            ::unlink(part.c_str());
            return;
        }
        newFileMode_ = st.st_mode & 07777;
        part_ = part;
        fd_ = std::move(fd);
        error_ = 0;
    }
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() noexcept {
    if (!part_.empty()) ::unlink(part_.c_str());
    part_.clear();
    fd_ = UniqueFd();
}

int FileReplacement::Commit() {
    if (!fd_.valid()) return error_ ? error_ : EBADF;
    struct stat old {};
    const bool hadTarget = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A shared file stays shared: its group (where this user may give it) and its mode.
    struct stat part {};
    if (hadTarget && ::fstat(fd_.get(), &part) == 0 && part.st_gid != old.st_gid)
        (void)::fchown(fd_.get(), static_cast<uid_t>(-1), old.st_gid);
    int err = 0;
    if (::fchmod(fd_.get(), hadTarget ? old.st_mode & 07777 : newFileMode_) != 0) err = errno;
    if (!err && ::fsync(fd_.get()) != 0) err = errno;
    if (!err && ::rename(part_.c_str(), target_.c_str()) != 0) err = errno;
    if (err) {
        Discard();
        return err;
    }
    part_.clear();
    fd_ = UniqueFd();
    UniqueFd folder(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) (void)::fsync(folder.get());
    return 0;
}

void RemoveStalePartFiles(const fs::path& target) {
    RemoveStalePartFilesIn(FolderOf(target), target.filename().string());
}

int ReplaceFileContent(const fs::path& target, std::string_view content) {
    FileReplacement replacement(target);
    if (replacement.Error()) return replacement.Error();
    if (!WriteAllTo(replacement.PartFd(), content)) return errno ? errno : EIO;
    return replacement.Commit();
}
