/*
 * Makes files and folders that the running user cannot write, remove or fill, each undone by its
 * object's destructor. The effective user id picks the way: any user but root gets permission bits
 * changed, which root would not be stopped by, so root gets a shell mount command instead, either
 * a read-only bind mount or a tmpfs of a given size. Where a mount is made, its point is kept in
 * mountedAt_, and an empty mountedAt_ tells the destructor to restore bits or do nothing rather
 * than unmount. A failed mount shows only as a nonzero exit from std::system, since its messages
 * go to /dev/null.
 */
#include "support/read_only_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// For root: `folder` bound over itself, then made read-only. The folder where the first
// mount was made (to unmount), or "" where none could be; `ok` once it is read-only.
std::string BindReadOnlyOverItself(const fs::path& folder, bool& ok) {
    const std::string at = folder.string();
    ok = false;
    // The bind over itself comes first; it is remounted read-only in a second command, which can
    // fail on its own.
    if (std::system(("mount --bind '" + at + "' '" + at + "' 2>/dev/null").c_str()) != 0) return {};
    ok = std::system(("mount -o remount,bind,ro '" + at + "' 2>/dev/null").c_str()) == 0;
    // The folder is returned even when the remount failed, so the destructor still unmounts the
    // bind that was made; `ok` alone tells whether it became read-only.
    return at;
}

}  // namespace

ReadOnlyCopy::ReadOnlyCopy(const fs::path& source, const fs::path& folder, const std::string& name) {
    if (::geteuid() != 0) {
        fs::create_directories(folder);
        path_ = folder / name;
        // These calls take no error_code, so a failed copy or chmod throws
        // std::filesystem::filesystem_error out of the constructor.
        fs::copy_file(source, path_, fs::copy_options::overwrite_existing);
        fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        return;
    }
    // For root the copy goes into a sibling folder, e.g. "/tmp/x" gets "/tmp/x_source", which is
    // bound read-only onto `folder`, so the file is seen at folder/name only through the read-only
    // mount.
    const fs::path inside = folder.string() + "_source";
    fs::create_directories(inside);
    fs::create_directories(folder);
    fs::copy_file(source, inside / name, fs::copy_options::overwrite_existing);
    const std::string mount = "mount --bind -o ro '" + inside.string() + "' '" + folder.string() + "' 2>/dev/null";
    // path_ stays empty, so ok() is false.
    if (std::system(mount.c_str()) != 0) return;
    mountedAt_ = folder.string();
    path_ = folder / name;
}

ReadOnlyInPlace::ReadOnlyInPlace(const fs::path& file) : file_(file) {
    if (::geteuid() != 0) {
        std::error_code ec;
        fs::permissions(file_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
        ok_ = !ec;
        return;
    }
    // The whole parent folder is bound, so every file in it turns read-only, not only file_.
    mountedAt_ = BindReadOnlyOverItself(file_.parent_path(), ok_);
}

ReadOnlyInPlace::~ReadOnlyInPlace() {
    if (!mountedAt_.empty()) {
        (void)std::system(("umount '" + mountedAt_ + "'").c_str());
    } else if (ok_) {
        std::error_code ec;
        // Only owner write is added back; the group and others' write bits cleared in the
        // constructor stay cleared.
        fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add, ec);
    }
}

ReadOnlyFolder::ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    if (::geteuid() != 0) {
        std::error_code ec;
        // 0555 leaves read and search for everyone but no write; the destructor sets 0755, not
        // whatever bits the folder had before.
        fs::permissions(folder_, fs::perms(0555), ec);
        ok_ = !ec;
        return;
    }
    mountedAt_ = BindReadOnlyOverItself(folder_, ok_);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (!mountedAt_.empty()) {
        (void)std::system(("umount '" + mountedAt_ + "'").c_str());
    } else if (ok_) {
        std::error_code ec;
        fs::permissions(folder_, fs::perms(0755), ec);
    }
}

SmallDiskFolder::SmallDiskFolder(const fs::path& folder, std::size_t bytes) {
    fs::create_directories(folder);
    // A user other than root gets the folder but no mount, so ok() is false.
    if (::geteuid() != 0) return;
    const std::string mount =
        "mount -t tmpfs -o size=" + std::to_string(bytes) + " tmpfs '" + folder.string() + "' 2>/dev/null";
    if (std::system(mount.c_str()) == 0) mountedAt_ = folder.string();
}

void SmallDiskFolder::FillUp() const {
    if (mountedAt_.empty()) return;
    const std::string filler = mountedAt_ + "/填满";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    // Smaller and smaller writes, each size until the disk refuses it: the disk's size bounds them.
    const std::vector<char> zeros(64 * 1024, 0);
    // A write that returns fewer bytes than asked, or -1, ends that size; after size 1 the halving
    // gives 0 and the loop stops.
    for (std::size_t size = zeros.size(); size > 0; size /= 2)
        while (::write(fd, zeros.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

SmallDiskFolder::~SmallDiskFolder() {
    if (!mountedAt_.empty()) (void)std::system(("umount '" + mountedAt_ + "'").c_str());
}

ReadOnlyCopy::~ReadOnlyCopy() {
    if (!mountedAt_.empty()) {
        (void)std::system(("umount '" + mountedAt_ + "'").c_str());
    } else if (!path_.empty()) {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, ec);
    }
}

FileThatCannotGo::FileThatCannotGo(const fs::path& file) {
    if (::geteuid() != 0) return;
    const std::string at = "'" + file.string() + "'";
    if (std::system(("mount --bind " + at + " " + at + " 2>/dev/null").c_str()) == 0) mountedAt_ = file.string();
}

FileThatCannotGo::~FileThatCannotGo() {
    if (!mountedAt_.empty()) (void)std::system(("umount '" + mountedAt_ + "'").c_str());
}
