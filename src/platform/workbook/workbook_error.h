#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Exports write .xlsx: their save dialog's filter and default extension.
inline constexpr const char* kXlsxFilter = "Excel文件(*.xlsx)|*.xlsx|";
inline constexpr const char* kXlsxDefaultExt = "*.xlsx";
// Imports read both kinds: the open dialog's filters (with or without all files).
inline constexpr const char* kWorkbookImportFilter = "Excel文件(*.xlsx;*.xls)|*.xlsx;*.xls|";
inline constexpr const char* kWorkbookImportFilterWithAll =
    "Excel文件(*.xlsx;*.xls)|*.xlsx;*.xls|所有文件(*.*)|*.*";

// Shown for a file that is neither an .xlsx nor an .xls workbook (a text file, a FIFO ...).
inline constexpr const char* kWorkbookNotWorkbookText = "该文件不是Excel工作簿(.xlsx或.xls),不能导入.";
// Shown for a workbook saved with a password (.xlsx or .xls).
inline constexpr const char* kWorkbookEncryptedText =
    "不能读取此文件:工作簿设有打开密码(已加密)。\r\n请先在Excel中取消密码并保存,再导入。";

// Caption of every workbook error message.
inline constexpr const char* kWorkbookErrorCaption = "错误提示";

// A file refused as a whole, told by a text of its own.
enum class WorkbookRefusal { None, NotWorkbook, Encrypted };

// A failed save or read: which step, what went wrong, and why, in Chinese (with the
// library's own text in brackets where there is one, or the XML parser's line and column).
struct WorkbookError {
    std::string source;
    std::string description;
    std::string systemText;
    WorkbookRefusal refusal = WorkbookRefusal::None;
    // The file could not be written at the place chosen: `description` is the path and
    // `systemText` the reason.
    bool notWritten = false;
};

// A value taken from a file, as a reason quotes it: its first kReasonQuoteChars characters,
// then "…" where it has more (a value may be megabytes long).
inline constexpr std::size_t kReasonQuoteChars = 32;
std::string ReasonQuote(std::string_view value);
// A cell as a reason names it: "B12".
std::string CellName(int row, int col);
// A column as Excel heads it: "A", "Z", "AA".
std::string ColumnName(int col);

// Between the path and the reason of a workbook that could not be written.
inline constexpr const char* kWorkbookNotWrittenText = "\r\n保存工作簿失败!\r\n";

// The text shown to the user: "ADO访问出错:" + source + " " + description + "\n" +
// system text; the refusal's own text; or for a file not written, the path, then
// kWorkbookNotWrittenText, then the reason.
std::string WorkbookErrorText(const WorkbookError& e);

// Shows the error through the host: caption "错误提示", exclamation icon, no owner.
void ShowWorkbookError(const WorkbookError& e);
