/*
 * Pairs exam items with teachers: a session combo filters the item list, a group combo filters the
 * teacher list, and an icon list from MakeExamIconList shows the teacher pairs of the selected
 * item. The inherited entry list is hidden. Add pairs the selected item with every selected
 * teacher, and delete takes the icon list's selected keys. Import and export each come in a matrix
 * form and a list form, one button per form. All registered hints go through OnHintRefresh, where
 * one hint can set off several refills.
 */
#include "exams/xiangmu_teacher_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/exam_pairs.h"
#include "exams/core/invigilation_table.h"
#include "exams/core/xiangmu_teacher_entry.h"
#include "exams/exam_icon_list.h"
#include "exams/exam_import.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/entry_items.h"

CXiangmuTeacherView::CXiangmuTeacherView(QWidget* parent)
    : CEntryListView(parent),
      m_changci(new QComboBox(Content())),
      m_group(new QComboBox(Content())),
      m_xiangmu(new QListWidget(Content())),
      m_teacher(new QListWidget(Content())),
      m_pairs(MakeExamIconList(Content())) {
    setObjectName(QStringLiteral("CXiangmuTeacherView"));
    m_changci->setObjectName(QStringLiteral("ChangciCombo"));
    m_group->setObjectName(QStringLiteral("GroupCombo"));
    m_xiangmu->setObjectName(QStringLiteral("XiangmuBox"));
    m_teacher->setObjectName(QStringLiteral("TeacherBox"));
    m_pairs->setObjectName(QStringLiteral("PairList"));
    // One item at a time, but any number of teachers, can be selected for one add.
    m_xiangmu->setSelectionMode(QAbstractItemView::SingleSelection);
    m_teacher->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The two combos and two list boxes are all 100 pixels wide.
    for (QWidget* w : std::initializer_list<QWidget*>{m_changci, m_group, m_xiangmu, m_teacher}) w->setFixedWidth(100);
    for (QListWidget* list : {m_xiangmu, m_teacher}) qor::KeepNamesWhole(*list);

    auto* items = new QVBoxLayout;
    items->addWidget(new CQorStatic(QStringLiteral("项目"), Content()), 0, Qt::AlignHCenter);
    items->addWidget(m_changci);
    items->addWidget(m_xiangmu, 1);
    auto* teachers = new QVBoxLayout;
    teachers->addWidget(new CQorStatic(QStringLiteral("教师"), Content()), 0, Qt::AlignHCenter);
    teachers->addWidget(m_group);
    teachers->addWidget(m_teacher, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(items);
    body->addLayout(teachers);
    body->addSpacing(5);
    body->addWidget(m_pairs, 1);
    SetBody(body);
    // The icon list takes the hidden entry list's place in the body.
    List()->hide();

    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    AddButton(QStringLiteral("导入(方式1)"), [this] { OnBnClickedImport1(); });
    AddButton(QStringLiteral("导入(方式2)"), [this] { OnBnClickedImport2(); });
    AddButton(QStringLiteral("导出(方式1)"), [this] { OnBnClickedExport1(); });
    AddButton(QStringLiteral("导出(方式2)"), [this] { OnBnClickedExport2(); });

    // Choosing a session refills the items, choosing a group refills the teachers, and a change of
    // item selection refills the pairs.
    connect(m_changci, &QComboBox::activated, this, GuardSlot([this](int) { FillXiangmuList(); }));
    connect(m_group, &QComboBox::activated, this, GuardSlot([this](int) { FillTeacherList(); }));
    connect(m_xiangmu, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillXiangmuTeacherList(); }));
    for (int hint : {HINT_XIANGMU_TEACHER_ADD, HINT_XIANGMU_TEACHER_DELETE, HINT_KAOCHANGINFO_UPDATE,
                     HINT_CHANGCIINFO_ADD, HINT_CHANGCIINFO_DELETE, HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_DELETE,
                     HINT_JIAOYANZUINFO_UPDATE, HINT_XIANGMUINFO_ADD, HINT_XIANGMUINFO_DELETE, HINT_TEACHERINFO_ADD,
                     HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE})
        OnHint(hint, [this, hint] { OnHintRefresh(hint); });
}

// The checks are independent ifs, so HINT_TEACHERINFO_UPDATE refills both the pair list and the
// teacher list.
void CXiangmuTeacherView::OnHintRefresh(int hint) {
    if (hint == HINT_XIANGMU_TEACHER_ADD || hint == HINT_XIANGMU_TEACHER_DELETE || hint == HINT_KAOCHANGINFO_UPDATE ||
        hint == HINT_TEACHERINFO_UPDATE)
        FillXiangmuTeacherList();
    if (hint == HINT_CHANGCIINFO_ADD || hint == HINT_CHANGCIINFO_DELETE) FillChangciCombo();
    if (hint == HINT_JIAOYANZUINFO_ADD || hint == HINT_JIAOYANZUINFO_DELETE || hint == HINT_JIAOYANZUINFO_UPDATE)
        FillJiaoyanzuCombo();
    if (hint == HINT_XIANGMUINFO_ADD || hint == HINT_XIANGMUINFO_DELETE) FillXiangmuList();
    if (hint == HINT_TEACHERINFO_ADD || hint == HINT_TEACHERINFO_DELETE || hint == HINT_TEACHERINFO_UPDATE)
        FillTeacherList();
}

