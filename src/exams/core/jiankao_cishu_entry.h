#pragma once
// The most invigilation duties of each teacher: the rows of the counts list, the add and
// delete steps, the workbook and its import.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/course_doc.h"
#include "exams/core/exam_common.h"
#include "platform/workbook/workbook.h"
#include "views/entry/core/entry_rules.h"

class WorkbookSheet;

inline constexpr const char* kJiankaoCishuWorkbookName = "教师监考次数.xlsx";
inline constexpr const char* kJiankaoCishuImportTitle = "导入";
inline constexpr std::array<std::string_view, 3> kJiankaoCishuHeaders{"教师", "最多场次数", "最少场次数"};

// A row per teacher with a limit, in teacher-ID order: ID the teacher, texts the full name
// (the ID when the teacher is missing) and the most count.
std::vector<EntryRow> JiankaoCishuRows(const CourseDocData& data);

// 增加 with the most count already read: no teacher (or one that is gone), a most count
// below 1, a teacher with a row each refused with its message; else the row {teacher,
// most, 0} added with notify 1. Returns whether it was added.
bool AddJiankaoCishu(CCourseDoc& doc, const std::string& teacher, int most);

// 删除 of the selected rows' teachers, without a question: none selected is told; the rows
// still present are collected first, deleted with notify 0, then 222 once.
bool DeleteJiankaoCishu(CCourseDoc& doc, const std::vector<std::string>& teachers);

// A1 "教师", B1 "最多场次数", C1 "最少场次数", then every teacher in pinyin order with the
// counts of their row (empty without one); A1:B(last) centred, top, dark-blue borders.
Workbook BuildJiankaoCishuWorkbook(const CourseDocData& data);

// Rows from 2: the teacher by full name (U+0020 removed), the most count from column 2, the
// fewest from column 3; a teacher with a row counts as already there, else the row is added
// with notify 0. A row without counts names nothing; an unknown or missing teacher, a most
// count below 1, or the header repeated passes the row over.
ExamImportCounts ImportJiankaoCishu(CCourseDoc& doc, const WorkbookSheet& sheet);

// "共导入成功%d位教师\r\n有%d位教师已有", then the rows passed over.
std::string JiankaoCishuCountText(const ExamImportCounts& counts);
