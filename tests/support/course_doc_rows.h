#pragma once
// The rows of one block of a document's table group, as records of one database table,
// in the block's first order. For the pair groups the table picks the head or member rows.
#include <vector>

#include "document/course_doc.h"
#include "document/course_rows.h"

template <CourseTable T, class Table>
std::vector<CourseRecord<T>> BlockRows(const Table& t) {
    std::vector<CourseRecord<T>> out;
    if constexpr (std::is_same_v<Table, TimesliceList>) {
        out = t;
    } else if constexpr (T == kHebankeT || T == kDanshuangkeT) {
        for (int i = 0; i < t.GetTCount(); ++i) out.push_back(t.GetTAt(i));
    } else if constexpr (T == kHebankeB || T == kDanshuangkeB) {
        for (int i = 0; i < t.GetBCount(); ++i) out.push_back(t.GetBAt(i));
    } else if constexpr (T == kCourseAll) {
        for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAtById(i));
    } else if constexpr (T == kZhengkeZaodu) {
        for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAtByZhengke(i));
    } else {
        for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i));
    }
    return out;
}

// Number of rows of table T in a block.
template <CourseTable T, class Table>
int BlockRowCount(const Table& t) {
    return static_cast<int>(BlockRows<T>(t).size());
}