// Both combos are filled before the boxes that read their filters. FillXiangmuList comes last and
// also fills the pair list.
void CXiangmuTeacherView::InitialUpdateHook() {
    FillChangciCombo();
    FillJiaoyanzuCombo();
    FillTeacherList();
    FillXiangmuList();
}

void CXiangmuTeacherView::FillChangciCombo() {
    if (!Document()) return;
    const QSignalBlocker block(m_changci);
    m_changci->clear();
    // The "all" entry comes first with kAllEntriesData, ahead of the invigilation sessions.
    m_changci->addItem(QString::fromUtf8(kAllEntryText), kAllEntriesData);
    for (const InvigilationEntry& e : InvigilationSessionEntries(Document()->Data()))
        m_changci->addItem(ToQString(e.text), ToQString(e.id));
    m_changci->setCurrentIndex(-1);
}

void CXiangmuTeacherView::FillJiaoyanzuCombo() {
    if (!Document()) return;
    FillComboEntries(*m_group, GroupFilterEntries(Document()->Data()));
}

void CXiangmuTeacherView::FillTeacherList() {
    if (!Document()) return;
    FillBoxEntries(*m_teacher, TeacherBoxEntries(Document()->Data(), ComboFilter(*m_group)));
}

void CXiangmuTeacherView::FillXiangmuList() {
    if (!Document()) return;
    {
        // The blocker is scoped so the pair refill below runs with signals back on. The cleared
        // box has no selection, so the pair list then shows no item.
        const QSignalBlocker block(m_xiangmu);
        m_xiangmu->clear();
        // A session gone from the table filters nothing.
        std::optional<std::string> changci = ComboFilter(*m_changci);
        // A session ID that FindById no longer finds (below 0) drops the filter, and the items of
        // every session are listed.
        if (changci && Document()->Data().ChangciInfo.working.FindById(*changci) < 0) changci.reset();
        for (const InvigilationEntry& e : InvigilationItemEntries(Document()->Data(), changci)) {
            auto* item = new QListWidgetItem(ToQString(e.text), m_xiangmu);
            item->setData(Qt::UserRole, ToQString(e.id));
        }
    }
    FillXiangmuTeacherList();
}

std::optional<std::string> CXiangmuTeacherView::SelectedItem() const {
    const std::string id = SelectedEntryId(*m_xiangmu);
    // An empty ID, or one missing from the working item table, gives nothing. The pair list and
    // add then act as if no item were chosen.
    if (id.empty() || Document()->Data().XiangmuInfo.working.FindById(id) < 0) return std::nullopt;
    return id;
}

void CXiangmuTeacherView::FillXiangmuTeacherList() {
    if (!Document()) return;
    FillExamIconList(*m_pairs, ItemTeacherRows(Document()->Data(), SelectedItem()));
}

void CXiangmuTeacherView::OnBnClickedAdd() {
    if (!Document()) return;
    std::vector<std::string> teachers;
    // Each selected teacher's ID is read from Qt::UserRole.
    for (const QListWidgetItem* item : m_teacher->selectedItems())
        teachers.push_back(ToStdString(item->data(Qt::UserRole).toString()));
    // With no valid item, an empty ID is passed, along with the collected teacher IDs.
    AddItemTeachers(*Document(), SelectedItem().value_or(std::string()), std::move(teachers));
}

void CXiangmuTeacherView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteItemTeachers(*Document(), SelectedIconKeys(*m_pairs));
}

// Both import forms share the title, the HINT_XIANGMU_TEACHER_ADD hint and the count text; only
// the parser differs, ImportItemTeacherMatrix for a matrix and ImportItemTeacherLists otherwise.
void CXiangmuTeacherView::Import(bool matrix) {
    if (!Document()) return;
    RunExamImport(*Document(),
                  {kXiangmuTeacherImportTitle, {}, HINT_XIANGMU_TEACHER_ADD,
                   matrix ? ImportItemTeacherMatrix : ImportItemTeacherLists, ExamRowsCountText},
                  this);
}

// Form 1 imports the matrix, and form 2 below imports the lists.
void CXiangmuTeacherView::OnBnClickedImport1() { Import(true); }
void CXiangmuTeacherView::OnBnClickedImport2() { Import(false); }

void CXiangmuTeacherView::OnBnClickedExport1() {
    if (!Document()) return;
    // Export 1 writes the matrix workbook, and export 2 below writes the lists workbook.
    ShowWorkbookToUser(BuildItemTeacherMatrix(Document()->Data()), kXiangmuTeacherMatrixName, this);
}

void CXiangmuTeacherView::OnBnClickedExport2() {
    if (!Document()) return;
    ShowWorkbookToUser(BuildItemTeacherLists(Document()->Data()), kXiangmuTeacherListsName, this);
}
