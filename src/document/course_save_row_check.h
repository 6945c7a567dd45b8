#pragma once
// The save's check that each DELETE and UPDATE meets the rows the document means: every
// row of the statement's key that the stored copy holds. The document reads NULL in a key
// column as "" or 0, which `column=?` never meets: a statement that falls short looks again
// for such rows (NullKeyStatement). One that still meets fewer (the file holds the key
// otherwise than it was read) ends the save with RowsMissed, before anything is committed.
#include <functional>
#include <map>
#include <string>
#include <string_view>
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

// Runs a statement, `run()`, and where it meets fewer than `meant` rows, `again()`; each returns
// the rows it met. Throws RowsMissed where both fall short together.
template <class Run, class Again>
void MeetAtLeast(int meant, Run&& run, Again&& again) {
    int met = run();
    if (met < meant) met += again();
    if (met < meant) throw RowsMissed{};
}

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
    // Runs a statement of `key`, `run()`, and where it meets fewer rows than meant, `again()`;
    // each returns the rows it met. Throws RowsMissed where both fall short together.
    template <class Run, class Again>
    void Meet(const Key& key, Run&& run, Again&& again) {
        const auto it = counts_.find(key);
        MeetAtLeast(it == counts_.end() ? 0 : std::exchange(it->second, 0), run, again);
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
// `stored` holds (else RowsMissed). `run(record)` runs the record's statement, `again(record)`
// its NullKeyStatement; each returns the number of rows it met.
template <class Table, class Run, class Again>
void CheckedPass(const Table& block, const Table& stored, Run&& run, Again&& again) {
    RowsMeant<TrackedRec<Table>, KeyOrder<Table>> meant;
    ForEachRow(block, [&](const auto& r) { meant.Want(r); });
    if (meant.Empty()) return;
    ForEachRow(stored, [&](const auto& r) { meant.Count(r); });
    ForEachRow(block, [&](const auto& r) { meant.Meet(r, [&] { return run(r); }, [&] { return again(r); }); });
}

// A pass of DELETE or UPDATE statements over `block`, the statement of record i to meet
// `meant[i]` rows (else RowsMissed), as counted where the records were picked out of their block:
// the stored rows of its key for the first record of a key, none for a later one. `run` and
// `again` as for CheckedPass.
template <class Rec, class Run, class Again>
void CountedPass(const std::vector<Rec>& block, const std::vector<int>& meant, Run&& run, Again&& again) {
    for (std::size_t i = 0; i < block.size(); ++i)
        MeetAtLeast(meant[i], [&] { return run(block[i]); }, [&] { return again(block[i]); });
}

// The statement `sql`, a DELETE or UPDATE whose WHERE joins `column=?` terms with AND, for
// the rows of its key it leaves: those with NULL in a key column where the record holds what
// NULL reads as ("" or 0), and the record's value in each other key column. It takes the
// values `sql` takes. std::logic_error for a text of another form.
std::string NullKeyStatement(std::string_view sql);

}  // namespace course_save
