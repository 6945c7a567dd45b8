#pragma once
// The bell schedule's list rows and its four edits, over the document's working table.
// Places (xuhao) of one half-day stay 0..n-1: inserts and deletes renumber the others
// by deleting and adding them again without hints, then send one hint.
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/zuoxi_shijian_index.h"
#include "platform/date_time.h"

class CCourseDoc;

inline constexpr const char* kZuoxiNoSelectionText = "请再列表中选中一个项目.";
inline constexpr const char* kZuoxiShiftTooLargeText = "您设置的提前量有误,数值太大了.";
// The largest shift either way, in minutes.
inline constexpr int kZuoxiMaxShiftMinutes = 360;

// One row of the list: the item's key (half-day and place) and its four texts.
struct ZuoxiListRow {
    jgZuoxiShijian key;
    std::string name;
    std::string start;    // "HH:MM"
    std::string end;      // "HH:MM"
    std::string minutes;  // "45 分钟"
};

// The rows of one half-day in place order; none for a half-day without items.
std::vector<ZuoxiListRow> ZuoxiListRows(const ZuoxiShijianIndex& table, int wubie);

// Adds an item to the half-day: last without a selected item; otherwise at the selected
// item's place (before) or after it, the following items moving up by one. Hint 149.
void ZuoxiInsert(CCourseDoc& doc, int wubie, const std::string& name, const DateTime& start, const DateTime& end,
                 const std::optional<jgZuoxiShijian>& selected, bool before);
// New name, start and end of the selected item; half-day and place stay. Hint 151.
void ZuoxiModify(CCourseDoc& doc, const jgZuoxiShijian& selected, const std::string& name, const DateTime& start,
                 const DateTime& end);
// Deletes the selected item (if any) and moves the later items of its half-day down by
// one; then hint 149 with `hintObject`, also without a selection.
void ZuoxiDelete(CCourseDoc& doc, const std::optional<jgZuoxiShijian>& selected, void* hintObject);
// Whether a shift by `minutes` is allowed (at most 360 either way).
bool ZuoxiShiftAllowed(long long minutes);
// Moves every item of the half-day by `minutes` (negative: earlier); then hint 151 with
// `hintObject`, also for an empty half-day.
void ZuoxiShift(CCourseDoc& doc, int wubie, int minutes, void* hintObject);
