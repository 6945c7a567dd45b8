/*
 * Runs one exam import from start to end: an open dialog captioned with the import's title, the
 * sheet read, the import callback on the document, then the count message.
 */
#include "exams/exam_import.h"

#include <optional>

#include "document/course_doc.h"
#include "platform/host.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/qt/workbook_qt.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_error.h"

void RunExamImport(CCourseDoc& doc, const ExamImport& import, QWidget* parent) {
    CCourseFileDlg dlg(true, kXlsxDefaultExt, import.defaultName, kWorkbookImportFilterWithAll, parent);
    dlg.m_strCaption = import.title;
    dlg.m_strOkButton = "导入";
    // Cancel and an unreadable sheet both return here before the document is touched.
    if (!RunImportDialog(dlg)) return;
    const std::optional<WorkbookSheet> sheet = ReadSheetToImport(dlg.GetPathName());
    if (!sheet) return;
    const ExamImportCounts counts = import.import(doc, *sheet);
    // The hint goes out only when at least one row was imported, but the count message shows
    // either way.
    if (counts.imported > 0) doc.UpdateAllViews(import.hint);
    HostMessage(import.countText(counts));
}
