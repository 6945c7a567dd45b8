/*
 * Keeps substitute-lesson rows in two sorted arrays of shared pointers, one ordered by qTeacher
 * and one by DTeacher, each then by riqi and slot code, and keeps holiday rows in a two-order
 * MultiOrderTable. Every DaikeIndex change touches both arrays together, so the same pointer is
 * held once in each. Delete and the bulk paths first find a row in the qTeacher array and then
 * find that very pointer in the DTeacher array. InsertMany, Select, Pick and DeleteMany rebuild or
 * strip each array in one pass instead of shifting it once per record. FangjiaIndex forwards to
 * its table and notes each inserted row number in rowIds_.
 */
#include "model/daike_tables.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/table_common.h"

namespace {

// ---- DaikeIndex ----

constexpr int kByQTeacher = 0;
// Indices into rows_; Rows, TeacherOf, KeyCmp and AddRows all take one of these two.
constexpr int kByDTeacher = 1;

using Row = std::shared_ptr<const jgDaike>;

// Any order other than kByQTeacher reads DTeacher.
const std::string& TeacherOf(const jgDaike& r, int order) { return order == kByQTeacher ? r.qTeacher : r.DTeacher; }

// Sign of (row - key) in an order: teacher, date, slot code.
int CompareToKey(const jgDaike& row, int order, const std::string& teacher, const DateTime& riqi, int code) {
    // Only teacher, date and slot code take part, so rows that differ in any other field, rowId
    // included, tie and form one run.
    if (const int c = CompareKey(TeacherOf(row, order), teacher)) return c;
    if (const int c = CompareKey(row.riqi, riqi)) return c;
    return CompareInt(row.ts.GetCode(), code);
}

// Sign of (held row - rec) in an order, as the searches take it.
auto KeyCmp(int order, const jgDaike& rec) {
    // The lambda keeps a reference to `rec`, so it must not outlive the record it was made from.
    return [order, &rec](const Row& r) {
        return CompareToKey(*r, order, TeacherOf(rec, order), rec.riqi, rec.ts.GetCode());
    };
}

// The first row of the key's run, or where it would begin; whether a row there has the key.
template <class Cmp>
int RunStart(const std::vector<Row>& rows, Cmp cmp, bool* found) {
    // Rows are sorted by the key, so the before-equal place is the first row of the run. For
    // example, with keys A, B, B, D, key B gives 1 and found, while key C gives 3 and not found,
    // because row 3 holds D.
    const int at = InsertPlaceBeforeEqual(rows, cmp);
    *found = at < static_cast<int>(rows.size()) && cmp(rows[static_cast<std::size_t>(at)]) == 0;
    return at;
}

// `rows` with `added` (in arrival order) put in as inserting them one by one does.
void AddRows(std::vector<Row>& rows, std::vector<Row> added, int order) {
    // The comparator is a strict less-than on the order's key alone, so rowId never changes the
    // placement. `added` is taken by value, which lets callers move their pointer vector in.
    InsertAllLikeOneByOne(
        rows, std::move(added),
        [order](const Row& a, const Row& b) {
            return CompareToKey(*a, order, TeacherOf(*b, order), b->riqi, b->ts.GetCode()) < 0;
        },
        true);
}

// A row of zero or one class counts 1.0 in every mode. For banjiNum 3 and coefficient 0.5, mode 1
// gives 2*0.5+1 = 2.0, mode 2 gives 2.5, mode 3 gives 1.5, and any other mode gives 0.
double Weighted(const jgDaike& row, double coefficient, int mode) {
    if (row.banjiNum <= 1) return 1.0;
    const double n = row.banjiNum;
    switch (mode) {
        case 1: return (n - 1) * coefficient + 1;
        case 2: return n * coefficient + 1;
        case 3: return n * coefficient;
        default: return 0.0;
    }
}

// ---- FangjiaIndex ----

using FJ = jgFangjia;
// The entries sit at the positions FangjiaIndex::ByDate (0) and ByBanji (1), and each lists its
// fields in comparison order.
const OrderKeys<FJ, 2> kFangjiaKeys{{
    {{ByField<&FJ::riqi>, ByField<&FJ::ts>, ByField<&FJ::banji>}, InsertRule::BeforeEqual},
    {{ByField<&FJ::banji>, ByField<&FJ::riqi>, ByField<&FJ::ts>}, InsertRule::BeforeEqual},
}};

}  // namespace

