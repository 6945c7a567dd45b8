/*
 * Builds the teacher-pair view: two columns, each a group combo above a teacher box, beside the
 * entry list of stored pairs. Choosing a group refills only that side's teacher box, using
 * TeacherBoxEntries filtered by ComboFilter on that side's combo. Teacher hints refill both boxes,
 * group hints refill both combos, and pair hints refill the list through RefillOn. Add hands the
 * two selected teacher IDs to KejieHuchiAddCheck and writes through WriteOrTell; delete removes
 * the rows selected in the list.
 */
#include "views/restrictions/teacher_kejie_huchi_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/entry_items.h"
#include "views/restrictions/core/teacher_kejie_huchi_rules.h"
#include "views/restrictions/restriction_view_parts.h"

namespace {

// Both filters are made here; the object name lets each be found by name, and the 110-pixel width
// matches the teacher boxes made below them.
QComboBox* MakeGroupFilter(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setFixedWidth(110);
    return combo;
}

}  // namespace

CTeacherKejieHuchiView::CTeacherKejieHuchiView(QWidget* parent)
    : CEntryListView(parent),
      m_group1(MakeGroupFilter(Content(), "Group1Filter")),
      m_group2(MakeGroupFilter(Content(), "Group2Filter")),
      m_teacher1(MakeRuleBox(Content(), "Teacher1Box", 110)),
      m_teacher2(MakeRuleBox(Content(), "Teacher2Box", 110)) {
    setObjectName(QStringLiteral("CTeacherKejieHuchiView"));
    SetRowOrder(RowOrder::Append);
    auto* body = new QHBoxLayout;
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("教师1"), {m_group1, m_teacher1}));
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("教师2"), {m_group2, m_teacher2}));
    body->addWidget(List(), 1);
    SetBody(body);

    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); })->setDefault(true);
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    // Headings are read by index from kKejieHuchiColumns, so that table needs at least two
    // entries; each column is 120 pixels wide.
    const auto column = [](int c) { return Column{QString::fromUtf8(kKejieHuchiColumns[c]), 120, true}; };
    SetColumns({column(0), column(1)});

    // QComboBox::activated fires only on a user's choice, so FillJiaoyanzuCombos rebuilding the
    // combos does not refill the teacher boxes; GuardSlot reports any exception thrown in the
    // refill and returns.
    connect(m_group1, &QComboBox::activated, this, GuardSlot([this](int) { FillTeacher1List(); }));
    connect(m_group2, &QComboBox::activated, this, GuardSlot([this](int) { FillTeacher2List(); }));
    RefillOn({HINT_TEACHERRESKEJIEHUCHI_ADD, HINT_TEACHERRESKEJIEHUCHI_DELETE, HINT_TEACHERRESKEJIEHUCHI_UPDATE});
    // Any teacher change can alter either box, so both refill, each under its own side's current
    // group filter.
    for (int hint : {HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE})
        OnHint(hint, [this] {
            FillTeacher1List();
            FillTeacher2List();
        });
    for (int hint : {HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_DELETE, HINT_JIAOYANZUINFO_UPDATE})
        OnHint(hint, [this] { FillJiaoyanzuCombos(); });
}

// The combos are filled first so that ComboFilter reads filled group combos when the two teacher
// boxes are filled.
void CTeacherKejieHuchiView::InitialUpdateHook() {
    FillJiaoyanzuCombos();
    FillTeacher1List();
    FillTeacher2List();
}

std::vector<EntryRow> CTeacherKejieHuchiView::ListRows() const { return KejieHuchiRows(Document()->Data()); }

void CTeacherKejieHuchiView::FillJiaoyanzuCombos() {
    // Each filler returns at once without a document, so calls made before the view has one do
    // nothing.
    if (!Document()) return;
    const std::vector<BoxEntry> entries = GroupFilterEntries(Document()->Data());
    FillComboEntries(*m_group1, entries);
    FillComboEntries(*m_group2, entries);
}

void CTeacherKejieHuchiView::FillTeacher1List() {
    if (!Document()) return;
    FillBoxEntries(*m_teacher1, TeacherBoxEntries(Document()->Data(), ComboFilter(*m_group1)));
}

void CTeacherKejieHuchiView::FillTeacher2List() {
    if (!Document()) return;
    FillBoxEntries(*m_teacher2, TeacherBoxEntries(Document()->Data(), ComboFilter(*m_group2)));
}

void CTeacherKejieHuchiView::OnBnClickedAdd() {
    if (!Document()) return;
    // KejieHuchiAddCheck gets both selected IDs, either possibly unset; the lambda receives the
    // pair it builds and adds it to the document with a second argument of 1.
    WriteOrTell(KejieHuchiAddCheck(Document()->Data(), SelectedEntryId(*m_teacher1), SelectedEntryId(*m_teacher2)),
              [this](const jgTeacherResKejieHuchi& pair) { Document()->AddTeacherResKejieHuchi(pair, 1); });
}

void CTeacherKejieHuchiView::OnBnClickedDelete() {
    if (!Document()) return;
    // The IDs come from the rows selected in the pair list, not from the teacher boxes.
    DeleteKejieHuchiRows(*Document(), SelectedIds());
}
