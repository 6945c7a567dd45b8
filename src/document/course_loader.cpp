/*
 * Empties Path under ADO in Ado.ini; an empty folder writes nothing.
 */
#include "document/course_loader.h"

#include "platform/profile.h"

void ClearAdoIniPath(const std::filesystem::path& appDir) {
    if (appDir.empty()) return;
    WriteProfileString(appDir / "Ado.ini", "ADO", "Path", "");
}