// One shared record goes into both arrays. The returned index is taken from the DTeacher array,
// which the qTeacher insertion does not shift.
int DaikeIndex::Insert(const jgDaike& rec) {
    const Row row = std::make_shared<const jgDaike>(rec);
    rowIds_.Note(rec.rowId);
    std::vector<Row>& byQ = rows_[kByQTeacher];
    byQ.insert(byQ.begin() + InsertPlaceBeforeEqual(byQ, KeyCmp(kByQTeacher, rec)), row);
    std::vector<Row>& byD = rows_[kByDTeacher];
    const int at = InsertPlaceBeforeEqual(byD, KeyCmp(kByDTeacher, rec));
    byD.insert(byD.begin() + at, row);
    return at;
}

// An empty list returns before any copy is made.
void DaikeIndex::InsertMany(const std::vector<jgDaike>& recs) {
    if (recs.empty()) return;
    std::vector<Row> made;
    made.reserve(recs.size());
    for (const jgDaike& r : recs) made.push_back(std::make_shared<const jgDaike>(r));
    // The qTeacher array is filled in a copy and swapped in only after the DTeacher array has
    // taken the rows, so a throw from either AddRows leaves the qTeacher array as it was. Row
    // numbers are noted only after both succeed.
    std::vector<Row> byQ = Rows(kByQTeacher);
    // `made` is copied here and moved into the next call, so both orders receive the same
    // pointers.
    AddRows(byQ, made, kByQTeacher);
    AddRows(rows_[kByDTeacher], std::move(made), kByDTeacher);
    rows_[kByQTeacher].swap(byQ);
    for (const jgDaike& r : recs) rowIds_.Note(r.rowId);
}

// Walks the DTeacher array, so `kept` arrives in that order. The result shares the kept records
// with this table, and its rowIds_ holds only their numbers.
DaikeIndex DaikeIndex::Select(const std::function<bool(const jgDaike&)>& keep) const {
    std::vector<Row> kept;
    DaikeIndex out;
    for (const Row& r : Rows(kByDTeacher)) {
        if (!keep(*r)) continue;
        kept.push_back(r);
        out.rowIds_.Note(r->rowId);
    }
    AddRows(out.rows_[kByQTeacher], kept, kByQTeacher);
    AddRows(out.rows_[kByDTeacher], std::move(kept), kByDTeacher);
    return out;
}

// Indices refer to the qTeacher array. at() throws std::out_of_range for an index out of range,
// including a negative one, because the cast turns it into a huge size.
DaikeIndex DaikeIndex::Pick(const std::vector<int>& rows) const {
    std::vector<Row> picked;
    picked.reserve(rows.size());
    DaikeIndex out;
    for (int i : rows) {
        picked.push_back(Rows(kByQTeacher).at(static_cast<std::size_t>(i)));
        out.rowIds_.Note(picked.back()->rowId);
    }
    AddRows(out.rows_[kByQTeacher], picked, kByQTeacher);
    AddRows(out.rows_[kByDTeacher], std::move(picked), kByDTeacher);
    return out;
}

// Takes the key from `b` by the qTeacher order; all other fields are ignored.
int DaikeIndex::CompareKeys(const jgDaike& a, const jgDaike& b) {
    return CompareToKey(a, kByQTeacher, b.qTeacher, b.riqi, b.ts.GetCode());
}

// Ties on the key are broken by rowId, using RowId's own == and <.
int DaikeIndex::CompareRows(const jgDaike& a, const jgDaike& b) {
    if (const int c = CompareKeys(a, b)) return c;
    if (a.rowId == b.rowId) return 0;
    return a.rowId < b.rowId ? -1 : 1;  // none before any number
}

// A date that cannot match returns -1 before any search. With a key held more than once, the
// lowest index of the run is returned.
int DaikeIndex::FindIn(int order, const std::string& teacher, const DateTime& riqi, const Timeslice& ts) const {
    if (!DateCanMatch(riqi)) return -1;
    const int code = ts.GetCode();
    bool found = false;
    const int at = RunStart(
        Rows(order), [&](const Row& r) { return CompareToKey(*r, order, teacher, riqi, code); }, &found);
    return found ? at : -1;
}

