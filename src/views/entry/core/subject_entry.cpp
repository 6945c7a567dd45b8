/*
 * Builds the subject list's EntryOps over the document's subject calls and adds the subject type
 * to the shared add, modify and row steps. AddSubject checks the type before the shared add runs.
 * ModifySubject checks it in the afterSelect hook, so it is checked after the selection.
 */
#include "views/entry/core/subject_entry.h"

#include "document/course_doc.h"
#include "document/course_doc_hint.h"

// Linear search of the constant table; the returned view points into that table.
std::string_view SubjectTypeName(int type) {
    for (const SubjectType& t : kSubjectTypes)
        if (t.type == type) return t.name;
    return {};
}

EntryOps<SubjectInfoIndex> SubjectOps(CCourseDoc& doc) {
    EntryOps<SubjectInfoIndex> ops;
    ops.noun = entry_nouns::kSubject;
    ops.idAlsoStored = false;
    ops.emptyName = NameCheck::None;
    ops.working = [&doc] { return doc.GetSubjectInfoList(); };
    ops.add = [&doc](const jgSubjectInfo& r, int notify) { doc.AddSubjectInfo(r, notify); };
    ops.update = [&doc](const jgSubjectInfo& r, int notify) { doc.UpdateSubjectInfo(r, notify); };
    ops.batch = HintBatchOf(doc);
    ops.remove = [&doc](const std::vector<jgSubjectInfo>& rows, int notify) {
        doc.DeleteSubjectInfoMany(rows, notify);
    };
    ops.deleteHint = HINT_SUBJECTINFO_DELETE;
    ops.sendHint = [&doc](int hint) { doc.UpdateAllViews(hint); };
    return ops;
}

std::vector<EntryRow> SubjectRows(const SubjectInfoIndex& subjects) {
    // Pairs row i with GetAt(i), so it relies on IdNameRows giving one row per record in GetAt
    // order.
    std::vector<EntryRow> rows = IdNameRows(subjects);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].texts.emplace_back(SubjectTypeName(subjects.GetAt(static_cast<int>(i)).type));
    return rows;
}

std::optional<jgSubjectInfo> AddSubject(CCourseDoc& doc, jgSubjectInfo draft, std::optional<int> type,
                                        const std::function<void()>& onNoType) {
    // Returns before the draft is touched or any shared step runs.
    if (!type) {
        Tell(kChooseSubjectTypeText);
        if (onNoType) onNoType();
        return std::nullopt;
    }
    draft.type = *type;
    return AddEntry(SubjectOps(doc), draft);
}

std::optional<jgSubjectInfo> ModifySubject(CCourseDoc& doc, const std::vector<std::string>& selected,
                                           const jgSubjectInfo& draft, std::optional<int> type) {
    EntryHooks<jgSubjectInfo> hooks;
    // Returning false is how the hook reports the missing type to ModifyEntry; on success the
    // chosen type is written into the selected record.
    hooks.afterSelect = [&](jgSubjectInfo& r) {
        if (!type) {
            Tell(kChooseSubjectTypeText);
            return false;
        }
        r.type = *type;
        return true;
    };
    return ModifyEntry(SubjectOps(doc), selected, draft, hooks);
}
