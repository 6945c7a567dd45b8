/*
 * Fakes, for the rich-string writer, which libxlsxwriter release is loaded. The constructor sets
 * the release, the destructor resets it to 0, and the save helper saves inside such a scope.
 */
#include "support/library_rich_strings.h"

#include "platform/workbook/rich_string_writer.h"

LoadedXlsxVersion::LoadedXlsxVersion(std::uint16_t versionId) {
    RichStringWriter::SetLoadedVersionForTesting(versionId);
}

LoadedXlsxVersion::~LoadedXlsxVersion() { RichStringWriter::SetLoadedVersionForTesting(0); }

std::uint16_t OtherXlsxVersion() { return LXW_VERSION_ID + 1; }

std::optional<WorkbookError> SaveWithLibraryRichStrings(const Workbook& wb, const std::string& path) {
    const LoadedXlsxVersion other(OtherXlsxVersion());
    return wb.save(path);
}
