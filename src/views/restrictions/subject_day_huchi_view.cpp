/*
 * Runs the view of subject pairs a grade must not have on one day: a grade box drives two subject
 * boxes, and the pair list shows the document's day-huchi table. Choosing a grade refills both
 * subject boxes; subject, course-selection and grade hints refill the boxes, and the pair hints
 * refill the list. Add checks the three selections and either tells the refusal or adds the pair;
 * delete removes the selected rows.
 */
#include "views/restrictions/subject_day_huchi_view.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/entry_items.h"
#include "views/restrictions/core/rule_lists.h"
#include "views/restrictions/core/subject_day_huchi_rules.h"
#include "views/restrictions/restriction_view_parts.h"

CSubjectResDayHuchiView::CSubjectResDayHuchiView(QWidget* parent)
    : CEntryListView(parent),
      m_grade(MakeRuleBox(Content(), "GradeBox", 100)),
      m_subject1(MakeRuleBox(Content(), "Subject1Box", 110)),
      m_subject2(MakeRuleBox(Content(), "Subject2Box", 110)) {
    setObjectName(QStringLiteral("CSubjectResDayHuchiView"));
    SetRowOrder(RowOrder::Append);
    auto* body = new QHBoxLayout;
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("年级"), {m_grade}));
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("科目1"), {m_subject1}));
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("科目2"), {m_subject2}));
    body->addWidget(List(), 1);
    SetBody(body);

    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); })->setDefault(true);
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    const auto column = [](int c) { return Column{QString::fromUtf8(kDayHuchiColumns[c]), 120, true}; };
    SetColumns({column(0), column(1), column(2)});

    // A new grade replaces both subject lists, since they hold only that grade's subjects.
    connect(m_grade, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillSubjectLists(); }));
    RefillOn({HINT_SUBJECTRESDAYHUCHI_ADD, HINT_SUBJECTRESDAYHUCHI_DELETE, HINT_SUBJECTRESDAYHUCHI_UPDATE});
    // The subject lists are the selected grade's course selections: they follow subjects
    // and course selections, keeping the grade.
    for (int hint : {HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE, HINT_SUBJECTINFO_UPDATE, HINT_GRADEXUANKE_ADD,
                     HINT_GRADEXUANKE_DELETE, HINT_GRADEXUANKE_UPDATE})
        OnHint(hint, [this] { FillSubjectLists(); });
    // A grade change can remove the selected grade, so the grade box is refilled before the
    // subject boxes that read its selection.
    for (int hint : {HINT_GRADEINFO_ADD, HINT_GRADEINFO_DELETE, HINT_GRADEINFO_UPDATE})
        OnHint(hint, [this] {
            FillGradeList();
            FillSubjectLists();
        });
}

void CSubjectResDayHuchiView::InitialUpdateHook() {
    // FillSortedBox leaves no grade selected, so the subject boxes are first filled for no
    // selected grade.
    FillGradeList();
    FillSubjectLists();
}

std::vector<EntryRow> CSubjectResDayHuchiView::ListRows() const { return DayHuchiRows(Document()->Data()); }

void CSubjectResDayHuchiView::FillGradeList() {
    // Without a document there is nothing to list, so the boxes stay as they are.
    if (!Document()) return;
    FillSortedBox(*m_grade, GradeBoxEntries(Document()->Data().GradeInfo.working));
}

void CSubjectResDayHuchiView::FillSubjectLists() {
    if (!Document()) return;
    // The type filters are hidden, so both lists show every subject of the grade.
    const std::vector<BoxEntry> entries =
        GradeSubjectEntries(Document()->Data(), SelectedEntryId(*m_grade), std::nullopt);
    FillBoxEntries(*m_subject1, entries);
    FillBoxEntries(*m_subject2, entries);
}

void CSubjectResDayHuchiView::OnBnClickedAdd() {
    if (!Document()) return;
    // The check gets the three selected IDs and returns either a message, which WriteOrTell shows,
    // or the pair to add.
    WriteOrTell(DayHuchiAddCheck(Document()->Data(), SelectedEntryId(*m_grade), SelectedEntryId(*m_subject1),
                               SelectedEntryId(*m_subject2)),
              [this](const jgSubjectResDayHuchi& pair) { Document()->AddSubjectResDayHuchi(pair, 1); });
}

void CSubjectResDayHuchiView::OnBnClickedDelete() {
    if (!Document()) return;
    // Deletes the pairs whose IDs SelectedIds gives from the pair list.
    DeleteDayHuchiRows(*Document(), SelectedIds());
}
