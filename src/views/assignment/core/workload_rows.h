#pragma once
// The rows of the teacher-workload list and their sort.
//
// Every teacher, in pinyin order of the full names, gets a row (also without
// assignments), then the row "全校总计". Counts come from the teacher assignments alone:
// 正课 sums type-1 subjects, 晚自习 type 3, 早读 type 2; self-study and any other type add
// nothing.
#include <string>
#include <vector>

#include "model/name_tables.h"
#include "model/xuanke_tables.h"

inline constexpr int kWorkloadColumns = 5;  // 教师, 正课, 晚自习, 早读, 总计

struct WorkloadRow {
    std::string name;
    int regular = 0;  // type 1
    int evening = 0;  // type 3
    int morning = 0;  // type 2

    int Total() const { return regular + evening + morning; }
    // The row's text in column 0..4, numbers in decimal.
    std::string Text(int column) const;
};

std::vector<WorkloadRow> WorkloadRows(const TeacherInfoIndex& teachers, const TeacherXuankeIndex& teacherXuanke,
                                      const SubjectInfoIndex& subjects);

// Whether row a goes before row b in a sort by the column: column 0 compares the pinyin
// of the texts, the others their numbers; descending puts the greater key first. Strict:
// rows with equal keys go before neither.
bool WorkloadRowBefore(const WorkloadRow& a, const WorkloadRow& b, int column, bool descending);

// Orders the rows by a column (WorkloadRowBefore). Rows with equal keys keep their order.
void SortWorkloadRows(std::vector<WorkloadRow>& rows, int column, bool descending);

// The sort state after a click on a column header: another column sorts descending,
// the same column reverses the direction.
struct WorkloadSort {
    int column = 4;
    bool descending = true;
};
WorkloadSort ClickWorkloadColumn(WorkloadSort current, int column);
