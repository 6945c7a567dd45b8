/*
 * Builds generated schools that a run can place in full, and checks finished runs.
 * BuildGeneratedSchool draws one hidden week per grade in which no subject repeats at a period on
 * neighbouring days. Each class takes that week turned by its index, so teachers shared by
 * neighbouring classes never clash. It bars each teacher from one slot the hidden week leaves free
 * and sets daily limits the week already meets. GeneratedEngine prepares an engine over every
 * class, and RunDigest hashes a finished timetable and its log into a comparable string.
 * CheckRunInvariants returns one message per broken rule, using flat hash tables keyed by small
 * integer tuples that TextIds hands out.
 */
#include "support/generated_school.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "document/course_doc.h"
#include "engine/paike_checks.h"
#include "model/identifiers.h"
#include "platform/text.h"
#include "engine/phases2_invariants.h"

namespace {

constexpr int kDays = 5;
// Regular slots are indexed 0 to 39 as day * kRegular + j; see RegularSlot for j.
constexpr int kRegular = 8;  // regular periods a day: 4 morning, 4 afternoon
// 6+5+5+4+4+4+3+3 = 34 lessons in 40 regular slots, so a hidden week has six empty places.
constexpr int kCounts[8] = {6, 5, 5, 4, 4, 4, 3, 3};  // subjects S01..S08, 34 lessons

// Zero-padded to `width` digits, never cut: Id("T", 12, 4) gives "T0012", Id("", 3, 2) gives "03".
std::string Id(const char* prefix, int n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%0*d", prefix, width, n);
    return buf;
}

// j 0-3 are morning periods 1-4 (half-day 1), j 4-7 afternoon periods 1-4 (half-day 2): j = 5
// gives {day, 2, 2}.
Timeslice RegularSlot(int day, int j) { return j < 4 ? Timeslice{day, j + 1, 1} : Timeslice{day, j - 3, 2}; }

// Subjects whose teachers take three neighbouring classes; the others take two.
bool TakesThree(int s) { return s == 2 || s == 3; }

// The hidden week of a grade: week[d][j] = subject index or -1. No subject stands at the
// same period on two cyclically neighbouring days, so classes turned by one day apart
// never need their shared teacher twice at once; a subject taught to three classes stands
// at most once at each period (days two apart are neighbours of the third class).
std::vector<std::vector<int>> HiddenWeek(std::mt19937& gen) {
    std::vector<int> items;
    for (int s = 0; s < 8; ++s) items.insert(items.end(), kCounts[s], s);
    // Pads to all 40 places with -1, the empty mark, which the repair loop never counts as a
    // clash.
    items.resize(kDays * kRegular, -1);
    std::shuffle(items.begin(), items.end(), gen);
    // Days wrap: at(5, j) is day 0, so the last day neighbours the first, as the class rotation
    // needs.
    auto at = [&](int d, int j) -> int& { return items[static_cast<std::size_t>(((d + kDays) % kDays) * kRegular + j)]; };
    for (int round = 0;; ++round) {
        // The repair is random and bounded; a seed it cannot settle in 100000 swaps throws.
        if (round == 100000) throw std::logic_error("no hidden week found");
        std::vector<int> bad;
        for (int d = 0; d < kDays; ++d)
            for (int j = 0; j < kRegular; ++j)
                if (at(d, j) >= 0 && (at(d, j) == at(d + 1, j) || (TakesThree(at(d, j)) && at(d, j) == at(d + 2, j))))
                    bad.push_back(d * kRegular + j);
        if (bad.empty()) break;
        // Swaps a random bad place with any place, an empty one or itself included; swaps keep
        // every subject's count.
        const int a = bad[gen() % bad.size()];
        const int b = static_cast<int>(gen() % items.size());
        std::swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]);
    }
    std::vector<std::vector<int>> week(kDays, std::vector<int>(kRegular));
    for (int d = 0; d < kDays; ++d)
        for (int j = 0; j < kRegular; ++j) week[d][j] = at(d, j);
    return week;
}

}  // namespace

