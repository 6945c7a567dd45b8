/*
 * Runs the view of whole-school limits per subject: a type-filtered subject box picks the subject,
 * one edit gives the limit, and the single-selection list shows the document's quanxiao table. Add
 * writes a new limit for the selected subject, modify rewrites the one selected row, and delete
 * removes the selected rows; the rule hints refill the list and subject hints refill the subject
 * box.
 */
#include "views/restrictions/subject_quanxiao_view.h"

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
#include "views/restrictions/core/restriction_lists.h"
#include "views/restrictions/core/subject_quanxiao_rules.h"
#include "views/restrictions/restriction_view_parts.h"

CSubjectResQuanxiaoView::CSubjectResQuanxiaoView(QWidget* parent)
    : CEntryListView(parent),
      m_filter(new QComboBox(Content())),
      m_subject(MakeRuleBox(Content(), "SubjectBox", 110)),
      m_limit(new CIntegerEdit(Content())) {
    setObjectName(QStringLiteral("CSubjectResQuanxiaoView"));
    SetRowOrder(RowOrder::Append);
    // Single selection keeps 修改 to one row; the modify step still checks the count.
    List()->SetSingleSelection(true);
    m_filter->setObjectName(QStringLiteral("TypeFilter"));
    m_filter->setFixedWidth(110);
    m_limit->setObjectName(QStringLiteral("LimitEdit"));
    m_limit->setFixedWidth(70);
    m_limit->SetRange(0, 100, true);
    m_limit->SetValue(0);
    AddField(QStringLiteral("同时上课班数"), m_limit);

    auto* body = new QHBoxLayout;
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("科目"), {m_filter, m_subject}));
    body->addWidget(List(), 1);
    SetBody(body);

    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); })->setDefault(true);
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    const auto column = [](int c) { return Column{QString::fromUtf8(kQuanxiaoColumns[c]), 120, true}; };
    SetColumns({column(0), column(1)});

    connect(m_filter, &QComboBox::activated, this, GuardSlot([this](int) { FillSubjectList(); }));
    // Selecting a subject refreshes the limits; the edit keeps what was typed.
    connect(m_subject, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillList(); }));
    RefillOn({HINT_SUBJECTRESQUANXIAO_ADD, HINT_SUBJECTRESQUANXIAO_DELETE, HINT_SUBJECTRESQUANXIAO_UPDATE});
    // No grade hints are followed, since the subject box lists the subject table alone.
    for (int hint : {HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE, HINT_SUBJECTINFO_UPDATE})
        OnHint(hint, [this] { FillSubjectList(); });
}

void CSubjectResQuanxiaoView::InitialUpdateHook() {
    // The filter starts with nothing selected, so the first fill lists subjects of every type.
    FillTypeFilter(*m_filter);
    FillSubjectList();
}

std::vector<EntryRow> CSubjectResQuanxiaoView::ListRows() const { return QuanxiaoRows(Document()->Data()); }

void CSubjectResQuanxiaoView::FillSubjectList() {
    if (!Document()) return;
    // The entries come straight from the subject table through the type filter, not from a grade's
    // course selections.
    FillBoxEntries(*m_subject, AsBoxEntries(ResSubjectItems(Document()->Data().SubjectInfo.working, TypeFilterValue(*m_filter))));
}

void CSubjectResQuanxiaoView::OnBnClickedAdd() {
    if (!Document()) return;
    const std::optional<int> limit = m_limit->Read();
    if (!limit) return;
    WriteOrTell(QuanxiaoAddCheck(Document()->Data(), SelectedEntryId(*m_subject), *limit),
              [this](const jgSubjectResQuanxiao& row) { Document()->AddSubjectResQuanxiao(row, 1); });
}

void CSubjectResQuanxiaoView::OnBnClickedModify() {
    if (!Document()) return;
    const std::vector<std::string> keys = SelectedIds();
    // The count of selected rows is checked before the edit is read; only an empty refusal goes on
    // to use the first key.
    if (const std::string refusal = QuanxiaoModifySelectionRefusal(static_cast<int>(keys.size())); !refusal.empty()) {
        Tell(refusal);
        return;
    }
    const std::optional<int> limit = m_limit->Read();
    if (!limit) return;
    // The check gets the selected row's key and the new limit and returns either a message or the
    // row to update.
    WriteOrTell(QuanxiaoModifyCheck(Document()->Data(), keys.front(), *limit),
              [this](const jgSubjectResQuanxiao& row) { Document()->UpdateSubjectResQuanxiao(row, 1); });
}

void CSubjectResQuanxiaoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteQuanxiaoRows(*Document(), SelectedIds());
}
