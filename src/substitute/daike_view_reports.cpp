// The substitute view's statistics parameters, reports and exchange sheet.
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>

#include <optional>

#include "controls/exception_guard.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/globals.h"
#include "platform/host.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/qt/workbook_qt.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"
#include "substitute/core/daike_reports.h"
#include "substitute/daike_step_tongji_dlg.h"
#include "substitute/daike_view.h"

// Runs from the constructor while the bottom row is built, so these buttons exist before the
// constructor's size-policy loop reads them. The 导入/导出 group goes first, then 统计参数 aligned to the
// bottom of the row.
void CDaikeView::AddReportButtons(QHBoxLayout* row) {
    m_daoru = new CQorButton(QStringLiteral("导入"), Content());
    m_daochu = new CQorButton(QStringLiteral("导出/统计"), Content());
    m_tongjiCanshuButton = new CQorButton(QStringLiteral("统计参数"), Content());
    auto* group = new QGroupBox(QStringLiteral("导入/导出"), Content());
    auto* groupRow = new QHBoxLayout(group);
    groupRow->addWidget(m_daoru);
    groupRow->addWidget(m_daochu);
    row->addWidget(group);
    row->addWidget(m_tongjiCanshuButton, 0, Qt::AlignBottom);
    connect(m_daoru, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedDaoru(); }));
    connect(m_daochu, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedDaochuTongji(); }));
    connect(m_tongjiCanshuButton, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedTongjiCanshu(); }));
}

void CDaikeView::OnBnClickedTongjiCanshu() {
    CDaikeStepTongjiDlg dlg(m_tongjiCanshu, this);
    if (RunModal(dlg) != QDialog::Accepted) return;
    m_tongjiCanshu = dlg.Canshu();
    SaveDaikeTongjiCanshu(g_strAppDir / "Course.ini", m_tongjiCanshu);
}

void CDaikeView::OnBnClickedDaochuTongji() {
    QMenu menu(this);
    // Each action carries its report id as data.
    for (const DaikeReportMenuItem& item : kDaikeReportMenu)
        menu.addAction(QString::fromUtf8(item.text))->setData(item.id);
    const QAction* chosen = menu.exec(QCursor::pos());
    // A dismissed menu returns null and does nothing.
    if (chosen) OnMenuCommand(chosen->data().toInt());
}

// The id is looked up in kDaikeReportMenu for its file name; an id with no entry or no builder
// case does nothing. Every report covers m_shown, the filtered records, not the whole table.
void CDaikeView::OnMenuCommand(int id) {
    if (!m_pDoc) return;
    Guarded([&] {
        const char* fileName = nullptr;
        for (const DaikeReportMenuItem& item : kDaikeReportMenu)
            if (item.id == id) fileName = item.fileName;
        if (!fileName) return;
        const QingjiaXingzhiIndex types = m_pDoc->GetQingjiaXingzhiList();
        // Built in full before anything is saved: a record of a missing leave type raises here.
        std::optional<Workbook> wb;
        switch (id) {
            case kQingjiaJiaoshiQingkuang:
            case kDaikeJiaoshiQingkuang:
                wb = BuildDaikeDetailReport(m_shown, id == kQingjiaJiaoshiQingkuang, types, m_pDoc->GetSchoolInfo(),
                                            m_tongjiCanshu);
                break;
            case kTongjiQingjiaJieshu:
            case kTongjiDaikeJieshu:
                wb = BuildDaikeTotalsReport(m_shown, id == kTongjiQingjiaJieshu, types, m_tongjiCanshu);
                break;
            case kKeDaoruShuju:
                wb = BuildDaikeExchangeSheet(m_shown, types);
                break;
            default:
                return;
        }
        // Every case that reaches here has set wb, since the default case returns first.
        ShowWorkbookToUser(*wb, fileName, this);
    });
}

// Builds a plan from the sheet against the document's leave types, working records and school.
// Only plan.records are added, and one HINT_DAIKE_ADD without a payload makes every view refilter.
void CDaikeView::OnBnClickedDaoru() {
    if (!m_pDoc) return;
    CCourseFileDlg dlg(true, kXlsxDefaultExt, "", kWorkbookImportFilterWithAll, this);
    dlg.m_strCaption = "导入代课";
    dlg.m_strOkButton = "导入";
    if (!RunImportDialog(dlg)) return;
    // The whole sheet is read before anything changes; a failure is told and ends here.
    // The sheet and the planned records are let go before the views take the hint.
    std::string summary;
    {
        DaikeImportPlan plan;
        {
            const std::optional<WorkbookSheet> sheet = ReadSheetToImport(dlg.GetPathName());
            // A sheet that can't be read ends the import with the document untouched.
            if (!sheet) return;
            plan = PlanDaikeImport(*sheet, m_pDoc->GetQingjiaXingzhiList(), m_pDoc->Data().Daike.working,
                                   m_pDoc->WorkingSchool());
        }
        m_pDoc->AddDaikeMany(plan.records);
        // Taken while the plan still exists, and shown only after the views have taken the hint.
        summary = DaikeImportSummary(plan);
    }
    m_pDoc->UpdateAllViews(HINT_DAIKE_ADD);
    HostMessage(summary);
}
