// FreeXL opens a file by name and reads it whole when it opens it. It gets a copy in
// memory of the very bytes that ScanXls checked, so that a file changed meanwhile, or a
// name that points elsewhere by then, cannot bring it anything unchecked.
#include "platform/workbook/xls_reader.h"

#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/file_head.h"
#include "platform/format.h"
#include "platform/workbook/xls_scan.h"

namespace {

WorkbookError Invalid(const std::string& path, std::string reason) {
    return {kWorkbookReadSource, "文件内容无效:" + path, std::move(reason)};
}

// An anonymous file in memory holding `bytes`.
UniqueFd MemoryCopy(std::string_view bytes) {
    UniqueFd fd(::memfd_create("xls", MFD_CLOEXEC));
    for (std::size_t done = 0; fd.valid() && done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return UniqueFd();
        done += static_cast<std::size_t>(n);
    }
    return fd;
}

std::string FreeXlReason(int code) {
    std::string why;
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: why = "无法打开文件"; break;
    case FREEXL_INSUFFICIENT_MEMORY: why = "内存不足,或工作表过大"; break;
    case FREEXL_INVALID_CHARACTER: why = "工作簿中有无法识别的字符"; break;
    case FREEXL_UNSUPPORTED_CHARSET: why = "工作簿使用了不支持的字符集"; break;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: why = "文件中没有工作簿数据"; break;
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX: why = "工作簿中没有这个工作表"; break;
    case FREEXL_ILLEGAL_CELL_ROW_COL: why = "单元格超出工作表的范围"; break;
    default: why = "工作簿的内容已损坏"; break;
    }
    return why + " (FreeXL " + FormatInt(code) + ")";
}

struct FreeXlClose {
    void operator()(const void* handle) const { freexl_close(handle); }
};

}  // namespace

std::optional<WorkbookSheet> ReadXlsFirstSheet(std::string file, const std::string& path, WorkbookError& error) {
    const XlsScan scan = ScanXls(file);
    const UniqueFd copy = scan.verdict == XlsVerdict::Readable ? MemoryCopy(file) : UniqueFd();
    file = std::string();
    switch (scan.verdict) {
    case XlsVerdict::Encrypted:
        error = {kWorkbookReadSource, path, "", WorkbookRefusal::Encrypted};
        return std::nullopt;
    case XlsVerdict::NotWorkbook:
        error = {kWorkbookReadSource, path, "", WorkbookRefusal::NotWorkbook};
        return std::nullopt;
    case XlsVerdict::Damaged: error = Invalid(path, scan.reason); return std::nullopt;
    case XlsVerdict::Readable: break;
    }
    if (!copy.valid()) {
        error = {kWorkbookReadSource, path, "内存不足,不能读取工作簿"};
        return std::nullopt;
    }

    const std::string name = "/proc/self/fd/" + FormatInt(copy.get());
    const void* opened = nullptr;
    const int rc = freexl_open(name.c_str(), &opened);
    const std::unique_ptr<const void, FreeXlClose> handle(opened);
    if (rc != FREEXL_OK) {
        error = Invalid(path, FreeXlReason(rc));
        return std::nullopt;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (const int e = freexl_select_active_worksheet(handle.get(), static_cast<unsigned short>(scan.sheetIndex));
        e != FREEXL_OK) {
        error = Invalid(path, FreeXlReason(e));
        return std::nullopt;
    }
    if (const int e = freexl_worksheet_dimensions(handle.get(), &rows, &cols); e != FREEXL_OK) {
        error = Invalid(path, FreeXlReason(e));
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(rows) * cols > kWorkbookMaxUsedArea) {  // ScanXls keeps them below
        error = Invalid(path, "工作表尺寸无效");
        return std::nullopt;
    }

    std::unordered_map<std::uint64_t, CellValue> cells;
    UsedBox used = scan.used;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v{};
            if (const int e = freexl_get_cell_value(handle.get(), r, c, &v); e != FREEXL_OK) {
                error = Invalid(path, FreeXlReason(e));
                return std::nullopt;
            }
            const std::uint64_t key = UsedBox::Key(static_cast<int>(r) + 1, c + 1);
            const auto exact = scan.exact.find(key);
            CellValue value;
            switch (v.type) {
            case FREEXL_CELL_NULL: continue;
            case FREEXL_CELL_INT:
                // Booleans and errors come as integers.
                value = exact != scan.exact.end() && !exact->second.Is<double>()
                            ? exact->second
                            : CellValue(static_cast<double>(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE: value = CellValue(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                if (!v.value.text_value) continue;
                value = CellValue(std::string(v.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // FreeXL gives whole days or seconds as text: the number itself is exact.
                if (exact == scan.exact.end() || !exact->second.Is<double>()) {
                    error = Invalid(path, "日期单元格无法读取");
                    return std::nullopt;
                }
                value = DateCellValue(exact->second.Get<double>(), scan.date1904);
                break;
            default: error = Invalid(path, "单元格类型无效"); return std::nullopt;
            }
            if (cells.size() >= kWorkbookMaxStoredCells) {
                error = Invalid(path, "单元格过多");
                return std::nullopt;
            }
            used.Add(static_cast<int>(r) + 1, c + 1);
            cells.emplace(key, std::move(value));
        }
    }
    return SheetBuilder::Build(used, std::move(cells));
}
