/*
 * Ties the shared entry flows to the document's grade table. Reads, add, update and the many-row
 * delete go to the document, and update and delete run inside one hint batch. The list rows add
 * each grade's class count.
 */
#include "views/entry/core/grade_entry.h"

#include "document/course_doc.h"
#include "document/course_doc_hint.h"

EntryOps<GradeInfoIndex> GradeOps(CCourseDoc& doc) {
    EntryOps<GradeInfoIndex> ops;
    ops.noun = entry_nouns::kGrade;
    ops.working = [&doc] { return doc.GetGradeInfoList(); };
    ops.stored = [&doc] { return doc.GetStoredGradeInfoList(); };
    ops.add = [&doc](const jgGradeInfo& r, int notify) { doc.AddGradeInfo(r, notify); };
    ops.update = [&doc](const jgGradeInfo& r, int notify) { doc.UpdateGradeInfo(r, notify); };
    ops.batch = HintBatchOf(doc);
    ops.remove = [&doc](const std::vector<jgGradeInfo>& rows, int notify) {
        doc.DeleteGradeInfoMany(rows, notify);
    };
    // DeleteEntries sends this once, after the many-row delete and inside the same batch.
    ops.deleteHint = HINT_GRADEINFO_DELETE;
    ops.sendHint = [&doc](int hint) { doc.UpdateAllViews(hint); };
    return ops;
}

std::vector<EntryRow> GradeRows(const GradeInfoIndex& grades) { return CountedRows(grades, &jgGradeInfo::banjinum); }
