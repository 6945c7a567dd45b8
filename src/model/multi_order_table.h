#pragma once
// A table that keeps the same records in N arrays, each sorted by a compound key of
// its own and filled by its own insert rule. The named tables build on it and add
// their operations and failure conventions.
//
//   constexpr OrderKeys<jgGradeXuanke, 2> kKeys{{
//       {{ByField<&jgGradeXuanke::grade>, ByField<&jgGradeXuanke::subject>}, InsertRule::BeforeEqual},
//       {{ByField<&jgGradeXuanke::subject>, ByField<&jgGradeXuanke::grade>}, InsertRule::BeforeEqual},
//   }};
//   MultiOrderTable<jgGradeXuanke, 2> rows_{kKeys};
//
// Searches take a probe record whose key fields hold the sought values.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "model/table_common.h"
#include "model/timeslice.h"
#include "platform/date_time.h"
#include "platform/text.h"

enum class InsertRule { AfterEqual, BeforeEqual };

// Sign of (a - b) for the kinds of key field: texts by UTF-16 code units, slots by code.
inline int CompareKey(const std::string& a, const std::string& b) {
    const int c = utf16_compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
inline int CompareKey(int a, int b) { return CompareInt(a, b); }
inline int CompareKey(const Timeslice& a, const Timeslice& b) { return CompareInt(a.GetCode(), b.GetCode()); }
// Dates by the whole second they round to (DateTime::NearestSecond), null before invalid
// before valid: a strict order whose ties are the dates a search takes as one, where the
// half-second equality of dates is not transitive. A search for an invalid date still
// finds nothing (DateCanMatch).
inline int CompareKey(const DateTime& a, const DateTime& b) {
    const auto rank = [](const DateTime& d) { return d.IsNull() ? 0 : (d.IsValid() ? 2 : 1); };
    if (const int c = CompareInt(rank(a), rank(b))) return c;
    const long long x = a.NearestSecond();
    const long long y = b.NearestSecond();
    return x < y ? -1 : (x > y ? 1 : 0);
}
// Whether a sought date can equal a row's: an invalid date equals nothing.
inline bool DateCanMatch(const DateTime& d) { return d.IsValid() || d.IsNull(); }

template <class Rec>
using FieldCompare = int (*)(const Rec& row, const Rec& key);

namespace table_detail {
template <class M>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
};
}  // namespace table_detail

// The comparison of one key field, named by its member pointer.
template <auto Member>
int ByField(const typename table_detail::MemberOf<decltype(Member)>::Record& row,
            const typename table_detail::MemberOf<decltype(Member)>::Record& key) {
    return CompareKey(row.*Member, key.*Member);
}

// The key of one array: up to three fields compared in turn, and its insert rule.
template <class Rec>
struct OrderKey {
    std::array<FieldCompare<Rec>, 3> fields{};
    InsertRule rule = InsertRule::BeforeEqual;

    int FieldCount() const {
        int n = 0;
        while (n < 3 && fields[static_cast<std::size_t>(n)] != nullptr) ++n;
        return n;
    }
    int Field(int k, const Rec& row, const Rec& key) const { return fields[static_cast<std::size_t>(k)](row, key); }
    // Field by field over the first n fields.
    int Compare(const Rec& row, const Rec& key, int n) const {
        for (int k = 0; k < n; ++k) {
            const int c = Field(k, row, key);
            if (c != 0) return c;
        }
        return 0;
    }
};

template <class Rec, std::size_t N>
using OrderKeys = std::array<OrderKey<Rec>, N>;

template <class Rec, std::size_t N>
class MultiOrderTable {
public:
    explicit MultiOrderTable(const OrderKeys<Rec, N>& keys) : keys_(&keys) {}

    int Count(int order = 0) const { return static_cast<int>(Rows(order).size()); }
    const std::vector<Rec>& Rows(int order) const { return arrays_[static_cast<std::size_t>(order)]; }
    const OrderKey<Rec>& Key(int order) const { return (*keys_)[static_cast<std::size_t>(order)]; }

    // Checked element access.
    const Rec& At(int order, int i) const { return CheckedAt(Rows(order), i); }
    Rec& MutableAt(int order, int i) {
        CheckIndex(i, Rows(order).size());
        return arrays_[static_cast<std::size_t>(order)][static_cast<std::size_t>(i)];
    }

