#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cell_value.h"
#include "platform/workbook/cell_dates.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_sheet.h"

// Reads the first worksheet of an .xlsx or .xls file (read-only), as its first bytes say
// it is. On failure returns nothing and fills `error`: a file of neither kind, and a workbook
// of either saved with an open password, are refused as a whole (one that Excel encrypted
// under its built-in password is decrypted and read).
std::optional<WorkbookSheet> ReadFirstSheet(const std::string& path, WorkbookError* error);

// The first sheet of a workbook chosen for an import, read under the wait cursor. Nothing
// after telling the user: "<path> 不存在!" for a missing file, the workbook error for one
// that cannot be read.
std::optional<WorkbookSheet> ReadSheetToImport(const std::string& path);

// Limits against hostile files.
inline constexpr std::uint64_t kWorkbookPartInflateCap = 100ull << 20;
inline constexpr std::uint64_t kWorkbookTotalInflateCap = 200ull << 20;
inline constexpr std::size_t kWorkbookMaxStoredCells = 2'000'000;
inline constexpr std::uint64_t kWorkbookMaxXlsBytes = 64ull << 20;
// The longest markup (a tag with its attributes, a comment) a part may hold: none that a
// spreadsheet program writes comes near it, and a longer one is refused before the rest of its
// part is read.
inline constexpr std::uint64_t kWorkbookMaxXmlMarkupBytes = 4ull << 20;
// The text of all cells of a sheet together (many cells may show one long shared string).
inline constexpr std::uint64_t kWorkbookMaxCellTextBytes = 128ull << 20;

// The source of every read error.
inline constexpr const char* kWorkbookReadSource = "读取工作簿";

// Helpers shared with tests.
// Decodes "_xHHHH_" escapes; "_x005F_" is a literal underscore, a lone surrogate U+FFFD.
std::string DecodeXlsxEscapes(std::string_view s);

// The package of the encrypted .xlsx workbook that the compound file `file` (read from `path`)
// holds, decrypted under Excel's built-in password; nothing with `error` set where it is not
// (under any other password, the encrypted workbook's refusal).
std::optional<std::string> DecryptedPackageOf(std::string_view file, const std::string& path, WorkbookError& error);

// Called with each number format code the .xlsx reader judges (nullptr: none).
void SetFormatJudgedHookForTesting(std::function<void(std::string_view code)> hook);
