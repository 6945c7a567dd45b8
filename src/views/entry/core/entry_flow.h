#pragma once
// The add, modify and delete steps of the list views, in their fixed order, on a table of
// records that start with ID, quancheng and jiancheng. A view gathers the field texts and
// the selected rows' IDs, fills an EntryOps once with its table's document calls, its
// texts and its modes, and calls these; hooks take the steps where one view differs.
// A view whose order differs composes the pieces (ChooseNewId, CheckDuplicateOnAdd, ...)
// itself rather than copying them.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "views/entry/core/entry_rules.h"

// How a name test reacts when it hits: ask (Yes goes on), refuse with a message, or no test.
enum class NameCheck { Ask, Refuse, None };

// A message with its caption and icon (an empty caption is the program's title).
struct Notice {
    std::string text;
    std::string caption;
    MsgIcon icon = MsgIcon::None;
    void Show() const { HostMessage(text, caption, MsgButtons::Ok, icon); }
};

template <class Table>
struct EntryOps {
    using Record = std::decay_t<decltype(std::declval<const Table&>().GetAt(0))>;

    EntryNoun noun;
    // New identifiers: width 3 or 4; with the stored table too, or the working one alone.
    int idWidth = 3;
    bool idAlsoStored = true;
    // Shown when no identifier is free; empty: the add ends silently.
    std::string noFreeIdText;
    NameCheck duplicate = NameCheck::Ask;
    Notice duplicateRefusal;  // for NameCheck::Refuse
    NameCheck emptyName = NameCheck::Ask;
    Notice emptyRefusal;  // for NameCheck::Refuse
    // Remove blanks from both names before they are tested and stored.
    bool cleanNames = true;

    std::function<Table()> working;  // a fresh copy of the working table
    std::function<Table()> stored;   // the table as last loaded or saved
    std::function<void(const Record&, int notify)> add;
    std::function<void(const Record&, int notify)> update;
    std::function<void(const std::vector<Record>&, int notify)> remove;  // many rows at once
    int deleteNotify = 1;
    int deleteHint = 0;  // sent once after the deletes; 0: none
    std::function<void(int hint)> sendHint;
    // Runs a step with the document's hints held back to its end (a batch of hints), so that a
    // change of many rows reaches each view once; empty: the step runs as it is.
    std::function<void(const std::function<void()>& step)> batch;
};

class CCourseDoc;
// The batch of an EntryOps on a table of `doc`: the step as one batch of hints of `doc`.
std::function<void(const std::function<void()>& step)> HintBatchOf(CCourseDoc& doc);

// Runs `step` inside the ops' batch of hints, if they have one.
template <class Table>
void InOneBatch(const EntryOps<Table>& ops, const std::function<void()>& step) {
    if (ops.batch) ops.batch(step);
    else step();
}

// Hooks a view may give a flow; each returns false to stop with nothing changed.
template <class Record>
struct EntryHooks {
    std::function<bool(Record&)> afterClean;  // add: after the clean-up (the teacher's group)
    std::function<bool(Record&)> beforeClean;  // modify: once the ID is known (a lowered count)
    std::function<bool(Record&)> afterSelect;  // modify: once one row is selected (a count read)
};

// The first free identifier by the view's policy, or the message / nothing when none is free.
template <class Table>
std::optional<std::string> ChooseNewId(const EntryOps<Table>& ops) {
    const Table working = ops.working();
    std::optional<std::string> id;
    if (ops.idAlsoStored) {
        const Table stored = ops.stored();
        id = FirstFreeId(ops.idWidth, working, stored);
    } else {
        id = FirstFreeId(ops.idWidth, working);
    }
    if (!id && !ops.noFreeIdText.empty()) Tell(ops.noFreeIdText);
    return id;
}

template <class Record>
void CleanNames(Record& r) {
    r.quancheng = RemoveBlanks(r.quancheng);
    r.jiancheng = RemoveBlanks(r.jiancheng);
}

// Applies a duplicate-name test mode; true when the flow goes on.
inline bool PassNameCheck(NameCheck mode, bool hit, const std::string& question, const Notice& refusal) {
    if (!hit || mode == NameCheck::None) return true;
    if (mode == NameCheck::Refuse) {
        refusal.Show();
        return false;
    }
    return AskYesNo(question);
}

template <class Table>
bool CheckDuplicateOnAdd(const EntryOps<Table>& ops, const std::string& quancheng) {
    if (ops.duplicate == NameCheck::None) return true;
    const bool hit = ops.working().FindFirstByQuancheng(quancheng) >= 0;
    return PassNameCheck(ops.duplicate, hit, DuplicateOnAddText(ops.noun.noun), ops.duplicateRefusal);
}

