/*
 * Edits the exam room list. The form's single line edit supplies the name for add and rename, and
 * the selected rows supply the IDs for rename and delete. The handlers only call the room
 * functions; the base view refills the list when one of the three room hints arrives.
 */
#include "exams/kaochang_info_view.h"

#include <QLineEdit>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/kaochang_entry.h"
#include "exams/exam_import.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"

CKaochangInfoView::CKaochangInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CKaochangInfoView"));
    m_name = AddLineEdit(QStringLiteral("名称"));
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    AddButton(QStringLiteral("导入"), [this] { OnBnClickedImport(); });
    AddButton(QStringLiteral("导出"), [this] { OnBnClickedExport(); });
    SetColumns({{QStringLiteral("ID"), 100, true}, {QStringLiteral("名称"), 100, true}});
    SetRowOrder(RowOrder::Append);
    RefillOn({HINT_KAOCHANGINFO_ADD, HINT_KAOCHANGINFO_DELETE, HINT_KAOCHANGINFO_UPDATE});
}

// Rows come from the document's room list rather than the working index the other exam views read.
std::vector<EntryRow> CKaochangInfoView::ListRows() const { return KaochangRows(Document()->GetKaochangInfoList()); }

void CKaochangInfoView::OnBnClickedAdd() {
    if (!Document()) return;
    AddKaochang(*Document(), ToStdString(m_name->text()));
}

void CKaochangInfoView::OnBnClickedModify() {
    if (!Document()) return;
    // Every selected ID is passed along with the one name, so how several selected rooms are
    // handled rests with RenameKaochang.
    RenameKaochang(*Document(), SelectedIds(), ToStdString(m_name->text()));
}

void CKaochangInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteKaochangs(*Document(), SelectedIds());
}

void CKaochangInfoView::OnBnClickedImport() {
    if (!Document()) return;
    // The default file name offered is kKaochangWorkbookName, the same name the export shows its
    // workbook under.
    RunExamImport(*Document(),
                  ExamImport{"导入考场信息", kKaochangWorkbookName, HINT_KAOCHANGINFO_ADD, ImportKaochangRows,
                             KaochangImportText},
                  this);
}

void CKaochangInfoView::OnBnClickedExport() {
    if (!Document()) return;
    // The export covers the document's whole room list, not just the selected rows.
    ShowWorkbookToUser(BuildKaochangWorkbook(Document()->GetKaochangInfoList()), kKaochangWorkbookName, this);
}
