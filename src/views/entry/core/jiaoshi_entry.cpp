/*
 * Ties the shared entry flows to two document tables. The first holds classroom types, whose room
 * count drives the counted add and modify. The second holds the classrooms themselves, which are
 * only renamed and given a capacity. Each ops captures the document by reference and batches its
 * hints.
 */
#include "views/entry/core/jiaoshi_entry.h"

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/format.h"

EntryOps<JiaoshiInfoIndex> JiaoshiOps(CCourseDoc& doc) {
    EntryOps<JiaoshiInfoIndex> ops;
    ops.noun = entry_nouns::kJiaoshi;
    ops.working = [&doc] { return doc.GetJiaoshiInfoList(); };
    ops.stored = [&doc] { return doc.GetStoredJiaoshiInfoList(); };
    ops.add = [&doc](const jgJiaoshiInfo& r, int notify) { doc.AddJiaoshiInfo(r, notify); };
    ops.update = [&doc](const jgJiaoshiInfo& r, int notify) { doc.UpdateJiaoshiInfo(r, notify); };
    ops.batch = HintBatchOf(doc);
    // All selected types go to the document in one call with DeleteEntries' notify value, and the
    // delete hint follows once.
    ops.remove = [&doc](const std::vector<jgJiaoshiInfo>& rows, int notify) {
        doc.DeleteJiaoshiInfoMany(rows, notify);
    };
    ops.deleteHint = HINT_JIAOSHIINFO_DELETE;
    ops.sendHint = [&doc](int hint) { doc.UpdateAllViews(hint); };
    return ops;
}

std::vector<EntryRow> JiaoshiRows(const JiaoshiInfoIndex& types) { return CountedRows(types, &jgJiaoshiInfo::num); }

EntryOps<JiaoshiBanjiInfoIndex> JiaoshiBanjiOps(CCourseDoc& doc) {
    EntryOps<JiaoshiBanjiInfoIndex> ops;
    ops.noun = entry_nouns::kJiaoshiBanji;
    // No stored getter, add or remove is set, so these ops serve only ModifyEntry, which calls
    // none of them.
    ops.working = [&doc] { return doc.GetJiaoshiBanjiInfoList(); };
    ops.update = [&doc](const jgJiaoshiBanjiInfo& r, int notify) { doc.UpdateJiaoshiBanjiInfo(r, notify); };
    ops.batch = HintBatchOf(doc);
    return ops;
}

std::vector<EntryRow> JiaoshiBanjiRows(const JiaoshiBanjiInfoIndex& rooms) {
    std::vector<EntryRow> rows = IdNameRows(rooms);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int num = rooms.GetAt(static_cast<int>(i)).num;
        // A capacity of 0 or less shows as an empty cell: 0 and -1 both show blank, while 40 shows
        // "40".
        rows[i].texts.push_back(num > 0 ? FormatInt(num) : std::string());
    }
    return rows;
}

std::optional<jgJiaoshiBanjiInfo> ModifyJiaoshiBanji(CCourseDoc& doc, const std::vector<std::string>& selected,
                                                     const jgJiaoshiBanjiInfo& draft,
                                                     const std::function<std::optional<int>()>& readCapacity) {
    EntryHooks<jgJiaoshiBanjiInfo> hooks;
    hooks.afterSelect = [&](jgJiaoshiBanjiInfo& r) {
        const std::optional<int> n = readCapacity();
        // Unlike a type's count, any number read is stored; only a reader returning nothing stops
        // the modify.
        if (!n) return false;
        r.num = *n;
        return true;
    };
    return ModifyEntry(JiaoshiBanjiOps(doc), selected, draft, hooks);
}
