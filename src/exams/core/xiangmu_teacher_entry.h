#pragma once
// The teachers who may invigilate each exam item: the rows of the pair list, the add and
// delete steps (a deleted pair takes its arranged duties along), the two workbook layouts
// and their imports. Rows carry PairKey(item, teacher).
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "exams/core/exam_common.h"
#include "platform/workbook/workbook.h"
#include "views/entry/core/entry_rules.h"

class WorkbookSheet;

inline constexpr const char* kXiangmuTeacherMatrixName = "项目教师(方式1).xlsx";
inline constexpr const char* kXiangmuTeacherListsName = "项目教师(方式2).xlsx";
inline constexpr const char* kXiangmuTeacherImportTitle = "导入项目--教师";
inline constexpr const char* kXiangmuTeacherNoItem =
    "请选择一个项目.\r\n必须同时选中一个项目 与一个教师,并设置监考人数.";
inline constexpr const char* kXiangmuTeacherNoTeacher =
    "请选择一个教师.\r\n必须同时选中一个项目 与一个教师,并设置监考人数.";
inline constexpr const char* kXiangmuTeacherDeleteWarning = "删除项目--教师会删除与之相关的排好的监考表!\n是否继续?";

// Every pair in (item, teacher) order, or the item's pairs; text the teacher's full name
// (the ID when the teacher is missing).
std::vector<EntryRow> ItemTeacherRows(const CourseDocData& data, const std::optional<std::string>& item);

// 增加: the item (empty or gone: none) and the selected teachers (gone ones dropped) are
// checked; the teachers in ID order are paired with notify 0 where the table as it was
// before the first add lacks the pair; 212 once, also when nothing was added.
bool AddItemTeachers(CCourseDoc& doc, const std::string& item, std::vector<std::string> teachers);

// 删除 of the selected pairs' keys after the warning: the pairs still present and each
// pair's duties (that teacher's rows of the item's duties) are collected first; each pair
// is deleted, then its duties, all with notify 0; then 213 and 219.
bool DeleteItemTeachers(CCourseDoc& doc, const std::vector<std::string>& keys);

// Layout 1, a matrix: item headings across row 1 from B, every teacher's full name down
// column A in pinyin order, the number 1 where the pair exists.
Workbook BuildItemTeacherMatrix(const CourseDocData& data);
// Layout 2, lists: item headings across row 1 from A, under each the full names of its
// teachers in teacher-ID order. No border without items.
Workbook BuildItemTeacherLists(const CourseDocData& data);

// Layout 1: the teacher by the name in column 1 (U+0020 removed), the item by the heading
// of the column as record_lookup.h says; a cell whose whole number is above 0 names the
// pair. A teacher unknown or an item not found passes its row or column over, a mark below 1
// its cell (blank or 0 says none), a row that repeats the headings itself.
ExamImportCounts ImportItemTeacherMatrix(CCourseDoc& doc, const WorkbookSheet& sheet);
// Layout 2: every cell below row 1 names a teacher of the item of its column's heading
// (both blanks removed from both); an item not found or an unknown teacher passes its
// column or cell over, a row that repeats the headings itself.
ExamImportCounts ImportItemTeacherLists(CCourseDoc& doc, const WorkbookSheet& sheet);
