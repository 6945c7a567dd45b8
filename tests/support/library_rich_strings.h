#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/workbook/workbook.h"

// Saves as the program does when the libxlsxwriter it loads is another release than the
// one it was built with.

// For its lifetime, the loaded library is taken for the release `versionId`.
class LoadedXlsxVersion {
public:
    explicit LoadedXlsxVersion(std::uint16_t versionId);
    ~LoadedXlsxVersion();
    LoadedXlsxVersion(const LoadedXlsxVersion&) = delete;
    LoadedXlsxVersion& operator=(const LoadedXlsxVersion&) = delete;
};

// The release after the one the program was built with.
std::uint16_t OtherXlsxVersion();

// save() with the library's own rich-text writer (a temporary file per rich cell): the
// reference the in-memory writer must match byte for byte.
std::optional<WorkbookError> SaveWithLibraryRichStrings(const Workbook& wb, const std::string& path);
