/*
 * Binds the counted form to the document's grade table. Rows come from GetGradeInfoList through
 * GradeRows and are refilled on the three grade hints. Each button hands a draft and the selected
 * IDs to the shared entry steps that GradeOps builds on the document.
 */
#include "views/entry/grade_info_view.h"

#include <QLineEdit>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/grade_entry.h"

CGradeInfoView::CGradeInfoView(QWidget* parent) : CCountedInfoView(parent) {
    setObjectName(QStringLiteral("CGradeInfoView"));
    RefillOn({HINT_GRADEINFO_ADD, HINT_GRADEINFO_DELETE, HINT_GRADEINFO_UPDATE});
}

std::vector<EntryRow> CGradeInfoView::ListRows() const { return GradeRows(Document()->GetGradeInfoList()); }

jgGradeInfo CGradeInfoView::Draft() const {
    // The ID is left empty and the count is 0. Add writes the read count into banjinum, while
    // modify gets a reader so that ModifyCountedEntry reads the count itself.
    return jgGradeInfo{"", ToStdString(FullNameEdit()->text()), ToStdString(ShortNameEdit()->text()), 0};
}

void CGradeInfoView::OnBnClickedAdd() {
    if (!Document()) return;
    const std::optional<int> count = ReadCount();
    if (!count) return;
    jgGradeInfo draft = Draft();
    draft.banjinum = *count;
    // Names are cleared only when the add succeeds. AddCountedEntry gets the count member and a
    // callback that moves focus to the count edit.
    if (AddCountedEntry(GradeOps(*Document()), draft, &jgGradeInfo::banjinum, [this] { FocusCount(); })) ClearNames();
}

void CGradeInfoView::OnBnClickedModify() {
    if (!Document()) return;
    ModifyCountedEntry(GradeOps(*Document()), SelectedIds(), Draft(), &jgGradeInfo::banjinum,
                       [this] { return ReadCount(); });
}

void CGradeInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteEntries(GradeOps(*Document()), SelectedIds());
}
