#pragma once
// What a workbook read gives, as lines a test compares: the sheet's used range and cells,
// or the reason it was refused. Hostile files are read in a bounded child process, so that
// a missing bound fails the test instead of hanging or exhausting it.
#include <string>
#include <vector>

#include "platform/workbook/workbook_reader.h"

// The used range ("origin 3,2 size 5x8"), then each cell: "row,col kind:value" (s text,
// n number, b boolean, d date as its day number, e error), and " merged to <col>" after a
// cell from which a merged block spans further columns.
std::vector<std::string> SheetTexts(const WorkbookSheet& s);

// ReadFirstSheet of `path` in a child process: SheetTexts of the sheet, or "refused" and
// a refusal's own text or the reason of a damaged file (with "named <description>" between
// them when the description is not "文件内容无效:<path>").
std::vector<std::string> ReadOutcomeInChild(const std::string& path);

// The outcome of a refused read, as ReadOutcomeInChild gives it.
std::vector<std::string> Refused(const std::string& reason);
