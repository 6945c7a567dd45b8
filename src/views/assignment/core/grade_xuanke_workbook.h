#pragma once
// The grade course workbook: a row per grade, a column per subject, in each cell the
// grade's lessons a week of the subject. The export writes what the import reads back.
//
// Headers: row 1 from column B, the subject's full name, its type (" (正课)" ...), "\r\n"
// and its identifier; column A from row 2, the grade's full name, "\r\n" and its
// identifier. The import finds both as record_lookup.h says, once ASCII blanks are gone,
// relative to the sheet's used range. Classroom types take no part.
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "platform/workbook/passed_over.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"

inline constexpr const char* kGradeXuankeWorkbookName = "年级选课表.xlsx";
inline constexpr const char* kGradeXuankeImportCaption = "导入年级选课";
inline constexpr const char* kGradeXuankeImportOkText = "导入";

// Every subject in pinyin order and every grade in identifier order, also without
// courses; counts as numbers where the grade has a course of the subject.
Workbook BuildGradeXuankeWorkbook(const CourseDocData& data);

// What an import adds: the new courses (empty classroom type) in the order met, how many
// courses of the sheet were there already (the existing row keeps its count and classroom
// type), and the places passed over: a column whose header names no subject and a row
// whose grade is not found (both only when they hold something), a row that repeats the
// header, and a count that is not a whole number above 0 (a blank cell and 0 say "no
// course").
struct GradeXuankeImportPlan {
    std::vector<jgGradeXuanke> adds{};
    int present = 0;
    PassedOver passed;
};
GradeXuankeImportPlan PlanGradeXuankeImport(const WorkbookSheet& sheet, const GradeInfoIndex& grades,
                                            const SubjectInfoIndex& subjects, const GradeXuankeIndex& table);

// "共导入成功%d门任课\r\n有%d门任课已有", then the places passed over.
std::string GradeXuankeImportResultText(const GradeXuankeImportPlan& plan);

// The import once the user has chosen a file: a missing file gives path + " 不存在!", an
// unreadable one the workbook error, and both change nothing. Otherwise the planned
// courses are added (notify 0), HINT_GRADEXUANKE_ADD goes once when at least one was
// added, and the counts are shown. The sheet is read whole before the first add.
void ImportGradeXuankeFile(CCourseDoc& doc, const std::string& path);
