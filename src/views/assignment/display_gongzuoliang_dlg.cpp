/*
 * Lists each teacher's workload rows and sorts them by a clicked column. The sort state is two
 * globals shared by every workload dialog and reset by each construction. FillList rebuilds m_rows
 * and gives each list row its index into m_rows as item data; SortList compares rows through that
 * index. A header click turns the state into the next one through ClickWorkloadColumn and sorts
 * again.
 */
#include "views/assignment/display_gongzuoliang_dlg.h"

#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"

int g_nGongzuoliangSortColumn = 4;
int g_bGongzuoliangSortDescending = 1;

CDisplayGongzuoliangDlg::CDisplayGongzuoliangDlg(CCourseDoc* doc, QWidget* parent)
    : CFloatingListDialog(doc, parent, QStringLiteral("教师工作量")) {
    // A new dialog starts sorted by 总计 in descending order, even if an earlier dialog left another
    // state.
    g_nGongzuoliangSortColumn = 4;
    g_bGongzuoliangSortDescending = 1;
    for (const char* title : {"教师", "正课", "晚自习", "早读", "总计"})
        m_list->AddColumn(ToQString(title), 100, Qt::AlignCenter);
    connect(m_list, &CQorListCtrl::HeaderClicked, this, &CDisplayGongzuoliangDlg::OnColumnClick);
}

CDisplayGongzuoliangDlg::~CDisplayGongzuoliangDlg() = default;

void CDisplayGongzuoliangDlg::FillList() {
    const CourseDocData& d = m_pDoc->Data();
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    m_rows = WorkloadRows(d.TeacherInfo.working, d.TeacherXuanke.working, d.SubjectInfo.working);
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const WorkloadRow& r = m_rows[static_cast<std::size_t>(i)];
        // The item data i is the row's index in m_rows; it stays valid after sorting because the
        // sort moves list rows and leaves m_rows untouched.
        const int row = m_list->InsertItem(i, ToQString(r.Text(0)), i);
        for (int c = 1; c < kWorkloadColumns; ++c) m_list->SetItemText(row, c, ToQString(r.Text(c)));
    }
    SortList();
    m_list->SetRedraw(true);
}

void CDisplayGongzuoliangDlg::SelectTeacher(const std::string& name) { SelectRowByName(ToQString(name)); }

void CDisplayGongzuoliangDlg::OnColumnClick(int column) {
    // From the state (4, descending), a click on column 4 gives (4, ascending), while a click on
    // column 1 gives (1, descending).
    const WorkloadSort next =
        ClickWorkloadColumn({g_nGongzuoliangSortColumn, g_bGongzuoliangSortDescending != 0}, column);
    g_nGongzuoliangSortColumn = next.column;
    g_bGongzuoliangSortDescending = next.descending ? 1 : 0;
    SortList();
}

void CDisplayGongzuoliangDlg::SortList() {
    const int column = g_nGongzuoliangSortColumn;
    const bool descending = g_bGongzuoliangSortDescending != 0;
    const auto rowOf = [this](const QVariant& v) -> const WorkloadRow& {
        return m_rows[static_cast<std::size_t>(v.toInt())];
    };
    // The comparator is strict, so rows with equal keys count as before neither one.
    m_list->SortItems([&](const QVariant& a, const QVariant& b) {
        return WorkloadRowBefore(rowOf(a), rowOf(b), column, descending);
    });
}
