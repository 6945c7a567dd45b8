// Writes every empty database file the program ships, below the program directory
// given as the only argument. Each is built under a temporary name, signed, then renamed.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <span>
#include <system_error>

#include "document/course_schema.h"
#include "document/file_signature.h"
#include "document/users_file.h"
#include "platform/db.h"

namespace fs = std::filesystem;

namespace {

// One database file to write: its path below the program directory, the function that supplies its
// table definitions, and whether an existing file is left alone.
struct Template {
    const char* relativePath;
    std::span<const TableDef> (*tables)();
    bool keepExisting;  // a developer's users survive a rebuild
};

const Template kTemplates[] = {
    {"source/source.qh", &CourseTables, false},
    {"User.dat", &UsersFileTables, true},
};

bool Write(const fs::path& programDir, const Template& t) {
    const fs::path target = programDir / t.relativePath;
    std::error_code exists;
    // symlink_status with an error code never throws, and a dangling link also counts as present,
    // so a kept file is skipped and the call still reports success.
    if (t.keepExisting && fs::symlink_status(target, exists).type() != fs::file_type::not_found) return true;
    fs::path temp = target;
    temp += ".tmp";
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        std::cerr << "cannot create " << target.parent_path() << ": " << ec.message() << '\n';
        return false;
    }
    // Clears a temporary file left by an interrupted run before the database is created under that
    // name.
    fs::remove(temp, ec);
    try {
        CreateDatabaseFile(temp, t.tables());
    } catch (const DbError& e) {
        std::cerr << temp << ": " << e.description << " (" << e.message << ")\n";
        fs::remove(temp, ec);
        return false;
    }
    // Signing happens before the rename, so the target name only ever receives a signed file; each
    // failure removes the temporary file.
    if (const int err = SignFileInPlace(temp); err != 0) {
        std::cerr << "cannot sign " << temp << ": " << std::strerror(err) << '\n';
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::cerr << "cannot rename " << temp << ": " << ec.message() << '\n';
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <program directory>\n";
        return 2;
    }
    const fs::path programDir = argv[1];
    // Stops at the first template that fails, leaving later ones unwritten, and exits 1; a wrong
    // argument count exits 2.
    for (const Template& t : kTemplates)
        if (!Write(programDir, t)) return 1;
    return 0;
}
