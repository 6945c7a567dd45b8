/*
 * Helpers that let a restriction view ignore the table hints it sent itself and collect the tag
 * its grid shows for each scheduled slot.
 */
#include "views/restrictions/core/restriction_view_rules.h"

bool InHintRange(int hint, HintRange range) { return hint >= range.first && hint <= range.last; }

bool IsOwnTableHint(int hint, const void* hintObject, const void* view, std::initializer_list<HintRange> tables) {
    // A null hint object comes from the document, so the view still refreshes on it.
    if (hintObject == nullptr || hintObject != view) return false;
    for (const HintRange& r : tables)
        if (InHintRange(hint, r)) return true;
    return false;
}

std::vector<SlotTag> ReadGridTags(const TimesliceList& slots, const CellTagReader& cellTag) {
    std::vector<SlotTag> tags;
    tags.reserve(slots.size());
    for (const Timeslice& ts : slots) {
        const int tag = cellTag(ts);
        if (tag >= 0) tags.push_back({ts, tag});
    }
    return tags;
}