// Every random draw comes from `gen` in a fixed order, so one seed and class count always build
// the same school.
void BuildGeneratedSchool(SchoolDoc& doc, int classes, std::uint32_t seed) {
    std::mt19937 gen(seed);
    doc.Week(kDays, 1, 4, 4, 2);
    for (int s = 1; s <= 8; ++s) doc.Subject(Id("S", s, 2), 1, Id("科目", s, 2));
    doc.Subject("S09", 2, "早读").Subject("S10", 3, "晚自习");
    // Classes are split into grades of eight, the last taking the remainder: 20 classes make
    // grades of 8, 8 and 4.
    const int grades = (classes + 7) / 8;
    doc.RoomType("R01", "实验室");
    doc.HeadTeacherSlot(Timeslice{1, 1, 1}).HeadTeacherSlot(Timeslice{3, 1, 1});
    int teacher = 0;
    for (int g = 1; g <= grades; ++g) {
        const std::string grade = Id("G", g, 2);
        doc.Grade(grade);
        const int n = std::min(8, classes - (g - 1) * 8);
        // Class sizes of 36 to 50, drawn before the hidden week; changing that order changes every
        // later draw.
        for (int k = 1; k <= n; ++k) doc.Class(grade + Id("", k, 2), 36 + static_cast<int>(gen() % 15));
        // Only S05 (index 4) needs a room of type R01.
        for (int s = 0; s < 8; ++s) doc.GradeCourse(grade, Id("S", s + 1, 2), kCounts[s], s == 4 ? "R01" : "");
        // Four 50-seat rooms per grade, which seat any class (at most 50); ids such as R010005
        // start with the type id the checker matches.
        for (int r = 1; r <= 4; ++r) doc.Room("R01" + Id("", (g - 1) * 4 + r, 4), 50);
        doc.GradeCourse(grade, "S09", 3).GradeCourse(grade, "S10", 2);
        // The week is drawn per grade, so grades differ.
        const auto week = HiddenWeek(gen);
        std::string oddTeacher, evenTeacher;
        // Class k (0-based) takes hidden day (d + k) on day d.
        for (int s = 0; s < 8; ++s) {
            // S03 and S04 teachers take classes k..k+2, the rest take pairs. Class m takes hidden
            // day d+m, so classes of one teacher see hidden days one or two apart, which the
            // hidden week keeps free of that subject at any shared period. A full grade of eight
            // splits into 0-2, 3-5 and 6-7.
            const int step = TakesThree(s) ? 3 : 2;
            for (int k = 0; k < n; k += step) {
                // Teacher numbers run on across grades and subjects, so no teacher serves two
                // grades.
                const std::string t = Id("T", ++teacher, 4);
                doc.Teacher(t);
                std::set<int> busy;  // slot codes the hidden week gives this teacher
                const std::string subject = Id("S", s + 1, 2);
                // In a full grade the S08 pair of classes 7 and 8 becomes one combined item, in
                // both the stored and the working table, instead of two selections.
                const bool combined = n == 8 && k == 6 && s == 7;  // classes 7 and 8 share S08
                if (combined) {
                    const std::string id = "H" + grade;
                    const std::string c7 = grade + "07", c8 = grade + "08";
                    for (HebankeIndex* h : {&doc.Mut().Hebanke.stored, &doc.Mut().Hebanke.working}) {
                        h->InsertT(jgHebankeT{id, t, subject, kCounts[s], 2, {}});
                        h->InsertB(jgHebankeB{id, c7});
                        h->InsertB(jgHebankeB{id, c8});
                    }
                }
                // Kept for the odd/even item of class 1 below; only full grades use them.
                if (n == 8 && k == 0 && s == 6) oddTeacher = t;
                // Only the first class of each S01 pair (01, 03, 05, 07) gets a head teacher, its
                // S01 teacher.
                if (s == 0) doc.HeadTeacher(grade + Id("", k + 1, 2), t);  // the first class of the pair
                if (n == 8 && k == 0 && s == 5) evenTeacher = t;
                for (int m = k; m < std::min(n, k + step); ++m) {
                    // Class 1 takes S07 as the odd half of an odd/even item.
                    if (!combined && !(n == 8 && m == 0 && s == 6))
                        doc.Xuanke(t, grade + Id("", m + 1, 2), subject, kCounts[s]);
                    // Busy slots are recorded for every class of the group, those taught through
                    // the combined or odd/even item included.
                    for (int d = 0; d < kDays; ++d)
                        for (int j = 0; j < kRegular; ++j)
                            if (week[static_cast<std::size_t>((d + m) % kDays)][static_cast<std::size_t>(j)] == s)
                                busy.insert(RegularSlot(d + 1, j).GetCode());
                }
                // From a random one of the 40 regular slots, the scan takes the first slot free of
                // this teacher's hidden lessons and bars it (tag 4). At most 18 slots are busy (6
                // lessons times 3 classes), so each teacher gets exactly one barred slot.
                const int start = static_cast<int>(gen() % (kDays * kRegular));
                for (int i = 0; i < kDays * kRegular; ++i) {
                    const int x = (start + i) % (kDays * kRegular);
                    const Timeslice ts = RegularSlot(x / kRegular + 1, x % kRegular);
                    if (busy.count(ts.GetCode())) continue;
                    doc.Mut().TeacherResKepai.working.Insert(jgTeacherResKepai{t, ts, 4});
                    doc.Mut().TeacherResKepai.stored.Insert(jgTeacherResKepai{t, ts, 4});
                    break;
                }
            }
        }
        // Daily limits of S01, S03, S04 and S05: the most lessons the hidden week gives
        // them on one day, so every class's turned week keeps to them.
        for (int s : {0, 2, 3, 4}) {
            // `most` is the largest count of the subject on one hidden day: counts 2,1,1,1,1 give
            // a limit of 2 on every day. Each class's week is the hidden week with its days
            // turned, so it keeps to this limit.
            int most = 0;
            for (int d = 0; d < kDays; ++d)
                most = std::max(most, static_cast<int>(std::count(week[static_cast<std::size_t>(d)].begin(),
                                                                  week[static_cast<std::size_t>(d)].end(), s)));
            for (int d = 1; d <= kDays; ++d)
                for (auto* t : {&doc.Mut().SubjectResDayNum.stored, &doc.Mut().SubjectResDayNum.working})
                    t->Insert(jgSubjectResDayNum{grade, Id("S", s + 1, 2), d, 0, 0, 0, most});
        }
        if (n == 8) {
            // S07 in odd weeks, S06 (by its other teacher's colleague) in even weeks.
            const std::string id = "D" + grade;
            // Class 01 takes S07's 3 lessons as the odd half, taught by its S07 teacher, and the
            // even half as S06, taught by its S06 teacher.
            doc.Danshuangke(jgDanshuangKeB{id, grade + "01", kCounts[6]}, jgDanshuangKeT{id, oddTeacher, "S07", 1, {}},
                            jgDanshuangKeT{id, evenTeacher, "S06", 2, {}});
        }
        doc.Liantang(grade, "S02", 1, 2);
        // Each class gets its own two teachers for S09 and S10, so those lessons never share a
        // teacher between classes.
        for (int k = 0; k < n; ++k) {
            const std::string banji = grade + Id("", k + 1, 2);
            const std::string r = Id("T", ++teacher, 4), e = Id("T", ++teacher, 4);
            doc.Teacher(r).Teacher(e);
            doc.Xuanke(r, banji, "S09", 3).Xuanke(e, banji, "S10", 2);
        }
    }
}