    // Inserts a copy into one array at the place of its rule; returns the place.
    int InsertInto(int order, const Rec& rec) {
        const OrderKey<Rec>& key = Key(order);
        const int n = key.FieldCount();
        auto cmp = [&](const Rec& row) { return key.Compare(row, rec, n); };
        std::vector<Rec>& rows = arrays_[static_cast<std::size_t>(order)];
        return key.rule == InsertRule::BeforeEqual ? InsertBeforeEqual(rows, rec, cmp)
                                                   : InsertAfterEqual(rows, rec, cmp);
    }
    // Inserts a copy into every array.
    void Insert(const Rec& rec) {
        for (std::size_t o = 0; o < N; ++o) InsertInto(static_cast<int>(o), rec);
    }
    // The same arrays as Insert on each record in turn, in n log n (bulk loads). The arrays
    // must be in their orders, as Insert keeps them; the last takes the records themselves.
    void InsertMany(std::vector<Rec> recs) {
        if (recs.empty()) return;
        for (std::size_t o = 0; o < N; ++o) {
            const OrderKey<Rec>& key = Key(static_cast<int>(o));
            const int n = key.FieldCount();
            auto less = [&](const Rec& a, const Rec& b) { return key.Compare(a, b, n) < 0; };
            const bool inFront = key.rule == InsertRule::BeforeEqual;
            if (o + 1 < N) InsertAllLikeOneByOne(arrays_[o], recs, less, inFront);
            else InsertAllLikeOneByOne(arrays_[o], std::move(recs), less, inFront);
        }
    }
    // Puts a copy at a place chosen by the caller (tables with walks of their own).
    void InsertAt(int order, int at, const Rec& rec) {
        std::vector<Rec>& rows = arrays_[static_cast<std::size_t>(order)];
        if (at < 0 || static_cast<std::size_t>(at) > rows.size()) throw InvalidArgException("insert place out of range");
        rows.insert(rows.begin() + at, rec);
    }

    // Takes an array built elsewhere in the order's own order (bulk loads).
    void ReplaceRows(int order, std::vector<Rec> rows) {
        if (order < 0 || static_cast<std::size_t>(order) >= N) throw InvalidArgException("no such order");
        arrays_[static_cast<std::size_t>(order)] = std::move(rows);
    }

    // The search by the first n key fields: bisection on the first field, then from the
    // row met a walk on each further field in turn (forward when the row's field is
    // smaller than the sought one, else backward), never leaving the run of the fields
    // already matched. The index of a row equal in all n fields, or -1.
    //
    // On a sorted array the walk forward stops at the first row equal in k + 1 fields
    // after the row met, and the walk backward at the last one before it; both places
    // are found by bisection, so a search costs log n even in long runs.
    int Find(int order, const Rec& probe, int n = -1) const {
        const OrderKey<Rec>& key = Key(order);
        if (n < 0) n = key.FieldCount();
        const std::vector<Rec>& rows = Rows(order);
        int i = BisectFind(rows, [&](const Rec& row) { return key.Field(0, row, probe); });
        if (i < 0) return -1;
        const int size = static_cast<int>(rows.size());
        for (int k = 1; k < n; ++k) {
            const int c = key.Field(k, rows[static_cast<std::size_t>(i)], probe);
            if (c == 0) continue;
            auto cmp = [&](int at) { return key.Compare(rows[static_cast<std::size_t>(at)], probe, k + 1); };
            int next = -1;
            if (c < 0) {
                const int from = i + 1;
                next = from + InsertPlaceBeforeEqual(size - from, [&](int j) { return cmp(from + j); });
                if (next >= size) return -1;
            } else {
                next = InsertPlaceAfterEqual(i, cmp) - 1;
                if (next < 0) return -1;
            }
            if (cmp(next) != 0) return -1;
            i = next;
        }
        return i;
    }
    // First and last index of the run of rows equal to the probe in the first n fields.
    int FindFirst(int order, const Rec& probe, int n = -1) const {
        if (n < 0) n = Key(order).FieldCount();
        return RunFirst(Find(order, probe, n), PrefixCompare(order, probe, n));
    }
    int FindLast(int order, const Rec& probe, int n = -1) const {
        if (n < 0) n = Key(order).FieldCount();
        return RunLast(Count(order), Find(order, probe, n), PrefixCompare(order, probe, n));
    }

    // Removes the row of the probe's full key from every array; false, with nothing
    // removed, when some array has no such row.
    bool Remove(const Rec& probe) {
        std::array<int, N> at{};
        for (std::size_t o = 0; o < N; ++o) {
            at[o] = Find(static_cast<int>(o), probe);
            if (at[o] < 0) return false;
        }
        for (std::size_t o = 0; o < N; ++o) RemoveAt(static_cast<int>(o), at[o]);
        return true;
    }

    // The rows of Remove on each probe in turn, the probes matched by the full key of
    // `keyOrder`, in one pass over each array: each probe takes a row of its key not taken
    // yet (a probe without one is passed over), and that row leaves every array, where it
    // is the row equal to it in every order's key. Of rows that share a key, a probe takes
    // the one equal to it in every order's key, else the front one left of its run.
    // Returns the number of rows removed.
    int DeleteMany(const std::vector<Rec>& probes, int keyOrder = 0) {
        const std::vector<Rec> gone = Matches(keyOrder, probes);
        if (gone.empty()) return 0;
        for (std::size_t o = 0; o < N; ++o) RemoveRows(static_cast<int>(o), gone);
        return static_cast<int>(gone.size());
    }
    // Removes from every array the rows `pred` holds for (it must answer alike for a row
    // in each array). Returns the number of rows removed from the first array.
    template <class Pred>
    int RemoveIf(Pred pred) {
        int removed = 0;
        for (std::size_t o = 0; o < N; ++o) {
            std::vector<Rec>& rows = arrays_[o];
            const auto end = std::remove_if(rows.begin(), rows.end(), pred);
            if (o == 0) removed = static_cast<int>(rows.end() - end);
            rows.erase(end, rows.end());
        }
        return removed;
    }

