/*
 * Sets the most invigilations per teacher: a group combo filters the teacher list, an integer edit
 * gives the count, and the inherited entry list shows the stored counts. Document hints drive the
 * refills. Count changes refill only the counts list, group changes refill the group combo, and
 * teacher changes refill the teacher list, which always refills the counts list after it. The
 * buttons pass the selected teacher ID and count, or the selected row IDs, to the document
 * functions, and the shared import and workbook helpers handle import and export.
 */
#include "exams/teacher_jiankao_cishu_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/integer_edit.h"
#include "controls/name_list_fit.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/jiankao_cishu_entry.h"
#include "exams/exam_import.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/entry_items.h"

// All three controls are created with Content() as their Qt parent, so the widget tree owns them.
CTeacherJiankaoCishuView::CTeacherJiankaoCishuView(QWidget* parent)
    : CEntryListView(parent),
      m_group(new QComboBox(Content())),
      m_teacher(new QListWidget(Content())),
      m_most(new CIntegerEdit(Content())) {
    setObjectName(QStringLiteral("CTeacherJiankaoCishuView"));
    m_group->setObjectName(QStringLiteral("GroupCombo"));
    m_teacher->setObjectName(QStringLiteral("TeacherBox"));
    m_most->setObjectName(QStringLiteral("MostEdit"));
    m_group->setFixedWidth(110);
    m_teacher->setFixedWidth(110);
    qor::KeepNamesWhole(*m_teacher);
    m_teacher->setSelectionMode(QAbstractItemView::SingleSelection);
    // The count runs from 0 to 100 and starts at 0.
    m_most->SetRange(0, 100, true);
    m_most->SetValue(0);
    m_most->setFixedWidth(60);

    // The teachers at the left; the count over the counts list.
    auto* left = new QVBoxLayout;
    left->addWidget(new CQorStatic(QStringLiteral("教师"), Content()), 0, Qt::AlignHCenter);
    left->addWidget(m_group);
    left->addWidget(m_teacher, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new CQorStatic(QStringLiteral("最多监考"), Content()));
    countRow->addWidget(m_most);
    countRow->addWidget(new CQorStatic(QStringLiteral("场"), Content()));
    countRow->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(countRow);
    // List() is the inherited counts list; it sits under the count row and takes that column's
    // stretch.
    right->addWidget(List(), 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addSpacing(5);
    // Only the right column stretches, so the left column stays at the 110-pixel width of its
    // combo and list.
    body->addLayout(right, 1);
    SetBody(body);

    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    AddButton(QStringLiteral("导入"), [this] { OnBnClickedImport(); });
    AddButton(QStringLiteral("导出"), [this] { OnBnClickedExport(); });
    SetColumns({{QStringLiteral("教师"), 120, true}, {QStringLiteral("最多场次"), 120, true}});
    SetRowOrder(RowOrder::InsertAtTop);

    // QComboBox::activated fires only on a user's choice, so the programmatic refills below never
    // trigger this refill.
    connect(m_group, &QComboBox::activated, this, GuardSlot([this](int) { FillTeacherList(); }));
    // Each lambda captures its own hint, so the one OnHintRefresh can tell the nine hints apart.
    for (int hint : {HINT_TEACHER_JIANKAOCISHU_ADD, HINT_TEACHER_JIANKAOCISHU_DELETE, HINT_TEACHER_JIANKAOCISHU_UPDATE,
                     HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_DELETE, HINT_JIAOYANZUINFO_UPDATE,
                     HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE})
        OnHint(hint, [this, hint] { OnHintRefresh(hint); });
}

// Count hints refill the counts list, group hints refill the combo, and teacher hints refill the
// teacher list.
void CTeacherJiankaoCishuView::OnHintRefresh(int hint) {
    switch (hint) {
        case HINT_TEACHER_JIANKAOCISHU_ADD:
        case HINT_TEACHER_JIANKAOCISHU_DELETE:
        case HINT_TEACHER_JIANKAOCISHU_UPDATE:
            FillList();
            break;
        case HINT_JIAOYANZUINFO_ADD:
        case HINT_JIAOYANZUINFO_DELETE:
        case HINT_JIAOYANZUINFO_UPDATE:
            FillGroupCombo();
            break;
        // FillTeacherList also calls FillList, so on a teacher update the counts list is filled
        // twice.
        case HINT_TEACHERINFO_UPDATE:
            FillList();
            FillTeacherList();
            break;
        // Only HINT_TEACHERINFO_ADD and HINT_TEACHERINFO_DELETE reach here among the registered
        // hints.
        default:  // teacher added or deleted
            FillTeacherList();
            break;
    }
}

// Groups must come first: FillTeacherList reads the group combo's current choice, which
// FillGroupCombo leaves at no entry.
void CTeacherJiankaoCishuView::InitialUpdateHook() {
    FillGroupCombo();
    FillTeacherList();
}

std::vector<EntryRow> CTeacherJiankaoCishuView::ListRows() const { return JiankaoCishuRows(Document()->Data()); }

void CTeacherJiankaoCishuView::FillGroupCombo() {
    if (!Document()) return;
    // The combo emits no signals for the rest of the function while it is cleared and refilled.
    const QSignalBlocker block(m_group);
    m_group->clear();
    for (const BoxEntry& e : GroupBoxEntries(Document()->Data()))
        InsertSortedEntry(*m_group, ToQString(e.text), ToQString(e.id));
    // The "all" entry is inserted in sorted order like the groups, carrying kAllEntriesData as its
    // data.
    InsertSortedEntry(*m_group, QString::fromUtf8(kAllEntryText), kAllEntriesData);
    // The refill leaves no group chosen; the user must pick one to refilter the teachers.
    m_group->setCurrentIndex(-1);
}

void CTeacherJiankaoCishuView::FillTeacherList() {
    if (!Document()) return;
    {
        // The blocker lives only in this block, so the teacher list's signals are back on before
        // FillList runs.
        const QSignalBlocker block(m_teacher);
        m_teacher->clear();
        for (const BoxEntry& e : TeacherBoxEntries(Document()->Data(), ComboFilter(*m_group)))
            InsertSortedEntry(*m_teacher, ToQString(e.text), ToQString(e.id));
    }
    FillList();
}

void CTeacherJiankaoCishuView::OnBnClickedAdd() {
    if (!Document()) return;
    // When Read gives no value, nothing is added.
    const std::optional<int> most = m_most->Read();
    if (!most) return;
    AddJiankaoCishu(*Document(), SelectedEntryId(*m_teacher), *most);
}

void CTeacherJiankaoCishuView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteJiankaoCishu(*Document(), SelectedIds());
}

void CTeacherJiankaoCishuView::OnBnClickedImport() {
    if (!Document()) return;
    // The import runs under the count hint HINT_TEACHER_JIANKAOCISHU_ADD, with ImportJiankaoCishu
    // parsing the rows and JiankaoCishuCountText giving the count text.
    RunExamImport(*Document(),
                  {kJiankaoCishuImportTitle, {}, HINT_TEACHER_JIANKAOCISHU_ADD, ImportJiankaoCishu,
                   JiankaoCishuCountText},
                  this);
}

void CTeacherJiankaoCishuView::OnBnClickedExport() {
    if (!Document()) return;
    ShowWorkbookToUser(BuildJiankaoCishuWorkbook(Document()->Data()), kJiankaoCishuWorkbookName, this);
}