std::unique_ptr<CoursePaike> GeneratedEngine(SchoolDoc& doc) {
    auto e = std::make_unique<CoursePaike>(&doc);
    const BanjiInfoIndex& classes = doc.Data().BanjiInfo.working;
    // Every working class is ticked before Reset, so the run covers the whole school.
    for (int i = 0; i < classes.GetCount(); ++i) e->m_Banji.Insert(classes.GetAt(i));
    e->SetRandom(std::make_unique<CountingRandom>());
    e->Reset();
    return e;
}

std::string RunDigest(const CoursePaike& e) {
    // 64-bit FNV-1a over every working row, last to first, and then the log.
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto add = [&h](const std::string& text) {
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
        // A 0xff byte ends each field; it never occurs in UTF-8 text, so "ab"+"c" and "a"+"bc"
        // hash apart.
        h = (h ^ 0xffu) * 1099511628211ull;  // field separator
    };
    const CourseAllIndex& work = e.m_pWorkDoc->Data().CourseAll.working;
    for (int i = work.GetCount() - 1; i >= 0; --i) {
        const jgCourseAll& l = work.GetAtById(i);
        for (const std::string* f : {&l.id, &l.banji, &l.subject, &l.teacher}) add(*f);
        add(std::to_string(l.ts.GetCode()));
        for (const std::string* f : {&l.JiaoshiBanji, &l.hebanid, &l.DanshuangID}) add(*f);
        add(std::to_string(l.type) + "/" + std::to_string(l.ds) + "/" + std::to_string(l.lock));
    }
    add(e.m_Progress.GetLog());
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    // Result like "34/40 " followed by 16 hex digits: placed, total and hash, so two runs compare
    // as strings.
    return std::to_string(e.m_Progress.placed.load()) + "/" + std::to_string(e.m_Progress.total.load()) + " " + buf;
}

