/*
 * Turns the grid's cell tags into the additions and deletions that make the document's
 * head-teacher fixed-period list match the grid, and writes them with one hint.
 */
#include "views/restrictions/core/guding_timeslice_planner.h"

#include "document/course_doc_hint.h"

int GudingTag(const TimesliceList& marked, const Timeslice& slot) { return ContainsTimeslice(marked, slot) ? 2 : 0; }

GudingPlan PlanGudingMarks(const std::vector<SlotTag>& cells, const TimesliceList& marked) {
    GudingPlan plan;
    for (const SlotTag& c : cells) {
        const bool listed = ContainsTimeslice(marked, c.ts);
        // Tag 2 on an unlisted slot is added; any other tag on a listed slot is deleted, so a
        // listed slot with tag 1 is removed. A cell that already agrees with the list adds
        // nothing.
        if (c.tag == 2 && !listed) plan.add.push_back(c.ts);
        else if (c.tag != 2 && listed) plan.remove.push_back(c.ts);
    }
    return plan;
}

bool ApplyGudingPlan(CCourseDoc& doc, const GudingPlan& plan, ViewHandle self) {
    for (const Timeslice& ts : plan.add) doc.AddBanzhuren_guding_timeslice(ts);
    for (const Timeslice& ts : plan.remove) doc.DeleteBanzhuren_guding_timeslice(ts);
    // The hint is sent once after all writes, not once per slot, and not at all for an empty plan.
    if (!plan.Changed()) return false;
    doc.UpdateAllViews(HINT_BANZHUREN_GUDING_TIMESLICE, self, const_cast<void*>(static_cast<const void*>(self)));
    return true;
}
