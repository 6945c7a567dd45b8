/*
 * Binds the headcount form to the document's classroom list. Rows come from JiaoshiBanjiRows and
 * are refilled on the three 教室班级 hints, and 人数 is looked up in that list by ID. Modify passes the
 * selected IDs, a names-only draft and a capacity reader to ModifyJiaoshiBanji.
 */
#include "views/entry/jiaoshi_banji_info_view.h"

#include "controls/integer_edit.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "views/entry/core/jiaoshi_entry.h"

CJiaoshiBanjiInfoView::CJiaoshiBanjiInfoView(QWidget* parent) : CHeadcountInfoView(parent) {
    setObjectName(QStringLiteral("CJiaoshiBanjiInfoView"));
    RefillOn({HINT_JIAOSHIBANJIINFO_ADD, HINT_JIAOSHIBANJIINFO_DELETE, HINT_JIAOSHIBANJIINFO_UPDATE});
}

std::vector<EntryRow> CJiaoshiBanjiInfoView::ListRows() const {
    return JiaoshiBanjiRows(Document()->GetJiaoshiBanjiInfoList());
}

int CJiaoshiBanjiInfoView::HeadcountOf(const std::string& id) const {
    return HeadcountIn(Document()->GetJiaoshiBanjiInfoList(), id);
}

void CJiaoshiBanjiInfoView::OnBnClickedModify() {
    if (!Document()) return;
    ModifyJiaoshiBanji(*Document(), SelectedIds(), Draft<jgJiaoshiBanjiInfo>(), [this] { return CapacityEdit()->Read(); });
}