// Scans only the run of the row's key and compares pointers, so it finds the held record itself
// rather than an equal copy. Its cost grows with the run length.
int DaikeIndex::IndexOf(int order, const Row& row) const {
    const std::vector<Row>& rows = Rows(order);
    const auto cmp = KeyCmp(order, *row);
    bool found = false;
    for (int j = RunStart(rows, cmp, &found); found && j < static_cast<int>(rows.size()); ++j) {
        if (cmp(rows[static_cast<std::size_t>(j)]) != 0) break;
        if (rows[static_cast<std::size_t>(j)] == row) return j;
    }
    return -1;
}

int DaikeIndex::Find(const std::string& qTeacher, const DateTime& riqi, const Timeslice& ts) const {
    return FindIn(kByQTeacher, qTeacher, riqi, ts);
}

// With a row number, an unmatchable date is still searched, so a row whose stored date is not a
// date is found by its number. Without a number such a search returns -1. The scan stops at the
// first row off the key.
int DaikeIndex::FindRow(const std::string& qTeacher, const DateTime& riqi, const Timeslice& ts,
                        const RowId& rowId) const {
    if (!rowId && !DateCanMatch(riqi)) return -1;
    const std::vector<Row>& rows = Rows(kByQTeacher);
    const int code = ts.GetCode();
    const auto cmp = [&](const Row& r) { return CompareToKey(*r, kByQTeacher, qTeacher, riqi, code); };
    bool found = false;
    for (int i = RunStart(rows, cmp, &found); found && i < static_cast<int>(rows.size()); ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        if (cmp(row) != 0) break;
        if (StandsFor(rowId, row->rowId)) return i;
    }
    return -1;
}

int DaikeIndex::HasDTeacherAt(const std::string& dTeacher, const DateTime& riqi, const Timeslice& ts) const {
    return FindIn(kByDTeacher, dTeacher, riqi, ts) >= 0 ? 1 : 0;
}

int DaikeIndex::Contains(const jgDaike& rec) const { return Find(rec.qTeacher, rec.riqi, rec.ts) >= 0 ? 1 : 0; }

// Both indices are found before anything is erased, so a miss in either array returns -1 with the
// table unchanged. The returned j is the DTeacher index from before the removal.
int DaikeIndex::Delete(const jgDaike& rec) {
    const int i = FindRow(rec);
    if (i < 0) return -1;
    // The substitute order holds the very record met; another record of the same fields (a
    // key held twice) is not it.
    const int j = IndexOf(kByDTeacher, Rows(kByQTeacher)[static_cast<std::size_t>(i)]);
    if (j < 0) return -1;
    EraseAtChecked(rows_[kByQTeacher], i);
    EraseAtChecked(rows_[kByDTeacher], j);
    return j;
}

