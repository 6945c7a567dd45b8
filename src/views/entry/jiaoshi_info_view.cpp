/*
 * Binds the counted form to the document's classroom-type table in the same way the grade view
 * works. Rows come from JiaoshiRows and are refilled on the three type hints. The buttons go
 * through JiaoshiOps, and the count is stored in num.
 */
#include "views/entry/jiaoshi_info_view.h"

#include <QLineEdit>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/jiaoshi_entry.h"

CJiaoshiInfoView::CJiaoshiInfoView(QWidget* parent) : CCountedInfoView(parent) {
    setObjectName(QStringLiteral("CJiaoshiInfoView"));
    RefillOn({HINT_JIAOSHIINFO_ADD, HINT_JIAOSHIINFO_DELETE, HINT_JIAOSHIINFO_UPDATE});
}

std::vector<EntryRow> CJiaoshiInfoView::ListRows() const { return JiaoshiRows(Document()->GetJiaoshiInfoList()); }

jgJiaoshiInfo CJiaoshiInfoView::Draft() const {
    // The ID is left empty and num is 0. Add writes the read count into num, while modify gets a
    // reader and the num member.
    return jgJiaoshiInfo{"", ToStdString(FullNameEdit()->text()), ToStdString(ShortNameEdit()->text()), 0};
}

void CJiaoshiInfoView::OnBnClickedAdd() {
    if (!Document()) return;
    const std::optional<int> count = ReadCount();
    if (!count) return;
    jgJiaoshiInfo draft = Draft();
    draft.num = *count;
    // Only a successful add clears the names. The count edit keeps its value for the next type.
    if (AddCountedEntry(JiaoshiOps(*Document()), draft, &jgJiaoshiInfo::num, [this] { FocusCount(); })) ClearNames();
}

void CJiaoshiInfoView::OnBnClickedModify() {
    if (!Document()) return;
    ModifyCountedEntry(JiaoshiOps(*Document()), SelectedIds(), Draft(), &jgJiaoshiInfo::num,
                       [this] { return ReadCount(); });
}

void CJiaoshiInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteEntries(JiaoshiOps(*Document()), SelectedIds());
}
