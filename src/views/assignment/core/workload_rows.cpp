/*
 * Builds the on-screen workload list: one row per teacher in pinyin order with regular, evening
 * and morning lesson sums, followed by a "全校总计" row that sums those three columns.
 * ClickWorkloadColumn decides the sort state, and SortWorkloadRows applies it through
 * WorkloadRowBefore.
 */
#include "views/assignment/core/workload_rows.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/hanziku.h"
#include "platform/text.h"

std::string WorkloadRow::Text(int column) const {
    switch (column) {
        case 0: return name;
        case 1: return FormatInt(regular);
        case 2: return FormatInt(evening);
        case 3: return FormatInt(morning);
        case 4: return FormatInt(Total());
    }
    // Columns outside 0..4 give empty text.
    return {};
}

std::vector<WorkloadRow> WorkloadRows(const TeacherInfoIndex& teachers, const TeacherXuankeIndex& tx,
                                      const SubjectInfoIndex& subjects) {
    std::vector<WorkloadRow> rows;
    WorkloadRow school{"全校总计"};
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        WorkloadRow row{t.quancheng};
        const int first = tx.FindFirstByTeacher(t.ID);
        if (first >= 0) {
            for (int k = first, last = tx.FindLastByTeacher(t.ID); k <= last; ++k) {
                const jgTeacherXuanke x = tx.GetAt(k);
                const int s = subjects.FindById(x.subject);
                // Assignments of other types, or whose subject record is gone, add to no column.
                const int type = s >= 0 ? subjects.GetAt(s).type : 0;
                if (type == 1) row.regular += x.num;
                else if (type == 3) row.evening += x.num;
                else if (type == 2) row.morning += x.num;
            }
        }
        school.regular += row.regular;
        school.evening += row.evening;
        school.morning += row.morning;
        rows.push_back(std::move(row));
    }
    // The school total row comes last as built.
    rows.push_back(std::move(school));
    return rows;
}

namespace {

int NumberKey(const WorkloadRow& r, int column) {
    switch (column) {
        case 1: return r.regular;
        case 2: return r.evening;
        case 3: return r.morning;
        // Column 4, and any column other than 1 to 3, sorts by the total.
        default: return r.Total();
    }
}

}  // namespace

bool WorkloadRowBefore(const WorkloadRow& a, const WorkloadRow& b, int column, bool descending) {
    int c;
    if (column == 0) {
        // Names compare by the pinyin syllables that StringToYinjie gives.
        c = utf16_compare(StringToYinjie(a.name), StringToYinjie(b.name));
    } else {
        const int x = NumberKey(a, column);
        const int y = NumberKey(b, column);
        c = (x > y) - (x < y);
    }
    // Equal keys give false both ways, so stable_sort keeps their previous order in either
    // direction.
    return descending ? c > 0 : c < 0;
}

void SortWorkloadRows(std::vector<WorkloadRow>& rows, int column, bool descending) {
    std::stable_sort(rows.begin(), rows.end(), [column, descending](const WorkloadRow& a, const WorkloadRow& b) {
        return WorkloadRowBefore(a, b, column, descending);
    });
}

WorkloadSort ClickWorkloadColumn(WorkloadSort current, int column) {
    // Example: clicking column 2 after column 0 gives {2, descending}, and clicking it again gives
    // {2, ascending}.
    if (column != current.column) return {column, true};
    return {column, !current.descending};
}