std::vector<int> DaikeIndex::RowsStandingFor(const std::vector<jgDaike>& recs) const {
    const std::vector<Row>& byQ = Rows(kByQTeacher);
    const int size = static_cast<int>(byQ.size());
    // met marks rows already claimed by earlier records, so no two records map to the same row.
    std::vector<char> met(byQ.size(), 0);
    // Start of a run -> its first row not met yet: a run is taken from its front by the
    // records without a number, so each row of it is passed over once.
    std::unordered_map<int, int> front;
    std::vector<int> out;
    out.reserve(recs.size());
    for (const jgDaike& rec : recs) {
        int at = -1;
        const auto cmp = KeyCmp(kByQTeacher, rec);
        bool found = false;
        // Without a number and with an unmatchable date the search is skipped and found stays
        // false, so the record gets -1.
        const int first = rec.rowId || DateCanMatch(rec.riqi) ? RunStart(byQ, cmp, &found) : 0;
        // The run holds one row when `first` is the last row or the next row is off the key.
        if (found && (first + 1 == size || cmp(byQ[static_cast<std::size_t>(first) + 1]) != 0)) {
            // A run of one row, the usual case.
            if (!met[static_cast<std::size_t>(first)] && StandsFor(rec.rowId, byQ[static_cast<std::size_t>(first)]->rowId)) {
                at = first;
                met[static_cast<std::size_t>(first)] = 1;
            }
        } else if (found) {
            // The cached front persists across records of the same run. try_emplace leaves an
            // existing entry alone, and references into an unordered_map survive rehashing.
            // Example: a run at 4..6 met by three unnumbered records gives 4, 5 and 6 in turn, and
            // a fourth gets -1.
            int& from = front.try_emplace(first, first).first->second;
            // Skips the claimed prefix. A row claimed further in by a numbered record leaves a
            // gap, which the met test in the loop passes over.
            while (from < size && met[static_cast<std::size_t>(from)] && cmp(byQ[static_cast<std::size_t>(from)]) == 0)
                ++from;
            for (int j = from; j < size && cmp(byQ[static_cast<std::size_t>(j)]) == 0; ++j) {
                if (met[static_cast<std::size_t>(j)] || !StandsFor(rec.rowId, byQ[static_cast<std::size_t>(j)]->rowId))
                    continue;
                at = j;
                met[static_cast<std::size_t>(j)] = 1;
                break;
            }
        }
        out.push_back(at);
    }
    return out;
}

int DaikeIndex::DeleteMany(const std::vector<jgDaike>& recs) { return EraseRows(RowsStandingFor(recs)); }

// Bounds are checked and rows marked before any member changes, so a bad index throws with both
// arrays intact. A repeated index lands in the set once and is counted once.
int DaikeIndex::EraseRows(const std::vector<int>& rows) {
    std::vector<Row>& byQ = rows_[kByQTeacher];
    std::vector<char> gone(byQ.size(), 0);
    std::unordered_set<const jgDaike*> goneRecs;
    for (int at : rows) {
        if (at < 0) continue;
        CheckIndex(at, byQ.size());
        gone[static_cast<std::size_t>(at)] = 1;
        goneRecs.insert(byQ[static_cast<std::size_t>(at)].get());
    }
    if (goneRecs.empty()) return 0;
    // Nothing below allocates or throws: both orders lose the rows together.
    std::size_t kept = 0;
    // A stable in-place compaction of the qTeacher array. The DTeacher array then drops the same
    // records by pointer identity.
    for (std::size_t i = 0; i < byQ.size(); ++i)
        if (!gone[i]) byQ[kept++] = std::move(byQ[i]);
    byQ.resize(kept);
    std::erase_if(rows_[kByDTeacher], [&](const Row& r) { return goneRecs.count(r.get()) != 0; });
    return static_cast<int>(goneRecs.size());
}

bool DaikeIndex::HasFixedPlace(const jgDaike& rec) const {
    if (!DateCanMatch(rec.riqi)) return false;
    // Any tie in either order means the row's position would depend on insertion order, so the
    // answer is false.
    for (int order : {kByQTeacher, kByDTeacher}) {
        bool tied = false;
        RunStart(Rows(order), KeyCmp(order, rec), &tied);
        if (tied) return false;
    }
    return true;
}

int DaikeIndex::FindFirstIn(int order, const std::string& teacher) const {
    const std::vector<Row>& rows = Rows(order);
    // Compares the teacher alone, so the result is the first row of that teacher over every date
    // and slot.
    return BisectFirst(rows, [&](const Row& r) { return CompareKey(TeacherOf(*r, order), teacher); });
}

int DaikeIndex::FindLastIn(int order, const std::string& teacher) const {
    const std::vector<Row>& rows = Rows(order);
    return BisectLast(rows, [&](const Row& r) { return CompareKey(TeacherOf(*r, order), teacher); });
}

int DaikeIndex::FindFirstByQTeacher(const std::string& teacher) const { return FindFirstIn(kByQTeacher, teacher); }
int DaikeIndex::FindLastByQTeacher(const std::string& teacher) const { return FindLastIn(kByQTeacher, teacher); }
int DaikeIndex::FindFirstByDTeacher(const std::string& teacher) const { return FindFirstIn(kByDTeacher, teacher); }
int DaikeIndex::FindLastByDTeacher(const std::string& teacher) const { return FindLastIn(kByDTeacher, teacher); }

