/*
 * Instantiates the generic name list for teaching-research groups, building its entry steps with
 * JiaoyanzuOps and refilling on the group hints.
 */
#include "views/entry/jiaoyan_info_view.h"

#include "document/course_doc_hint.h"
#include "views/entry/core/jiaoyan_entry.h"

CJiaoyanInfoView::CJiaoyanInfoView(QWidget* parent) : TNameInfoView(&JiaoyanzuOps, parent) {
    setObjectName(QStringLiteral("CJiaoyanInfoView"));
    RefillOn({HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_DELETE, HINT_JIAOYANZUINFO_UPDATE});
}
