#include "model/daike_tables.h"

#include <algorithm>
#include <vector>

#include "model/table_common.h"

namespace {

// ---- DaikeIndex ----

constexpr int kByQTeacher = 0;
constexpr int kByDTeacher = 1;

using Row = std::shared_ptr<const jgDaike>;

const std::string& TeacherOf(const jgDaike& r, int order) { return order == kByQTeacher ? r.qTeacher : r.DTeacher; }

// A row of the teacher, where the bisection on the teacher meets one first, or -1; the first
// and last rows of the teacher's run around it.
int TeacherHit(const std::vector<Row>& rows, int order, const std::string& teacher) {
    return BisectFind(rows, [&](const Row& r) { return CompareKey(TeacherOf(*r, order), teacher); });
}
auto TeacherCmpAt(const std::vector<Row>& rows, int order, const std::string& teacher) {
    return [&rows, order, &teacher](int i) {
        return CompareKey(TeacherOf(*rows[static_cast<std::size_t>(i)], order), teacher);
    };
}

// Before equal keys, within the run of rows that begins where the teacher's would: past
// the teacher's rows whose date is neither later than nor equal to the new one, then past
// the rows of an equal date with a smaller slot code. `at(k)` is the run's k-th row.
template <class At>
int PlaceInTeacherRun(int n, At at, int order, const jgDaike& rec) {
    const std::string& teacher = TeacherOf(rec, order);
    auto sameTeacher = [&](int k) { return TeacherOf(at(k), order) == teacher; };
    int i = 0;
    while (i < n && sameTeacher(i)) {
        const DateTime& d = at(i).riqi;
        if (d > rec.riqi || d == rec.riqi) break;
        ++i;
    }
    while (i < n && sameTeacher(i) && at(i).riqi == rec.riqi && at(i).ts.GetCode() < rec.ts.GetCode()) ++i;
    return i;
}

int DaikeInsertPlace(const std::vector<Row>& rows, int order, const jgDaike& rec) {
    const std::string& teacher = TeacherOf(rec, order);
    // The rows stand in teacher order: bisect past the smaller teachers.
    const auto first = std::partition_point(rows.begin(), rows.end(), [&](const Row& r) {
        return CompareKey(TeacherOf(*r, order), teacher) < 0;
    });
    const int from = static_cast<int>(first - rows.begin());
    return from + PlaceInTeacherRun(
                      static_cast<int>(rows.size()) - from,
                      [&](int k) -> const jgDaike& { return *rows[static_cast<std::size_t>(from + k)]; }, order, rec);
}

// Dates that compare as a strict order: valid, not before 1899-12-30 (so the day number
// is the point in time), and any two either the same number or at least half a second
// apart. Then equal means the same number and `<` the smaller one.
bool DatesStrictlyOrdered(std::vector<const jgDaike*> rows) {
    for (const jgDaike* r : rows)
        if (!r->riqi.IsValid() || r->riqi.GetDays() < 0) return false;
    std::sort(rows.begin(), rows.end(),
              [](const jgDaike* a, const jgDaike* b) { return a->riqi.GetDays() < b->riqi.GetDays(); });
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const DateTime& a = rows[k - 1]->riqi;
        const DateTime& b = rows[k]->riqi;
        if ((a == b) == (a < b)) return false;
    }
    return true;
}

bool DateSlotLess(const Row* a, const Row* b) {
    const jgDaike& x = **a;
    const jgDaike& y = **b;
    if (x.riqi.GetDays() != y.riqi.GetDays()) return x.riqi.GetDays() < y.riqi.GetDays();
    return x.ts.GetCode() < y.ts.GetCode();
}

// The rows of one run of equal teacher keys after inserting `added` (in arrival order)
// one by one into `held`. Inserts go before equal keys, so when the dates order strictly,
// one teacher's held rows are sorted and the result is a stable sort of the new rows in
// reverse arrival followed by the held rows; otherwise each insert is replayed on pointers.
void MergeTeacherRun(std::vector<const Row*>& run, const std::vector<const Row*>& added, int order) {
    const std::string& teacher = TeacherOf(**added.front(), order);
    std::vector<const jgDaike*> all;
    for (const Row* r : run) all.push_back(r->get());
    for (const Row* r : added) all.push_back(r->get());
    const bool oneTeacher = std::all_of(all.begin(), all.end(),
                                        [&](const jgDaike* r) { return TeacherOf(*r, order) == teacher; });
    if (oneTeacher && std::is_sorted(run.begin(), run.end(), DateSlotLess) && DatesStrictlyOrdered(all)) {
        std::vector<const Row*> joined(added.rbegin(), added.rend());
        joined.insert(joined.end(), run.begin(), run.end());
        std::stable_sort(joined.begin(), joined.end(), DateSlotLess);
        run = std::move(joined);
        return;
    }
    for (const Row* rec : added) {
        const int at = PlaceInTeacherRun(
            static_cast<int>(run.size()), [&](int k) -> const jgDaike& { return **run[static_cast<std::size_t>(k)]; },
            order, **rec);
        run.insert(run.begin() + at, rec);
    }
}

