#include "platform/workbook/rich_string_writer.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

// Set by the build (src/core_deps.cmake): 1 for the release the in-memory writer was
// checked against, byte for byte, by the tests; 0 for any other, or when switched off.
#if QH_XLSX_RICH_TEXT_IN_MEMORY
#include <xlsxwriter/format.h>
#include <xlsxwriter/shared_strings.h>
#include <xlsxwriter/utility.h>
#include <xlsxwriter/xmlwriter.h>

static_assert(LXW_VERSION_ID == 114, "the in-memory writer uses the internals of libxlsxwriter 1.1.4");
#endif

namespace {

#if QH_XLSX_RICH_TEXT_IN_MEMORY
// libxlsxwriter's limit on a cell's string in characters (not in its headers); for rich
// text it applies to the fragments' XML.
constexpr std::size_t kLibraryStringMax = 32767;
#endif

std::atomic<std::uint16_t> g_loadedVersionForTesting{0};

}  // namespace

bool RichStringWriter::BuiltWithInMemoryWriter() { return QH_XLSX_RICH_TEXT_IN_MEMORY; }

bool RichStringWriter::LibraryIsBuiltVersion() {
    const std::uint16_t forTesting = g_loadedVersionForTesting.load(std::memory_order_relaxed);
    return (forTesting ? forTesting : lxw_version_id()) == LXW_VERSION_ID;
}

void RichStringWriter::SetLoadedVersionForTesting(std::uint16_t versionId) {
    g_loadedVersionForTesting.store(versionId, std::memory_order_relaxed);
}

#if QH_XLSX_RICH_TEXT_IN_MEMORY
RichStringWriter::~RichStringWriter() {
    if (stream_) std::fclose(stream_);
    std::free(buffer_);
    lxw_styles_free(styles_);
    lxw_format_free(defaultFormat_);
}

const char* RichStringWriter::Build(lxw_rich_string_tuple** fragments) {
    if (unavailable_) return nullptr;
    if (!stream_) {
        stream_ = open_memstream(&buffer_, &size_);
        styles_ = lxw_styles_new();
        defaultFormat_ = lxw_format_new();
        if (!stream_ || !styles_ || !defaultFormat_) {
            unavailable_ = true;
            return nullptr;
        }
        styles_->file = stream_;
    }
    std::rewind(stream_);
    // As the library writes them: a fragment without a format takes the default font,
    // except the first, which has none.
    for (std::size_t i = 0; fragments[i]; ++i) {
        lxw_xml_start_tag(stream_, "r", nullptr);
        if (fragments[i]->format)
            lxw_styles_write_rich_font(styles_, fragments[i]->format);
        else if (i > 0)
            lxw_styles_write_rich_font(styles_, defaultFormat_);
        lxw_styles_write_string_fragment(styles_, fragments[i]->string);
        lxw_xml_end_tag(stream_, "r");
    }
    // The terminator ends this cell's XML wherever a longer earlier one ended.
    std::fputc('\0', stream_);
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
        unavailable_ = true;
        return nullptr;
    }
    return buffer_;
}

lxw_error RichStringWriter::Write(lxw_row_t row, lxw_col_t col, lxw_rich_string_tuple** fragments,
                                  lxw_format* format) {
    // Inline strings of constant-memory mode stay with the library.
    if (unavailable_ || ws_->optimize) return worksheet_write_rich_string(ws_, row, col, fragments, format);
    // The library's refusals, in its order.
    if (row >= LXW_ROW_MAX || col >= LXW_COL_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    std::size_t count = 0;
    bool empty = false;
    for (; fragments[count]; ++count)
        if (!fragments[count]->string || !*fragments[count]->string) empty = true;
    if (empty || count < 2) return LXW_ERROR_PARAMETER_VALIDATION;

    const char* xml = Build(fragments);
    if (!xml) return worksheet_write_rich_string(ws_, row, col, fragments, format);
    if (lxw_utf8_strlen(xml) > kLibraryStringMax) return LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;

    // The table keys entries by their text alone: the first use of a text decides whether
    // it is rich, here as in the library. worksheet_write_string then finds the entry and
    // points the cell at it; its second count of the use is taken back.
    lxw_sst* sst = ws_->sst;
    const std::uint32_t uses = sst->string_count;
    if (!lxw_get_sst_index(sst, xml, LXW_TRUE)) return LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND;
    const lxw_error err = worksheet_write_string(ws_, row, col, xml, format);
    sst->string_count = uses + 1;
    return err;
}
#else
RichStringWriter::~RichStringWriter() = default;

lxw_error RichStringWriter::Write(lxw_row_t row, lxw_col_t col, lxw_rich_string_tuple** fragments,
                                  lxw_format* format) {
    return worksheet_write_rich_string(ws_, row, col, fragments, format);
}
#endif
