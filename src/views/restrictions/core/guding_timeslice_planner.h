#pragma once
// The head-teacher fixed periods: a marked slot is one in the document's list. The grid
// shows tag 2 for a marked slot and 0 otherwise; at every click the whole grid is
// compared with the list and exactly the cells that differ are written.
#include <vector>

#include "document/course_doc.h"
#include "views/restrictions/core/restriction_view_rules.h"

// The tag a scheduled slot's cell shows.
int GudingTag(const TimesliceList& marked, const Timeslice& slot);

// What a click writes, from every scheduled slot that has a cell (ReadGridTags): slots to
// add (tag 2, not in the list) and slots to delete (any other tag, in the list), in the
// cells' order.
struct GudingPlan {
    std::vector<Timeslice> add;
    std::vector<Timeslice> remove;
    bool Changed() const { return !add.empty() || !remove.empty(); }
};
GudingPlan PlanGudingMarks(const std::vector<SlotTag>& cells, const TimesliceList& marked);

// Writes the plan; when anything changed sends HINT_BANZHUREN_GUDING_TIMESLICE once, with
// `self` as sender and hint object. Returns whether anything changed.
bool ApplyGudingPlan(CCourseDoc& doc, const GudingPlan& plan, ViewHandle self);
