#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Written workbooks read back by an independent reader (Python's openpyxl), and .xls
// workbooks written by Python's xlwt.

struct PythonRun {
    int rc = -1;
    std::string output;  // standard output and error together
};

// Writes `script` into `dir` and runs it with python3 and the arguments.
PythonRun RunPython(const std::filesystem::path& dir, const std::string& script,
                    const std::vector<std::string>& args);

// Runs `checks` on the first worksheet of the workbook at `xlsx`. The checks see `ws`,
// `sys`, `check(what, got, want)` (records a mismatch) and `text(cell)` (the value with
// "_x000D_" read back as "\r"); the run fails with one line per mismatch.
PythonRun RunOpenpyxlCheck(const std::filesystem::path& dir, const std::string& xlsx, const std::string& checks);

// Compares two workbooks part by part, leaving out docProps/core.xml (it holds the save
// time); the run fails with one line per part that differs, naming the first differing byte.
PythonRun RunXlsxPartsComparison(const std::filesystem::path& dir, const std::string& a, const std::string& b);

// The entries of a workbook's shared-string table as saved: the XML inside each <si>.
std::vector<std::string> SharedStringEntries(const std::filesystem::path& dir, const std::string& xlsx);

// Whether python3-xlwt is there (scripts/common.sh installs it; tests skip visibly without).
bool HaveXlwt(const std::filesystem::path& dir);

// Writes the worksheets of `xlsx` into the .xls workbook `xls` through xlwt: the values
// (texts with their "_xHHHH_" escapes undone, numbers, booleans, errors, dates and times
// with their number formats), and formatted blank cells as blank cells with borders.
PythonRun ConvertXlsxToXls(const std::filesystem::path& dir, const std::string& xlsx, const std::string& xls);
