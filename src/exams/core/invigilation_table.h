#pragma once
// The invigilation table over the exam plan: its rows on screen and the hand-out chart
// written to a workbook, both read from the document's working tables.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/workbook/workbook.h"

struct CourseDocData;

struct InvigilationTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// One row per room of an item. With `itemId` none or gone: every item in the session
// order of the item table, five columns; with an item: its rooms, three columns.
InvigilationTable InvigilationRows(const CourseDocData& d, const std::optional<std::string>& itemId);

// The duties of a room for one item: each teacher's full name and one blank.
std::string InvigilationTeacherText(const CourseDocData& d, const std::string& xiangmu, const std::string& kaochang);

// A session or item entry of the view's pickers: its text and its record's ID.
struct InvigilationEntry {
    std::string text;
    std::string id;
};

// Sessions in ID order (the view puts "全部" in front).
std::vector<InvigilationEntry> InvigilationSessionEntries(const CourseDocData& d);
// Items in ID order, only the session's when one is given.
std::vector<InvigilationEntry> InvigilationItemEntries(const CourseDocData& d,
                                                       const std::optional<std::string>& changci);

// What an update hint refreshes, in this order: the session combo, the item list (which
// also rebuilds the table), the table.
struct InvigilationRefresh {
    bool combo = false;
    bool items = false;
    bool table = false;
};
InvigilationRefresh InvigilationRefreshFor(int hint);

// A refusal shown instead of a workbook.
struct InvigilationRefusal {
    std::string text;
};

// Sessions across, items as (考场, 教师) column pairs under them, rooms down; or the
// refusal when there is no session or no item.
std::variant<Workbook, InvigilationRefusal> BuildInvigilationSheet(const CourseDocData& d);

// The file name the export offers.
inline constexpr const char* kInvigilationExportName = "监考表.xlsx";
