#pragma once
// The teaching-research group list: its document calls, texts and modes.
#include "model/name_tables.h"
#include "views/entry/core/entry_flow.h"

class CCourseDoc;

// Groups: IDs "000".."999" free in the working and the stored table, both name tests asked,
// each delete announced by the document and 0x14 sent once more at the end.
EntryOps<JiaoyanInfoIndex> JiaoyanzuOps(CCourseDoc& doc);
