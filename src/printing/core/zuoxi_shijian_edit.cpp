/*
 * Builds the list rows of one half-day and applies the edits to the working table. Edits that
 * change places read indices from a copy of the table, renumber the other items with MovePlace,
 * which sends no hints, and leave the hint to one last call.
 */
#include "printing/core/zuoxi_shijian_edit.h"

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/format.h"
#include "printing/core/zuoxi_shijian_biao.h"

namespace {

const ZuoxiShijianIndex& Working(const CCourseDoc& doc) { return doc.Data().ZuoxiShijian.working; }

// Deletes the item and adds it again at place + delta, without hints.
void MovePlace(CCourseDoc& doc, jgZuoxiShijian item, int delta) {
    doc.DeleteZuoxiShijian(item, 0);
    item.xuhao += delta;
    doc.AddZuoxiShijian(item, 0);
}

}  // namespace

std::vector<ZuoxiListRow> ZuoxiListRows(const ZuoxiShijianIndex& table, int wubie) {
    std::vector<ZuoxiListRow> rows;
    const int first = table.FindFirstByWubie(wubie);
    if (first < 0) return rows;
    const int last = table.FindLastByWubie(wubie);
    for (int i = first; i <= last; ++i) {
        const jgZuoxiShijian item = table.GetAt(i);
        rows.push_back({item, item.xiangmu, ZuoxiHourMinute(item.dt_start), ZuoxiHourMinute(item.dt_end),
                        FormatInt(ZuoxiDurationMinutes(item.dt_start, item.dt_end)) + " 分钟"});
    }
    return rows;
}

void ZuoxiInsert(CCourseDoc& doc, int wubie, const std::string& name, const DateTime& start, const DateTime& end,
                 const std::optional<jgZuoxiShijian>& selected, bool before) {
    // A copy, because the moves below change the working table while the loop must keep reading
    // the indices and items as they were.
    const ZuoxiShijianIndex copy = Working(doc);
    const int at = selected ? copy.Find(*selected) : -1;
    int place = 0;
    if (at < 0) {
        const int first = copy.FindFirstByWubie(wubie);
        // With no selection the new place is the half-day's item count; for example, items at
        // indices 4 to 7 give place 4.
        place = first < 0 ? 0 : copy.FindLastByWubie(wubie) - first + 1;
    } else {
        const jgZuoxiShijian sel = copy.GetAt(at);
        place = before ? sel.xuhao : sel.xuhao + 1;
        const int last = copy.FindLastByWubie(sel.wubie);
        // Goes from the last item down, so that each item moves into a place already emptied: with
        // places 0 to 3 and an insert before 1, 3 goes to 4, 2 to 3 and 1 to 2, and then the new
        // item takes 1.
        for (int i = last; i >= (before ? at : at + 1); --i) MovePlace(doc, copy.GetAt(i), 1);
    }
    jgZuoxiShijian item;
    item.wubie = wubie;
    item.xiangmu = name;
    item.dt_start = start;
    item.dt_end = end;
    item.xuhao = place;
    // Only this add passes a hint; the moves above pass 0.
    doc.AddZuoxiShijian(item, 1);
}

void ZuoxiModify(CCourseDoc& doc, const jgZuoxiShijian& selected, const std::string& name, const DateTime& start,
                 const DateTime& end) {
    const int at = Working(doc).Find(selected);
    if (at < 0) return;
    // Taken from the table, so the half-day and the place stay those stored, not those in
    // `selected`.
    jgZuoxiShijian item = Working(doc).GetAt(at);
    item.xiangmu = name;
    item.dt_start = start;
    item.dt_end = end;
    doc.UpdateZuoxiShijian(item, 1);
}

void ZuoxiDelete(CCourseDoc& doc, const std::optional<jgZuoxiShijian>& selected, void* hintObject) {
    const int at = selected ? Working(doc).Find(*selected) : -1;
    if (at >= 0) {
        const jgZuoxiShijian gone = Working(doc).GetAt(at);
        doc.DeleteZuoxiShijian(gone, 0);
        // Copied after the delete, so index `at` now holds the item that followed, and each later
        // item moves down into the place just freed; when the deleted item was its half-day's
        // last, `last` is below `at` and nothing moves.
        const ZuoxiShijianIndex copy = Working(doc);
        const int last = copy.FindLastByWubie(gone.wubie);
        for (int i = at; i <= last; ++i) MovePlace(doc, copy.GetAt(i), -1);
    }
    doc.UpdateAllViews(HINT_ZUOXISHIJIAN_ADD, nullptr, hintObject);
}

bool ZuoxiShiftAllowed(long long minutes) { return minutes >= -kZuoxiMaxShiftMinutes && minutes <= kZuoxiMaxShiftMinutes; }

void ZuoxiShift(CCourseDoc& doc, int wubie, int minutes, void* hintObject) {
    const ZuoxiShijianIndex copy = Working(doc);
    const int first = copy.FindFirstByWubie(wubie);
    if (first >= 0) {
        const int last = copy.FindLastByWubie(wubie);
        for (int i = first; i <= last; ++i) {
            jgZuoxiShijian item = copy.GetAt(i);
            item.dt_start = ZuoxiShiftMinutes(item.dt_start, minutes);
            item.dt_end = ZuoxiShiftMinutes(item.dt_end, minutes);
            doc.UpdateZuoxiShijian(item, 0);
        }
    }
    doc.UpdateAllViews(HINT_ZUOXISHIJIAN_UPDATE, nullptr, hintObject);
}
