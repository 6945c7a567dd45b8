#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook/workbook_reader.h"

// Reads the first worksheet of an .xls workbook (a BIFF8 workbook in a compound file).
// `file` is the whole file; `path` names it in errors.
std::optional<WorkbookSheet> ReadXlsFirstSheet(std::string_view file, const std::string& path, WorkbookError& error);
