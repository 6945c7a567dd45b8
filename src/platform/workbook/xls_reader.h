#pragma once
#include <optional>
#include <string>

#include "platform/workbook/workbook_reader.h"

// Reads the first worksheet of an .xls workbook through FreeXL, once ScanXls has passed
// the file. `file` is the whole file; `path` names it in errors.
std::optional<WorkbookSheet> ReadXlsFirstSheet(std::string file, const std::string& path, WorkbookError& error);
