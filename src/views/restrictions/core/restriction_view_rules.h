#pragma once
// Rules every restriction view shares: the hints a view skips because it sent them, the
// scheduled slots it reads from its grid, the targets of a list with an all-entry, and
// how one write becomes document calls followed by at most three hints.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "model/timeslice.h"

// ---- hints ----

// A closed range of hint codes (added, deleted, updated of one table).
struct HintRange {
    int first = 0;
    int last = 0;
};

bool InHintRange(int hint, HintRange range);
// A table hint the view sent itself: the hint lies in one of the view's table ranges and
// carries the view as hint object. The view does not refresh on it; the same hint from
// the document (no object) or from another view does refresh.
bool IsOwnTableHint(int hint, const void* hintObject, const void* view, std::initializer_list<HintRange> tables);

// ---- grid cells ----

struct SlotTag {
    Timeslice ts;
    int tag = 0;
};

// The tag a grid shows for a slot, or -1 when the grid has no cell for the slot.
using CellTagReader = std::function<int(const Timeslice&)>;

// Every scheduled slot that has a cell, in stored order, with its cell's tag. A slot
// without a cell (the school changed and the grid is not rebuilt yet) is left out: it is
// neither shown nor written until the grid catches up.
std::vector<SlotTag> ReadGridTags(const TimesliceList& slots, const CellTagReader& cellTag);

// ---- list targets ----

// An entry of a list or combo that has an all-entry ("全校", "全部", "全周"): the all-entry
// or a record (its ID, or a value such as a day number).
template <class Id>
struct TargetEntry {
    bool all = false;
    Id id{};
};

// Whom a view shows and whom a write reaches.
template <class Id>
struct ListTargets {
    std::optional<Id> show;
    std::vector<Id> write;
};

// Nothing selected (index outside the list) or fewer than two entries: no target. The
// all-entry shows the record at list position 1 and writes every record entry in list
// order; a record entry shows and writes itself.
template <class Id>
ListTargets<Id> ResolveListTargets(const std::vector<TargetEntry<Id>>& entries, int selected) {
    ListTargets<Id> t;
    if (selected < 0 || selected >= static_cast<int>(entries.size()) || entries.size() < 2) return t;
    const TargetEntry<Id>& e = entries[static_cast<std::size_t>(selected)];
    if (!e.all) {
        t.show = e.id;
        t.write.push_back(e.id);
        return t;
    }
    if (!entries[1].all) t.show = entries[1].id;
    for (const TargetEntry<Id>& x : entries)
        if (!x.all) t.write.push_back(x.id);
    return t;
}

// ---- writes ----

enum class WriteKind { Add, Delete, Update };

template <class Rec>
struct WriteOp {
    WriteKind kind;
    Rec rec;
};

// The document calls of one write, in order, and which kinds happened.
template <class Rec>
struct WritePlan {
    std::vector<WriteOp<Rec>> ops;
    bool added = false;
    bool deleted = false;
    bool updated = false;

    // The one rule of every restriction write: an empty record (tag 0, every limit 0) is
    // deleted when its key is present and skipped otherwise; any other is updated when
    // present (also when unchanged) and added when absent.
    void Put(const Rec& rec, bool present, bool empty) {
        if (empty) {
            if (!present) return;
            ops.push_back({WriteKind::Delete, rec});
            deleted = true;
        } else if (present) {
            ops.push_back({WriteKind::Update, rec});
            updated = true;
        } else {
            ops.push_back({WriteKind::Add, rec});
            added = true;
        }
    }
};

// The hints of one table: added, deleted, updated.
struct TableHints {
    int added = 0;
    int deleted = 0;
    int updated = 0;
};

// The document's operations on one table.
template <class Rec>
struct DocTableOps {
    void (CCourseDoc::*add)(const Rec&, int);
    void (CCourseDoc::*del)(const Rec&, int);
    void (CCourseDoc::*upd)(const Rec&, int);
};

// Makes the plan's calls with notify 0, then, only for kinds that happened and in the
// order add, delete, update, sends one hint each with the view as sender and hint object.
template <class Rec>
void ApplyWritePlan(CCourseDoc& doc, const WritePlan<Rec>& plan, const DocTableOps<Rec>& ops, TableHints hints,
                    void* view) {
    for (const WriteOp<Rec>& op : plan.ops) {
        switch (op.kind) {
        case WriteKind::Add: (doc.*ops.add)(op.rec, 0); break;
        case WriteKind::Delete: (doc.*ops.del)(op.rec, 0); break;
        case WriteKind::Update: (doc.*ops.upd)(op.rec, 0); break;
        }
    }
    if (plan.added) doc.UpdateAllViews(hints.added, view, view);
    if (plan.deleted) doc.UpdateAllViews(hints.deleted, view, view);
    if (plan.updated) doc.UpdateAllViews(hints.updated, view, view);
}
