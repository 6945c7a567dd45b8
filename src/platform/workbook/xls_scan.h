#pragma once
// The check an .xls file (a compound file holding a BIFF8 workbook) passes before FreeXL
// reads it. FreeXL trusts what the file declares: it follows sector chains to their end,
// allocates the cell grid of every declared sheet size, copies strings by their declared
// lengths and counts each date day by day. The check reads the file as FreeXL will and
// refuses whatever could make FreeXL read outside its buffers, allocate beyond the
// workbook bounds (kWorkbookMaxUsedArea) or run without bound. On the way it learns what
// FreeXL does not tell: which sheet is the first worksheet, its used range, and the exact
// values of its date, boolean and error cells.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/cell_value.h"
#include "platform/workbook/used_box.h"

enum class XlsVerdict { Readable, Encrypted, NotWorkbook, Damaged };

struct XlsScan {
    XlsVerdict verdict = XlsVerdict::Damaged;
    std::string reason;  // why, in Chinese, for Damaged
    int sheetIndex = -1;  // FreeXL's index of the first worksheet
    bool date1904 = false;
    // The first worksheet's cell records, blank formatted cells too (1-based).
    UsedBox used;
    // Cells of the first worksheet whose value FreeXL gives only in part, by
    // UsedBox::Key: dates and times as their serial number (a double), booleans and
    // errors (FreeXL gives them as 1 and 0).
    std::unordered_map<std::uint64_t, CellValue> exact;
};

// `file` is the whole file, starting with the compound-file signature.
XlsScan ScanXls(std::string_view file);
