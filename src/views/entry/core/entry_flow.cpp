/*
 * Adapts the document's InHintBatch to the step callable stored in EntryOps::batch.
 */
#include "views/entry/core/entry_flow.h"

#include "document/course_doc.h"

std::function<void(const std::function<void()>& step)> HintBatchOf(CCourseDoc& doc) {
    return [&doc](const std::function<void()>& step) { doc.InHintBatch(step); };
}
