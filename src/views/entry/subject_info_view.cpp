/*
 * Runs the subject list: full and short name edits plus a 类型 combo filled from kSubjectTypes, over
 * a four-column list that is refilled on the three subject hints. Add and modify pass a names-only
 * draft and the combo's chosen type to AddSubject and ModifySubject. Delete goes through
 * SubjectOps, as the other lists do.
 */
#include "views/entry/subject_info_view.h"

#include <QComboBox>
#include <QLineEdit>

#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/subject_entry.h"
#include "views/entry_items.h"

CSubjectInfoView::CSubjectInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CSubjectInfoView"));
    m_quancheng = AddLineEdit(QStringLiteral("全称"));
    m_jiancheng = AddLineEdit(QStringLiteral("简称"));
    m_type = new QComboBox(Content());
    m_type->setFixedWidth(100);
    // Each item's data is the type value, and its shown text is the type's name.
    for (const SubjectType& t : kSubjectTypes) m_type->addItem(ToQString(std::string(t.name)), t.type);
    // Starts with no type chosen, so ChosenType gives nothing until an entry is picked.
    m_type->setCurrentIndex(-1);
    m_type->setToolTip(ToQString(kSubjectTypeTip));
    AddField(QStringLiteral("类型"), m_type);
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    SetColumns({{QStringLiteral("ID"), 120, true},
                {QStringLiteral("全称"), 120, true},
                {QStringLiteral("简称"), 120, true},
                {QStringLiteral("类型"), 120, true}});
    RefillOn({HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE, HINT_SUBJECTINFO_UPDATE});
}

std::vector<EntryRow> CSubjectInfoView::ListRows() const { return SubjectRows(Document()->GetSubjectInfoList()); }

void CSubjectInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
    // The type is taken from the record of the row's ID, not from column 3. An ID that is not
    // found passes 0 to SelectEntryByValue.
    const SubjectInfoIndex subjects = Document()->GetSubjectInfoList();
    const int i = subjects.FindById(ToStdString(List()->GetItemData(row).toString()));
    SelectEntryByValue(*m_type, i >= 0 ? subjects.GetAt(i).type : 0);
}

jgSubjectInfo CSubjectInfoView::Draft() const {
    // The type is left 0 here; the chosen type is passed to AddSubject and ModifySubject
    // separately.
    return jgSubjectInfo{"", ToStdString(m_quancheng->text()), ToStdString(m_jiancheng->text()), 0};
}

std::optional<int> CSubjectInfoView::ChosenType() const {
    const EntryChoice c = CurrentEntry(*m_type);
    // Any choice whose kind is not Value yields nothing.
    if (c.kind != EntryChoice::Value) return std::nullopt;
    return c.value;
}

void CSubjectInfoView::OnBnClickedAdd() {
    if (!Document()) return;
    // A failed add returns before the names are cleared. The callback lets AddSubject move focus
    // to the type combo.
    if (!AddSubject(*Document(), Draft(), ChosenType(), [this] { m_type->setFocus(); })) return;
    m_quancheng->clear();
    m_jiancheng->clear();
    m_quancheng->setFocus();
}

void CSubjectInfoView::OnBnClickedModify() {
    if (!Document()) return;
    ModifySubject(*Document(), SelectedIds(), Draft(), ChosenType());
}

void CSubjectInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteEntries(SubjectOps(*Document()), SelectedIds());
}
