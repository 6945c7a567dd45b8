#pragma once
// The one rule by which every change to a timetable's tables is recorded.
//
// A table group (TableBlocks) holds the stored rows S, the working rows W and the
// pending inserts I, deletes D and updates U. For a row with key k:
//   add:    W += r; changed; k in S ? (U += r, D -= k) : I += r;                hint
//   delete: W -= k; changed; k in S ? (D += r, U -= k) : I -= k;                hint
//   update: W[k] = r; changed; k in S ? (k in U ? U[k] = r : U += r) : I[k] = r; hint
// so that k is in I only when not in S, and in D or U only when in S, never both.
// Slot lists without U (TimesliceInfo) only take k out of D when a stored slot comes back.
//
// Preconditions are checked before any block changes, so an InvalidArgException leaves
// the group as it was:
//   - a delete or update of a key that W lacks raises when the table's class raises for a
//     missing key; a class that passes over a missing key lets the rule go on (W stays as
//     it is, a stored key already pending delete takes no update);
//   - an add of a key that W holds and S holds without D holding it raises (the stored row
//     would be held twice with no pending change to say so).
// An add of a key that W holds but S does not inserts a second row, as the table classes do.
//
// TrackAddMany and TrackDeleteMany change the blocks as TrackAdd and TrackDelete on each
// record in turn (a record that raises leaves those before it done). Where the table has
// bulk operations, each block takes its share of the batch in one of them: a key is new or
// stored for the whole batch, so W takes every record, I the new keys, U and D the stored
// ones, and the only order that matters is that among the records of one key. The blocks
// are built beside the group and then swapped in, so that a failure leaves the group as it
// was; a record that TrackAdd refuses is found first and ends the batch, and a batch that
// would raise in TrackDelete (a key missing, where the class raises) goes one by one. A
// batch costs a pass over each block, so a few records alone go faster one by one.
// TrackDeleteKeys takes every row that W holds of each record's key.
//
// Each table class is adapted by TrackTraits<Table>: the record type, a membership test by
// key, insert, removal and replacement of the row of a key that the table holds, and
// whether its class raises for a missing key on delete and on update; KeyLess, a strict
// order whose ties are the records of one key (the batches below, and the save's count of
// the stored rows each DELETE or UPDATE is to meet, go by it); optionally the bulk
// operations InsertMany and DeleteMany (the rows of Insert, of Remove of each record held,
// on each record in turn; where W holds a key twice, which of its rows goes may differ).
// The two combined lesson tables (Hebanke, Danshuangke) move head and member rows as units
// and are not adapted here.
//
// Substitute lessons and holidays number their rows (RowId), so that a key another program
// wrote more than once is one key per row: a record with a number stands for the row of
// its key with that number, one without for the first row of its key, and the tests by
// key above are tests by the row a record stands for. The rule gives each record it takes
// a number: an add taking back a stored row pending delete takes that row's number (its
// own where D holds it, else the first of the key's in D), any other add a number no row
// of S or I has had; a delete or update of a record without one takes the number of the
// held row it stands for. Such tables' traits add, through track_detail::NumberedRows,
// TakeRowId (a record without a number takes that of the row it stands for in a table) and
// RowIds (the numbers a table's rows have had), and, with the bulk operations, TakeRowIds
// (TakeRowId on each record in turn, the rows met before passed over) and TakeBack (the
// same from D, whose rows the records take back leave it).
#include <algorithm>
#include <concepts>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "document/course_doc.h"
#include "platform/exception.h"
#include "platform/host.h"

template <class Table>
struct TrackTraits;

