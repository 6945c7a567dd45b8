/*
 * Builds the teacher entry form: three line edits, a group combo, five buttons and five columns,
 * and ties document hints to refills of the list, the combo or both. List rows come from
 * TeacherRows over copies of the teacher and group tables. Selecting a row copies its texts into
 * the edits and picks the group by the record's stored group ID, so the combo must be filled
 * before ShowRow runs. Add, modify and delete gather the edits, the chosen group and the selected
 * IDs and pass them to AddTeacher, ModifyTeacher and DeleteEntries.
 */
#include "views/entry/teacher_info_view.h"

#include <QComboBox>
#include <QLineEdit>

#include <map>

#include "controls/exception_guard.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "views/entry/core/teacher_entry.h"
#include "views/entry_items.h"

CTeacherInfoView::CTeacherInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CTeacherInfoView"));
    m_quancheng = AddLineEdit(QStringLiteral("全称"));
    m_jiancheng = AddLineEdit(QStringLiteral("简称"));
    m_phone = AddLineEdit(QStringLiteral("电话"));
    m_group = new QComboBox(Content());
    m_group->setFixedWidth(120);
    AddField(QStringLiteral("所属教研组"), m_group);
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    AddButton(QStringLiteral("导出"), [this] { OnBnClickedExport(); });
    AddButton(QStringLiteral("导入"), [this] { OnBnClickedImport(); });
    SetColumns({{QStringLiteral("ID"), 120, true},
                {QStringLiteral("全称"), 120, true},
                {QStringLiteral("简称"), 120, true},
                {QStringLiteral("电话"), 120, true},
                {QStringLiteral("教研组"), 120, true}});
    RefillOn({HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE});
    // The list's rows are built with the group table, so an added or changed group refills both
    // the combo and the list; a deleted group refills only the combo.
    OnHint(HINT_JIAOYANZUINFO_ADD, [this] {
        FillGroupCombo();
        FillList();
    });
    OnHint(HINT_JIAOYANZUINFO_DELETE, [this] { FillGroupCombo(); });
    OnHint(HINT_JIAOYANZUINFO_UPDATE, [this] {
        FillGroupCombo();
        FillList();
    });
    // Header clicks go through GuardSlot like every other handler of the view, so an exception
    // thrown while sorting stays inside the slot.
    connect(List(), &CQorListCtrl::HeaderClicked, this, GuardSlot([this](int column) { OnColumnClicked(column); }));
}

// Runs before the base's first FillList; apart from this the combo is filled only on group hints.
void CTeacherInfoView::InitialUpdateHook() { FillGroupCombo(); }

void CTeacherInfoView::FillGroupCombo() {
    // Document() is null before the initial update, and then there is no table to fill from.
    if (!Document()) return;
    FillNameCombo(*m_group, Document()->GetJiaoyanzuInfoList(), NameFillOrder::ById);
}

std::vector<EntryRow> CTeacherInfoView::ListRows() const {
    return TeacherRows(Document()->GetTeacherInfoList(), Document()->GetJiaoyanzuInfoList());
}

void CTeacherInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
    m_phone->setText(List()->GetItemText(row, 3));
    const TeacherInfoIndex teachers = Document()->GetTeacherInfoList();
    // The row's item data holds the teacher ID. The group comes from that record rather than from
    // the row's group text, because the combo's items carry group IDs. A teacher no longer in the
    // table (i < 0) passes an empty ID instead.
    const int i = teachers.FindById(ToStdString(List()->GetItemData(row).toString()));
    SelectEntryById(*m_group, i >= 0 ? teachers.GetAt(i).jiaoyanzu : std::string());
}

jgTeacherInfo CTeacherInfoView::Draft() const {
    // The first and fourth fields are left empty; the group reaches the flows separately through
    // ChosenGroup.
    return jgTeacherInfo{"", ToStdString(m_quancheng->text()), ToStdString(m_jiancheng->text()), "",
                         ToStdString(m_phone->text())};
}

std::optional<std::string> CTeacherInfoView::ChosenGroup() const {
    // ResolveEntry looks the combo's ID up in a fresh copy of the group table, so a group deleted
    // since the combo was filled gives nullopt, the same as no choice.
    const auto group = ResolveEntry(*m_group, Document()->GetJiaoyanzuInfoList());
    if (!group) return std::nullopt;
    return group->ID;
}

void CTeacherInfoView::OnBnClickedAdd() {
    if (!Document()) return;
    // The lambda puts focus on the group combo; AddTeacher decides when to call it. On success
    // only the two names are cleared, so the phone and group stay for the next teacher.
    if (!AddTeacher(*Document(), Draft(), ChosenGroup(), [this] { m_group->setFocus(); })) return;
    m_quancheng->clear();
    m_jiancheng->clear();
    m_quancheng->setFocus();
}

void CTeacherInfoView::OnBnClickedModify() {
    if (!Document()) return;
    // Every selected ID goes in, top first; what happens with none or several is up to
    // ModifyTeacher.
    ModifyTeacher(*Document(), SelectedIds(), Draft(), ChosenGroup());
}

void CTeacherInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteEntries(TeacherOps(*Document()), SelectedIds());
}

void CTeacherInfoView::OnBnClickedImport() {
    if (!Document()) return;
    CCourseFileDlg dlg(true, kXlsxDefaultExt, kTeacherWorkbookName, kWorkbookImportFilterWithAll, this);
    dlg.m_strCaption = kTeacherImportCaption;
    dlg.m_strOkButton = kTeacherImportOkText;
    // A cancelled or failed dialog imports nothing.
    if (!RunImportDialog(dlg)) return;
    ImportTeacherFile(*Document(), dlg.GetPathName());
}

void CTeacherInfoView::OnBnClickedExport() {
    if (!Document()) return;
    // The workbook is built from the teacher table together with the group table and handed to
    // ShowWorkbookToUser under the teacher workbook name.
    ShowWorkbookToUser(BuildTeacherWorkbook(Document()->GetTeacherInfoList(), Document()->GetJiaoyanzuInfoList()),
                       kTeacherWorkbookName, this);
}

void CTeacherInfoView::OnColumnClicked(int column) {
    // TeacherSort() returns its state by reference, so Click changes a state that lasts from one
    // header click to the next.
    TeacherColumnSort& sort = TeacherSort();
    sort.Click(column);
    // The list's sort hands over item data (teacher IDs): key each ID by its row's text.
    std::map<QString, std::string> keys;
    for (int r = 0; r < List()->GetItemCount(); ++r)
        keys[List()->GetItemData(r).toString()] = TeacherColumnSort::Key(ToStdString(List()->GetItemText(r, column)));
    // Every row's ID was put into keys above, so keys[] here finds an existing entry and never
    // adds a default key.
    List()->SortItems([&](const QVariant& a, const QVariant& b) {
        return sort.Before(keys[a.toString()], keys[b.toString()]);
    });
}
