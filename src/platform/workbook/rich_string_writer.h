#pragma once
// Rich text cells without a temporary file per cell. worksheet_write_rich_string builds
// each cell's <r> fragments in a new temporary file; this writer has libxlsxwriter's own
// fragment writers fill one in-memory stream, reused for every cell of a save, and
// enters the result into the shared-string table as the library would. The saved file
// is the same byte for byte. Include only where libxlsxwriter is linked.
//
// Those fragment writers and struct fields are the library's internals, as they are in
// the release the program is tested with. A build against another release, or one
// configured with QH_XLSX_LIBRARY_RICH_TEXT, has only the library's own call; so has a
// different release loaded at run time (an update under the same soname).
#include <xlsxwriter.h>
#include <xlsxwriter/styles.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

class RichStringWriter {
public:
    explicit RichStringWriter(lxw_worksheet* ws)
        : ws_(ws), unavailable_(!BuiltWithInMemoryWriter() || !LibraryIsBuiltVersion()) {}
    ~RichStringWriter();
    RichStringWriter(const RichStringWriter&) = delete;
    RichStringWriter& operator=(const RichStringWriter&) = delete;

    // worksheet_write_rich_string's contract and result; `fragments` ends with nullptr.
    // Without an in-memory stream, in a build without the in-memory writer, or with another
    // release of the library loaded, the library's own call writes the cell; only in memory
    // is any number of fragments taken (the library's 8-bit counter refuses 255 and never
    // returns from more).
    lxw_error Write(lxw_row_t row, lxw_col_t col, lxw_rich_string_tuple** fragments, lxw_format* format);

    // Whether this build has the in-memory writer (chosen when the build is configured).
    static bool BuiltWithInMemoryWriter();
    // Whether the loaded library is the release of the headers the program was built with.
    static bool LibraryIsBuiltVersion();
    // Tests: the version id taken for the loaded library's (0: the library's own again).
    static void SetLoadedVersionForTesting(std::uint16_t versionId);

private:
    // The fragments' XML in the stream, NUL-terminated; nullptr when no stream.
    const char* Build(lxw_rich_string_tuple** fragments);

    lxw_worksheet* ws_;
    lxw_styles* styles_ = nullptr;  // its file is the stream
    lxw_format* defaultFormat_ = nullptr;
    FILE* stream_ = nullptr;
    char* buffer_ = nullptr;  // open_memstream's, valid after a flush
    std::size_t size_ = 0;
    bool unavailable_;  // the library's own call writes every cell
};