// One order's array after inserting the rows of `fresh` one by one: each insert lands in the
// run of rows whose teacher compares equal to its own, so the runs are built apart and joined.
std::vector<Row> BulkOrder(const std::vector<Row>& held, std::vector<const Row*> fresh, int order) {
    auto teacherLess = [&](const Row* a, const Row* b) {
        return CompareKey(TeacherOf(**a, order), TeacherOf(**b, order)) < 0;
    };
    std::stable_sort(fresh.begin(), fresh.end(), teacherLess);
    std::vector<Row> out;
    out.reserve(held.size() + fresh.size());
    std::size_t h = 0;
    for (std::size_t f = 0; f < fresh.size();) {
        const std::string& teacher = TeacherOf(**fresh[f], order);
        std::size_t fEnd = f + 1;
        while (fEnd < fresh.size() && CompareKey(TeacherOf(**fresh[fEnd], order), teacher) == 0) ++fEnd;
        while (h < held.size() && CompareKey(TeacherOf(*held[h], order), teacher) < 0) out.push_back(held[h++]);
        std::vector<const Row*> run;
        while (h < held.size() && CompareKey(TeacherOf(*held[h], order), teacher) == 0) run.push_back(&held[h++]);
        MergeTeacherRun(run, std::vector<const Row*>(fresh.begin() + static_cast<std::ptrdiff_t>(f),
                                                      fresh.begin() + static_cast<std::ptrdiff_t>(fEnd)),
                        order);
        for (const Row* r : run) out.push_back(*r);
        f = fEnd;
    }
    while (h < held.size()) out.push_back(held[h++]);
    return out;
}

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
// Only the class order has a key the shared searches can use; the date order is walked.
const OrderKeys<FJ, 2> kFangjiaKeys{{
    {{}, InsertRule::BeforeEqual},
    {{ByField<&FJ::banji>}, InsertRule::BeforeEqual},
}};

// Sign of (row date - sought date): 0 when equal, -1 when the row is earlier, 1 when
// later or not comparable.
int DateSign(const DateTime& row, const DateTime& sought) {
    if (row == sought) return 0;
    return row < sought ? -1 : 1;
}

// Bisection that also gives, when nothing equal is met, the place where the key would
// begin.
template <class CmpAt>
int BisectOrPlace(int n, CmpAt cmp, int* place) {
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
    *place = lo;
    return -1;
}

// Bisect on the first key, step back to the start of its run (or take the place where
// it would begin), then walk past the smaller rows phase by phase: each phase skips the
// rows that are smaller in one more field while the fields before it stay equal.
template <class FirstCmp, class FirstEq, class... Phases>
int FangjiaInsertPlace(const std::vector<jgFangjia>& rows, FirstCmp firstCmp, FirstEq firstEq, Phases... phases) {
    const int n = static_cast<int>(rows.size());
    int place = n;
    int i = BisectOrPlace(n, [&](int k) { return firstCmp(rows[static_cast<std::size_t>(k)]); }, &place);
    if (i >= 0) {
        while (i > 0 && firstEq(rows[static_cast<std::size_t>(i - 1)])) --i;
    } else {
        i = place;
    }
    auto skip = [&](auto phase) {
        while (i < n && phase(rows[static_cast<std::size_t>(i)])) ++i;
    };
    (skip(phases), ...);
    return i;
}

}  // namespace

int DaikeIndex::Insert(const jgDaike& rec) {
    const Row row = std::make_shared<const jgDaike>(rec);
    std::vector<Row>& byQ = rows_[kByQTeacher];
    byQ.insert(byQ.begin() + DaikeInsertPlace(byQ, kByQTeacher, rec), row);
    std::vector<Row>& byD = rows_[kByDTeacher];
    const int at = DaikeInsertPlace(byD, kByDTeacher, rec);
    byD.insert(byD.begin() + at, row);
    return at;
}

void DaikeIndex::InsertMany(const std::vector<jgDaike>& recs) {
    if (recs.empty()) return;
    std::vector<Row> made;
    made.reserve(recs.size());
    for (const jgDaike& r : recs) made.push_back(std::make_shared<const jgDaike>(r));
    std::vector<const Row*> fresh;
    fresh.reserve(made.size());
    for (const Row& r : made) fresh.push_back(&r);
    for (int order : {kByQTeacher, kByDTeacher})
        rows_[static_cast<std::size_t>(order)] = BulkOrder(Rows(order), fresh, order);
}

