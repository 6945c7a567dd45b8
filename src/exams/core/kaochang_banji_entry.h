#pragma once
// The classes seated in each exam room: the rows of the room-class list, the add and
// delete steps, the workbook and its import. Rows carry PairKey(room, class).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/course_doc.h"
#include "exams/core/exam_common.h"
#include "platform/workbook/workbook.h"
#include "views/entry/core/entry_rules.h"

class WorkbookSheet;

inline constexpr const char* kKaochangBanjiWorkbookName = "考场班级.xlsx";
inline constexpr const char* kKaochangBanjiImportTitle = "导入考场--班级";
inline constexpr const char* kKaochangBanjiNoRoom = "请选择一个考场!";
inline constexpr const char* kKaochangBanjiNoClass = "请选择一个班级!";
inline constexpr std::array<std::string_view, 2> kKaochangBanjiHeaders{"考场", "班级"};

// Without a room every row in (room, class) order, texts the room's name (empty when the
// room is missing) and the class's full name; with a room that room's rows, text the
// class's full name. A missing class shows its ID.
std::vector<EntryRow> RoomClassRows(const CourseDocData& data, const std::optional<std::string>& room);

// 增加: the room (empty or gone: none) and the selected classes (gone ones dropped) are
// checked; the classes in ID order are added with renshu 0 and notify 0 where the table
// as it was before the first add lacks them; 215 once, also when nothing was added.
bool AddRoomClasses(CCourseDoc& doc, const std::string& room, std::vector<std::string> classes);

// 删除 of the selected rows' keys, without a question: the rows still present are
// collected first, deleted with notify 0, then 216 once.
bool DeleteRoomClasses(CCourseDoc& doc, const std::vector<std::string>& keys);

// A1 "考场", B1 "班级"; a row per room in ID order: its heading in A, its classes' full
// names from B in class-ID order; borders A1 to the last room's row and the widest
// column used (A1:B1 without rooms).
Workbook BuildRoomClassWorkbook(const CourseDocData& data);

// Rows from 2: the room from the heading in column 1 (U+0020 removed), the classes from
// column 2 on (both blanks removed), each found as record_lookup.h says; a room not found
// passes the row over, a class its cell, a row that repeats the header itself. The pair is
// already there or added with renshu 0 and notify 0.
ExamImportCounts ImportRoomClasses(CCourseDoc& doc, const WorkbookSheet& sheet);
