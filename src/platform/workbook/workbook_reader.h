#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cell_value.h"
#include "platform/workbook/used_box.h"
#include "platform/workbook/workbook_error.h"

// The used range of a workbook's first worksheet, read in full before it is returned.
// Cells are kept sparsely, in row order; at() is 1-based and relative to the range's top-left
// cell, and gives an empty value outside it. Memory and walking follow the cells that hold a
// value, however far apart they lie: a walk over the range takes its rows from nextRow and
// the columns of a row from nextCol, so that it passes over the empty ones between.
class WorkbookSheet {
public:
    int originRow() const { return originRow_; }
    int originCol() const { return originCol_; }
    int rowCount() const { return rowCount_; }
    int colCount() const { return colCount_; }

    // Null, double, DateTime, std::string, bool or CellValue::Error.
    CellValue at(int row, int col) const;
    // The first row from `row` on that holds a value; rowCount() + 1 when none does.
    int nextRow(int row) const;
    // The first column from `col` on in which `row` holds a value; colCount() + 1 when none does.
    int nextCol(int row, int col) const;
    std::size_t storedCells() const { return cells_.size(); }

private:
    friend class SheetBuilder;
    using Cell = std::pair<std::uint64_t, CellValue>;  // UsedBox::Key of the absolute cell, value
    // The first cell at or after the absolute (row, col) in row order.
    std::vector<Cell>::const_iterator From(int row, int col) const;

    int originRow_ = 1;
    int originCol_ = 1;
    int rowCount_ = 1;
    int colCount_ = 1;
    std::vector<Cell> cells_;  // in key order: by row, then by column
};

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
// Whether a number format code shows a date or time.
bool IsDateFormatCode(std::string_view code);
bool IsBuiltinDateFormat(int id);
// Excel serial (1900 system) to the automation date.
double ExcelSerialToOleDate(double serial);
// A number shown as a date or time: the date for the years 1900..9999, else the number.
CellValue DateCellValue(double number, bool date1904);

// The package of the encrypted .xlsx workbook that the compound file `file` (read from `path`)
// holds, decrypted under Excel's built-in password; nothing with `error` set where it is not
// (under any other password, the encrypted workbook's refusal).
std::optional<std::string> DecryptedPackageOf(std::string_view file, const std::string& path, WorkbookError& error);

// Called with each number format code the .xlsx reader judges (nullptr: none).
void SetFormatJudgedHookForTesting(std::function<void(std::string_view code)> hook);
