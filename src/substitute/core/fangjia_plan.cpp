/*
 * Plans edits to the class holiday table. It turns picked slots and classes into new rows, turns
 * keys back into stored rows for deletion, and formats the table for the list. The add and delete
 * plans build a scratch FangjiaIndex to order rows before checking them against the working table.
 * No function here changes the working table.
 */
#include "substitute/core/fangjia_plan.h"

#include <algorithm>

#include "document/timeslice_text.h"
#include "platform/format.h"

std::string FangjiaClassId(const std::string& gradeId, int m) { return gradeId + FormatSerial(m); }

// found holds table positions with no repeats. Sorting them gives the table's ID order, and IDs
// the table lacks are dropped.
std::vector<std::string> ResolveClassIds(const BanjiInfoIndex& classes, const std::vector<std::string>& ids) {
    std::vector<int> found;
    for (const std::string& id : ids) {
        const int i = classes.FindById(id);
        if (i >= 0 && std::find(found.begin(), found.end(), i) == found.end()) found.push_back(i);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> result;
    for (int i : found) result.push_back(classes.GetAt(i).ID);
    return result;
}

std::vector<jgFangjia> PlanFangjiaAdd(const SchoolStructure& school, const DateTime& date,
                                      const TimesliceList& slots, const std::vector<std::string>& classIds,
                                      const std::string& yuanyin, const std::string& beizhu,
                                      const FangjiaIndex& working) {
    FangjiaIndex planned;
    DateTime cursor = date;
    for (const Timeslice& ts : slots) {
        // Each slot's date comes from MoveToDayOfCycle with the slot's cycle day and cursor, which
        // holds the picked date.
        const DateTime riqi = school.MoveToDayOfCycle(ts.day, cursor);
        for (const std::string& banji : classIds) {
            jgFangjia row;
            row.riqi = riqi;
            row.ts = ts;
            row.yuanyin = yuanyin;
            row.banji = banji;
            row.beizhu = beizhu;
            planned.Insert(row);
        }
    }
    std::vector<jgFangjia> rows;
    for (int i = 0; i < planned.GetCount(); ++i) {
        jgFangjia row = planned.GetAt(i);
        // Rows the working table already has are skipped, so adding the same plan again adds
        // nothing.
        if (working.Find(row) < 0) rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<jgFangjia> PlanFangjiaDelete(const std::vector<jgFangjia>& keys, const FangjiaIndex& working) {
    FangjiaIndex found;
    for (const jgFangjia& key : keys) {
        // Keys are matched with the ByDate search; a missing key, or one already found, adds
        // nothing.
        const int i = working.FindRow(FangjiaIndex::ByDate, key);
        if (i >= 0 && found.FindRow(FangjiaIndex::ByDate, key) < 0) found.Insert(working.GetAt(i));
    }
    std::vector<jgFangjia> rows;
    // Reading found from its end gives the order in which to delete the rows.
    for (int i = found.GetCount() - 1; i >= 0; --i) rows.push_back(found.GetAt(i));
    return rows;
}

std::vector<FangjiaListRow> FangjiaListRows(const FangjiaIndex& working, const BanjiInfoIndex& classes,
                                            const SchoolStructure& school) {
    std::vector<FangjiaListRow> rows;
    rows.reserve(static_cast<std::size_t>(working.GetCount()));
    for (int i = 0; i < working.GetCount(); ++i) {
        FangjiaListRow row;
        row.key = working.GetAt(i);
        const DateTime& d = row.key.riqi;
        // Month and day have no leading zeros: 8 March 2024 gives "2024-3-8".
        row.date = FormatInt(d.GetYear()) + "-" + FormatInt(d.GetMonth()) + "-" + FormatInt(d.GetDay());
        row.slot = GetTimesliceText(row.key.ts, school);
        const int c = classes.FindById(row.key.banji);
        // A class missing from the class table shows its ID instead of its name.
        row.banji = c >= 0 ? classes.GetAt(c).quancheng : row.key.banji;
        row.yuanyin = row.key.yuanyin;
        row.beizhu = row.key.beizhu;
        rows.push_back(std::move(row));
    }
    return rows;
}
