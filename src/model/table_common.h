#pragma once
// Shared machinery of the in-memory tables.
//
// A table keeps the same rows in several arrays, each sorted by a key of its own.
// Every search here takes a three-way comparison: a callable that answers the sign
// of (key of the row) - (sought key), so text keys compare with utf16_compare and
// never with operator<. Two forms exist:
//   - row form:   (const std::vector<Row>& rows, cmp(const Row&) -> int)
//   - index form: (int n, cmp(int i) -> int), for arrays that are not plain vectors
//                 of rows (arrays of handles, an array read backwards).
//
//   auto byId = [&](const jgSubjectInfo& r) { return utf16_compare(r.ID, id); };
//   int i = BisectFind(rows, byId);          // the row the bisection meets first, or -1
//   int first = BisectFirst(rows, byName);   // run of equal keys, or -1
//   int last = BisectLast(rows, byName);
//   InsertAfterEqual(rows, row, [&](const jgSubjectInfo& r) {   // behind equal keys
//       return utf16_compare(r.quancheng, row.quancheng); });
//   InsertBeforeEqual(rows, row, cmpToNew);  // in front of equal keys
//   const jgSubjectInfo& r = CheckedAt(rows, i);  // InvalidArgException when out of range
//   EraseAtChecked(rows, i);                       // the same for a removal
//
// The insert places are found by bisection; on a sorted array they are the places
// that the walk from the front gives ("first row greater" / "first row not smaller").
//
// Tables of ID, full name and short name derive from NameTable (model/name_table.h);
// NameOrderedRows there gives the full-name and pinyin orders to other tables.
// Randomized tests check a table's orders with tests/support/table_check.h.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/exception.h"