namespace track_detail {

// Removal and insertion as a replacement, for classes without an update of their own.
template <class Table, class Rec, class Self>
struct ReplaceByRemoveInsert {
    static void Replace(Table& t, const Rec& r) {
        const Rec copy = r;  // r may be a row of t
        Self::Remove(t, copy);
        Self::Insert(t, copy);
    }
};

// The bulk operations of a table class that has InsertMany and DeleteMany of records.
template <class Table, class Rec>
struct BulkRows {
    static void InsertMany(Table& t, const std::vector<Rec>& recs) { t.InsertMany(recs); }
    static void DeleteMany(Table& t, const std::vector<Rec>& recs) { t.DeleteMany(recs); }
};

template <class Tr, class Table>
concept HasBulk = requires(Table& t, const std::vector<typename Tr::Rec>& recs, const typename Tr::Rec& r) {
    Tr::InsertMany(t, recs);
    Tr::DeleteMany(t, recs);
    { Tr::KeyLess(r, r) } -> std::convertible_to<bool>;
};

template <class Tr, class Table>
concept NumbersRows = requires(const Table& t, typename Tr::Rec& r) {
    Tr::TakeRowId(t, r);
    { Tr::RowIds(t) } -> std::convertible_to<const RowIdRange&>;
};

// `count` numbers that no row of the group's stored rows or pending inserts has had. The
// working rows hold no other numbers: theirs are stored ones or came in with an insert.
template <class Tr, class Group>
std::vector<std::int64_t> NewRowIds(const Group& g, std::size_t count) {
    return RowIdRange::Fresh(Tr::RowIds(g.stored), Tr::RowIds(g.inserts), count);
}

// Applies each change to a copy of its block, D first (the rows it gives up may number the
// records the others take), then W, I and U, and swaps the copies in, so that a failure
// leaves the group as it was.
template <class Table, bool HasU, class OnW, class OnI, class OnD, class OnU>
void ChangeBlocks(TableBlocks<Table, HasU>& g, OnW onWorking, OnI onInserts, OnD onDeletes, OnU onUpdates) {
    Table deletes = g.deletes;
    onDeletes(deletes);
    Table working = g.working;
    onWorking(working);
    Table inserts = g.inserts;
    onInserts(inserts);
    using std::swap;
    if constexpr (HasU) {
        Table updates = g.updates;
        onUpdates(updates);
        swap(g.updates, updates);
    }
    swap(g.working, working);
    swap(g.inserts, inserts);
    swap(g.deletes, deletes);
}

// For each record, how many records before it have its key.
template <class Tr, class Rec>
std::vector<int> EarlierOfKey(const std::vector<Rec>& recs) {
    std::vector<std::size_t> at(recs.size());
    std::iota(at.begin(), at.end(), std::size_t{0});
    std::stable_sort(at.begin(), at.end(),
                     [&](std::size_t a, std::size_t b) { return Tr::KeyLess(recs[a], recs[b]); });
    std::vector<int> earlier(recs.size(), 0);
    for (std::size_t k = 1; k < at.size(); ++k)
        if (!Tr::KeyLess(recs[at[k - 1]], recs[at[k]])) earlier[at[k]] = earlier[at[k - 1]] + 1;
    return earlier;
}

// The row numbers of a table whose records carry them (RowId). `Self::RowOf(t, r)` gives the
// index, in the order of t.GetAt, of the row that r stands for, or -1.
template <class Table, class Rec, class Self>
struct NumberedRows {
    static bool Has(const Table& t, const Rec& r) { return Self::RowOf(t, r) >= 0; }
    static const RowIdRange& RowIds(const Table& t) { return t.RowIds(); }
    // A record without a number takes that of the row it stands for.
    static void TakeRowId(const Table& t, Rec& r) {
        if (r.rowId) return;
        if (const int i = Self::RowOf(t, r); i >= 0) r.rowId = t.GetAt(i).rowId;
    }
};

// Key orders of the restriction records that carry a slot: by grade, subject and slot code,
// or by teacher and slot code.
template <class Rec>
bool GradeSubjectSlotLess(const Rec& a, const Rec& b) {
    const int x = a.ts.GetCode();
    const int y = b.ts.GetCode();
    return std::tie(a.grade, a.subject, x) < std::tie(b.grade, b.subject, y);
}
template <class Rec>
bool TeacherSlotLess(const Rec& a, const Rec& b) {
    const int x = a.ts.GetCode();
    const int y = b.ts.GetCode();
    return std::tie(a.teacher, x) < std::tie(b.teacher, y);
}

}  // namespace track_detail

// ---- adapters -------------------------------------------------------------------

// The tables of ID, full name and short name.
template <class Table, class R>
struct TrackNameTable : track_detail::BulkRows<Table, R> {
    using Rec = R;
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool KeyLess(const Rec& a, const Rec& b) { return a.ID < b.ID; }
    static bool Has(const Table& t, const Rec& r) { return t.FindById(r.ID) >= 0; }
    static void Insert(Table& t, const Rec& r) { t.Insert(r); }
    static void Remove(Table& t, const Rec& r) { t.Delete(r.ID); }
    static void Replace(Table& t, const Rec& r) { t.Update(r); }
};
template <> struct TrackTraits<SubjectInfoIndex> : TrackNameTable<SubjectInfoIndex, jgSubjectInfo> {};
template <> struct TrackTraits<GradeInfoIndex> : TrackNameTable<GradeInfoIndex, jgGradeInfo> {};
template <> struct TrackTraits<BanjiInfoIndex> : TrackNameTable<BanjiInfoIndex, jgBanjiInfo> {};
template <> struct TrackTraits<TeacherInfoIndex> : TrackNameTable<TeacherInfoIndex, jgTeacherInfo> {};
template <> struct TrackTraits<JiaoyanInfoIndex> : TrackNameTable<JiaoyanInfoIndex, jgJiaoyanInfo> {};
template <> struct TrackTraits<QingjiaXingzhiIndex> : TrackNameTable<QingjiaXingzhiIndex, jgQingjiaXingzhi> {};
template <> struct TrackTraits<JiaoshiInfoIndex> : TrackNameTable<JiaoshiInfoIndex, jgJiaoshiInfo> {};
template <> struct TrackTraits<JiaoshiBanjiInfoIndex> : TrackNameTable<JiaoshiBanjiInfoIndex, jgJiaoshiBanjiInfo> {};

template <>
struct TrackTraits<XingqiInfoIndex> {
    using Rec = jgXingqiInfo;
    static bool KeyLess(const Rec& a, const Rec& b) { return a.tian < b.tian; }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const XingqiInfoIndex& t, const Rec& r) { return t.FindByTian(r.tian) >= 0; }
    static void Insert(XingqiInfoIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(XingqiInfoIndex& t, const Rec& r) { t.Delete(r.tian); }
    static void Replace(XingqiInfoIndex& t, const Rec& r) { t.Update(r); }
};

