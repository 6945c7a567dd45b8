/*
 * Maintains exam items: a session combo, a name edit, a subject combo and time pickers feed an
 * ItemDraft that AddItem receives, and the inherited list shows the rows ItemRows builds from
 * items, sessions and subjects. Choosing a session copies its date, start and end into the
 * pickers; of those, only the end picker can be edited by hand. Subject and session hints refill
 * their combos, item additions and deletions refill the list, and an item update refills the
 * session combo and the list.
 */
#include "exams/xiangmu_info_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "controls/exception_guard.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/exam_common.h"
#include "exams/core/xiangmu_entry.h"
#include "platform/qt/qt_text.h"
#include "views/entry_items.h"

CXiangmuInfoView::CXiangmuInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CXiangmuInfoView"));
    // One timestamp seeds all three pickers, so they start on the same moment.
    const DateTime now = DateTime::Now();
    m_changci = new QComboBox(Content());
    m_changci->setFixedWidth(120);
    AddField(QStringLiteral("所属场次"), m_changci);
    m_name = AddLineEdit(QStringLiteral("名称"));
    m_subject = new QComboBox(Content());
    m_subject->setFixedWidth(140);
    AddField(QStringLiteral("考试科目"), m_subject);
    m_riqi = new CQorDateEdit(Content());
    m_riqi->SetDate(now);
    // The date and start pickers are disabled; only a chosen session sets them.
    m_riqi->setEnabled(false);
    AddField(QStringLiteral("考试日期"), m_riqi);
    m_sdt = new CQorTimeEdit(Content());
    m_sdt->SetDateTime(now);
    m_sdt->setEnabled(false);
    AddField(QStringLiteral("开始时间"), m_sdt);
    m_edt = new CQorTimeEdit(Content());
    m_edt->SetDateTime(now);
    AddField(QStringLiteral("结束时间"), m_edt);
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    SetColumns({{QStringLiteral("ID"), 100, true},
                {QStringLiteral("名称"), 100, true},
                {QStringLiteral("所属场次"), 100, true},
                {QStringLiteral("考试科目"), 100, true},
                {QStringLiteral("考试日期"), 100, true},
                {QStringLiteral("开始时间"), 100, true},
                {QStringLiteral("结束时间"), 100, true},
                {QStringLiteral("分钟"), 100, true}});
    SetRowOrder(RowOrder::Append);
    OnHint(HINT_SUBJECTINFO_ADD, [this] { FillSubjectCombo(); });
    OnHint(HINT_SUBJECTINFO_DELETE, [this] { FillSubjectCombo(); });
    // A subject update also refills the session combo, not only the subject combo.
    OnHint(HINT_SUBJECTINFO_UPDATE, [this] {
        FillChangciCombo();
        FillSubjectCombo();
    });
    for (int hint : {HINT_CHANGCIINFO_ADD, HINT_CHANGCIINFO_DELETE, HINT_CHANGCIINFO_UPDATE})
        OnHint(hint, [this] { FillChangciCombo(); });
    RefillOn({HINT_XIANGMUINFO_ADD, HINT_XIANGMUINFO_DELETE});
    OnHint(HINT_XIANGMUINFO_UPDATE, [this] {
        FillChangciCombo();
        FillList();
    });
    // Only a user's choice fires activated; the combo refills run under a QSignalBlocker as well.
    connect(m_changci, &QComboBox::activated, this, GuardSlot([this](int) { OnChangciChosen(); }));
}

void CXiangmuInfoView::InitialUpdateHook() {
    FillChangciCombo();
    FillSubjectCombo();
}

void CXiangmuInfoView::FillChangciCombo() {
    if (!Document()) return;
    // Sessions are listed in index order, each showing its name with its ID as item data.
    const ChangciInfoIndex sessions = Document()->GetChangciInfoList();
    const QSignalBlocker block(m_changci);
    m_changci->clear();
    for (int i = 0; i < sessions.GetCount(); ++i) {
        const jgChangciInfo s = sessions.GetAt(i);
        m_changci->addItem(ToQString(s.name), ToQString(s.ID));
    }
    // With no current entry, the pickers keep their values until the user picks a session.
    m_changci->setCurrentIndex(-1);
}

void CXiangmuInfoView::FillSubjectCombo() {
    if (!Document()) return;
    const QSignalBlocker block(m_subject);
    m_subject->clear();
    // Each combo entry shows the first text of a regular subject's row and keeps its ID as data.
    for (const EntryRow& e : RegularSubjectEntries(Document()->GetSubjectInfoList()))
        m_subject->addItem(ToQString(e.texts.front()), ToQString(e.id));
    m_subject->setCurrentIndex(-1);
}

std::vector<EntryRow> CXiangmuInfoView::ListRows() const {
    return ItemRows(Document()->GetXiangmuInfoList(), Document()->GetChangciInfoList(),
                    Document()->GetSubjectInfoList());
}

// ResolveEntry turns the combo's choice into the session record; when it yields none, nothing
// changes.
void CXiangmuInfoView::OnChangciChosen() {
    if (!Document()) return;
    const auto session = ResolveEntry(*m_changci, Document()->GetChangciInfoList());
    if (!session) return;
    m_riqi->SetDate(session->riqi);
    m_sdt->SetDateTime(session->sdt);
    m_edt->SetDateTime(session->edt);
    // The name edit gets the name the last add read, which is empty before any add.
    m_name->setText(ToQString(m_lastName));
}

void CXiangmuInfoView::OnBnClickedAdd() {
    if (!Document()) return;
    ItemDraft draft;
    // With no session resolved, draft.changci keeps its default value; the subject at the next
    // step works the same way.
    if (const auto session = ResolveEntry(*m_changci, Document()->GetChangciInfoList())) draft.changci = session->ID;
    draft.name = ToStdString(m_name->text());
    // The name is remembered before AddItem runs, whatever that call then does.
    m_lastName = draft.name;
    // Only the hour and minute of each time picker go into the draft; the date picker is not read
    // here.
    const QTime s = m_sdt->time();
    const QTime e = m_edt->time();
    draft.sdt = ExamTimeOfDay(s.hour(), s.minute());
    draft.edt = ExamTimeOfDay(e.hour(), e.minute());
    if (const auto subject = ResolveEntry(*m_subject, Document()->GetSubjectInfoList())) draft.subject = subject->ID;
    AddItem(*Document(), draft);
}

void CXiangmuInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteItems(*Document(), SelectedIds());
}