// -1, 0 or 1 for two integers.
inline int CompareInt(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Raises InvalidArgException unless 0 <= i < n.
inline void CheckIndex(int i, std::size_t n) {
    if (i < 0 || static_cast<std::size_t>(i) >= n) throw InvalidArgException("index out of range");
}

template <class T>
const T& CheckedAt(const std::vector<T>& rows, int i) {
    CheckIndex(i, rows.size());
    return rows[static_cast<std::size_t>(i)];
}

template <class T>
void EraseAtChecked(std::vector<T>& rows, int i) {
    CheckIndex(i, rows.size());
    rows.erase(rows.begin() + i);
}

// ---- index form -------------------------------------------------------------

// Exact bisection: lo 0, hi n - 1, mid (lo + hi) / 2; a greater row moves hi to
// mid - 1, a smaller one lo to mid + 1. Returns the first equal row met, or -1.
template <class CmpAt>
int BisectFind(int n, CmpAt&& cmp) {
    int lo = 0;
    int hi = n - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = cmp(mid);
        if (c == 0) return mid;
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// From a row of a run, the first / last index of the run (rows where cmp gives 0).
template <class CmpAt>
int RunFirst(int hit, CmpAt&& cmp) {
    if (hit < 0) return -1;
    while (hit > 0 && cmp(hit - 1) == 0) --hit;
    return hit;
}

template <class CmpAt>
int RunLast(int n, int hit, CmpAt&& cmp) {
    if (hit < 0) return -1;
    while (hit + 1 < n && cmp(hit + 1) == 0) ++hit;
    return hit;
}

// First and last index of the run of rows equal to the key, or -1.
template <class CmpAt>
int BisectFirst(int n, CmpAt&& cmp) {
    return RunFirst(BisectFind(n, cmp), cmp);
}

template <class CmpAt>
int BisectLast(int n, CmpAt&& cmp) {
    return RunLast(n, BisectFind(n, cmp), cmp);
}

// Place of a new row behind every row with an equal key: the first row greater, or n.
template <class CmpAt>
int InsertPlaceAfterEqual(int n, CmpAt&& cmp) {
    int lo = 0;
    int hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (cmp(mid) > 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Place of a new row in front of every row with an equal key: the first row not smaller, or n.
template <class CmpAt>
int InsertPlaceBeforeEqual(int n, CmpAt&& cmp) {
    int lo = 0;
    int hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (cmp(mid) >= 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// ---- row form ---------------------------------------------------------------

namespace table_detail {
template <class T, class Cmp>
auto AtIndex(const std::vector<T>& rows, Cmp& cmp) {
    return [&rows, &cmp](int i) { return cmp(rows[static_cast<std::size_t>(i)]); };
}
}  // namespace table_detail

template <class T, class Cmp>
int BisectFind(const std::vector<T>& rows, Cmp&& cmp) {
    return BisectFind(static_cast<int>(rows.size()), table_detail::AtIndex(rows, cmp));
}

template <class T, class Cmp>
int BisectFirst(const std::vector<T>& rows, Cmp&& cmp) {
    return BisectFirst(static_cast<int>(rows.size()), table_detail::AtIndex(rows, cmp));
}

template <class T, class Cmp>
int BisectLast(const std::vector<T>& rows, Cmp&& cmp) {
    return BisectLast(static_cast<int>(rows.size()), table_detail::AtIndex(rows, cmp));
}

template <class T, class Cmp>
int InsertPlaceAfterEqual(const std::vector<T>& rows, Cmp&& cmp) {
    return InsertPlaceAfterEqual(static_cast<int>(rows.size()), table_detail::AtIndex(rows, cmp));
}

template <class T, class Cmp>
int InsertPlaceBeforeEqual(const std::vector<T>& rows, Cmp&& cmp) {
    return InsertPlaceBeforeEqual(static_cast<int>(rows.size()), table_detail::AtIndex(rows, cmp));
}

// cmp compares a row already held with the new row. Returns the place used.
template <class T, class Cmp>
int InsertAfterEqual(std::vector<T>& rows, T row, Cmp&& cmp) {
    const int at = InsertPlaceAfterEqual(rows, cmp);
    rows.insert(rows.begin() + at, std::move(row));
    return at;
}

template <class T, class Cmp>
int InsertBeforeEqual(std::vector<T>& rows, T row, Cmp&& cmp) {
    const int at = InsertPlaceBeforeEqual(rows, cmp);
    rows.insert(rows.begin() + at, std::move(row));
    return at;
}

// Adds `added` (in arrival order) to `rows` (sorted by `less`) exactly as inserting them one
// by one does: in front of the equal rows held (inFront: InsertBeforeEqual, so equal new
// rows end up latest first) or behind them (InsertAfterEqual, in arrival order). One stable
// sort and one merge instead of shifting the array for every row (bulk loads).
template <class T, class Less>
void InsertAllLikeOneByOne(std::vector<T>& rows, std::vector<T> added, Less less, bool inFront) {
    if (inFront) std::reverse(added.begin(), added.end());
    std::stable_sort(added.begin(), added.end(), less);
    if (rows.empty()) {
        rows = std::move(added);
        return;
    }
    std::vector<T> merged;
    merged.reserve(rows.size() + added.size());
    // std::merge takes the first range's element where two are equal.
    auto from = [](std::vector<T>& v) { return std::make_move_iterator(v.begin()); };
    auto to = [](std::vector<T>& v) { return std::make_move_iterator(v.end()); };
    if (inFront)
        std::merge(from(added), to(added), from(rows), to(rows), std::back_inserter(merged), less);
    else
        std::merge(from(rows), to(rows), from(added), to(added), std::back_inserter(merged), less);
    rows = std::move(merged);
}

// Within rows[first..last], the first index whose row satisfies pred, or -1.
template <class T, class Pred>
int FindInRange(const std::vector<T>& rows, int first, int last, Pred&& pred) {
    if (first < 0) return -1;
    for (int i = first; i <= last && i < static_cast<int>(rows.size()); ++i)
        if (pred(rows[static_cast<std::size_t>(i)])) return i;
    return -1;
}
