/*
 * The class list view: it takes its rows and pupil counts from the document's class table, refills
 * on class add, delete and update hints, and hands modify and export to the banji_entry functions,
 * which run the checks and document calls.
 */
#include "views/entry/banji_info_view.h"

#include "controls/integer_edit.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/workbook_qt.h"
#include "views/entry/core/banji_entry.h"

CBanjiInfoView::CBanjiInfoView(QWidget* parent) : CHeadcountInfoView(parent) {
    setObjectName(QStringLiteral("CBanjiInfoView"));
    AddButton(QStringLiteral("导出"), [this] { OnBnClickedExport(); });
    RefillOn({HINT_BANJIINFO_ADD, HINT_BANJIINFO_DELETE, HINT_BANJIINFO_UPDATE});
}

std::vector<EntryRow> CBanjiInfoView::ListRows() const { return BanjiRows(Document()->GetBanjiInfoList()); }

int CBanjiInfoView::HeadcountOf(const std::string& id) const { return HeadcountIn(Document()->GetBanjiInfoList(), id); }

void CBanjiInfoView::OnBnClickedModify() {
    if (!Document()) return;
    // The lambda reads the pupil edit only once ModifyEntry has found exactly one selected row, so
    // a bad selection shows its message without touching the edit.
    ModifyBanji(*Document(), SelectedIds(), Draft<jgBanjiInfo>(), [this] { return PupilsEdit()->Read(); });
}

void CBanjiInfoView::OnBnClickedExport() {
    if (!Document()) return;
    ShowWorkbookToUser(BuildBanjiWorkbook(Document()->GetBanjiInfoList()), kBanjiWorkbookName, this);
}
