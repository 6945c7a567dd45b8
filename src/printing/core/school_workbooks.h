#pragma once
// The whole-school timetables of every class on one sheet: classes across ("班级横向", and
// the school-affairs log "校务日志" with a third empty row per period) and classes down
// ("班级竖向"). Each lesson takes a subject row and a teacher row.
#include <optional>
#include <string>

#include "document/course_doc.h"
#include "model/timeslice.h"
#include "platform/workbook/workbook.h"

// The two texts of a class at a slot: odd-week (or only) lesson first, then " ", then the
// even-week lesson. Nothing when the class has no lesson there. A lesson's reference
// missing from its table raises NamedFaultException (lesson_refs.h).
struct SchoolCellTexts {
    std::string subjects;
    std::string teachers;
    bool operator==(const SchoolCellTexts&) const = default;
};
std::optional<SchoolCellTexts> SchoolCellTextsFor(const CCourseDoc& doc, const std::string& banjiId,
                                                  const Timeslice& ts);

// Days, half-days and periods down columns A to C, one column per class from D.
void WriteClassesAcross(Workbook& wb, const CCourseDoc& doc, int rowsPerPeriod, int classWidth);
// Days, half-days and periods across rows 1 to 3, two rows per class from row 4.
void WriteClassesDown(Workbook& wb, const CCourseDoc& doc);
