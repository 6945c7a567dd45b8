/*
 * Keeps the substitute-record list in step with the working table. A filter decides which records
 * are listed, and single adds and deletes update the shown table in place; kDaikeRefilter tells
 * the caller to build it again by a new filter pass. Row texts, the records of selected rows, the
 * ticked leave types and the range start on opening are built from the same tables. No state is
 * shared: the caller holds both tables and calls AddShownDaike or DeleteShownDaike only after the
 * working table has changed.
 */
#include "substitute/core/daike_list.h"

#include <algorithm>

#include "document/timeslice_text.h"
#include "platform/format.h"

// Copies the four fields that SelectedDaike later passes to FindRow to find the record again.
DaikeKey KeyOf(const jgDaike& rec) { return DaikeKey{rec.qTeacher, rec.riqi, rec.ts, rec.rowId}; }

bool DaikeFilter::Passes(const jgDaike& r) const {
    if (dTeacher && r.DTeacher != *dTeacher) return false;
    if (qTeacher && r.qTeacher != *qTeacher) return false;
    // A record whose leave type is not in `chosen` fails, so an empty `chosen` table lists
    // nothing.
    if (chosen.FindById(r.xingzhi) < 0) return false;
    // Written with < only: a comparison with an invalid bound is false both ways.
    return !(r.riqi < start || end < r.riqi);
}

DaikeIndex FilterDaike(const DaikeIndex& all, const DaikeFilter& filter) {
    return all.Select([&](const jgDaike& r) { return filter.Passes(r); });
}

int AddShownDaike(DaikeIndex& shown, const DaikeFilter& filter, const jgDaike& rec) {
    if (!filter.Passes(rec)) return -1;
    // A record with no fixed place lands wherever insertion order puts it, which a new filter pass
    // need not reproduce, so the caller refilters instead.
    if (!shown.HasFixedPlace(rec)) return kDaikeRefilter;
    return shown.Insert(rec);
}

int DeleteShownDaike(DaikeIndex& shown, const DaikeIndex& working, const jgDaike& rec) {
    const int i = shown.FindRow(rec);
    if (i < 0) return -1;
    // A record without a number stands for the first row of its key: with the key held
    // twice, the row the working table deleted need not be the shown one.
    if (working.FindRow(rec) >= 0) return kDaikeRefilter;
    // The shown record is copied before Delete, so HasFixedPlace can still test it after the row
    // is gone.
    const jgDaike held = shown.GetAt(i);
    const int row = shown.Delete(held);
    // A failed delete and an order-dependent place both fall back to a new filter pass.
    return row >= 0 && shown.HasFixedPlace(held) ? row : kDaikeRefilter;
}

bool DaikeDeleteRefilters(std::size_t deleted, int listed) {
    constexpr std::size_t kFewDozen = 36;
    // With listed 5000 the bound is max(36, 50) = 50, so 51 deletes refilter; below 3700 rows the
    // bound stays 36, and a negative count counts as 0.
    return deleted > std::max(kFewDozen, static_cast<std::size_t>(std::max(listed, 0) / 100));
}

namespace {

// Compares every field except rowId, and the slot by its code, so a copy of a record matches its
// listed row whatever its row number.
bool SameDaike(const jgDaike& a, const jgDaike& b) {
    return a.qTeacher == b.qTeacher && a.DTeacher == b.DTeacher && a.riqi == b.riqi &&
           a.ts.GetCode() == b.ts.GetCode() && a.banji == b.banji && a.subject == b.subject &&
           a.yuanyin == b.yuanyin && a.beizhu == b.beizhu && a.xingzhi == b.xingzhi && a.banjiNum == b.banjiNum &&
           a.zhouci == b.zhouci;
}

}  // namespace

bool ListsEvery(const DaikeIndex& shown, const DaikeIndex& records) {
    for (int i = 0; i < records.GetCount(); ++i) {
        const jgDaike& rec = records.GetAt(i);
        bool listed = false;
        // The scan walks from the teacher's first row while rows keep that teacher; a first of -1
        // ends it at once, so an unlisted teacher fails the record.
        const int first = shown.FindFirstByQTeacher(rec.qTeacher);
        for (int k = first; !listed && k >= 0 && k < shown.GetCount() && shown.GetAt(k).qTeacher == rec.qTeacher; ++k)
            listed = SameDaike(shown.GetAt(k), rec);
        if (!listed) return false;
    }
    return true;
}

std::string DaikeRowText(const jgDaike& rec, int column, const SchoolStructure& school,
                         const QingjiaXingzhiIndex& leaveTypes) {
    switch (column) {
        case 0: return rec.DTeacher;
        case 1: return rec.qTeacher;
        case 2: return GetTimesliceText(rec.ts, school) + " " + rec.banji + " " + rec.subject;
        case 3: return rec.yuanyin;
        case 4: return rec.riqi.Format("%Y-%m-%d");
        case 5: {
            const int t = leaveTypes.FindById(rec.xingzhi);
            return t < 0 ? std::string() : leaveTypes.GetAt(t).quancheng;
        }
        // Week 3 reads 第3周.
        case 6: return "第" + FormatInt(rec.zhouci) + "周";
        case 7: return rec.beizhu;
        default: return std::string();
    }
}

std::vector<std::string> DaikeRowTexts(const jgDaike& rec, const SchoolStructure& school,
                                       const QingjiaXingzhiIndex& leaveTypes) {
    std::vector<std::string> texts;
    for (int c = 0; c < kDaikeColumnCount; ++c) texts.push_back(DaikeRowText(rec, c, school, leaveTypes));
    return texts;
}

DaikeIndex SelectedDaike(const DaikeIndex& shown, const std::vector<DaikeKey>& keys) {
    // The record each key stands for, in the keys' order, unless taken already: what
    // inserting them one by one into an empty table after a FindRow check keeps, without
    // shifting it each time.
    std::vector<char> taken(static_cast<std::size_t>(shown.GetCount()), 0);
    std::vector<int> rows;
    for (const DaikeKey& k : keys) {
        const int i = shown.FindRow(k.qTeacher, k.riqi, k.ts, k.rowId);
        // A repeated key, or two keys finding the same row, yields that row only once.
        if (i < 0 || taken[static_cast<std::size_t>(i)]) continue;
        taken[static_cast<std::size_t>(i)] = 1;
        rows.push_back(i);
    }
    return shown.Pick(rows);
}

QingjiaXingzhiIndex ApplyTicks(const QingjiaXingzhiIndex& working, const std::vector<std::string>& tickedIds) {
    QingjiaXingzhiIndex out;
    for (const std::string& id : tickedIds) {
        const int i = working.FindById(id);
        // IDs missing from the working table are dropped, and a repeated ID is inserted once.
        if (i >= 0 && out.FindById(id) < 0) out.Insert(working.GetAt(i));
    }
    return out;
}

DateTime DaikeRangeStart(const jgSchoolInfo& school) {
    return school.KaixueRiqi.IsValid() ? school.KaixueRiqi.DatePart() : school.KaixueRiqi;
}
