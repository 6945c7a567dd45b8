/*
 * Counts, for each ticked teacher, the lessons actually given between two picked dates and lists
 * them in five columns. OnInitialUpdate takes the global document, loads stored parameters from
 * Course.ini, fills the teacher tree with its roots ticked, and counts once. Each 统计 re-reads the
 * ticked teachers and both dates, then runs TongjiKeshi on the working course, holiday and
 * substitute tables, and refills the list. Export writes the rows of the last count. The
 * parameters dialog edits four parameters and saves them back to the same file.
 */
#include "substitute/keshi_tongji_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/modal.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/host.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "substitute/check_tree.h"
#include "substitute/core/check_tree_entries.h"
#include "substitute/core/view_areas.h"
#include "substitute/kejie_tongji_canshu_dlg.h"

namespace {
constexpr int kMargin = 10;
constexpr int kTreeWidth = 220;

// Parameters are loaded from and saved to this file in the application directory.
std::filesystem::path IniPath() { return g_strAppDir / "Course.ini"; }
}  // namespace

CKeshiTongjiView::CKeshiTongjiView(QWidget* parent)
    : CQorFormView(parent),
      m_tree(new CCheckTree(Content())),
      m_qishi(new CQorDateEdit(Content())),
      m_jieshu(new CQorDateEdit(Content())),
      m_canshuButton(new CQorButton(QStringLiteral("设置统计参数"), Content())),
      m_export(new CQorButton(QStringLiteral("导出统计结果"), Content())),
      m_count(new CQorButton(QStringLiteral("统计"), Content())),
      m_list(new CQorListCtrl(Content())) {
    setObjectName(QStringLiteral("CKeshiTongjiView"));
    m_tree->setFixedWidth(kTreeWidth);
    qor::KeepNamesWhole(*m_tree);
    m_tree->setHeaderHidden(true);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("请选择要统计的教师"), Content()));
    left->addWidget(m_tree, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("起始日期"), Content()));
    top->addWidget(m_qishi);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("结束日期"), Content()));
    top->addWidget(m_jieshu);
    top->addSpacing(20);
    top->addWidget(m_canshuButton);
    top->addWidget(m_export);
    top->addWidget(m_count);
    top->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(m_list, 1);
    auto* layout = new QHBoxLayout(Content());
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    const ViewArea area = KeshiTongjiMinimumArea();
    SetVirtualSize(area.width, area.height);

    const std::pair<const char*, int> columns[] = {{"教师", 120}, {"正课", 80}, {"早读", 100}, {"晚自习", 100},
                                                   {"总节数", 100}};
    // Five columns, filled in FillTongjiList from the first five texts of each row.
    for (const auto& [title, width] : columns) m_list->AddColumn(QString::fromUtf8(title), width, Qt::AlignLeft);

    connect(m_count, &QPushButton::clicked, this, GuardSlot([this](bool) {
                // The wait cursor lasts through both the count and the refill.
                const WaitCursorGuard wait;
                FillTongjiList();
            }));
    connect(m_canshuButton, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedCanshu(); }));
    connect(m_export, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedExport(); }));
}

CKeshiTongjiView::~CKeshiTongjiView() = default;

void CKeshiTongjiView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // The view works on the global document; with none, nothing is loaded or shown.
    m_pDoc = g_pCourseDoc;
    if (!m_pDoc) return;
    LoadKeshiTongjiCanshu(IniPath(), m_canshu);
    // Leave types come from the document, replacing whatever the loaded parameters held.
    m_canshu.qingjia_xingzhi = m_pDoc->GetQingjiaXingzhiList();
    // All teachers are handed to the tree as the initial choice.
    m_chosen = m_pDoc->GetTeacherInfoList();
    // The start is the term start; an invalid one leaves today.
    const DateTime kaixue = m_pDoc->GetSchoolInfo().info.KaixueRiqi;
    if (kaixue.IsValid()) m_canshu.qishi_riqi = kaixue;
    // The pickers show the parameter dates; ReadDates takes them back before each count, so they
    // must be set before FillTongjiList.
    m_qishi->setDate(ToQDate(m_canshu.qishi_riqi));
    m_jieshu->setDate(ToQDate(m_canshu.jieshu_riqi));
    FillTeacherTree();
    m_tree->SetRootsChecked(true);
    FillTongjiList();
}

void CKeshiTongjiView::FillTeacherTree() {
    if (!m_pDoc) return;
    m_tree->Fill(TeacherTreeEntries(m_pDoc->GetJiaoyanzuInfoList(), m_pDoc->GetTeacherInfoList(), m_chosen));
    CollectCheckedTeachers();
}

void CKeshiTongjiView::CollectCheckedTeachers() {
    // Gone teachers are skipped: the tree is built once and holds IDs.
    m_chosen = ResolveTeachers(m_pDoc->GetTeacherInfoList(), m_tree->CheckedIds());
}

void CKeshiTongjiView::ReadDates() {
    m_canshu.qishi_riqi = FromQDate(m_qishi->date());
    m_canshu.jieshu_riqi = FromQDate(m_jieshu->date());
}

void CKeshiTongjiView::TongjiKeshi() {
    if (!m_pDoc) return;
    CollectCheckedTeachers();
    ReadDates();
    const CourseDocData& data = m_pDoc->Data();
    // The result replaces m_rows wholesale; the list, the export and Rows() all read it.
    m_rows = ::TongjiKeshi(data.CourseAll.working, data.Fangjia.working, data.Daike.working, m_pDoc->GetSchoolInfo(),
                           m_canshu, m_chosen);
}

void CKeshiTongjiView::FillTongjiList() {
    TongjiKeshi();
    // Redraw stays off while the list is emptied and refilled, and is turned back on at the end.
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    for (const jgKejieTongji& row : m_rows) {
        const auto texts = TongjiListTexts(row);
        const int at = m_list->InsertItem(m_list->GetItemCount(), ToQString(texts[0]));
        // Text 0 opens the row and texts 1 to 4 fill the other columns, so TongjiListTexts must
        // give at least five.
        for (int c = 1; c < 5; ++c) m_list->SetItemText(at, c, ToQString(texts[static_cast<std::size_t>(c)]));
    }
    m_list->SetRedraw(true);
}

void CKeshiTongjiView::OnBnClickedCanshu() {
    CKejieTongji_Canshu_Dlg dlg(m_canshu, this);
    // Nothing changes unless the dialog is accepted.
    if (RunModal(dlg) != QDialog::Accepted) return;
    // Only the four stored parameters come back; the dates stay the pickers'.
    const KeshiTongjiCanshu& edited = dlg.Canshu();
    m_canshu.fangjia = edited.fangjia;
    m_canshu.daike = edited.daike;
    m_canshu.heban_xishu = edited.heban_xishu;
    m_canshu.heban_fangshi = edited.heban_fangshi;
    // Saved at once; the list is not recounted until 统计 is pressed.
    SaveKeshiTongjiCanshu(IniPath(), m_canshu);
}

void CKeshiTongjiView::OnBnClickedExport() {
    // Exports the rows of the last count, so changed ticks or dates show only after 统计.
    ShowWorkbookToUser(BuildKeshiTongjiWorkbook(m_rows), "课时统计.xlsx", this);
}
