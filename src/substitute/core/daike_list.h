#pragma once
// The substitute-record list: which records pass the filters, the texts of their rows,
// the records of the selected rows, and the leave types ticked in the picker.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/daike_tables.h"
#include "model/name_tables.h"
#include "model/school_structure.h"

// What identifies a record: the key of DaikeIndex::Find (absent teacher, date, slot) and
// the row number that tells rows of one key apart (DaikeIndex::FindRow).
struct DaikeKey {
    std::string qTeacher;
    DateTime riqi;
    Timeslice ts;
    RowId rowId;
};
DaikeKey KeyOf(const jgDaike& rec);

// What the list shows: the records whose DTeacher / qTeacher equal the names given, whose
// leave type is one of `chosen`, and whose date is neither before `start` nor after `end`.
// An invalid bound compares false and so bounds nothing.
struct DaikeFilter {
    std::optional<std::string> dTeacher;
    std::optional<std::string> qTeacher;
    QingjiaXingzhiIndex chosen;
    DateTime start;
    DateTime end;

    bool Passes(const jgDaike& rec) const;
};

// The records of `all` that pass, inserted in the substitute order of `all`.
DaikeIndex FilterDaike(const DaikeIndex& all, const DaikeFilter& filter);

// The shown records kept equal to FilterDaike(working, filter) through one change of the
// working table, where that gives the same table as a new filter pass:
// - AddShownDaike, after `rec` was added to the working table: inserts it when it passes
//   and returns its row in the substitute order; -1 when it does not pass;
// - DeleteShownDaike, after the row `rec` stands for was deleted from `working`: removes
//   it and returns the row it had; -1 when it was not shown.
// Both return kDaikeRefilter when the place of the record depends on the order in which the
// rows came (DaikeIndex::HasFixedPlace) or the key stands twice; `shown` must then be built
// by a new filter pass.
inline constexpr int kDaikeRefilter = -2;
int AddShownDaike(DaikeIndex& shown, const DaikeFilter& filter, const jgDaike& rec);
int DeleteShownDaike(DaikeIndex& shown, const DaikeIndex& working, const jgDaike& rec);

// Whether the list takes a delete of `deleted` records by a new filter pass rather than row
// by row: past a few dozen records and past 1 % of the `listed` rows, where one pass costs
// less than finding and taking out each row.
bool DaikeDeleteRefilters(std::size_t deleted, int listed);

// Whether `shown` still lists each of `records`: a row with all the record's fields.
bool ListsEvery(const DaikeIndex& shown, const DaikeIndex& records);

// The list's columns: substitute, absent teacher, slot + class + subject, reason, date,
// leave type (empty when its ID is unknown), week, remark.
inline constexpr int kDaikeColumnCount = 8;
std::string DaikeRowText(const jgDaike& rec, int column, const SchoolStructure& school,
                         const QingjiaXingzhiIndex& leaveTypes);
std::vector<std::string> DaikeRowTexts(const jgDaike& rec, const SchoolStructure& school,
                                       const QingjiaXingzhiIndex& leaveTypes);

// The shown records that the keys stand for; a key no longer shown is skipped.
DaikeIndex SelectedDaike(const DaikeIndex& shown, const std::vector<DaikeKey>& keys);

// The ticked leave types that still exist in the working table.
QingjiaXingzhiIndex ApplyTicks(const QingjiaXingzhiIndex& working, const std::vector<std::string>& tickedIds);

// Start of the date range on opening: the term start's date at 00:00:00, so the records of
// the first day are listed whatever time of day the term start carries; an invalid or
// null term start stays as it is and bounds nothing.
DateTime DaikeRangeStart(const jgSchoolInfo& school);
