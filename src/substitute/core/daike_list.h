#pragma once
// The substitute-record list: which records pass the filters, the texts of their rows,
// the records of the selected rows, and the leave types ticked in the picker.
#include <optional>
#include <string>
#include <vector>

#include "model/daike_tables.h"
#include "model/name_tables.h"
#include "model/school_structure.h"

// What identifies a record (the key of DaikeIndex::Find): absent teacher, date, slot.
struct DaikeKey {
    std::string qTeacher;
    DateTime riqi;
    Timeslice ts;
};
DaikeKey KeyOf(const jgDaike& rec);

// The records of `all` (walked in substitute order) whose DTeacher / qTeacher equal the
// names given, whose leave type is one of `chosen`, and whose date is neither before
// `start` nor after `end`. An invalid bound compares false and so bounds nothing.
DaikeIndex FilterDaike(const DaikeIndex& all, const std::optional<std::string>& dTeacher,
                       const std::optional<std::string>& qTeacher, const QingjiaXingzhiIndex& chosen,
                       const DateTime& start, const DateTime& end);

// The eight column texts: substitute, absent teacher, slot + class + subject, reason,
// date, leave type (empty when its ID is unknown), week, remark.
std::vector<std::string> DaikeRowTexts(const jgDaike& rec, const SchoolStructure& school,
                                       const QingjiaXingzhiIndex& leaveTypes);

// The shown records whose keys are given; a key no longer shown is skipped.
DaikeIndex SelectedDaike(const DaikeIndex& shown, const std::vector<DaikeKey>& keys);

// The ticked leave types that still exist in the working table.
QingjiaXingzhiIndex ApplyTicks(const QingjiaXingzhiIndex& working, const std::vector<std::string>& tickedIds);

// Start of the date range on opening: the term start's date at 00:00:00, so the records of
// the first day are listed whatever time of day the term start carries; an invalid or
// null term start stays as it is and bounds nothing.
DateTime DaikeRangeStart(const jgSchoolInfo& school);
