#pragma once
// The rooms of the exam items: the entries of the item and room lists, the item-room
// rows, add and delete, and the rooms x items grid workbook with its import.
#include <optional>
#include <string>
#include <vector>

#include "exams/core/exam_common.h"
#include "model/exam_tables.h"
#include "platform/workbook/workbook.h"
#include "views/entry/core/entry_rules.h"

class CCourseDoc;
struct CourseDocData;
class WorkbookSheet;

inline constexpr const char* kItemRoomWorkbookName = "项目考场.xlsx";

// An item-room row's key: a room is used once per session.
struct ItemRoomKey {
    std::string changci;
    std::string kaochang;
    bool operator==(const ItemRoomKey&) const = default;
};

// One row of the item-room list: its key and the texts 项目, 考场, 所属场次, 监考教师人数.
struct ItemRoomRow {
    ItemRoomKey key;
    std::vector<std::string> texts;
};

// The items of a session (all when none, or when the session is gone), ID order: ID and name.
std::vector<EntryRow> ItemEntries(const XiangmuInfoIndex& items, const std::optional<std::string>& changci);
// Every room in ID order: ID and name.
std::vector<EntryRow> RoomEntries(const KaochangInfoIndex& rooms);

// The rows of an item (every row, in (item, room) order, when no item is given or its ID
// is gone); a name whose record is missing shows empty, the count as "%d 人".
std::vector<ItemRoomRow> ItemRoomRows(const CourseDocData& data, const std::optional<std::string>& xiangmu);

// Adds the selected rooms to the item with `number` invigilators each (refusals told). A
// room the item's session already uses is skipped; none added is told and sends no hint,
// otherwise 209 once with `hintObject`. Returns the number added.
int AddItemRooms(CCourseDoc& doc, const std::string& xiangmu, const std::vector<std::string>& kaochang, int number,
                 void* hintObject);

// Deletes the rows of the keys after the warning, with the duties of the same item in the
// same room, all collected before the first delete; then 210 and 219. Returns the rows deleted.
int DeleteItemRooms(CCourseDoc& doc, const std::vector<ItemRoomKey>& keys);

// The grid: items across (B1...), rooms down (A2...), both as ExamHeaderText; a cell holds
// the room's number of invigilators for the item as a number. Frozen at B2, thin borders
// over the whole block.
Workbook BuildItemRoomWorkbook(const CourseDocData& data);

// Reads the grid: rooms and items from the headings as record_lookup.h says (U+0020
// removed); one not found passes its row or column over, a row that repeats the headings
// itself, a number below 1 its cell (blank or 0 says none); a room the item's session
// already uses counts as already there, any other cell is added (notify 0).
ExamImportCounts ImportItemRoomGrid(CCourseDoc& doc, const WorkbookSheet& sheet);
