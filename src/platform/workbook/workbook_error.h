#pragma once
#include <string>

// File-dialog filters and default extension for workbook imports.
inline constexpr const char* kXlsxFilter = "Excel文件(*.xlsx)|*.xlsx|";
inline constexpr const char* kXlsxFilterWithAll = "Excel文件(*.xlsx)|*.xlsx|所有文件(*.*)|*.*";
inline constexpr const char* kXlsxDefaultExt = "*.xlsx";

// Shown for old .xls files and encrypted workbooks (both are OLE2 compound files).
inline constexpr const char* kWorkbookUnsupportedText =
    "不能读取此文件:只支持未加密的 .xlsx 工作簿。\r\n.xls 文件请先另存为 .xlsx 再导入。";

// Caption of every workbook error message.
inline constexpr const char* kWorkbookErrorCaption = "错误提示";

// A failed save or read: which step, what went wrong, and the system's own text
// (libxlsxwriter, libzip, strerror, or the XML parser with line and column).
struct WorkbookError {
    std::string source;
    std::string description;
    std::string systemText;
    bool unsupportedFile = false;
    // The file could not be written at the place chosen: `description` is the path and
    // `systemText` the reason.
    bool notWritten = false;
};

// Between the path and the reason of a workbook that could not be written.
inline constexpr const char* kWorkbookNotWrittenText = "\r\n保存工作簿失败!\r\n";

// The text shown to the user: "ADO访问出错:" + source + " " + description + "\n" +
// system text; the unsupported-file text; or for a file not written, the path, then
// kWorkbookNotWrittenText, then the reason.
std::string WorkbookErrorText(const WorkbookError& e);

// Shows the error through the host: caption "错误提示", exclamation icon, no owner.
void ShowWorkbookError(const WorkbookError& e);