    // Within the run of rows equal to the probe in the first n fields, the first row
    // that satisfies pred, or -1.
    template <class Pred>
    int FindInRun(int order, const Rec& probe, int n, Pred pred) const {
        const int first = FindFirst(order, probe, n);
        if (first < 0) return -1;
        return FindInRange(Rows(order), first, FindLast(order, probe, n), pred);
    }

    // InvalidArgException for a bad order or index.
    void RemoveAt(int order, int i) {
        if (order < 0 || static_cast<std::size_t>(order) >= N) throw InvalidArgException("no such order");
        EraseAtChecked(arrays_[static_cast<std::size_t>(order)], i);
    }
    void RemoveAll() {
        for (auto& rows : arrays_) rows.clear();
    }

private:
    bool Less(int order, const Rec& a, const Rec& b) const {
        const OrderKey<Rec>& key = Key(order);
        return key.Compare(a, b, key.FieldCount()) < 0;
    }
    // Equal in every order's key: the same row, as far as the table can tell.
    bool SameRow(const Rec& a, const Rec& b) const {
        for (std::size_t o = 0; o < N; ++o) {
            const OrderKey<Rec>& key = Key(static_cast<int>(o));
            if (key.Compare(a, b, key.FieldCount()) != 0) return false;
        }
        return true;
    }
    // The rows of `order` that the probes take, walking the sorted probes beside the array:
    // within a run of one key, a probe takes first a row that is the same row as the probe
    // (the row a full record stands for), else the front row left.
    std::vector<Rec> Matches(int order, const std::vector<Rec>& probes) const {
        std::vector<const Rec*> sorted;
        sorted.reserve(probes.size());
        for (const Rec& p : probes) sorted.push_back(&p);
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Rec* a, const Rec* b) { return Less(order, *a, *b); });
        const std::vector<Rec>& rows = Rows(order);
        const OrderKey<Rec>& key = Key(order);
        const int n = key.FieldCount();
        std::vector<Rec> taken;
        std::size_t i = 0;
        for (std::size_t p = 0; p < sorted.size();) {
            // The run of probes of one key, and the run of rows of that key.
            std::size_t pEnd = p + 1;
            while (pEnd < sorted.size() && key.Compare(*sorted[pEnd], *sorted[p], n) == 0) ++pEnd;
            while (i < rows.size() && key.Compare(rows[i], *sorted[p], n) < 0) ++i;
            std::size_t rEnd = i;
            while (rEnd < rows.size() && key.Compare(rows[rEnd], *sorted[p], n) == 0) ++rEnd;
            std::vector<char> rowTaken(rEnd - i, 0);
            std::vector<char> probeMet(pEnd - p, 0);
            for (std::size_t q = p; q < pEnd; ++q)
                for (std::size_t r = i; r < rEnd; ++r)
                    if (!rowTaken[r - i] && SameRow(rows[r], *sorted[q])) {
                        rowTaken[r - i] = probeMet[q - p] = 1;
                        break;
                    }
            for (std::size_t q = p, r = i; q < pEnd; ++q) {
                if (probeMet[q - p]) continue;
                while (r < rEnd && rowTaken[r - i]) ++r;
                if (r == rEnd) break;
                rowTaken[r - i] = 1;
            }
            for (std::size_t r = i; r < rEnd; ++r)
                if (rowTaken[r - i]) taken.push_back(rows[r]);
            p = pEnd;
            i = rEnd;
        }
        return taken;
    }
    // Removes from one array, for each of `gone`, one row that is the same row.
    void RemoveRows(int order, std::vector<Rec> gone) {
        std::stable_sort(gone.begin(), gone.end(), [&](const Rec& a, const Rec& b) { return Less(order, a, b); });
        std::vector<char> used(gone.size(), 0);
        std::vector<Rec>& rows = arrays_[static_cast<std::size_t>(order)];
        std::size_t kept = 0;
        std::size_t g = 0;  // the first of `gone` not below the row
        for (std::size_t i = 0; i < rows.size(); ++i) {
            while (g < gone.size() && Less(order, gone[g], rows[i])) ++g;
            bool drop = false;
            for (std::size_t k = g; k < gone.size() && !Less(order, rows[i], gone[k]); ++k)
                if (!used[k] && SameRow(rows[i], gone[k])) {
                    used[k] = 1;
                    drop = true;
                    break;
                }
            if (drop) continue;
            if (kept != i) rows[kept] = std::move(rows[i]);
            ++kept;
        }
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
    }

    auto PrefixCompare(int order, const Rec& probe, int n) const {
        return [this, order, &probe, n](int i) {
            return Key(order).Compare(Rows(order)[static_cast<std::size_t>(i)], probe, n);
        };
    }

    const OrderKeys<Rec, N>* keys_;
    std::array<std::vector<Rec>, N> arrays_;
};
