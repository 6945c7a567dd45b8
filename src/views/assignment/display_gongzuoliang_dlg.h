#pragma once
#include <string>
#include <vector>

#include "views/assignment/core/workload_rows.h"
#include "views/assignment/floating_list_dialog.h"

// The sort state of every workload dialog: the column (4 = 总计) and 1 for descending.
// Every construction of a dialog sets them back to 4 and 1.
extern int g_nGongzuoliangSortColumn;
extern int g_bGongzuoliangSortDescending;

// 教师工作量: lessons per teacher by subject type, with the whole school; a click on a
// column header sorts by it.
class CDisplayGongzuoliangDlg : public CFloatingListDialog {
    Q_OBJECT
public:
    CDisplayGongzuoliangDlg(CCourseDoc* doc, QWidget* parent);
    ~CDisplayGongzuoliangDlg() override;

    // Refills the rows from the working tables and sorts them by the current state.
    void FillList();
    // Selects the first row of the teacher's full name (also while hidden).
    void SelectTeacher(const std::string& name);

private:
    void OnColumnClick(int column);
    void SortList();

    std::vector<WorkloadRow> m_rows;  // indexed by each list row's item data
};
