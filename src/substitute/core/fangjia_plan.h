#pragma once
#include <string>
#include <vector>

#include "model/daike_tables.h"
#include "platform/date_time.h"
#include "model/name_tables.h"
#include "model/school_structure.h"
#include "model/timeslice.h"

// Holidays of classes: what an add writes, what the list shows, what a delete removes.

// Shown by 增加 when no class is ticked.
inline constexpr const char* kNoClassTickedText = "请至少选中一个班级.";

// The ID of class m of a grade: the grade's ID followed by the serial (00103, 00112).
std::string FangjiaClassId(const std::string& gradeId, int m);

// The ticked classes that a fresh copy of the class table still holds, in ascending ID.
std::vector<std::string> ResolveClassIds(const BanjiInfoIndex& classes, const std::vector<std::string>& ids);

// The rows to add for the picked date (at 00:00), the slots in ascending code and the
// class IDs in ascending order: each slot's date is its day of the cycle that holds the
// picked date, chained from slot to slot. Rows the working table already holds are left
// out. The result is in the table's date order (date, slot code, class).
std::vector<jgFangjia> PlanFangjiaAdd(const SchoolStructure& school, const DateTime& date,
                                      const TimesliceList& slots, const std::vector<std::string>& classIds,
                                      const std::string& yuanyin, const std::string& beizhu,
                                      const FangjiaIndex& working);

// The rows of `keys` that the working table still holds (the rows they stand for), in the
// order to delete them: from the last to the first of the date order.
std::vector<jgFangjia> PlanFangjiaDelete(const std::vector<jgFangjia>& keys, const FangjiaIndex& working);

struct FangjiaListRow {
    std::string date;    // "2024-3-8"
    std::string slot;    // "星期三上午第2节"
    std::string banji;   // the class's full name, or its ID when the class is missing
    std::string yuanyin;
    std::string beizhu;
    jgFangjia key;       // the row itself: (riqi, ts, banji) identifies it
};

// The working table in its date order.
std::vector<FangjiaListRow> FangjiaListRows(const FangjiaIndex& working, const BanjiInfoIndex& classes,
                                            const SchoolStructure& school);
