#pragma once
// The save's check that each DELETE and UPDATE meets the rows the document means: every
// row of the statement's key that the stored copy holds. A statement that meets fewer
// (the file lacks a row it held when read, or holds it where the statement cannot find
// it) ends the save with RowsMissed, before anything is committed.
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "document/course_rows.h"
#include "document/course_schema.h"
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

// The values of a record's key columns, as one text.
template <CourseTable T, class Rec>
std::string KeyText(const Rec& r) {
    const TableDef& def = CourseTableDef(T);
    std::string key;
    course_rows_detail::ForEachField(r, [&](std::size_t i, const auto& field) {
        for (std::string_view k : def.rowKey) {
            if (!AsciiEqualNoCase(k, def.columns[i].name)) continue;
            key += VariantToString(course_rows_detail::FieldValue(field));
            key += '\x1f';
        }
    });
    return key;
}

// A DELETE or UPDATE of the save met fewer rows than the stored copy holds of its key: the
// file lacks a row it held when read (an index that lost the row's entry finds nothing).
struct RowsMissed {};

// The rows the statements of each key of a pass mean to meet: as many as the stored copy
// holds of that key for the first, none for a later one (the first met them all).
class RowsMeant {
public:
    void Want(std::string key) { counts_.emplace(std::move(key), 0); }
    void Count(const std::string& key) {
        if (const auto it = counts_.find(key); it != counts_.end()) ++it->second;
    }
    bool Empty() const { return counts_.empty(); }
    // Throws RowsMissed where `met` falls short of the rows meant for `key`.
    void Expect(const std::string& key, int met) {
        const auto it = counts_.find(key);
        if (it == counts_.end()) return;
        if (met < std::exchange(it->second, 0)) throw RowsMissed{};
    }

private:
    std::unordered_map<std::string, int> counts_;
};

// A pass of DELETE or UPDATE statements of table T over `block`, each to meet every row of
// its key that `stored` holds (else RowsMissed). `run(record)` runs the record's statement
// and returns the number of rows it met.
template <CourseTable T, class Table, class Run>
void CheckedPass(const Table& block, const Table& stored, Run&& run) {
    RowsMeant meant;
    ForEachRow(block, [&](const auto& r) { meant.Want(KeyText<T>(r)); });
    if (meant.Empty()) return;
    ForEachRow(stored, [&](const auto& r) { meant.Count(KeyText<T>(r)); });
    ForEachRow(block, [&](const auto& r) { meant.Expect(KeyText<T>(r), run(r)); });
}

}  // namespace course_save
