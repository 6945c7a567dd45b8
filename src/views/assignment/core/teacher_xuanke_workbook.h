#pragma once
// The teacher course-assignment workbooks: the class x subject grids the two imports read
// and the two exports write, and the teachers' workload.
//
// Grid: row 1 from column B, a column (mode 1: a teacher and a "节数" column) per subject
// of the teachable types in pinyin order, headed full name + "\r\n" + " (正课)"... +
// "\r\n" + identifier; column A from row 2, a class per row in identifier order, full name
// + "\r\n" + identifier. A cell holds the full name of the class's teacher of the subject
// with the lowest identifier (mode 1: and its lessons, as a number). The imports find
// classes and subjects as record_lookup.h says (identifiers of five and three characters,
// every U+0020 and U+3000 gone), relative to the sheet's used range.
#include <string>
#include <string_view>
#include <vector>

#include "document/course_doc.h"
#include "platform/workbook/passed_over.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"

inline constexpr const char* kTeacherXuankeWorkbookName = "教师选课表.xlsx";
inline constexpr const char* kWorkloadWorkbookName = "教师工作量.xlsx";
inline constexpr const char* kTeacherXuankeImportCaption = "导入教师选课";
inline constexpr const char* kTeacherXuankeImportOkText = "导入";
inline constexpr const char* kUnsupportedSubjectTypeText = "不支持的科目类型!";

// Mode 1 carries the lesson counts beside the teachers, mode 2 the teachers only.
enum class XuankeGridMode { WithCounts = 1, TeachersOnly = 2 };

Workbook BuildTeacherXuankeGrid(const CourseDocData& data, XuankeGridMode mode);

// The workload workbook: "姓名" and the lessons of types 1, 3, 2 and their total, a row
// per teacher in pinyin order. `unsupported` receives the number of assignments of a
// subject of any other type (each added nowhere).
Workbook BuildWorkloadWorkbook(const CourseDocData& data, int* unsupported = nullptr);

// The workload workbook with "不支持的科目类型!" shown once per such assignment.
Workbook BuildWorkloadWorkbookReporting(const CourseDocData& data);

// What an import adds, in the order met, how many cells named an assignment already there
// (or planned by an earlier cell), whatever lessons are left, and the places passed over:
// a column whose header names no subject, a row whose class is not found (both only when
// they hold something), a row that repeats the header, and a cell with an unknown teacher,
// a count and no teacher (mode 1), a count below 1 (mode 1), a grade without the subject,
// too few free lessons (mode 1) or none (mode 2). Free lessons count the rows planned
// earlier.
struct TeacherXuankeImportPlan {
    std::vector<jgTeacherXuanke> adds{};
    int present = 0;
    PassedOver passed;
};
TeacherXuankeImportPlan PlanTeacherXuankeImport(const WorkbookSheet& sheet, const CourseDocData& data,
                                                XuankeGridMode mode);

// "共导入成功%d门任课\r\n有%d门任课已有", then the places passed over.
std::string TeacherXuankeImportResultText(const TeacherXuankeImportPlan& plan);

// The import once the user has chosen a file: a missing file gives path + " 不存在!", an
// unreadable one the workbook error, and both change nothing. Otherwise, under the wait
// cursor, the sheet is planned whole, the adds applied (notify 0), HINT_TEACHERXUANKE_ADD
// sent once when one was added, and the counts shown.
void ImportTeacherXuankeFile(CCourseDoc& doc, const std::string& path, XuankeGridMode mode);