// A slot is its own key; the same slot may stand twice in a list.
template <>
struct TrackTraits<TimesliceList> : track_detail::ReplaceByRemoveInsert<TimesliceList, Timeslice, TrackTraits<TimesliceList>> {
    using Rec = Timeslice;
    static bool KeyLess(const Rec& a, const Rec& b) { return a.GetCode() < b.GetCode(); }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const TimesliceList& t, const Rec& r) { return ContainsTimeslice(t, r); }
    static void Insert(TimesliceList& t, const Rec& r) { InsertTimesliceSorted(t, r); }
    static void Remove(TimesliceList& t, const Rec& r) { DeleteTimesliceSorted(t, r); }
};

// Classes with Contains(record), Delete(record) and, for some, Update(record); every one
// raises for a missing key unless listed below.
template <class Table, class R, bool DeleteRaises = true, bool UpdateRaises = true>
struct TrackByRecord : track_detail::BulkRows<Table, R> {
    using Rec = R;
    static constexpr bool kDeleteMissingRaises = DeleteRaises;
    static constexpr bool kUpdateMissingRaises = UpdateRaises;
    static bool Has(const Table& t, const Rec& r) { return t.Contains(r) != 0; }
    static void Insert(Table& t, const Rec& r) { t.Insert(r); }
    static void Remove(Table& t, const Rec& r) { t.Delete(r); }
    static void Replace(Table& t, const Rec& r) {
        if constexpr (requires { t.Update(r); }) {
            t.Update(r);
        } else {
            const Rec copy = r;
            t.Delete(copy);
            t.Insert(copy);
        }
    }
};

template <> struct TrackTraits<TeacherXuankeIndex> : TrackByRecord<TeacherXuankeIndex, jgTeacherXuanke> {
    static bool KeyLess(const Rec& a, const Rec& b) {
        return std::tie(a.teacher, a.banji, a.subject) < std::tie(b.teacher, b.banji, b.subject);
    }
};
template <> struct TrackTraits<SubjectResKepaiIndex> : TrackByRecord<SubjectResKepaiIndex, jgSubjectResKepai> {
    static bool KeyLess(const Rec& a, const Rec& b) { return track_detail::GradeSubjectSlotLess(a, b); }
};
template <> struct TrackTraits<SubjectResDayNumIndex> : TrackByRecord<SubjectResDayNumIndex, jgSubjectResDayNum> {
    static bool KeyLess(const Rec& a, const Rec& b) {
        return std::tie(a.grade, a.subject, a.Xingqi) < std::tie(b.grade, b.subject, b.Xingqi);
    }
};
template <>
struct TrackTraits<SubjectResWeekKejieNumIndex> : TrackByRecord<SubjectResWeekKejieNumIndex, jgSubjectResWeekKejieNum> {
    static bool KeyLess(const Rec& a, const Rec& b) { return track_detail::GradeSubjectSlotLess(a, b); }
};
template <>
struct TrackTraits<SubjectResWeekWubieNumIndex> : TrackByRecord<SubjectResWeekWubieNumIndex, jgSubjectResWeekWubieNum> {
    static bool KeyLess(const Rec& a, const Rec& b) {
        return std::tie(a.grade, a.subject, a.Wubie) < std::tie(b.grade, b.subject, b.Wubie);
    }
};
template <> struct TrackTraits<SubjectResQuanxiaoIndex> : TrackByRecord<SubjectResQuanxiaoIndex, jgSubjectResQuanxiao> {
    static bool KeyLess(const Rec& a, const Rec& b) { return a.subject < b.subject; }
};
template <> struct TrackTraits<SubjectLiantangIndex> : TrackByRecord<SubjectLiantangIndex, jgSubjectLiantang> {
    static bool KeyLess(const Rec& a, const Rec& b) {
        return std::tie(a.grade, a.subject, a.num) < std::tie(b.grade, b.subject, b.num);
    }
};
template <>
struct TrackTraits<TeacherResKejieHuchiIndex> : TrackByRecord<TeacherResKejieHuchiIndex, jgTeacherResKejieHuchi> {
    static bool KeyLess(const Rec& a, const Rec& b) {
        return std::tie(a.teacher1, a.teacher2) < std::tie(b.teacher1, b.teacher2);
    }
};
template <>
struct TrackTraits<TeacherResKepaiIndex> : TrackByRecord<TeacherResKepaiIndex, jgTeacherResKepai> {
    static bool KeyLess(const Rec& a, const Rec& b) { return track_detail::TeacherSlotLess(a, b); }
};
template <>
struct TrackTraits<TeacherResDayNumIndex> : TrackByRecord<TeacherResDayNumIndex, jgTeacherResDayNum> {
    static bool KeyLess(const Rec& a, const Rec& b) { return std::tie(a.teacher, a.Xingqi) < std::tie(b.teacher, b.Xingqi); }
};
template <>
struct TrackTraits<TeacherResWeekWubieNumIndex>
    : TrackByRecord<TeacherResWeekWubieNumIndex, jgTeacherResWeekWubieNum> {
    static bool KeyLess(const Rec& a, const Rec& b) { return std::tie(a.teacher, a.Wubie) < std::tie(b.teacher, b.Wubie); }
};
// The document's delete of a teacher's weekly period limit passes over a missing key;
// its update raises.
template <>
struct TrackTraits<TeacherResWeekKejieNumIndex>
    : TrackByRecord<TeacherResWeekKejieNumIndex, jgTeacherResWeekKejieNum, false, true> {
    static bool KeyLess(const Rec& a, const Rec& b) { return track_detail::TeacherSlotLess(a, b); }
};
// Substitute lessons: absent teacher, date and slot, a row by its number. Passes over a
// missing key on delete; no update of its own.
template <>
struct TrackTraits<DaikeIndex> : TrackByRecord<DaikeIndex, jgDaike, false, false>,
                                 track_detail::NumberedRows<DaikeIndex, jgDaike, TrackTraits<DaikeIndex>> {
    using NumberedRows::Has;
    static int RowOf(const DaikeIndex& t, const Rec& r) { return t.FindRow(r); }
    static void InsertMany(DaikeIndex& t, const std::vector<jgDaike>& recs) { t.InsertMany(recs); }
    static void DeleteMany(DaikeIndex& t, const std::vector<jgDaike>& recs) { t.DeleteMany(recs); }
    static bool KeyLess(const jgDaike& a, const jgDaike& b) { return DaikeIndex::CompareRows(a, b) < 0; }
    static void TakeRowIds(const DaikeIndex& t, std::vector<Rec>& recs) { NumberFrom(t, t.RowsStandingFor(recs), recs); }
    static void TakeBack(DaikeIndex& t, std::vector<Rec>& recs) {
        const std::vector<int> rows = t.RowsStandingFor(recs);
        NumberFrom(t, rows, recs);
        t.EraseRows(rows);
    }

private:
    static void NumberFrom(const DaikeIndex& t, const std::vector<int>& rows, std::vector<Rec>& recs) {
        for (std::size_t k = 0; k < recs.size(); ++k)
            if (!recs[k].rowId && rows[k] >= 0) recs[k].rowId = t.GetAt(rows[k]).rowId;
    }
};

