#pragma once
// The leave-type list: its document calls, texts and modes.
#include "model/name_tables.h"
#include "views/entry/core/entry_flow.h"

class CCourseDoc;

// Leave types: IDs "000".."999" free in the working and the stored table (silent when none
// is), both name tests asked, each delete announced by the document and 0x92 sent once
// more at the end.
EntryOps<QingjiaXingzhiIndex> QingjiaXingzhiOps(CCourseDoc& doc);