const jgDaike& DaikeIndex::GetAt(int i) const { return *CheckedAt(Rows(kByQTeacher), i); }
const jgDaike& DaikeIndex::GetAtByDTeacher(int i) const { return *CheckedAt(Rows(kByDTeacher), i); }
int DaikeIndex::GetCount() const { return static_cast<int>(Rows(kByQTeacher).size()); }

double DaikeIndex::Count(int order, const std::string& teacher, const std::string& xingzhi, double coefficient,
                         int mode) const {
    // Walks the teacher's run from its first row. For example, two rows of banjiNum 1 and one of
    // banjiNum 3 in mode 1 with coefficient 0.5 give 1 + 1 + 2 = 4.
    const int first = FindFirstIn(order, teacher);
    if (first < 0) return 0.0;
    const std::vector<Row>& rows = Rows(order);
    double sum = 0.0;
    for (std::size_t k = static_cast<std::size_t>(first); k < rows.size() && TeacherOf(*rows[k], order) == teacher;
         ++k) {
        if (!xingzhi.empty() && rows[k]->xingzhi != xingzhi) continue;
        sum += Weighted(*rows[k], coefficient, mode);
    }
    return sum;
}

double DaikeIndex::CountQingjiaJieshu(const std::string& teacher, const std::string& xingzhi, double coefficient,
                                      int mode) const {
    return Count(kByQTeacher, teacher, xingzhi, coefficient, mode);
}

double DaikeIndex::CountDaikeJieshu(const std::string& teacher, const std::string& xingzhi, double coefficient,
                                    int mode) const {
    return Count(kByDTeacher, teacher, xingzhi, coefficient, mode);
}

void DaikeIndex::RemoveAll() {
    for (std::vector<Row>& rows : rows_) rows.clear();
    // Resets the row-number range along with the rows.
    rowIds_ = RowIdRange();
}

// ---- FangjiaIndex ----

FangjiaIndex::FangjiaIndex() : rows_(kFangjiaKeys) {}

void FangjiaIndex::Insert(const jgFangjia& rec) {
    rows_.Insert(rec);
    rowIds_.Note(rec.rowId);
}

// An unmatchable date returns -1 without a search; the record's row number is not consulted.
int FangjiaIndex::Find(const jgFangjia& rec) const { return DateCanMatch(rec.riqi) ? rows_.Find(ByDate, rec) : -1; }

int FangjiaIndex::FindByBanji(const jgFangjia& rec) const {
    return DateCanMatch(rec.riqi) ? rows_.Find(ByBanji, rec) : -1;
}

int FangjiaIndex::FindRow(int order, const jgFangjia& rec) const {
    // Matches on every key field of the chosen order, then lets StandsFor pick the row within that
    // run.
    if (!rec.rowId && !DateCanMatch(rec.riqi)) return -1;
    return rows_.FindInRun(order, rec, rows_.Key(order).FieldCount(),
                           [&](const jgFangjia& row) { return StandsFor(rec.rowId, row.rowId); });
}

int FangjiaIndex::FindFirstByBanji(const std::string& banji) const {
    // Only banji is set; the length-1 prefix compares banji alone, so the probe's other fields are
    // ignored.
    FJ p;
    p.banji = banji;
    return rows_.FindFirst(ByBanji, p, 1);
}

int FangjiaIndex::FindLastByBanji(const std::string& banji) const {
    FJ p;
    p.banji = banji;
    return rows_.FindLast(ByBanji, p, 1);
}

jgFangjia FangjiaIndex::GetAt(int i) const { return rows_.At(ByDate, i); }
jgFangjia FangjiaIndex::GetAtByBanji(int i) const { return rows_.At(ByBanji, i); }
int FangjiaIndex::GetCount() const { return rows_.Count(); }

// Removes from the one order given and leaves rowIds_ as it is; the caller removes the row from
// the other order too.
void FangjiaIndex::RemoveAt(int order, int i) { rows_.RemoveAt(order, i); }

void FangjiaIndex::RemoveAll() {
    rows_.RemoveAll();
    rowIds_ = RowIdRange();
}
