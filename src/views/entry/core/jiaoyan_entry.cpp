/*
 * Ties the shared entry flows to the document's Jiaoyanzu table. Working and stored reads, add,
 * update and the many-row delete go to the document. Update and delete run inside one hint batch,
 * and HINT_JIAOYANZUINFO_DELETE is sent once after a delete.
 */
#include "views/entry/core/jiaoyan_entry.h"

#include "document/course_doc.h"
#include "document/course_doc_hint.h"

EntryOps<JiaoyanInfoIndex> JiaoyanzuOps(CCourseDoc& doc) {
    EntryOps<JiaoyanInfoIndex> ops;
    ops.noun = entry_nouns::kJiaoyanzu;
    ops.working = [&doc] { return doc.GetJiaoyanzuInfoList(); };
    ops.stored = [&doc] { return doc.GetStoredJiaoyanzuInfoList(); };
    ops.add = [&doc](const jgJiaoyanInfo& r, int notify) { doc.AddJiaoyanzuInfo(r, notify); };
    ops.update = [&doc](const jgJiaoyanInfo& r, int notify) { doc.UpdateJiaoyanzuInfo(r, notify); };
    ops.batch = HintBatchOf(doc);
    ops.remove = [&doc](const std::vector<jgJiaoyanInfo>& rows, int notify) {
        doc.DeleteJiaoyanzuInfoMany(rows, notify);
    };
    ops.deleteHint = HINT_JIAOYANZUINFO_DELETE;
    ops.sendHint = [&doc](int hint) { doc.UpdateAllViews(hint); };
    return ops;
}
