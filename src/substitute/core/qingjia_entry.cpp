/*
 * Connects the leave-type entry flow to the document. Each EntryOps hook captures the document by
 * reference and forwards to its leave-type list, add, update or bulk delete, so the document must
 * outlive the returned ops. The delete hint goes out through UpdateAllViews.
 */
#include "substitute/core/qingjia_entry.h"

#include "document/course_doc.h"
#include "document/course_doc_hint.h"

EntryOps<QingjiaXingzhiIndex> QingjiaXingzhiOps(CCourseDoc& doc) {
    EntryOps<QingjiaXingzhiIndex> ops;
    ops.noun = entry_nouns::kQingjiaXingzhi;
    ops.working = [&doc] { return doc.GetQingjiaXingzhiList(); };
    ops.stored = [&doc] { return doc.GetStoredQingjiaXingzhiList(); };
    ops.add = [&doc](const jgQingjiaXingzhi& r, int notify) { doc.AddQingjiaXingzhi(r, notify); };
    ops.update = [&doc](const jgQingjiaXingzhi& r, int notify) { doc.UpdateQingjiaXingzhi(r, notify); };
    ops.batch = HintBatchOf(doc);
    ops.remove = [&doc](const std::vector<jgQingjiaXingzhi>& rows, int notify) {
        doc.DeleteQingjiaXingzhiMany(rows, notify);
    };
    ops.deleteHint = HINT_QINGJIAXINGZHI_DELETE;
    ops.sendHint = [&doc](int hint) { doc.UpdateAllViews(hint); };
    return ops;
}