DaikeIndex DaikeIndex::Select(const std::function<bool(const jgDaike&)>& keep) const {
    std::vector<const Row*> kept;
    for (const Row& r : Rows(kByDTeacher))
        if (keep(*r)) kept.push_back(&r);
    DaikeIndex out;
    if (kept.empty()) return out;
    for (int order : {kByQTeacher, kByDTeacher})
        out.rows_[static_cast<std::size_t>(order)] = BulkOrder({}, kept, order);
    return out;
}

DaikeIndex DaikeIndex::Pick(const std::vector<int>& rows) const {
    std::vector<const Row*> picked;
    picked.reserve(rows.size());
    for (int i : rows) picked.push_back(&Rows(kByQTeacher).at(static_cast<std::size_t>(i)));
    DaikeIndex out;
    if (picked.empty()) return out;
    for (int order : {kByQTeacher, kByDTeacher})
        out.rows_[static_cast<std::size_t>(order)] = BulkOrder({}, picked, order);
    return out;
}

int DaikeIndex::FindIn(int order, const std::string& teacher, const DateTime& riqi, const Timeslice& ts) const {
    const std::vector<Row>& rows = Rows(order);
    const int hit = TeacherHit(rows, order, teacher);
    if (hit < 0) return -1;
    auto at = [&](int k) -> const jgDaike& { return *rows[static_cast<std::size_t>(k)]; };
    auto matches = [&](int k) { return at(k).riqi == riqi && at(k).ts.GetCode() == ts.GetCode(); };
    const int n = static_cast<int>(rows.size());
    for (int k = hit; k < n && TeacherOf(at(k), order) == teacher; ++k)
        if (matches(k)) return k;
    for (int k = hit - 1; k >= 0 && TeacherOf(at(k), order) == teacher; --k)
        if (matches(k)) return k;
    return -1;
}

int DaikeIndex::Find(const std::string& qTeacher, const DateTime& riqi, const Timeslice& ts) const {
    return FindIn(kByQTeacher, qTeacher, riqi, ts);
}

int DaikeIndex::HasDTeacherAt(const std::string& dTeacher, const DateTime& riqi, const Timeslice& ts) const {
    return FindIn(kByDTeacher, dTeacher, riqi, ts) >= 0 ? 1 : 0;
}

int DaikeIndex::Contains(const jgDaike& rec) const { return Find(rec.qTeacher, rec.riqi, rec.ts) >= 0 ? 1 : 0; }

int DaikeIndex::Delete(const jgDaike& rec) {
    const int i = Find(rec.qTeacher, rec.riqi, rec.ts);
    if (i < 0) return -1;
    // The substitute order holds the very record the search met; another record of the same
    // fields (a key held twice) is not it.
    const Row stored = Rows(kByQTeacher)[static_cast<std::size_t>(i)];
    std::vector<Row>& subs = rows_[kByDTeacher];
    const int first = FindFirstByDTeacher(stored->DTeacher);
    if (first < 0) return -1;
    const int n = static_cast<int>(subs.size());
    for (int j = first; j < n && subs[static_cast<std::size_t>(j)]->DTeacher == stored->DTeacher; ++j) {
        if (subs[static_cast<std::size_t>(j)] != stored) continue;
        EraseAtChecked(rows_[kByQTeacher], i);
        EraseAtChecked(subs, j);
        return j;
    }
    return -1;
}

bool DaikeIndex::HasFixedPlace(const jgDaike& rec) const {
    for (int order : {kByQTeacher, kByDTeacher}) {
        const std::vector<Row>& rows = Rows(order);
        const std::string& teacher = TeacherOf(rec, order);
        std::vector<const jgDaike*> run{&rec};
        const int first = RunFirst(TeacherHit(rows, order, teacher), TeacherCmpAt(rows, order, teacher));
        for (std::size_t k = first < 0 ? rows.size() : static_cast<std::size_t>(first);
             k < rows.size() && TeacherOf(*rows[k], order) == teacher; ++k) {
            if (rows[k]->riqi == rec.riqi && rows[k]->ts.GetCode() == rec.ts.GetCode()) return false;
            run.push_back(rows[k].get());
        }
        if (!DatesStrictlyOrdered(run)) return false;
    }
    return true;
}

int DaikeIndex::FindFirstIn(int order, const std::string& teacher) const {
    const std::vector<Row>& rows = Rows(order);
    return RunFirst(TeacherHit(rows, order, teacher), TeacherCmpAt(rows, order, teacher));
}

int DaikeIndex::FindLastIn(int order, const std::string& teacher) const {
    const std::vector<Row>& rows = Rows(order);
    return RunLast(static_cast<int>(rows.size()), TeacherHit(rows, order, teacher), TeacherCmpAt(rows, order, teacher));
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
}

// ---- FangjiaIndex ----

