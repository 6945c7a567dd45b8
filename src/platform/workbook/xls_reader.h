#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook/workbook_reader.h"

// Whether `head`, a file's first bytes, opens a bare BIFF2-4 stream: a worksheet, chart, macro
// sheet or workbook that Excel 2.x to 4.0 saved, with no compound file around it, or such
// records under BIFF5's BOF of no version. Such a file is refused as Excel 95's is, with the
// text that asks for it to be saved again as .xlsx.
bool IsOldExcelStream(std::string_view head);

// Reads the first worksheet of an .xls workbook (a BIFF8 workbook in a compound file).
// `file` is the whole file; `path` names it in errors.
std::optional<WorkbookSheet> ReadXlsFirstSheet(std::string_view file, const std::string& path, WorkbookError& error);