// Hits only when another row has the name and the record's own current name differs.
template <class Table>
bool CheckDuplicateOnModify(const EntryOps<Table>& ops, const std::string& id, const std::string& quancheng) {
    if (ops.duplicate == NameCheck::None) return true;
    const Table working = ops.working();
    bool hit = working.FindFirstByQuancheng(quancheng) >= 0;
    if (hit) {
        const int own = working.FindById(id);
        hit = own < 0 || working.GetAt(own).quancheng != quancheng;
    }
    return PassNameCheck(ops.duplicate, hit, DuplicateOnModifyText(ops.noun.noun), ops.duplicateRefusal);
}

template <class Table>
bool CheckEmptyName(const EntryOps<Table>& ops, const std::string& quancheng) {
    return PassNameCheck(ops.emptyName, quancheng.empty(), EmptyNameText(ops.noun.noun), ops.emptyRefusal);
}

// Add: the record as read from the fields (any pre-check done) → new ID, clean-up, hook,
// duplicate test, empty test, add with notify 1. Returns the record added.
template <class Table>
std::optional<typename EntryOps<Table>::Record> AddEntry(const EntryOps<Table>& ops,
                                                         typename EntryOps<Table>::Record draft,
                                                         const EntryHooks<typename EntryOps<Table>::Record>& hooks = {}) {
    const std::optional<std::string> id = ChooseNewId(ops);
    if (!id) return std::nullopt;
    draft.ID = *id;
    if (ops.cleanNames) CleanNames(draft);
    if (hooks.afterClean && !hooks.afterClean(draft)) return std::nullopt;
    if (!CheckDuplicateOnAdd(ops, draft.quancheng)) return std::nullopt;
    if (!CheckEmptyName(ops, draft.quancheng)) return std::nullopt;
    ops.add(draft, 1);
    return draft;
}

// Modify of the one selected row (its ID in `selected`): selection messages, hook, empty
// test on the name as typed, hook, clean-up, duplicate test, update with notify 1. The ID of a row
// whose record is gone counts as nothing selected.
template <class Table>
std::optional<typename EntryOps<Table>::Record> ModifyEntry(const EntryOps<Table>& ops,
                                                            const std::vector<std::string>& selected,
                                                            typename EntryOps<Table>::Record draft,
                                                            const EntryHooks<typename EntryOps<Table>::Record>& hooks = {}) {
    if (selected.empty() || ops.working().FindById(selected.front()) < 0) {
        Tell(SelectOneText(ops.noun.noun));
        return std::nullopt;
    }
    if (selected.size() > 1) {
        Tell(OnlyOneText(ops.noun.noun));
        return std::nullopt;
    }
    if (hooks.afterSelect && !hooks.afterSelect(draft)) return std::nullopt;
    if (!CheckEmptyName(ops, draft.quancheng)) return std::nullopt;
    draft.ID = selected.front();
    if (hooks.beforeClean && !hooks.beforeClean(draft)) return std::nullopt;
    if (ops.cleanNames) CleanNames(draft);
    if (!CheckDuplicateOnModify(ops, draft.ID, draft.quancheng)) return std::nullopt;
    InOneBatch(ops, [&] { ops.update(draft, 1); });  // a lowered count takes rows with it
    return draft;
}

// The records of the selected IDs, in their order, from a fresh copy, each ID once (a file
// may hold a record twice, and the list then shows it twice); gone IDs are skipped.
template <class Table>
std::vector<typename EntryOps<Table>::Record> CollectRecords(const Table& table, const std::vector<std::string>& ids) {
    std::vector<typename EntryOps<Table>::Record> out;
    std::set<std::string> taken;
    for (const std::string& id : ids) {
        const int i = table.FindById(id);
        if (i >= 0 && taken.insert(id).second) out.push_back(table.GetAt(i));
    }
    return out;
}

// Delete of the selected rows (top first): message when none, the warning, then every
// record collected before the first delete, deleted as one batch (as each in turn), then
// the delete hint once; every hint of the deletes and their cascades reaches the views
// once, at the end.
// Returns the number deleted.
template <class Table>
int DeleteEntries(const EntryOps<Table>& ops, const std::vector<std::string>& selected) {
    const auto records = CollectRecords(ops.working(), selected);
    if (records.empty()) {
        Tell(SelectAtLeastOneText(ops.noun.noun));
        return 0;
    }
    if (!ops.noun.deleteWarning.empty() && !WarnYesNo(ops.noun.deleteWarning)) return 0;
    InOneBatch(ops, [&] {
        ops.remove(records, ops.deleteNotify);
        if (ops.deleteHint != 0 && ops.sendHint) ops.sendHint(ops.deleteHint);
    });
    return static_cast<int>(records.size());
}
