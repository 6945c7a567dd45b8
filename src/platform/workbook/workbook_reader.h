#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/cell_value.h"
#include "platform/workbook/used_box.h"
#include "platform/workbook/workbook_error.h"

// The used range of a workbook's first worksheet, read in full before it is returned.
// Cells are kept sparsely; at() is 1-based and relative to the range's top-left cell,
// and gives an empty value outside it.
class WorkbookSheet {
public:
    int originRow() const { return originRow_; }
    int originCol() const { return originCol_; }
    int rowCount() const { return rowCount_; }
    int colCount() const { return colCount_; }

    // Null, double, DateTime, std::string, bool or CellValue::Error.
    CellValue at(int row, int col) const;
    std::size_t storedCells() const { return cells_.size(); }

private:
    friend class SheetBuilder;
    int originRow_ = 1;
    int originCol_ = 1;
    int rowCount_ = 1;
    int colCount_ = 1;
    std::unordered_map<std::uint64_t, CellValue> cells_;  // by UsedBox::Key of the absolute cell
};

// Reads the first worksheet of an .xlsx or .xls file (read-only), as its first bytes say
// it is. On failure returns nothing and fills `error`: a file of neither kind, and an
// encrypted workbook of either, are refused as a whole.
std::optional<WorkbookSheet> ReadFirstSheet(const std::string& path, WorkbookError* error);

// The first sheet of a workbook chosen for an import, read under the wait cursor. Nothing
// after telling the user: "<path> 不存在!" for a missing file, the workbook error for one
// that cannot be read.
std::optional<WorkbookSheet> ReadSheetToImport(const std::string& path);

// Limits against hostile files.
inline constexpr std::uint64_t kWorkbookPartInflateCap = 100ull << 20;
inline constexpr std::uint64_t kWorkbookTotalInflateCap = 200ull << 20;
inline constexpr std::size_t kWorkbookMaxStoredCells = 2'000'000;
inline constexpr std::uint64_t kWorkbookMaxUsedArea = 4'000'000;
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

// Called with each number format code the .xlsx reader judges (nullptr: none).
void SetFormatJudgedHookForTesting(std::function<void(std::string_view code)> hook);
