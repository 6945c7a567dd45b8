#pragma once
// The exam rooms list: add, rename and delete, the import of room names and the export
// of the room list workbook.
#include <string>
#include <vector>

#include "exams/core/exam_common.h"
#include "model/exam_tables.h"
#include "platform/workbook/workbook.h"
#include "views/entry/core/entry_rules.h"

class CCourseDoc;
class WorkbookSheet;

inline constexpr const char* kKaochangWorkbookName = "考场信息.xlsx";
inline constexpr const char* kKaochangHeader = "考场名称";

// Rows ID, name in ID order.
std::vector<EntryRow> KaochangRows(const KaochangInfoIndex& rooms);

// Adds a room of the name as typed (refusals told); the ID added, or empty.
std::string AddKaochang(CCourseDoc& doc, const std::string& name);
// Renames the one selected room, keeping its number of pupils (refusals told); true when renamed.
bool RenameKaochang(CCourseDoc& doc, const std::vector<std::string>& selected, const std::string& name);
// Deletes the rooms of the IDs after the warning, with their item rooms, room classes and
// duties; 207 once. Returns the number deleted.
int DeleteKaochangs(CCourseDoc& doc, const std::vector<std::string>& ids);

// Room names from column 1, rows 2 on, blanks removed: an empty cell is skipped, a row that
// repeats the header "考场名称" is passed over, a name the working table has counts as already
// there, any other is added (notify 0) under an ID free in the working and stored tables;
// once none is free, each room to add is passed over.
ExamImportCounts ImportKaochangRows(CCourseDoc& doc, const WorkbookSheet& sheet);
// "共导入成功%d位考场\r\n有%d位考场已有", then the rows passed over.
std::string KaochangImportText(const ExamImportCounts& counts);

// A1 "考场名称" (width 12), the names from A2 in ID order as text; frozen at B2; the
// block A1:A(n+1) centred, top-aligned, thin black borders.
Workbook BuildKaochangWorkbook(const KaochangInfoIndex& rooms);