template <>
struct TrackTraits<GradeXuankeIndex> : track_detail::BulkRows<GradeXuankeIndex, jgGradeXuanke> {
    using Rec = jgGradeXuanke;
    static bool KeyLess(const Rec& a, const Rec& b) { return std::tie(a.grade, a.subject) < std::tie(b.grade, b.subject); }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const GradeXuankeIndex& t, const Rec& r) { return t.Find(r.grade, r.subject) >= 0; }
    static void Insert(GradeXuankeIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(GradeXuankeIndex& t, const Rec& r) { t.Delete(r.grade, r.subject); }
    static void Replace(GradeXuankeIndex& t, const Rec& r) { t.Update(r); }
};

// A class has one head teacher: the class is the key.
template <>
struct TrackTraits<BanzhurenIndex> : track_detail::ReplaceByRemoveInsert<BanzhurenIndex, jgBanzhuren, TrackTraits<BanzhurenIndex>>,
                                     track_detail::BulkRows<BanzhurenIndex, jgBanzhuren> {
    using Rec = jgBanzhuren;
    static bool KeyLess(const Rec& a, const Rec& b) { return a.banji < b.banji; }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const BanzhurenIndex& t, const Rec& r) { return t.FindByBanji(r.banji) >= 0; }
    static void Insert(BanzhurenIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(BanzhurenIndex& t, const Rec& r) { t.Delete(r); }
};

template <>
struct TrackTraits<SubjectResDayHuchiIndex>
    : track_detail::ReplaceByRemoveInsert<SubjectResDayHuchiIndex, jgSubjectResDayHuchi, TrackTraits<SubjectResDayHuchiIndex>>,
      track_detail::BulkRows<SubjectResDayHuchiIndex, jgSubjectResDayHuchi> {
    using Rec = jgSubjectResDayHuchi;
    static bool KeyLess(const Rec& a, const Rec& b) {
        return std::tie(a.grade, a.subject1, a.subject2) < std::tie(b.grade, b.subject1, b.subject2);
    }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const SubjectResDayHuchiIndex& t, const Rec& r) {
        return t.Find(r.grade, r.subject1, r.subject2) >= 0;
    }
    static void Insert(SubjectResDayHuchiIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(SubjectResDayHuchiIndex& t, const Rec& r) { t.Delete(r); }
};

