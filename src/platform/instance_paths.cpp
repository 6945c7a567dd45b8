#include "platform/instance_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/file_head.h"
#include "platform/format.h"

namespace fs = std::filesystem;

namespace {
fs::path UserFolderIn(const fs::path& base, uid_t uid) { return base / ("qinghe-course-" + FormatInt(uid)); }
}  // namespace

std::optional<fs::path> PrepareUserFolder(const fs::path& base, uid_t uid) {
    const fs::path folder = UserFolderIn(base, uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    // Checked through a descriptor of the folder itself, so that a link is never followed.
    // A folder that others could enter may hold their lock or socket: it is not used.
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid ||
        (st.st_mode & 077) != 0)
        return std::nullopt;
    return folder;
}

std::optional<InstancePaths> UserInstancePaths(const std::vector<fs::path>& bases, uid_t uid) {
    for (const fs::path& base : bases) {
        if (!base.is_absolute()) continue;
        const fs::path folder = UserFolderIn(base, uid);
        const InstancePaths paths{folder / "qinghe-course.lock", folder / "qinghe-course.sock"};
        if (paths.socket.native().size() <= kMaxSocketPathLength && PrepareUserFolder(base, uid)) return paths;
    }
    return std::nullopt;
}
