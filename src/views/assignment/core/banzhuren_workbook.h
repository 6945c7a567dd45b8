#pragma once
// The head-teacher workbook: A1 "班级", B1 "教师", then a row per class in identifier
// order, its full name + "\r\n" + identifier and the full name of its head teacher (empty
// without one). The import finds the class in column A as record_lookup.h says (identifiers
// of five characters) and the teacher by the full name in column B, both once ASCII blanks
// (U+0020 only) are gone.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/course_doc.h"
#include "platform/workbook/passed_over.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"

inline constexpr const char* kBanzhurenWorkbookName = "班主任设置.xlsx";
inline constexpr const char* kBanzhurenImportCaption = "导入班主任信息";
inline constexpr const char* kBanzhurenImportOkText = "导入";
inline constexpr std::array<std::string_view, 2> kBanzhurenHeaders{"班级", "教师"};

Workbook BuildBanzhurenWorkbook(const CourseDocData& data);

// The pairs an import adds, in the order met, how many rows named a class or a teacher
// already paired (by the table or an earlier row), and the rows passed over: a teacher
// without a class, a class not found or an unknown teacher, and a row that repeats the
// header. A row without a teacher names no pair and is left alone.
struct BanzhurenImportPlan {
    std::vector<jgBanzhuren> adds{};
    int present = 0;
    PassedOver passed;
};
BanzhurenImportPlan PlanBanzhurenImport(const WorkbookSheet& sheet, const CourseDocData& data);

// "共导入成功%d位教师\r\n有%d位教师已有"
std::string BanzhurenImportResultText(int added, int present);
// The same for a plan, then the rows it passed over.
std::string BanzhurenImportResultText(const BanzhurenImportPlan& plan);

// The import once the user has chosen a file: a missing file gives path + " 不存在!", an
// unreadable one the workbook error, and both change nothing. Otherwise the sheet is
// planned whole, the pairs added (notify 0), HINT_BANZHUREN_ADD sent once when one was
// added, and the counts shown with the rows passed over.
void ImportBanzhurenFile(CCourseDoc& doc, const std::string& path);