FangjiaIndex::FangjiaIndex() : rows_(kFangjiaKeys) {}

void FangjiaIndex::Insert(const jgFangjia& rec) {
    const int code = rec.ts.GetCode();
    const int atDate = FangjiaInsertPlace(
        rows_.Rows(ByDate), [&](const FJ& r) { return DateSign(r.riqi, rec.riqi); },
        [&](const FJ& r) { return r.riqi == rec.riqi; },  //
        [&](const FJ& r) { return r.riqi < rec.riqi; },
        [&](const FJ& r) { return r.riqi == rec.riqi && r.ts.GetCode() < code; },
        [&](const FJ& r) {
            return r.riqi == rec.riqi && r.ts.GetCode() == code && CompareKey(r.banji, rec.banji) < 0;
        });
    rows_.InsertAt(ByDate, atDate, rec);
    const int atBanji = FangjiaInsertPlace(
        rows_.Rows(ByBanji), [&](const FJ& r) { return CompareKey(r.banji, rec.banji); },
        [&](const FJ& r) { return r.banji == rec.banji; },  //
        [&](const FJ& r) { return CompareKey(r.banji, rec.banji) < 0; },
        [&](const FJ& r) { return r.banji == rec.banji && r.riqi < rec.riqi; },
        [&](const FJ& r) { return r.banji == rec.banji && r.riqi == rec.riqi && r.ts.GetCode() < code; });
    rows_.InsertAt(ByBanji, atBanji, rec);
}

int FangjiaIndex::Find(const jgFangjia& rec) const {
    const std::vector<FJ>& rows = rows_.Rows(ByDate);
    const int n = static_cast<int>(rows.size());
    int i = BisectFind(n, [&](int k) { return DateSign(rows[static_cast<std::size_t>(k)].riqi, rec.riqi); });
    if (i < 0) return -1;
    auto at = [&](int k) -> const FJ& { return rows[static_cast<std::size_t>(k)]; };
    const int code = rec.ts.GetCode();
    // Towards the slot code, within the rows of the date.
    int c = CompareInt(at(i).ts.GetCode(), code);
    if (c != 0) {
        const int step = c < 0 ? 1 : -1;
        do {
            i += step;
            if (i < 0 || i >= n || !(at(i).riqi == rec.riqi)) return -1;
        } while (at(i).ts.GetCode() != code);
    }
    // Towards the class, within the rows of the date and slot.
    c = CompareKey(at(i).banji, rec.banji);
    if (c != 0) {
        const int step = c < 0 ? 1 : -1;
        do {
            i += step;
            if (i < 0 || i >= n || !(at(i).riqi == rec.riqi) || at(i).ts.GetCode() != code) return -1;
        } while (at(i).banji != rec.banji);
    }
    return i;
}

int FangjiaIndex::FindByBanji(const jgFangjia& rec) const {
    const std::vector<FJ>& rows = rows_.Rows(ByBanji);
    const int n = static_cast<int>(rows.size());
    int i = rows_.Find(ByBanji, rec);
    if (i < 0) return -1;
    auto at = [&](int k) -> const FJ& { return rows[static_cast<std::size_t>(k)]; };
    // Towards the date, within the rows of the class.
    int c = DateSign(at(i).riqi, rec.riqi);
    if (c != 0) {
        const int step = c < 0 ? 1 : -1;
        do {
            i += step;
            if (i < 0 || i >= n || at(i).banji != rec.banji) return -1;
        } while (!(at(i).riqi == rec.riqi));
    }
    // Towards the slot code, within the rows of the class and date.
    const int code = rec.ts.GetCode();
    c = CompareInt(at(i).ts.GetCode(), code);
    if (c != 0) {
        const int step = c < 0 ? 1 : -1;
        do {
            i += step;
            if (i < 0 || i >= n || at(i).banji != rec.banji || !(at(i).riqi == rec.riqi)) return -1;
        } while (at(i).ts.GetCode() != code);
    }
    return i;
}

int FangjiaIndex::FindFirstByBanji(const std::string& banji) const {
    FJ p;
    p.banji = banji;
    return rows_.FindFirst(ByBanji, p);
}

int FangjiaIndex::FindLastByBanji(const std::string& banji) const {
    FJ p;
    p.banji = banji;
    return rows_.FindLast(ByBanji, p);
}

jgFangjia FangjiaIndex::GetAt(int i) const { return rows_.At(ByDate, i); }
jgFangjia FangjiaIndex::GetAtByBanji(int i) const { return rows_.At(ByBanji, i); }
int FangjiaIndex::GetCount() const { return rows_.Count(); }

void FangjiaIndex::RemoveAt(int order, int i) { rows_.RemoveAt(order, i); }

void FangjiaIndex::RemoveAll() { rows_.RemoveAll(); }