// A regular subject has one morning-reading link: zhengke is the key.
template <>
struct TrackTraits<ZhengkeZaoduIndex>
    : track_detail::ReplaceByRemoveInsert<ZhengkeZaoduIndex, jgZhengkeZaodu, TrackTraits<ZhengkeZaoduIndex>>,
      track_detail::BulkRows<ZhengkeZaoduIndex, jgZhengkeZaodu> {
    using Rec = jgZhengkeZaodu;
    static bool KeyLess(const Rec& a, const Rec& b) { return a.zhengke < b.zhengke; }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = false;
    static bool Has(const ZhengkeZaoduIndex& t, const Rec& r) { return t.ContainsZhengke(r) != 0; }
    static void Insert(ZhengkeZaoduIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(ZhengkeZaoduIndex& t, const Rec& r) { t.Delete(r); }
};

template <>
struct TrackTraits<CourseAllIndex> : track_detail::ReplaceByRemoveInsert<CourseAllIndex, jgCourseAll, TrackTraits<CourseAllIndex>>,
                                     track_detail::BulkRows<CourseAllIndex, jgCourseAll> {
    using Rec = jgCourseAll;
    static bool KeyLess(const Rec& a, const Rec& b) { return a.id < b.id; }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const CourseAllIndex& t, const Rec& r) { return t.FindById(r.id) >= 0; }
    static void Insert(CourseAllIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(CourseAllIndex& t, const Rec& r) { t.Delete(r); }
};

// Holidays: banji, date and slot, a row by its number. Removed from both orders by index.
template <>
struct TrackTraits<FangjiaIndex> : track_detail::ReplaceByRemoveInsert<FangjiaIndex, jgFangjia, TrackTraits<FangjiaIndex>>,
                                   track_detail::NumberedRows<FangjiaIndex, jgFangjia, TrackTraits<FangjiaIndex>> {
    using Rec = jgFangjia;
    static constexpr bool kDeleteMissingRaises = false;  // a missing holiday is passed over
    static constexpr bool kUpdateMissingRaises = true;
    static int RowOf(const FangjiaIndex& t, const Rec& r) { return t.FindRow(FangjiaIndex::ByDate, r); }
    static bool KeyLess(const Rec& a, const Rec& b) {
        if (const int c = CompareKey(a.riqi, b.riqi)) return c < 0;
        const int x = a.ts.GetCode();
        const int y = b.ts.GetCode();
        return std::tie(x, a.banji, a.rowId) < std::tie(y, b.banji, b.rowId);
    }
    static void Insert(FangjiaIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(FangjiaIndex& t, const Rec& r) {
        const int i = t.FindRow(FangjiaIndex::ByDate, r);
        const int j = t.FindRow(FangjiaIndex::ByBanji, r);
        if (i < 0 || j < 0) throw InvalidArgException("holiday not found");
        t.RemoveAt(FangjiaIndex::ByDate, i);
        t.RemoveAt(FangjiaIndex::ByBanji, j);
    }
};

// Bell items: wubie and xuhao. Removal and update pass over a missing key.
template <>
struct TrackTraits<ZuoxiShijianIndex> {
    using Rec = jgZuoxiShijian;
    static bool KeyLess(const Rec& a, const Rec& b) { return std::tie(a.wubie, a.xuhao) < std::tie(b.wubie, b.xuhao); }
    static constexpr bool kDeleteMissingRaises = false;
    static constexpr bool kUpdateMissingRaises = false;
    static bool Has(const ZuoxiShijianIndex& t, const Rec& r) { return t.Find(r) >= 0; }
    static void Insert(ZuoxiShijianIndex& t, const Rec& r) { t.InsertSorted(r); }
    static void Remove(ZuoxiShijianIndex& t, const Rec& r) { t.Remove(r); }
    static void Replace(ZuoxiShijianIndex& t, const Rec& r) { t.Update(r); }
};

// Exam sessions, items and rooms: the ID. Removal passes over a missing ID.
template <class Table, class R>
struct TrackById : track_detail::ReplaceByRemoveInsert<Table, R, TrackById<Table, R>>, track_detail::BulkRows<Table, R> {
    using Rec = R;
    static bool KeyLess(const Rec& a, const Rec& b) { return a.ID < b.ID; }
    static constexpr bool kDeleteMissingRaises = false;
    static constexpr bool kUpdateMissingRaises = false;
    static bool Has(const Table& t, const Rec& r) { return t.FindById(r.ID) >= 0; }
    static void Insert(Table& t, const Rec& r) { t.Insert(r); }
    static void Remove(Table& t, const Rec& r) { t.Delete(r.ID); }
};
template <> struct TrackTraits<ChangciInfoIndex> : TrackById<ChangciInfoIndex, jgChangciInfo> {};
template <> struct TrackTraits<XiangmuInfoIndex> : TrackById<XiangmuInfoIndex, jgXiangmuInfo> {};
template <> struct TrackTraits<KaochangInfoIndex> : TrackById<KaochangInfoIndex, jgKaochangInfo> {};

// Rooms of an exam item: changci and kaochang. Removal passes over a missing key.
template <>
struct TrackTraits<Xiangmu_KaochangIndex>
    : track_detail::ReplaceByRemoveInsert<Xiangmu_KaochangIndex, jgXiangmu_Kaochang, TrackTraits<Xiangmu_KaochangIndex>>,
      track_detail::BulkRows<Xiangmu_KaochangIndex, jgXiangmu_Kaochang> {
    using Rec = jgXiangmu_Kaochang;
    static bool KeyLess(const Rec& a, const Rec& b) { return std::tie(a.changci, a.kaochang) < std::tie(b.changci, b.kaochang); }
    static constexpr bool kDeleteMissingRaises = false;
    static constexpr bool kUpdateMissingRaises = false;
    static bool Has(const Xiangmu_KaochangIndex& t, const Rec& r) { return t.Find(r.changci, r.kaochang) >= 0; }
    static void Insert(Xiangmu_KaochangIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(Xiangmu_KaochangIndex& t, const Rec& r) {
        Rec copy = r;
        t.Delete(copy);
    }
};

// Classes of an exam room: kaochang and banji, removed from both orders by index.
template <>
struct TrackTraits<Kaochang_BanjiIndex>
    : track_detail::ReplaceByRemoveInsert<Kaochang_BanjiIndex, jgKaochang_Banji, TrackTraits<Kaochang_BanjiIndex>>,
      track_detail::BulkRows<Kaochang_BanjiIndex, jgKaochang_Banji> {
    using Rec = jgKaochang_Banji;
    static bool KeyLess(const Rec& a, const Rec& b) { return std::tie(a.kaochang, a.banji) < std::tie(b.kaochang, b.banji); }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const Kaochang_BanjiIndex& t, const Rec& r) { return t.Find(r.kaochang, r.banji) >= 0; }
    static void Insert(Kaochang_BanjiIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(Kaochang_BanjiIndex& t, const Rec& r) {
        const int i = t.Find(r.kaochang, r.banji);
        const int j = t.FindByBanji(r.kaochang, r.banji);
        if (i < 0 || j < 0) throw InvalidArgException("exam room class not found");
        t.RemoveAt(Kaochang_BanjiIndex::ByKaochang, i);
        t.RemoveAt(Kaochang_BanjiIndex::ByBanji, j);
    }
};

// Invigilation duties: changci and teacher. The duty held is found in all four orders
// before any removal.
template <>
struct TrackTraits<Kaochang_TeacherIndex>
    : track_detail::ReplaceByRemoveInsert<Kaochang_TeacherIndex, jgKaochang_Teacher, TrackTraits<Kaochang_TeacherIndex>>,
      track_detail::BulkRows<Kaochang_TeacherIndex, jgKaochang_Teacher> {
    using Rec = jgKaochang_Teacher;
    static bool KeyLess(const Rec& a, const Rec& b) { return std::tie(a.changci, a.teacher) < std::tie(b.changci, b.teacher); }
    static constexpr bool kDeleteMissingRaises = false;  // a missing duty is passed over
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const Kaochang_TeacherIndex& t, const Rec& r) { return t.Find(r) >= 0; }
    static void Insert(Kaochang_TeacherIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(Kaochang_TeacherIndex& t, const Rec& r) {
        const int i = t.Find(r);
        if (i < 0) throw InvalidArgException("invigilation duty not found");
        const jgKaochang_Teacher held = t.GetAt(i);
        int at[4];
        for (int o = 0; o < 4; ++o) {
            at[o] = t.FindRow(o, held);
            if (at[o] < 0) throw InvalidArgException("invigilation duty orders out of step");
        }
        for (int o = 0; o < 4; ++o) t.RemoveAt(o, at[o]);
    }
};

// Teachers of an exam item: xiangmu and teacher, removed from both orders by index.
template <>
struct TrackTraits<Xiangmu_TeacherIndex>
    : track_detail::ReplaceByRemoveInsert<Xiangmu_TeacherIndex, jgXiangmu_Teacher, TrackTraits<Xiangmu_TeacherIndex>>,
      track_detail::BulkRows<Xiangmu_TeacherIndex, jgXiangmu_Teacher> {
    using Rec = jgXiangmu_Teacher;
    static bool KeyLess(const Rec& a, const Rec& b) { return std::tie(a.xiangmu, a.teacher) < std::tie(b.xiangmu, b.teacher); }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const Xiangmu_TeacherIndex& t, const Rec& r) { return t.Find(r.xiangmu, r.teacher) >= 0; }
    static void Insert(Xiangmu_TeacherIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(Xiangmu_TeacherIndex& t, const Rec& r) {
        const int i = t.Find(r.xiangmu, r.teacher);
        const int j = t.FindByTeacher(r.xiangmu, r.teacher);
        if (i < 0 || j < 0) throw InvalidArgException("exam item teacher not found");
        t.RemoveAt(Xiangmu_TeacherIndex::ByXiangmu, i);
        t.RemoveAt(Xiangmu_TeacherIndex::ByTeacher, j);
    }
};

template <>
struct TrackTraits<TeacherJiankaoCishuIndex>
    : track_detail::ReplaceByRemoveInsert<TeacherJiankaoCishuIndex, jgTeacherJiankaoCishu, TrackTraits<TeacherJiankaoCishuIndex>>,
      track_detail::BulkRows<TeacherJiankaoCishuIndex, jgTeacherJiankaoCishu> {
    using Rec = jgTeacherJiankaoCishu;
    static bool KeyLess(const Rec& a, const Rec& b) { return a.teacher < b.teacher; }
    static constexpr bool kDeleteMissingRaises = true;
    static constexpr bool kUpdateMissingRaises = true;
    static bool Has(const TeacherJiankaoCishuIndex& t, const Rec& r) { return t.Find(r.teacher) >= 0; }
    static void Insert(TeacherJiankaoCishuIndex& t, const Rec& r) { t.Insert(r); }
    static void Remove(TeacherJiankaoCishuIndex& t, const Rec& r) { t.Delete(r.teacher); }
};

// ---- the rule --------------------------------------------------------------------

template <class Table>
using TrackedRec = typename TrackTraits<Table>::Rec;

// Returns the record as the blocks took it (numbered, where the table numbers its rows).
template <class Table, bool HasU>
TrackedRec<Table> TrackAdd(TableBlocks<Table, HasU>& g, const TrackedRec<Table>& rec, ChangeSink sink, int notify,
                           int hint) {
    using Tr = TrackTraits<Table>;
    TrackedRec<Table> r = rec;  // rec may be a row of one of the blocks
    const bool stored = Tr::Has(g.stored, r);
    const bool deleted = stored && Tr::Has(g.deletes, r);
    if (stored && !deleted && Tr::Has(g.working, r))
        throw InvalidArgException("the row is held and stored already");
    if constexpr (track_detail::NumbersRows<Tr, Table>) {
        if (deleted) Tr::TakeRowId(g.deletes, r);
        else if (!stored) r.rowId = track_detail::NewRowIds<Tr>(g, 1).front();
    }
    Tr::Insert(g.working, r);
    sink.changed = 1;
    if (stored) {
        if constexpr (HasU) Tr::Insert(g.updates, r);
        if (deleted) Tr::Remove(g.deletes, r);
    } else {
        Tr::Insert(g.inserts, r);
    }
    sink.Hint(notify, hint);
    return r;
}

// The rule of TrackAdd on each record in turn, without a hint: the caller sends one for the
// whole batch.
template <class Table, bool HasU>
void TrackAddMany(TableBlocks<Table, HasU>& g, const std::vector<TrackedRec<Table>>& recs, ChangeSink sink) {
    using Tr = TrackTraits<Table>;
    using Rec = TrackedRec<Table>;
    if constexpr (track_detail::HasBulk<Tr, Table>) {
        // TrackAdd refuses a stored key that W holds while D does not. The first record of a
        // key in D takes it back, so a later record of a stored key meets it held and not
        // deleted unless D held the key twice. The records before the first refused one go
        // in; TrackAdd then raises for it (or, where D held the key twice, takes it), and
        // the rest follows.
        // An import of new keys only (the usual case) needs no key counts.
        std::vector<char> stored(recs.size(), 0);
        bool anyStored = false;
        for (std::size_t k = 0; k < recs.size(); ++k) {
            if (!Tr::Has(g.stored, recs[k])) continue;
            stored[k] = 1;
            anyStored = true;
        }
        const std::vector<int> earlier =
            anyStored ? track_detail::EarlierOfKey<Tr>(recs) : std::vector<int>(recs.size(), 0);
        std::size_t end = recs.size();
        for (std::size_t k = 0; k < recs.size() && k < end; ++k) {
            if (!stored[k]) continue;
            const bool deleted = earlier[k] == 0 && Tr::Has(g.deletes, recs[k]);
            const bool held = earlier[k] > 0 || Tr::Has(g.working, recs[k]);
            if (!deleted && held) end = k;
        }
        // The records that go in: new keys to I, stored keys taken back to U and out of D,
        // each numbered as TrackAdd numbers it.
        std::vector<Rec> fresh;
        std::vector<Rec> back;
        for (std::size_t k = 0; k < end; ++k) (stored[k] ? back : fresh).push_back(recs[k]);
        if constexpr (track_detail::NumbersRows<Tr, Table>) {
            const std::vector<std::int64_t> ids = track_detail::NewRowIds<Tr>(g, fresh.size());
            for (std::size_t f = 0; f < fresh.size(); ++f) fresh[f].rowId = ids[f];
        }
        // D goes first: the rows it gives up number the records taken back.
        const auto takeBack = [&](Table& d) {
            if constexpr (track_detail::NumbersRows<Tr, Table>) Tr::TakeBack(d, back);
            else Tr::DeleteMany(d, back);
        };
        // W takes both in the order they came.
        const auto addAll = [&](Table& w) {
            if (back.empty() || fresh.empty()) {
                Tr::InsertMany(w, back.empty() ? fresh : back);
                return;
            }
            std::vector<Rec> both;
            both.reserve(end);
            std::size_t b = 0;
            std::size_t f = 0;
            for (std::size_t k = 0; k < end; ++k) both.push_back(stored[k] ? back[b++] : fresh[f++]);
            Tr::InsertMany(w, both);
        };
        if (end > 0) {
            track_detail::ChangeBlocks(
                g, addAll, [&](Table& i) { Tr::InsertMany(i, fresh); }, takeBack,
                [&](Table& u) { Tr::InsertMany(u, back); });
            sink.changed = 1;
        }
        if (end == recs.size()) return;
        TrackAdd(g, recs[end], sink, 0, 0);  // raises, unless D held the key twice
        TrackAddMany(g, std::vector<Rec>(recs.begin() + static_cast<std::ptrdiff_t>(end) + 1, recs.end()), sink);
    } else {
        for (const Rec& r : recs) TrackAdd(g, r, sink, 0, 0);
    }
}

// The rule of TrackDelete on each record in turn, without a hint: the caller sends one for
// the whole batch.
template <class Table, bool HasU>
void TrackDeleteMany(TableBlocks<Table, HasU>& g, const std::vector<TrackedRec<Table>>& recsArg, ChangeSink sink) {
    using Tr = TrackTraits<Table>;
    using Rec = TrackedRec<Table>;
    if (recsArg.empty()) return;
    if constexpr (track_detail::HasBulk<Tr, Table>) {
        // D takes the first record of each stored key it lacks; U and I lose a row of each
        // record's key they hold, W of each record's. A record without a number takes that
        // of the working row it stands for first, as TrackDelete does.
        const std::vector<Rec>* batch = &recsArg;
        std::vector<Rec> numbered;
        if constexpr (track_detail::NumbersRows<Tr, Table>) {
            if (std::any_of(recsArg.begin(), recsArg.end(), [](const Rec& r) { return !r.rowId; })) {
                numbered = recsArg;
                Tr::TakeRowIds(g.working, numbered);
                batch = &numbered;
            }
        }
        const std::vector<Rec>& recs = *batch;
        const std::vector<int> earlier = track_detail::EarlierOfKey<Tr>(recs);
        if constexpr (Tr::kDeleteMissingRaises) {
            // Where the table raises for a missing key, a record whose row W lacks, or a
            // second record of a key, goes one by one with the rest, so that the batch
            // raises where TrackDelete on each in turn would.
            for (std::size_t k = 0; k < recs.size(); ++k)
                if (earlier[k] > 0 || !Tr::Has(g.working, recs[k])) {
                    for (const Rec& r : recsArg) TrackDelete(g, r, sink, 0, 0);
                    return;
                }
        }
        std::vector<Rec> stored;
        std::vector<Rec> fresh;
        std::vector<Rec> toDeletes;
        for (std::size_t k = 0; k < recs.size(); ++k) {
            const Rec& r = recs[k];
            if (!Tr::Has(g.stored, r)) {
                fresh.push_back(r);
                continue;
            }
            stored.push_back(r);
            if (earlier[k] == 0 && !Tr::Has(g.deletes, r)) toDeletes.push_back(r);
        }
        track_detail::ChangeBlocks(
            g, [&](Table& w) { Tr::DeleteMany(w, recs); }, [&](Table& i) { Tr::DeleteMany(i, fresh); },
            [&](Table& d) { Tr::InsertMany(d, toDeletes); }, [&](Table& u) { Tr::DeleteMany(u, stored); });
        if (!recs.empty()) sink.changed = 1;
    } else {
        for (const Rec& r : recsArg) TrackDelete(g, r, sink, 0, 0);
    }
}

// The rule of TrackDeleteMany until W holds no row of the records' keys, without a hint.
// The tables have no unique key and a file may hold a key twice, while the save deletes
// the stored rows of a key by the key: a delete that takes a key takes every row of it.
// Each round takes a row of every key W still holds (the one a record stands for first).
template <class Table, bool HasU>
void TrackDeleteKeys(TableBlocks<Table, HasU>& g, std::vector<TrackedRec<Table>> recs, ChangeSink sink) {
    using Tr = TrackTraits<Table>;
    while (!recs.empty()) {
        const int held = g.working.GetCount();
        TrackDeleteMany(g, recs, sink);
        if (g.working.GetCount() == held) throw InvalidArgException("rows of a key the table does not remove");
        std::erase_if(recs, [&g](const TrackedRec<Table>& r) { return !Tr::Has(g.working, r); });
    }
}

// `rec` is the row being deleted, or at least its key fields; it is what the pending
// deletes keep.
template <class Table, bool HasU>
void TrackDelete(TableBlocks<Table, HasU>& g, const TrackedRec<Table>& rec, ChangeSink sink, int notify, int hint) {
    using Tr = TrackTraits<Table>;
    TrackedRec<Table> r = rec;
    if constexpr (track_detail::NumbersRows<Tr, Table>) Tr::TakeRowId(g.working, r);
    const bool held = Tr::Has(g.working, r);
    if (!held && Tr::kDeleteMissingRaises) throw InvalidArgException("no such row to delete");
    if (held) Tr::Remove(g.working, r);
    sink.changed = 1;
    if (Tr::Has(g.stored, r)) {
        if (!Tr::Has(g.deletes, r)) Tr::Insert(g.deletes, r);
        if constexpr (HasU) {
            if (Tr::Has(g.updates, r)) Tr::Remove(g.updates, r);
        }
    } else if (Tr::Has(g.inserts, r)) {
        Tr::Remove(g.inserts, r);
    }
    sink.Hint(notify, hint);
}

template <class Table>
void TrackUpdate(TableBlocks<Table, true>& g, const TrackedRec<Table>& rec, ChangeSink sink, int notify, int hint) {
    using Tr = TrackTraits<Table>;
    TrackedRec<Table> r = rec;
    if constexpr (track_detail::NumbersRows<Tr, Table>) Tr::TakeRowId(g.working, r);
    const bool held = Tr::Has(g.working, r);
    if (!held && Tr::kUpdateMissingRaises) throw InvalidArgException("no such row to update");
    if (held) Tr::Replace(g.working, r);
    sink.changed = 1;
    if (Tr::Has(g.stored, r)) {
        // A stored key that W lacks is pending delete: it takes no update as well.
        if (Tr::Has(g.updates, r)) Tr::Replace(g.updates, r);
        else if (held) Tr::Insert(g.updates, r);
    } else if (Tr::Has(g.inserts, r)) {
        Tr::Replace(g.inserts, r);
    }
    sink.Hint(notify, hint);
}
