/*
 * Runs the view of consecutive-period rules per grade and subject: a grade box and a type-filtered
 * subject box pick the record, two number edits give its values, and the list shows the document's
 * liantang table. The grade selection and the filter choice each refill the subject box; subject,
 * course-selection and grade hints refill the boxes, and the rule hints refill the list. Add
 * checks the selection, then reads both numbers, then checks the whole rule before adding it;
 * delete removes the selected rows.
 */
#include "views/restrictions/subject_liantang_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/integer_edit.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/entry_items.h"
#include "views/restrictions/core/rule_lists.h"
#include "views/restrictions/core/subject_liantang_rules.h"
#include "views/restrictions/restriction_view_parts.h"

CSubjectLiantangView::CSubjectLiantangView(QWidget* parent)
    : CEntryListView(parent),
      m_grade(MakeRuleBox(Content(), "GradeBox", 100)),
      m_filter(new QComboBox(Content())),
      m_subject(MakeRuleBox(Content(), "SubjectBox", 110)),
      m_num(new CIntegerEdit(Content())),
      m_cishu(new CIntegerEdit(Content())) {
    setObjectName(QStringLiteral("CSubjectLiantangView"));
    SetRowOrder(RowOrder::Append);
    m_filter->setObjectName(QStringLiteral("TypeFilter"));
    m_filter->setFixedWidth(110);
    m_num->setObjectName(QStringLiteral("NumEdit"));
    m_cishu->setObjectName(QStringLiteral("CishuEdit"));
    for (CIntegerEdit* e : {m_num, m_cishu}) {
        e->setFixedWidth(70);
        e->SetValue(0);
    }
    // m_num is held to 0 through 10 and m_cishu to 0 through 50.
    m_num->SetRange(0, 10);
    m_cishu->SetRange(0, 50);
    // The fields take the captions of the third and fourth list columns, so each edit reads like
    // the column it fills.
    AddField(QString::fromUtf8(kLiantangColumns[2]), m_num);
    AddField(QString::fromUtf8(kLiantangColumns[3]), m_cishu);

    auto* body = new QHBoxLayout;
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("年级"), {m_grade}));
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("科目"), {m_filter, m_subject}));
    body->addWidget(List(), 1);
    SetBody(body);

    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); })->setDefault(true);
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    const auto column = [](int c) { return Column{QString::fromUtf8(kLiantangColumns[c]), 120, true}; };
    SetColumns({column(0), column(1), column(2), column(3)});

    connect(m_grade, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillSubjectList(); }));
    // activated fires only on a user's choice, not when FillTypeFilter sets the index, so filling
    // the combo does not refill the subject box.
    connect(m_filter, &QComboBox::activated, this, GuardSlot([this](int) { FillSubjectList(); }));
    RefillOn({HINT_SUBJECTLIANTANG_ADD, HINT_SUBJECTLIANTANG_DELETE, HINT_SUBJECTLIANTANG_UPDATE});
    // The subject list is the selected grade's course selections: it follows subjects and
    // course selections, keeping the grade.
    for (int hint : {HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE, HINT_SUBJECTINFO_UPDATE, HINT_GRADEXUANKE_ADD,
                     HINT_GRADEXUANKE_DELETE, HINT_GRADEXUANKE_UPDATE})
        OnHint(hint, [this] { FillSubjectList(); });
    for (int hint : {HINT_GRADEINFO_ADD, HINT_GRADEINFO_DELETE, HINT_GRADEINFO_UPDATE})
        OnHint(hint, [this] {
            FillGradeList();
            FillSubjectList();
        });
}

void CSubjectLiantangView::InitialUpdateHook() {
    // The filter is filled first with nothing selected, so the first subject fill passes no type
    // and lists every subject of the grade.
    FillTypeFilter(*m_filter);
    FillGradeList();
    FillSubjectList();
}

std::vector<EntryRow> CSubjectLiantangView::ListRows() const { return LiantangRows(Document()->Data()); }

void CSubjectLiantangView::FillGradeList() {
    if (!Document()) return;
    FillSortedBox(*m_grade, GradeBoxEntries(Document()->Data().GradeInfo.working));
}

void CSubjectLiantangView::FillSubjectList() {
    if (!Document()) return;
    FillBoxEntries(*m_subject,
                   GradeSubjectEntries(Document()->Data(), SelectedEntryId(*m_grade), TypeFilterValue(*m_filter)));
}

void CSubjectLiantangView::OnBnClickedAdd() {
    if (!Document()) return;
    const std::string grade = SelectedEntryId(*m_grade);
    const std::string subject = SelectedEntryId(*m_subject);
    // The grade and subject are checked before the edits are read, so a missing selection is told
    // even while a number is invalid.
    if (const std::string refusal = LiantangSelectionRefusal(Document()->Data(), grade, subject); !refusal.empty()) {
        Tell(refusal);
        return;
    }
    const std::optional<int> num = m_num->Read();
    // An edit that gives no number stops the add here, with no further message from this method.
    if (!num) return;
    const std::optional<int> cishu = m_cishu->Read();
    if (!cishu) return;
    // The full check sees both numbers and returns either a message or the rule to add.
    WriteOrTell(LiantangAddCheck(Document()->Data(), grade, subject, *num, *cishu),
              [this](const jgSubjectLiantang& rule) { Document()->AddSubjectLiantang(rule, 1); });
}

void CSubjectLiantangView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteLiantangRows(*Document(), SelectedIds());
}
