/*
 * Builds the exam-session list view: a name edit, a date edit and start and end time edits, each
 * seeded with the current moment, above a six-column list. Rows come from SessionRows over the
 * document's session index. The list refills on the session add, delete and update hints. The two
 * buttons hand the form's values, or the selected IDs, to AddSession and DeleteSessions, which run
 * the checks and change the document; the view changes nothing itself.
 */
#include "exams/changci_info_view.h"

#include <QLineEdit>

#include "controls/qor_date_time_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/changci_entry.h"
#include "exams/core/exam_common.h"
#include "platform/qt/qt_text.h"

CChangciInfoView::CChangciInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CChangciInfoView"));
    const DateTime now = DateTime::Now();
    m_name = AddLineEdit(QStringLiteral("名称"));
    m_riqi = new CQorDateEdit(Content());
    m_riqi->SetDate(now);
    AddField(QStringLiteral("考试日期"), m_riqi);
    m_sdt = new CQorTimeEdit(Content());
    m_sdt->SetDateTime(now);
    AddField(QStringLiteral("开始时间"), m_sdt);
    m_edt = new CQorTimeEdit(Content());
    m_edt->SetDateTime(now);
    AddField(QStringLiteral("结束时间"), m_edt);
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    SetColumns({{QStringLiteral("ID"), 100, true},
                {QStringLiteral("名称"), 100, true},
                {QStringLiteral("考试日期"), 100, true},
                {QStringLiteral("开始时间"), 100, true},
                {QStringLiteral("结束时间"), 100, true},
                {QStringLiteral("分钟"), 100, true}});
    SetRowOrder(RowOrder::Append);
    RefillOn({HINT_CHANGCIINFO_ADD, HINT_CHANGCIINFO_DELETE, HINT_CHANGCIINFO_UPDATE});
}

std::vector<EntryRow> CChangciInfoView::ListRows() const { return SessionRows(Document()->GetChangciInfoList()); }

void CChangciInfoView::OnBnClickedAdd() {
    // When no document is attached, both buttons do nothing.
    if (!Document()) return;
    const QTime s = m_sdt->time();
    const QTime e = m_edt->time();
    // Only the hour and minute are taken from the time edits and placed on ExamTimeOfDay's fixed
    // day. Stored start and end times therefore compare by time of day alone, while the date
    // travels separately from the date edit.
    AddSession(*Document(), ToStdString(m_name->text()), m_riqi->GetDate(), ExamTimeOfDay(s.hour(), s.minute()),
               ExamTimeOfDay(e.hour(), e.minute()));
}

void CChangciInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteSessions(*Document(), SelectedIds());
}
