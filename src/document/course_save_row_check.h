#pragma once
// The save's check that each DELETE and UPDATE meets the rows the document means: every
// row of the statement's key that the stored copy holds. A statement that meets fewer
// (the file lacks a row it held when read, or holds it where the statement cannot find
// it) ends the save with RowsMissed, before anything is committed.
#include <functional>
#include <map>
#include <type_traits>
#include <utility>

#include "document/change_tracking.h"
#include "model/timeslice.h"

namespace course_save {

// Calls `fn` on each row of a block, in the block's order.
template <class Table, class Fn>
void ForEachRow(const Table& t, Fn&& fn) {
    if constexpr (std::is_same_v<Table, TimesliceList>) {
        for (const Timeslice& ts : t) fn(ts);
    } else if constexpr (std::is_same_v<Table, CourseAllIndex>) {
        for (int i = 0; i < t.GetCount(); ++i) fn(t.GetAtById(i));
    } else if constexpr (std::is_same_v<Table, ZhengkeZaoduIndex>) {
        for (int i = 0; i < t.GetCount(); ++i) fn(t.GetAtByZhengke(i));
    } else {
        for (int i = 0; i < t.GetCount(); ++i) fn(t.GetAt(i));
    }
}

// A DELETE or UPDATE of the save met fewer rows than the stored copy holds of its key: the
// file lacks a row it held when read, or holds it where the statement cannot find it.
struct RowsMissed {};

// The rows the statements of each key of a pass mean to meet: as many as the stored copy
// holds of that key for the first, none for a later one (the first met them all). Keys
// are records ordered by `Less`, whose ties are the records of one key.
template <class Key, class Less = std::less<>>
class RowsMeant {
public:
    void Want(const Key& key) { counts_.emplace(key, 0); }
    // A stored row of `key`.
    void Count(const Key& key) {
        if (const auto it = counts_.find(key); it != counts_.end()) ++it->second;
    }
    bool Empty() const { return counts_.empty(); }
    // Throws RowsMissed where `met` falls short of the rows meant for `key`.
    void Expect(const Key& key, int met) {
        const auto it = counts_.find(key);
        if (it == counts_.end()) return;
        if (met < std::exchange(it->second, 0)) throw RowsMissed{};
    }

private:
    std::map<Key, int, Less> counts_;
};

// The order of a table's records by key: the change tracking's own.
template <class Table>
struct KeyOrder {
    bool operator()(const TrackedRec<Table>& a, const TrackedRec<Table>& b) const {
        return TrackTraits<Table>::KeyLess(a, b);
    }
};

// A pass of DELETE or UPDATE statements over `block`, each to meet every row of its key that
// `stored` holds (else RowsMissed). `run(record)` runs the record's statement and returns
// the number of rows it met.
template <class Table, class Run>
void CheckedPass(const Table& block, const Table& stored, Run&& run) {
    RowsMeant<TrackedRec<Table>, KeyOrder<Table>> meant;
    ForEachRow(block, [&](const auto& r) { meant.Want(r); });
    if (meant.Empty()) return;
    ForEachRow(stored, [&](const auto& r) { meant.Count(r); });
    ForEachRow(block, [&](const auto& r) { meant.Expect(r, run(r)); });
}

}  // namespace course_save
