#pragma once
// The head-teacher workbook: A1 "班级", B1 "教师", then a row per class in identifier
// order, its full name + "\r\n" + identifier and the full name of its head teacher (empty
// without one). The import finds the class by the last five characters of column A and
// the teacher by the full name in column B, both once ASCII blanks (U+0020 only) are gone.
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"

inline constexpr const char* kBanzhurenWorkbookName = "班主任设置.xlsx";
inline constexpr const char* kBanzhurenImportCaption = "导入班主任信息";
inline constexpr const char* kBanzhurenImportOkText = "导入";

Workbook BuildBanzhurenWorkbook(const CourseDocData& data);

// The pairs an import adds, in the order met, and how many rows named a class or a
// teacher already paired (by the table or an earlier row). Rows of an unknown class or
// teacher (an empty cell included) are skipped uncounted.
struct BanzhurenImportPlan {
    std::vector<jgBanzhuren> adds;
    int present = 0;
};
BanzhurenImportPlan PlanBanzhurenImport(const WorkbookSheet& sheet, const CourseDocData& data);

// "共导入成功%d位教师\r\n有%d位教师已有"
std::string BanzhurenImportResultText(int added, int present);

// The import once the user has chosen a file: a missing file gives path + " 不存在!", an
// unreadable one the workbook error, and both change nothing. Otherwise the sheet is
// planned whole, the pairs added (notify 0), HINT_BANZHUREN_ADD sent once when one was
// added, and the counts shown.
void ImportBanzhurenFile(CCourseDoc& doc, const std::string& path);