namespace {

int SumNum(const TeacherXuankeIndex& t) {
    int n = 0;
    // The lessons still left to place in a selection table, its rows' `num` summed.
    for (int i = 0; i < t.GetCount(); ++i) n += t.GetAt(i).num;
    return n;
}

std::string Describe(const jgCourseAll& l) {
    return l.id + " " + l.banji + " " + l.subject + " " + l.teacher + " @" + std::to_string(l.ts.GetCode());
}

// Open-addressing hash table (linear probing, at most half full): no allocation per key,
// so the checker's tallies stay compact and its time grows with the rows.
template <class Key, class Value, class Hash>
class FlatTable {
public:
    void reserve(std::size_t n) {
        // Keeps the table at most half full for `n` keys, so later inserts of up to `n` keys do
        // not rehash.
        if (2 * n > slots_.size()) Rehash(n);
    }
    // The value of key, inserted as Value{} when absent; second: whether it was absent.
    std::pair<Value*, bool> Emplace(const Key& key) {
        // The first insert into an empty table rehashes to 16 slots. Growth comes before the
        // probe, so at least half the slots stay free and the probe below always ends.
        if (2 * (size_ + 1) > slots_.size()) Rehash(size_ + 1);
        for (std::size_t i = Hash{}(key) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                ++size_;
                return {&s.value, true};
            }
            // An existing key keeps its value; `second` is false.
            if (s.key == key) return {&s.value, false};
        }
    }
    Value& operator[](const Key& key) { return *Emplace(key).first; }
    bool Insert(const Key& key) { return Emplace(key).second; }
    const Value* Find(const Key& key) const {
        // No slot yet: nothing was inserted.
        if (slots_.empty()) return nullptr;
        for (std::size_t i = Hash{}(key) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            // Keys are never removed, so a free slot ends every probe chain.
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };
    // Capacity is the smallest power of two of at least 16 and 2n, so `& mask_` replaces a modulo.
    // Since cap >= 2n and n is above the old size, the reinserting Emplace calls never rehash
    // again.
    void Rehash(std::size_t n) {
        std::size_t cap = 16;
        while (cap < 2 * n) cap <<= 1;
        std::vector<Slot> old(cap);
        old.swap(slots_);
        mask_ = cap - 1;
        size_ = 0;
        for (const Slot& s : old)
            if (s.used) *Emplace(s.key).first = s.value;
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

// Dense numbers for the texts of the lessons (classes, teachers, subjects, ids), so that
// every tally is keyed by a few integers and each text is hashed once per pass.
class TextIds {
public:
    explicit TextIds(std::size_t expected) { ids_.reserve(expected); }
    // The number of a text that outlives the checker's pass (a field of a lesson row).
    int Of(std::string_view text) {
        const auto [id, added] = ids_.Emplace(text);
        if (added) *id = next_++;
        return *id;
    }
    // Numbers the text; false when it had a number already.
    bool Add(std::string_view text) {
        const auto [id, added] = ids_.Emplace(text);
        if (added) *id = next_++;
        return added;
    }
    // The number of any text, or -1 when no lesson has it (so nothing is counted for it).
    int Find(std::string_view text) const {
        const int* id = ids_.Find(text);
        return id ? *id : -1;
    }

private:
    // Keys are views into the lesson rows' strings, so those rows must not move or change while
    // the numbers are in use.
    FlatTable<std::string_view, int, std::hash<std::string_view>> ids_;
    int next_ = 0;
};

struct IntKey {
    // Up to four integers; unused ones stay 0, and each map uses one fixed layout, so shorter keys
    // never meet longer ones.
    int a = 0, b = 0, c = 0, d = 0;
    bool operator==(const IntKey&) const = default;
};
struct IntKeyHash {
    std::size_t operator()(const IntKey& k) const {
        // Each value is mixed in by an odd multiplier and a high-to-low xor shift, so the low bits
        // that `mask_` keeps depend on all four fields.
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (const int v : {k.a, k.b, k.c, k.d}) {
            h ^= static_cast<std::uint32_t>(v);
            h *= 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        return static_cast<std::size_t>(h);
    }
};
template <class V>
using IntMap = FlatTable<IntKey, V, IntKeyHash>;
using IntSet = FlatTable<IntKey, char, IntKeyHash>;

template <class V>
V Tally(const IntMap<V>& m, const IntKey& key) {
    // Absent keys count as V{}, 0 for the tallies, which is how a text numbered -1 counts nothing.
    const V* v = m.Find(key);
    return v ? *v : V{};
}

// The rows at each key, as chains through the rows' positions: no list per key.
class RowsByKey {
public:
    // One `next_` link per row: each row may be added once, under one key.
    explicit RowsByKey(std::size_t rows) : next_(rows, -1) { heads_.reserve(rows); }
    void Add(const IntKey& key, int row) {
        const auto [head, added] = heads_.Emplace(key);
        // Prepends: rows 3 then 7 at one key give head 7, next_[7] = 3 and next_[3] = -1, so At
        // yields 7 then 3.
        next_[static_cast<std::size_t>(row)] = added ? -1 : *head;
        *head = row;
    }
    // The rows at key (scratch is reused between calls).
    const std::vector<const jgCourseAll*>& At(const IntKey& key, const std::vector<const jgCourseAll*>& rows,
                                              std::vector<const jgCourseAll*>& scratch) const {
        // The result is `scratch` itself, overwritten by the next call.
        scratch.clear();
        if (const int* head = heads_.Find(key))
            for (int r = *head; r >= 0; r = next_[static_cast<std::size_t>(r)]) scratch.push_back(rows[static_cast<std::size_t>(r)]);
        return scratch;
    }

private:
    IntMap<int> heads_;
    std::vector<int> next_;
};

// Lessons sharing a class, teacher or room at one slot: one lesson, the rows of one
// combined lesson (teachers and rooms only), or at most two odd/even rows of different ds.
bool SharingAllowed(const std::vector<const jgCourseAll*>& rows, bool allowCombined) {
    // A slot with one row or none is never a clash.
    if (rows.size() <= 1) return true;
    // With allowCombined, any number of rows of one combined item share the slot; classes are
    // checked without it, so two combined rows of one class clash.
    if (allowCombined && std::all_of(rows.begin(), rows.end(), [&](const jgCourseAll* l) {
            return l->type == 2 && l->hebanid == rows[0]->hebanid;
        }))
        return true;
    // Exactly two odd/even rows with different ds share the slot: ds 1 with ds 2 passes, two rows
    // of ds 1 or three rows do not.
    if (rows.size() == 2 && rows[0]->type == 3 && rows[1]->type == 3 && rows[0]->ds != rows[1]->ds) return true;
    return false;
}


// Lesson unit of a row: a combined or odd/even lesson counts once at its slot.
std::pair<int, int> Unit(TextIds& texts, const jgCourseAll& l) {
    // The kind comes first, so a combined id and a lesson id with the same text number stay
    // different units.
    return l.type == 2 ? std::pair{2, texts.Of(l.hebanid)}
         : l.type == 3 ? std::pair{3, texts.Of(l.DanshuangID)}
                       : std::pair{1, texts.Of(l.id)};
}

// The counting rules over the finished timetable, each looked at where the run added a
// lesson: a row of a rule table is broken when the lessons it counts exceed its limit.
// Every count comes from tallies made in one pass over the timetable.
void CheckRuleTables(const CoursePaike& e, const std::vector<const jgCourseAll*>& added, TextIds& texts,
                     std::vector<std::string>& out) {
    const CourseDocData& d = e.m_pWorkDoc->Data();
    const CourseAllIndex& work = d.CourseAll.working;
    const int zaodu = e.Opt(e.m_bAddZaoduNum), wanzixi = e.Opt(e.m_bAddWanzixiNum);
    // Half-days 1 and 2 always count toward a teacher's day; half-day 0 only with the zaodu option
    // nonzero, half-day 3 only with the wanzixi option nonzero.
    auto countedHalf = [&](int wubie) {
        return (wubie == 1 || wubie == 2) || (wubie == 0 && zaodu) || (wubie == 3 && wanzixi);
    };
    // Rows of a class and subject by day, by day and half-day, by half-day and period, by
    // half-day; units of a subject at a slot; rows of a teacher at a slot; a teacher's
    // counted slots of a day.
    const std::size_t n = static_cast<std::size_t>(work.GetCount());
    // Each map holds one counter per key, filled in the single pass below and read only by Tally.
    IntMap<int> onDay, inHalf, atPeriod, inWubie, teacherAt, unitsAt, teacherDaySlots;
    IntSet units, teacherSlots;
    for (auto* m : {&onDay, &inHalf, &atPeriod, &inWubie, &teacherAt, &unitsAt, &teacherDaySlots}) m->reserve(n);
    units.reserve(n);
    teacherSlots.reserve(n);
    for (int i = 0; i < work.GetCount(); ++i) {
        const jgCourseAll& x = work.GetAtById(i);
        const int banji = texts.Of(x.banji), subject = texts.Of(x.subject), teacher = texts.Of(x.teacher);
        const int code = x.ts.GetCode();
        ++onDay[{banji, subject, x.ts.day}];
        ++inHalf[{banji, subject, x.ts.day, x.ts.wubie}];
        ++atPeriod[{banji, subject, x.ts.wubie, x.ts.period}];
        ++inWubie[{banji, subject, x.ts.wubie}];
        const auto [kind, unit] = Unit(texts, x);
        // `units` keeps each subject's unit at a slot once, so a combined lesson of three classes
        // adds 1 to unitsAt, not 3.
        if (units.Insert({subject, code, kind, unit})) ++unitsAt[{subject, code}];
        ++teacherAt[{teacher, code}];
        // A teacher's slot counts once a day, so combined rows with one teacher count as one
        // lesson.
        if (countedHalf(x.ts.wubie) && teacherSlots.Insert({teacher, x.ts.day, code}))
            ++teacherDaySlots[{teacher, x.ts.day}];
    }
    // Exclusion rows by grade and by teacher, in table order.
    const SubjectResDayHuchiIndex& hc = d.SubjectResDayHuchi.working;
    std::map<std::string, std::vector<jgSubjectResDayHuchi>> huchiByGrade;
    for (int i = 0; i < hc.GetCount(); ++i) {
        const jgSubjectResDayHuchi r = hc.GetAt(i);
        // Rows are copied, so the lists stay valid whatever the index does later.
        huchiByGrade[r.grade].push_back(r);
    }
    const TeacherResKejieHuchiIndex& th = d.TeacherResKejieHuchi.working;
    std::map<std::string, std::vector<std::string>> teacherExclusive;  // partners in table order
    for (int i = 0; i < th.GetCount(); ++i) {
        const jgTeacherResKejieHuchi r = th.GetAt(i);
        teacherExclusive[r.teacher1].push_back(r.teacher2);
        // Partners are listed both ways; a row pairing a teacher with itself is listed once.
        if (r.teacher2 != r.teacher1) teacherExclusive[r.teacher2].push_back(r.teacher1);
    }
    // Only lessons the run added are judged, but the tallies include kept lessons. A breach is
    // reported once for each added lesson it involves.
    for (const jgCourseAll* lesson : added) {
        const jgCourseAll& l = *lesson;
        const std::string grade = GetParentId(l.banji);
        const Timeslice ts = l.ts;
        const int banji = texts.Of(l.banji), subject = texts.Of(l.subject), teacher = texts.Of(l.teacher);
        const int dn = d.SubjectResDayNum.working.Find(grade, l.subject, ts.day);
        if (dn >= 0) {
            const jgSubjectResDayNum r = d.SubjectResDayNum.working.GetAt(dn);
            const int onThisDay = Tally(onDay, {banji, subject, ts.day});
            const int inThisHalf = Tally(inHalf, {banji, subject, ts.day, ts.wubie});
            // Half-day 0 has no limit here. With the fixture's G01 S02 row (morning 2, day 3), a
            // third morning S02 lesson gives inThisHalf 3 > 2 and a message.
            const int halfLimit = ts.wubie == 1 ? r.mornum : ts.wubie == 2 ? r.aftnum : ts.wubie == 3 ? r.evenum : 0;
            if ((r.daynum > 0 && onThisDay > r.daynum) || (halfLimit > 0 && inThisHalf > halfLimit))
                out.push_back("subject over its daily limit: " + Describe(l));
        }
        const int wk = d.SubjectResWeekKejieNum.working.FindByGrade(grade, l.subject, ts.wubie, ts.period);
        if (wk >= 0) {
            const int limit = d.SubjectResWeekKejieNum.working.GetAtByGrade(wk).num;
            // Counts the class's lessons of the subject at this half-day and period over the whole
            // week.
            if (limit > 0 && Tally(atPeriod, {banji, subject, ts.wubie, ts.period}) > limit)
                out.push_back("subject over its weekly limit at the period: " + Describe(l));
        }
        const int ww = d.SubjectResWeekWubieNum.working.GetNum(grade, l.subject, ts.wubie);
        if (ww > 0 && Tally(inWubie, {banji, subject, ts.wubie}) > ww)
            out.push_back("subject over its weekly limit in the half-day: " + Describe(l));
        const int q = d.SubjectResQuanxiao.working.Find(l.subject);
        if (q >= 0 && d.SubjectResQuanxiao.working.GetAt(q).tongshinum > 0) {
            // Compares the subject's distinct units at this slot, across the school, with its
            // whole-school limit.
            if (Tally(unitsAt, {subject, ts.GetCode()}) > d.SubjectResQuanxiao.working.GetAt(q).tongshinum)
                out.push_back("whole-school limit broken: " + Describe(l));
        }
        if (const auto rows = huchiByGrade.find(grade); rows != huchiByGrade.end())
            for (const jgSubjectResDayHuchi& r : rows->second) {
                if (r.subject1 != l.subject && r.subject2 != l.subject) continue;
                const std::string& other = r.subject1 == l.subject ? r.subject2 : r.subject1;
                // texts.Find gives -1 for a subject no lesson has, which tallies 0.
                if (Tally(onDay, {banji, texts.Find(other), ts.day}))
                    out.push_back("day-exclusive subjects on one day: " + Describe(l) + " with " + other);
            }
        // Lessons without a teacher skip every teacher rule.
        if (l.teacher.empty()) continue;
        if (const auto others = teacherExclusive.find(l.teacher); others != teacherExclusive.end())
            for (const std::string& other : others->second)
                if (Tally(teacherAt, {texts.Find(other), ts.GetCode()}))
                    out.push_back("exclusive teachers at one slot: " + Describe(l) + " with " + other);
        const int td = d.TeacherResDayNum.working.Find(l.teacher, ts.day);
        // A lesson in a half-day that is not counted breaks no daily limit.
        if (countedHalf(ts.wubie) && td >= 0 && d.TeacherResDayNum.working.GetAt(td).daynum > 0) {
            // A combined lesson is one lesson of its teacher.
            if (Tally(teacherDaySlots, {teacher, ts.day}) > d.TeacherResDayNum.working.GetAt(td).daynum)
                out.push_back("teacher over the daily limit: " + Describe(l));
        }
        // The teacher's half-day and weekly limits, counted as the engine's checks count.
        const int halfLimit = d.TeacherResDayNum.working.GetNum(l.teacher, ts.day, ts.wubie);
        if (halfLimit > 0 && work.CountTeacherInWubie(l.teacher, ts) > halfLimit)
            out.push_back("teacher over the daily limit in the half-day: " + Describe(l));
        const int periodLimit = d.TeacherResWeekKejieNum.working.Get(l.teacher, Timeslice{0, ts.period, ts.wubie}).num;
        if (periodLimit > 0 && work.CountTeacherWeekKejie(l.teacher, ts) > periodLimit)
            out.push_back("teacher over the weekly limit at the period: " + Describe(l));
        const int tw = d.TeacherResWeekWubieNum.working.Find(l.teacher, ts.wubie);
        // No row for the teacher and half-day means no limit.
        const int wubieLimit = tw < 0 ? 0 : d.TeacherResWeekWubieNum.working.GetAt(tw).num;
        if (wubieLimit > 0 && work.CountTeacherWeekWubie(l.teacher, ts) > wubieLimit)
            out.push_back("teacher over the weekly limit in the half-day: " + Describe(l));
    }
}

}  // namespace

// Returns an empty vector when every rule holds. `wholeRun` adds the fixed-period check, which
// holds only after every phase.
std::vector<std::string> CheckRunInvariants(const CCourseDoc& main, const CoursePaike& e, bool wholeRun) {
    std::vector<std::string> out;
    const CourseDocData& d = e.m_pWorkDoc->Data();
    const CourseAllIndex& work = d.CourseAll.working;
    const CourseAllIndex& mainStored = main.Data().CourseAll.stored;
    const CourseAllIndex& mainWorking = main.Data().CourseAll.working;

    const std::size_t rows = static_cast<std::size_t>(work.GetCount());
    TextIds texts(rows);
    // A table of its own, so that only ids count as repeats: a class or teacher text equal to an
    // id never does.
    TextIds ids(rows);
    std::vector<const jgCourseAll*> all, added;
    all.reserve(rows);
    RowsByKey byBanji(rows), byTeacher(rows), byRoom(rows);
    for (int i = 0; i < work.GetCount(); ++i) {
        const jgCourseAll& l = work.GetAtById(i);
        all.push_back(&l);
        // Every id must be exactly five decimal digits.
        if (l.id.size() != 5 || !std::all_of(l.id.begin(), l.id.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.push_back("bad id: " + Describe(l));
        if (!ids.Add(l.id)) out.push_back("id twice: " + Describe(l));
        // A row not among the kept lessons is one the run added; its id must be new to both tables
        // of the main document.
        if (e.m_KeptCourse.FindById(l.id) < 0) {
            added.push_back(&l);
            if (mainStored.FindById(l.id) >= 0 || mainWorking.FindById(l.id) >= 0)
                out.push_back("new lesson reuses an id of the timetable: " + Describe(l));
        }
        // Rows are chained by class, teacher and room at each slot; rows without a teacher or room
        // are not chained for it.
        byBanji.Add({texts.Of(l.banji), l.ts.GetCode()}, i);
        if (!l.teacher.empty()) byTeacher.Add({texts.Of(l.teacher), l.ts.GetCode()}, i);
        if (!l.JiaoshiBanji.empty()) byRoom.Add({texts.Of(l.JiaoshiBanji), l.ts.GetCode()}, i);
    }
    // With the keep option at 1, each kept lesson must still exist with the same slot, class,
    // teacher, room and subject.
    if (e.Opt(e.m_bKeepExisting) == 1)
        for (int i = 0; i < e.m_KeptCourse.GetCount(); ++i) {
            const jgCourseAll& k = e.m_KeptCourse.GetAtById(i);
            const int w = work.FindById(k.id);
            if (w < 0) out.push_back("kept lesson gone: " + Describe(k));
            else if (const jgCourseAll& now = work.GetAtById(w);
                     now.ts != k.ts || now.banji != k.banji || now.teacher != k.teacher ||
                     now.JiaoshiBanji != k.JiaoshiBanji || now.subject != k.subject)
                out.push_back("kept lesson changed: " + Describe(k));
        }

    const SchoolStructure& school = e.m_pWorkDoc->WorkingSchool();
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    std::vector<const jgCourseAll*> scratch;
    for (const jgCourseAll* lesson : added) {
        const jgCourseAll& l = *lesson;
        if (!SharingAllowed(byBanji.At({texts.Of(l.banji), l.ts.GetCode()}, all, scratch), false))
            out.push_back("class twice: " + Describe(l));
        if (!l.teacher.empty() && !SharingAllowed(byTeacher.At({texts.Of(l.teacher), l.ts.GetCode()}, all, scratch), true))
            out.push_back("teacher twice: " + Describe(l));
        if (!l.JiaoshiBanji.empty() &&
            !SharingAllowed(byRoom.At({texts.Of(l.JiaoshiBanji), l.ts.GetCode()}, all, scratch), true))
            out.push_back("room twice: " + Describe(l));
        if (!ContainsTimeslice(school.slots, l.ts)) out.push_back("not a school slot: " + Describe(l));
        const int s = subjects.FindById(l.subject);
        const int kind = s >= 0 ? subjects.GetAt(s).type : 0;
        // Type 2 subjects belong in half-day 0, type 3 in half-day 3, type 4 anywhere (it skips
        // the test), and any other type, or an unknown subject, in 1 or 2.
        const int want = kind == 2 ? 0 : kind == 3 ? 3 : -1;  // regular subjects: half-days 1 and 2
        if (kind != 4 && (want >= 0 ? l.ts.wubie != want : (l.ts.wubie != 1 && l.ts.wubie != 2)))
            out.push_back("wrong half-day for its subject: " + Describe(l));
        if (!l.teacher.empty()) {
            const int t = d.TeacherResKepai.working.Find(l.teacher, l.ts);
            // Tag 4 marks a barred slot, in the teacher rules here and in the subject rules below.
            if (t >= 0 && d.TeacherResKepai.working.GetAt(t).tag == 4)
                out.push_back("teacher barred at the slot: " + Describe(l));
        }
        const int k = d.SubjectResKepai.working.Find(GetParentId(l.banji), l.subject, l.ts);
        if (k >= 0 && d.SubjectResKepai.working.GetAt(k).tag == 4)
            out.push_back("subject barred at the slot: " + Describe(l));
    }
    // Shares `texts`, so the numbers given above are reused.
    CheckRuleTables(e, added, texts, out);
    // Rooms: of the course's classroom type, big enough; locks: head-teacher lessons only.
    PaikeCheckContext ctx;
    ctx.doc = e.m_pWorkDoc;
    IntMap<const std::string*> combinedBiggest;  // greatest member ID
    for (const jgCourseAll* l : added)
        if (l->type == 2) {
            // The entry starts as nullptr; after the loop every combined item at every slot of an
            // added lesson has its member with the greatest id by utf16_compare.
            const std::string*& b = combinedBiggest[{texts.Of(l->hebanid), l->ts.GetCode()}];
            if (!b || b->empty() || utf16_compare(*b, l->banji) < 0) b = &l->banji;
        }
    const TimesliceList& headSlots = d.Banzhuren_guding_timeslice.working;
    for (const jgCourseAll* lesson : added) {
        const jgCourseAll& l = *lesson;
        std::string type;
        if (l.type == 2) {
            const int t = d.Hebanke.working.FindTById(l.hebanid);
            if (t >= 0) type = d.Hebanke.working.GetTAt(t).jiaoshi;
        } else {
            const int g = d.GradeXuanke.working.Find(GetParentId(l.banji), l.subject);
            if (g >= 0) type = d.GradeXuanke.working.GetAt(g).jiaoshi;
        }
        // A course with a room type needs a room and one without needs none; the room id's first
        // three characters must equal the type id, as R010005 does R01.
        if (type.empty() != l.JiaoshiBanji.empty() || (!type.empty() && l.JiaoshiBanji.compare(0, 3, type) != 0))
            out.push_back("room not of the course's type: " + Describe(l) + " " + l.JiaoshiBanji);
        // A combined lesson is seated as its greatest member class, the entry filled above.
        const std::string& seated = l.type == 2 ? *combinedBiggest[{texts.Of(l.hebanid), l.ts.GetCode()}] : l.banji;
        if (!l.JiaoshiBanji.empty() && !IsJiaoshiBanjiBigEnough(ctx, l.JiaoshiBanji, seated))
            out.push_back("room too small: " + Describe(l) + " " + l.JiaoshiBanji);
        // Only ordinary lessons (type 1) of the class's head teacher, at a head-teacher slot, may
        // stay locked.
        if (l.lock != 0) {
            const int h = d.Banzhuren.working.FindByBanji(l.banji);
            if (l.type != 1 || h < 0 || d.Banzhuren.working.GetAt(h).teacher != l.teacher ||
                !ContainsTimeslice(headSlots, l.ts))
                out.push_back("locked lesson that is no head-teacher lesson: " + Describe(l));
        }
    }
    // Consecutive runs: stored, unlocked, whole (adjacent periods of one half-day).
    std::map<std::string, std::vector<int>> runs;  // class, subject, day, half-day -> periods
    for (int i = 0; i < e.m_LiantangCourse.GetCount(); ++i) {
        const jgCourseAll& l = e.m_LiantangCourse.GetAtById(i);
        const int w = work.FindById(l.id);
        if (w < 0) {
            out.push_back("consecutive lesson not stored: " + Describe(l));
            continue;
        }
        if (work.GetAtById(w).lock != 0) out.push_back("consecutive lesson still locked: " + Describe(l));
        // The key joins class, subject and day * 10 + half-day: "G0101/S02/21" is day 2,
        // afternoon.
        runs[l.banji + "/" + l.subject + "/" + std::to_string(l.ts.day * 10 + l.ts.wubie)].push_back(l.ts.period);
    }
    // Runs of one class and rule: on different days, at most cishu of them.
    std::map<std::string, std::set<int>> runDays;  // class/subject/num -> days
    std::map<std::string, int> runCount;
    for (auto& [key, periods] : runs) {
        std::sort(periods.begin(), periods.end());
        // After sorting, the periods must be two or more and contiguous: {2,3} passes, {2,4} and
        // {2,2} fail.
        if (periods.size() < 2 || periods.back() - periods.front() + 1 != static_cast<int>(periods.size()))
            out.push_back("consecutive run broken: " + key);
        const std::string banji = key.substr(0, key.find('/'));
        // Takes the class up to the first '/' and the subject up to the last one.
        const std::string subject = key.substr(banji.size() + 1, key.rfind('/') - banji.size() - 1);
        const int num = static_cast<int>(periods.size());
        // A run's length must match a consecutive rule of its grade and subject.
        const int r = d.SubjectLiantang.working.Find(GetParentId(banji), subject, num);
        if (r < 0) {
            out.push_back("consecutive run of no rule's length: " + key);
            continue;
        }
        const std::string rule = banji + "/" + subject + "/" + std::to_string(num);
        // The day is the key's last part divided by 10.
        runDays[rule].insert(std::stoi(key.substr(key.rfind('/') + 1)) / 10);
        if (++runCount[rule] > d.SubjectLiantang.working.GetAt(r).cishu)
            out.push_back("more consecutive runs than the rule allows: " + rule);
    }
    for (const auto& [rule, days] : runDays)
        if (static_cast<int>(days.size()) != runCount[rule]) out.push_back("two consecutive runs on one day: " + rule);
    // Fixed periods of the ticked classes: held, or named in a message of the fixed-lesson phase.
    if (wholeRun) {
        const std::string log = e.m_Progress.GetLog();
        const SubjectResKepaiIndex& tags = d.SubjectResKepai.working;
        std::map<std::string, std::vector<int>> tickedByGrade;  // in the order of the ticked classes
        for (int b = 0; b < e.m_Banji.GetCount(); ++b) tickedByGrade[GetParentId(e.m_Banji.GetAt(b).ID)].push_back(b);
        for (int i = 0; i < tags.GetCount(); ++i) {
            const jgSubjectResKepai t = tags.GetAt(i);
            // Tag 2 marks a fixed subject period; grades without a ticked class are skipped.
            if (t.tag != 2) continue;
            const auto grade = tickedByGrade.find(t.grade);
            if (grade == tickedByGrade.end()) continue;
            for (int b : grade->second) {
                const jgBanjiInfo& c = e.m_Banji.GetAt(b);
                if (work.HasBanjiSubjectAt(c.ID, t.subject, t.ts)) continue;
                const int s = subjects.FindById(t.subject);
                // Built from the class's and the subject's full names, with the separators the
                // fixed-lesson phase's message uses.
                const std::string named =
                    "错误课程:" + c.quancheng + "  " + (s >= 0 ? subjects.GetAt(s).quancheng : std::string()) + "  ";
                if (log.find(named) == std::string::npos)
                    out.push_back("fixed period neither held nor reported: " + c.ID + " " + t.subject + " @" +
                                  std::to_string(t.ts.GetCode()));
            }
        }
    }
    // Any message SharedLessonFaults returns is added as one more.
    if (std::string f = SharedLessonFaults(*e.m_pWorkDoc); !f.empty()) out.push_back(f);

    const int placed = e.m_Progress.placed.load(), total = e.m_Progress.total.load();
    if (placed > total) out.push_back("placed " + std::to_string(placed) + " > total " + std::to_string(total));
    int left = SumNum(e.m_Xuanke) + SumNum(e.m_ZixiXuanke);
    for (int i = 0; i < e.m_Hebanke.GetTCount(); ++i) left += e.m_Hebanke.GetTAt(i).num;
    for (int i = 0; i < e.m_Danshuangke.GetBCount(); ++i) left += e.m_Danshuangke.GetBAt(i).num;
    // Lessons not placed must equal what the engine's tables still hold: total 40 with 34 placed
    // needs 6 left.
    if (total - placed != left)
        out.push_back("total " + std::to_string(total) + " - placed " + std::to_string(placed) + " != left " +
                      std::to_string(left));
    // Units: one per ordinary or self-study row, one per combined slot, one per odd/even slot.
    IntSet shared;
    int units = 0;
    for (const jgCourseAll* l : added) {
        // Rows of one combined or odd/even item at a slot count as one unit, as `placed` counts
        // them.
        if (l->type == 2) units += shared.Insert({2, texts.Of(l->hebanid), l->ts.GetCode()});
        else if (l->type == 3) units += shared.Insert({3, texts.Of(l->DanshuangID), l->ts.GetCode()});
        else ++units;
    }
    if (placed != units)
        out.push_back("placed " + std::to_string(placed) + " != lessons added " + std::to_string(units));
    const std::string log = e.m_Progress.GetLog();
    // The log must open and close with these lines, CRLF endings included.
    const std::string head = "排课开始.\r\n", tail = "\r\n已经完成排课..\r\n";
    if (log.compare(0, head.size(), head) != 0) out.push_back("log does not begin with the start line");
    if (log.size() < tail.size() || log.compare(log.size() - tail.size(), tail.size(), tail) != 0)
        out.push_back("log does not end with the closing line");
    // Each lesson that could not be stored is logged once: no more failure lines than
    // lessons left unplaced.
    const std::string noId = "写入课程失败:ID资源不够";
    int failures = 0;
    // Searching from at + 1 counts every occurrence of the store-failure text.
    for (auto at = log.find(noId); at != std::string::npos; at = log.find(noId, at + 1)) ++failures;
    if (failures > total - placed)
        out.push_back("store failure logged " + std::to_string(failures) + " times for " +
                      std::to_string(total - placed) + " lessons left");
    // After a finished run, `running` must be back at 0 and `stop` at 1.
    if (e.m_Progress.running.load() != 0) out.push_back("still running");
    if (e.m_Progress.stop.load() != 1) out.push_back("stop not set");
    return out;
}
