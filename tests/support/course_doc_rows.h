#pragma once
// The rows of one block of a document's table group, as records of one database table,
// in the block's first order. For the pair groups the table picks the head or member rows.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "document/course_doc.h"
#include "document/course_rows.h"
#include "document/values.h"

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

// A row as comparable text (dates to the second, "-" for an invalid one).
template <class Rec>
std::string RowText(const Rec& rec) {
    std::string s;
    for (const CellValue& v : CourseRowValues(rec)) {
        s += v.Is<DateTime>() ? (v.Get<DateTime>().IsValid() ? v.Get<DateTime>().Format("%Y-%m-%d %H:%M:%S") : "-")
                              : VariantToString(v);
        s += '|';
    }
    return s;
}

// The rows of a block as texts, in the block's order or sorted.
template <CourseTable T, class Table>
std::vector<std::string> BlockTexts(const Table& t) {
    std::vector<std::string> out;
    for (const auto& r : BlockRows<T>(t)) out.push_back(RowText(r));
    return out;
}

template <CourseTable T, class Table>
std::vector<std::string> SortedTexts(const Table& t) {
    std::vector<std::string> out = BlockTexts<T>(t);
    std::sort(out.begin(), out.end());
    return out;
}

// Calls fn.template operator()<T>() for every table but SchoolInfo.
template <class Fn, std::size_t... I>
void ForEachGroupTable(Fn&& fn, std::index_sequence<I...>) {
    (fn.template operator()<static_cast<CourseTable>(I + 1)>(), ...);
}
template <class Fn>
void ForEachGroupTable(Fn&& fn) {
    ForEachGroupTable(fn, std::make_index_sequence<kCourseTableCount - 1>{});
}
