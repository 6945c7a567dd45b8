#pragma once
// What the timetable print window lists and prints: the class, teacher and classroom lists
// with their filters and the change-log restriction, the entries a print-all covers and the
// filling of a page for one entry.
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "model/name_tables.h"
#include "platform/drawing.h"
#include "printing/core/print_course_doc.h"

// Whose timetable the page shows.
enum PrintKind { kPrintNone = 0, kPrintBanji = 1, kPrintTeacher = 2, kPrintJiaoshiBanji = 3 };

// One entry of a list: the record's ID and its full name.
struct PrintListEntry {
    std::string id;
    std::string text;
    bool operator==(const PrintListEntry&) const = default;
};

// The lists. `filterId` is the chosen grade, group or classroom type: empty, or an ID no
// longer in `filters`, lists every record. `changed`, when given, keeps only its records.
std::vector<PrintListEntry> BanjiListEntries(const BanjiInfoIndex& classes, const GradeInfoIndex& grades,
                                             const std::string& filterId, const BanjiInfoIndex* changed);
std::vector<PrintListEntry> TeacherListEntries(const TeacherInfoIndex& teachers, const JiaoyanInfoIndex& groups,
                                               const std::string& filterId, const TeacherInfoIndex* changed);
std::vector<PrintListEntry> JiaoshiBanjiListEntries(const JiaoshiBanjiInfoIndex& rooms, const JiaoshiInfoIndex& types,
                                                    const std::string& filterId,
                                                    const JiaoshiBanjiInfoIndex* changed);

// The IDs of a list, in list order, that a print-all covers: those still in their table and
// with at least one lesson. Kind none covers nothing.
std::vector<std::string> PrintAllIds(const CCourseDoc& doc, int kind, const std::vector<std::string>& listIds);

// "所有班级课表", "所有教师课表", "所有教室课表"; empty for kind none.
std::string PrintAllJobName(int kind);

// Whether the entry of that kind is still in its table.
bool PrintEntryExists(const CCourseDoc& doc, int kind, const std::string& id);

// Fills the page with the week of the entry of that kind (class, teacher, classroom).
void FillPageFor(const CCourseDoc& doc, int kind, const std::string& id, CPrintCourseDoc& page);

// The pages an export writes: the shown page alone, or for a print-all every covered entry
// filled into a copy of the shown page, cells laid out and fonts fitted on `screen`.
std::vector<CPrintCourseDoc> CollectPages(const CCourseDoc& doc, const CPrintCourseDoc& shown, bool all, int kind,
                                          const std::vector<std::string>& listIds, const TextMeasurer& screen);
