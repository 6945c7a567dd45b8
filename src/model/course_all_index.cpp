/*
 * Holds every placed lesson once in a store whose freed rows are reused, and keeps five arrays of
 * handles into it, each sorted by its own comparer, so that inserts and deletes move handles and
 * never other records. Searches bisect an order on its leading key, or on the key plus the slot
 * code, and then walk the matching run, which is sorted by slot code. Optional per-class and
 * per-teacher bit sets of slot codes 0..999 are updated by every insert and delete and answer the
 * class and teacher busy tests. The counting methods walk a run in slot order and feed its lessons
 * to one of two rule counters. The id order is kept ascending and read backwards, so every public
 * index into it is mirrored.
 */
#include "model/course_all_index.h"

#include <algorithm>
#include <climits>
#include <string>

#include "model/table_common.h"
#include "platform/exception.h"
#include "platform/text.h"

namespace {

// Packs a slot as day*100 + wubie*10 + period: day 2, wubie 1, period 3 gives 213. The searches
// compare it with the stored slots' GetCode(), and the day and wubie ranges below
// (day*100..day*100+99, lo..lo+9) rely on this layout.
int CodeOf(int day, int period, int wubie) { return day * 100 + wubie * 10 + period; }

// Three-way comparer: negative, zero or positive. After the class it orders by slot code, then
// subject, so a bisection can stop at the class, at class plus code, or at class plus code plus
// subject, as HasBanjiSubjectAt does.
int CmpByBanji(const jgCourseAll& a, const jgCourseAll& b) {
    if (int c = utf16_compare(a.banji, b.banji)) return c;
    if (int c = CompareInt(a.ts.GetCode(), b.ts.GetCode())) return c;
    if (int c = utf16_compare(a.subject, b.subject)) return c;
    return utf16_compare(a.teacher, b.teacher);
}

int CmpByTeacher(const jgCourseAll& a, const jgCourseAll& b) {
    if (int c = utf16_compare(a.teacher, b.teacher)) return c;
    if (int c = CompareInt(a.ts.GetCode(), b.ts.GetCode())) return c;
    if (int c = utf16_compare(a.subject, b.subject)) return c;
    return utf16_compare(a.banji, b.banji);
}

int CmpBySubject(const jgCourseAll& a, const jgCourseAll& b) {
    if (int c = utf16_compare(a.subject, b.subject)) return c;
    if (int c = CompareInt(a.ts.GetCode(), b.ts.GetCode())) return c;
    if (int c = utf16_compare(a.banji, b.banji)) return c;
    return utf16_compare(a.teacher, b.teacher);
}

// Only room and slot code are compared, so lessons that share both compare equal and stay in
// insertion order, newest in front.
int CmpByRoom(const jgCourseAll& a, const jgCourseAll& b) {
    if (int c = utf16_compare(a.JiaoshiBanji, b.JiaoshiBanji)) return c;
    return CompareInt(a.ts.GetCode(), b.ts.GetCode());
}

// Ids alone decide, so lessons with equal ids compare equal.
int CmpById(const jgCourseAll& a, const jgCourseAll& b) { return utf16_compare(a.id, b.id); }

// Class rule: types 1, 2, 4 one each; type 3 by week half, the larger half counting.
struct ClassRuleCount {
    // Counts of types 1, 2 and 4; any type outside 1..4 is ignored.
    int ordinary = 0;
    int odd = 0;
    int even = 0;
    void Add(const jgCourseAll& l) {
        if (l.type == 1 || l.type == 2 || l.type == 4)
            ++ordinary;
        else if (l.type == 3)
            ++(l.ds == 1 ? odd : even);
    }
    // The odd and even week halves do not add up; only the larger counts. With ordinary 2, odd 3
    // and even 1 the result is 5.
    int Result() const { return ordinary + (odd > even ? odd : even); }
};

// Teacher rule: type 1 one each, type 2 once per slot, type 3 the larger week half.
// Lessons arrive in ascending slot order, so equal type-2 slots arrive together.
struct TeacherRuleCount {
    int ordinary = 0;
    int hebanSlots = 0;
    // Only meaningful once hebanSlots is above zero.
    int lastHebanCode = 0;
    int odd = 0;
    int even = 0;
    void Add(const jgCourseAll& l) {
        if (l.type == 1) {
            ++ordinary;
        } else if (l.type == 2) {
            const int code = l.ts.GetCode();
            // The hebanSlots test is needed because lastHebanCode starts at 0, which is itself a
            // valid code. Type-2 lessons at codes 101, 101 and 102 give two slots; interleaved
            // type-1 or type-3 lessons at the same code do not split a slot.
            if (hebanSlots == 0 || code != lastHebanCode) {
                ++hebanSlots;
                lastHebanCode = code;
            }
        } else if (l.type == 3) {
            ++(l.ds == 1 ? odd : even);
        }
    }
    int Result() const { return ordinary + hebanSlots + (odd > even ? odd : even); }
};

}  // namespace

// ---- maintenance ----

void CourseAllIndex::Insert(const jgCourseAll& lesson) {
    // A handle freed by Delete or DeleteMany is reused before the store grows, so live handles in
    // the orders never change.
    int h;
    if (!free_.empty()) {
        h = free_.back();
        rows_[static_cast<std::size_t>(h)] = lesson;
        free_.pop_back();
    } else {
        h = static_cast<int>(rows_.size());
        rows_.push_back(lesson);
    }
    // Taken after the store has grown, because push_back may reallocate and move every row.
    const jgCourseAll& stored = Row(h);
    auto place = [&](Handles& order, int (*cmp)(const jgCourseAll&, const jgCourseAll&)) {
        // Each order is sorted, so a bisection finds the place in front of the lessons that
        // compare equal to the new one.
        const int at = InsertPlaceBeforeEqual(static_cast<int>(order.size()),
                                              [&](int i) { return cmp(Row(order[i]), stored); });
        order.insert(order.begin() + at, h);
    };
    // Ascending ids with the new one in front of equal ids: read backwards it stands
    // behind them, largest id first.
    place(byIdAscending_, CmpById);
    place(byJiaoshiBanji_, CmpByRoom);
    place(byBanji_, CmpByBanji);
    place(byTeacher_, CmpByTeacher);
    place(bySubject_, CmpBySubject);
    // Does nothing unless KeepSlotBits has been called.
    SetBits(stored);
}

// Only capacity changes; a zero or negative count does nothing, and free handles are not deducted.
void CourseAllIndex::Reserve(int rows) {
    if (rows <= 0) return;
    const auto n = static_cast<std::size_t>(rows);
    rows_.reserve(n);
    for (Handles* order : {&byIdAscending_, &byJiaoshiBanji_, &byBanji_, &byTeacher_, &bySubject_}) order->reserve(n);
}

// Codes outside 0..999 get no bit; the busy tests then fall back to searching the orders. A class
// or teacher seen for the first time gets a new, empty bit set.
void CourseAllIndex::SetBits(const jgCourseAll& lesson) {
    const int code = lesson.ts.GetCode();
    if (!keepBits_ || !CodeInBits(code)) return;
    banjiBits_[lesson.banji].set(static_cast<std::size_t>(code));
    teacherBits_[lesson.teacher].set(static_cast<std::size_t>(code));
}

// Calling it again does nothing. The id order lists each live handle exactly once, while rows_
// also holds cleared rows under free handles, so the bits are built from the id order.
void CourseAllIndex::KeepSlotBits() {
    if (keepBits_) return;
    keepBits_ = true;
    for (int h : byIdAscending_) SetBits(Row(h));
}

// The lessons are moved in, not copied.
void CourseAllIndex::InsertMany(std::vector<jgCourseAll> lessons) {
    if (lessons.empty()) return;
    Handles added;
    added.reserve(lessons.size());
    // Only the lessons that cannot reuse a free handle need more room in the store.
    if (lessons.size() > free_.size()) rows_.reserve(rows_.size() + lessons.size() - free_.size());
    for (jgCourseAll& lesson : lessons) {
        int h;
        if (!free_.empty()) {
            h = free_.back();
            rows_[static_cast<std::size_t>(h)] = std::move(lesson);
            free_.pop_back();
        } else {
            h = static_cast<int>(rows_.size());
            rows_.push_back(std::move(lesson));
        }
        added.push_back(h);
        // Bits do not depend on order position, so they are set as each row is stored.
        SetBits(Row(h));
    }
    // Insert puts each lesson in front of the equal ones held, in every order.
    auto merge = [&](Handles& order, int (*cmp)(const jgCourseAll&, const jgCourseAll&)) {
        // The batch is merged in with a less-than built from the same comparer each single Insert
        // uses.
        InsertAllLikeOneByOne(order, added, [&](int a, int b) { return cmp(Row(a), Row(b)) < 0; }, true);
    };
    merge(byIdAscending_, CmpById);
    merge(byJiaoshiBanji_, CmpByRoom);
    merge(byBanji_, CmpByBanji);
    merge(byTeacher_, CmpByTeacher);
    merge(bySubject_, CmpBySubject);
}

// A key with no bit set has nothing to clear. The bit stays on when another lesson of the same key
// still sits at that code, for example a second type-2 lesson of the teacher in the same slot.
void CourseAllIndex::RefreshBit(BitsByKey& bits, const Handles& order, TextField field, const std::string& key,
                                int code) {
    const auto it = bits.find(key);
    if (it == bits.end()) return;
    it->second.set(static_cast<std::size_t>(code), FindFirstOfAt(order, field, key, code) >= 0);
}

void CourseAllIndex::Delete(const jgCourseAll& lesson) {
    const std::string id = lesson.id;  // the argument may live in this index
    // FindById may meet any one of several lessons with this id; that is the one removed.
    const int p = FindById(id);
    if (p < 0) throw InvalidArgException("no lesson with id " + id);
    const int n = GetCount();
    // Turns the index in the descending view into a position in the ascending array: with n 5 and
    // p 1, idPos is 3.
    const int idPos = n - 1 - p;
    const int h = byIdAscending_[static_cast<std::size_t>(idPos)];
    const jgCourseAll& stored = Row(h);

    // Locate the same lesson in every order before anything is removed.
    auto locate = [&](const Handles& order, int (*cmp)(const jgCourseAll&, const jgCourseAll&)) {
        // Bisection finds the front of the run of lessons equal to the stored one; the loop then
        // walks that run until it reaches this handle.
        int at = InsertPlaceBeforeEqual(n, [&](int i) { return cmp(Row(order[i]), stored); });
        while (at < n && order[static_cast<std::size_t>(at)] != h && cmp(Row(order[at]), stored) == 0) ++at;
        // Every position is found before any erase, so this throw leaves all five orders and the
        // store unchanged.
        if (at >= n || order[static_cast<std::size_t>(at)] != h)
            throw InvalidArgException("lesson orders out of step");
        return at;
    };
    const int banjiPos = locate(byBanji_, CmpByBanji);
    const int teacherPos = locate(byTeacher_, CmpByTeacher);
    const int subjectPos = locate(bySubject_, CmpBySubject);
    const int roomPos = locate(byJiaoshiBanji_, CmpByRoom);

    byIdAscending_.erase(byIdAscending_.begin() + idPos);
    byBanji_.erase(byBanji_.begin() + banjiPos);
    byTeacher_.erase(byTeacher_.begin() + teacherPos);
    bySubject_.erase(bySubject_.begin() + subjectPos);
    byJiaoshiBanji_.erase(byJiaoshiBanji_.begin() + roomPos);
    // The row is moved out and cleared, and its handle is offered for reuse; the other handles
    // keep pointing at their rows.
    jgCourseAll gone = std::move(rows_[static_cast<std::size_t>(h)]);
    rows_[static_cast<std::size_t>(h)] = jgCourseAll{};
    free_.push_back(h);
    // The class, teacher and code come from the moved-out copy, because the stored row is already
    // cleared.
    const int code = gone.ts.GetCode();
    if (keepBits_ && CodeInBits(code)) {
        // Done after the erases, so the removed lesson no longer keeps its own bit on.
        RefreshBit(banjiBits_, byBanji_, &jgCourseAll::banji, gone.banji, code);
        RefreshBit(teacherBits_, byTeacher_, &jgCourseAll::teacher, gone.teacher, code);
    }
}

// Pointers into the argument avoid copying the ids; they only need to live for this call.
int CourseAllIndex::DeleteMany(const std::vector<jgCourseAll>& lessons) {
    std::vector<const std::string*> ids;
    ids.reserve(lessons.size());
    for (const jgCourseAll& l : lessons) ids.push_back(&l.id);
    // Sorted ids let one forward pointer walk the ascending id order once for the whole batch.
    std::stable_sort(ids.begin(), ids.end(),
                     [](const std::string* a, const std::string* b) { return utf16_compare(*a, *b) < 0; });
    // Indexed by handle, so marking and testing a lesson costs constant time.
    std::vector<char> gone(rows_.size(), 0);
    std::vector<int> goneHandles;
    std::size_t i = 0;
    for (const std::string* id : ids) {
        while (i < byIdAscending_.size() && utf16_compare(Row(byIdAscending_[i]).id, *id) < 0) ++i;
        // The pointer moves past each match, so an id asked for twice removes two lessons with
        // that id: asking for "a" twice with three such lessons removes the first two of the
        // ascending order; an id with no lesson left is passed over.
        if (i < byIdAscending_.size() && utf16_compare(Row(byIdAscending_[i]).id, *id) == 0) {
            gone[static_cast<std::size_t>(byIdAscending_[i])] = 1;
            goneHandles.push_back(byIdAscending_[i++]);
        }
    }
    // No id matched, so nothing has changed.
    if (goneHandles.empty()) return 0;
    const auto marked = [&gone](int h) { return gone[static_cast<std::size_t>(h)] != 0; };
    // erase_if keeps the survivors in their relative order, so every order stays sorted.
    for (Handles* order : {&byIdAscending_, &byJiaoshiBanji_, &byBanji_, &byTeacher_, &bySubject_})
        std::erase_if(*order, marked);
    // Rows are cleared and bits refreshed only after all orders are erased, so RefreshBit sees
    // none of the removed lessons.
    for (int h : goneHandles) {
        const jgCourseAll lesson = std::move(rows_[static_cast<std::size_t>(h)]);
        rows_[static_cast<std::size_t>(h)] = jgCourseAll{};
        free_.push_back(h);
        const int code = lesson.ts.GetCode();
        if (keepBits_ && CodeInBits(code)) {
            RefreshBit(banjiBits_, byBanji_, &jgCourseAll::banji, lesson.banji, code);
            RefreshBit(teacherBits_, byTeacher_, &jgCourseAll::teacher, lesson.teacher, code);
        }
    }
    return static_cast<int>(goneHandles.size());
}

// Also drops the slot bit sets and stops keeping them; KeepSlotBits must be called again to get
// them back.
void CourseAllIndex::RemoveAll() {
    rows_.clear();
    free_.clear();
    byBanji_.clear();
    byTeacher_.clear();
    bySubject_.clear();
    byIdAscending_.clear();
    byJiaoshiBanji_.clear();
    keepBits_ = false;
    banjiBits_.clear();
    teacherBits_.clear();
}

int CourseAllIndex::FindById(std::string_view id) const {
    const int n = GetCount();
    // Over the descending order: a smaller id at the middle sends the search down.
    return BisectFind(n, [&](int i) {
        // Position i of the descending view is element n-1-i of the ascending array; the result is
        // an index into that descending view, as GetAtById uses.
        return utf16_compare(id, Row(byIdAscending_[static_cast<std::size_t>(n - 1 - i)]).id);
    });
}

const jgCourseAll& CourseAllIndex::GetAtById(int i) const {
    CheckIndex(i, byIdAscending_.size());
    // Mirrored: index 0 returns the largest id.
    return Row(byIdAscending_[byIdAscending_.size() - 1 - static_cast<std::size_t>(i)]);
}

// CheckedAt rejects a bad index before Row reads the store.
const jgCourseAll& CourseAllIndex::GetAtByBanji(int i) const { return Row(CheckedAt(byBanji_, i)); }
const jgCourseAll& CourseAllIndex::GetAtByTeacher(int i) const { return Row(CheckedAt(byTeacher_, i)); }
const jgCourseAll& CourseAllIndex::GetAtBySubject(int i) const { return Row(CheckedAt(bySubject_, i)); }
const jgCourseAll& CourseAllIndex::GetAtByJiaoshiBanji(int i) const { return Row(CheckedAt(byJiaoshiBanji_, i)); }

// ---- search helpers ----

int CourseAllIndex::FindFirstOf(const Handles& order, TextField field, std::string_view key) const {
    // Valid because each order sorts on this field first; the comparer looks at the field alone.
    return BisectFirst(static_cast<int>(order.size()),
                       [&](int i) { return utf16_compare(Row(order[static_cast<std::size_t>(i)]).*field, key); });
}

int CourseAllIndex::FindLastOf(const Handles& order, TextField field, std::string_view key) const {
    return BisectLast(static_cast<int>(order.size()),
                      [&](int i) { return utf16_compare(Row(order[static_cast<std::size_t>(i)]).*field, key); });
}

namespace {
// Compares a row with the prefix (field, code) only, which matches the first two keys of every
// order but the id order.
template <class RowAt>
auto KeyAtCmp(RowAt rowAt, std::string jgCourseAll::*field, std::string_view key, int code) {
    return [=](int i) {
        const jgCourseAll& r = rowAt(i);
        if (int c = utf16_compare(r.*field, key)) return c;
        return CompareInt(r.ts.GetCode(), code);
    };
}
}  // namespace

int CourseAllIndex::FindFirstOfAt(const Handles& order, TextField field, std::string_view key, int code) const {
    auto rowAt = [&](int i) -> const jgCourseAll& { return Row(order[static_cast<std::size_t>(i)]); };
    return BisectFirst(static_cast<int>(order.size()), KeyAtCmp(rowAt, field, key, code));
}

int CourseAllIndex::FindLastOfAt(const Handles& order, TextField field, std::string_view key, int code) const {
    auto rowAt = [&](int i) -> const jgCourseAll& { return Row(order[static_cast<std::size_t>(i)]); };
    return BisectLast(static_cast<int>(order.size()), KeyAtCmp(rowAt, field, key, code));
}

// With code INT_MIN this is the first row of the key's run, or the place where that run would
// start.
int CourseAllIndex::LowerBoundAt(const Handles& order, TextField field, std::string_view key, int code) const {
    auto rowAt = [&](int i) -> const jgCourseAll& { return Row(order[static_cast<std::size_t>(i)]); };
    return InsertPlaceBeforeEqual(static_cast<int>(order.size()), KeyAtCmp(rowAt, field, key, code));
}

// Visits the key's lessons with codes codeLo..codeHi in ascending code order, stopping at the
// first lesson of another key or a higher code; INT_MIN and INT_MAX cover the whole run.
template <class Visit>
void CourseAllIndex::ForEachInCodeRange(const Handles& order, TextField field, std::string_view key, int codeLo,
                                        int codeHi, Visit&& visit) const {
    const int n = static_cast<int>(order.size());
    for (int i = LowerBoundAt(order, field, key, codeLo); i < n; ++i) {
        const jgCourseAll& r = Row(order[static_cast<std::size_t>(i)]);
        if (r.*field != key || r.ts.GetCode() > codeHi) break;
        visit(r);
    }
}

// ---- ranges ----

int CourseAllIndex::FindFirstBanji(std::string_view banji) const {
    return FindFirstOf(byBanji_, &jgCourseAll::banji, banji);
}
int CourseAllIndex::FindLastBanji(std::string_view banji) const {
    return FindLastOf(byBanji_, &jgCourseAll::banji, banji);
}
int CourseAllIndex::FindFirstBanjiAt(std::string_view banji, int day, int period, int wubie) const {
    return FindFirstOfAt(byBanji_, &jgCourseAll::banji, banji, CodeOf(day, period, wubie));
}
int CourseAllIndex::FindLastBanjiAt(std::string_view banji, int day, int period, int wubie) const {
    return FindLastOfAt(byBanji_, &jgCourseAll::banji, banji, CodeOf(day, period, wubie));
}
int CourseAllIndex::FindFirstBanjiAt(std::string_view banji, const Timeslice& ts) const {
    return FindFirstBanjiAt(banji, ts.day, ts.period, ts.wubie);
}
int CourseAllIndex::FindLastBanjiAt(std::string_view banji, const Timeslice& ts) const {
    return FindLastBanjiAt(banji, ts.day, ts.period, ts.wubie);
}

int CourseAllIndex::FindFirstSubject(std::string_view subject) const {
    return FindFirstOf(bySubject_, &jgCourseAll::subject, subject);
}
int CourseAllIndex::FindLastSubject(std::string_view subject) const {
    return FindLastOf(bySubject_, &jgCourseAll::subject, subject);
}
int CourseAllIndex::FindFirstTeacher(std::string_view teacher) const {
    return FindFirstOf(byTeacher_, &jgCourseAll::teacher, teacher);
}
int CourseAllIndex::FindLastTeacher(std::string_view teacher) const {
    return FindLastOf(byTeacher_, &jgCourseAll::teacher, teacher);
}
int CourseAllIndex::FindFirstTeacherAt(std::string_view teacher, int day, int period, int wubie) const {
    return FindFirstOfAt(byTeacher_, &jgCourseAll::teacher, teacher, CodeOf(day, period, wubie));
}
int CourseAllIndex::FindLastTeacherAt(std::string_view teacher, int day, int period, int wubie) const {
    return FindLastOfAt(byTeacher_, &jgCourseAll::teacher, teacher, CodeOf(day, period, wubie));
}
int CourseAllIndex::FindFirstTeacherAt(std::string_view teacher, const Timeslice& ts) const {
    return FindFirstTeacherAt(teacher, ts.day, ts.period, ts.wubie);
}
int CourseAllIndex::FindLastTeacherAt(std::string_view teacher, const Timeslice& ts) const {
    return FindLastTeacherAt(teacher, ts.day, ts.period, ts.wubie);
}

int CourseAllIndex::FindFirstSubjectAt(std::string_view subject, int day, int period, int wubie) const {
    return FindFirstOfAt(bySubject_, &jgCourseAll::subject, subject, CodeOf(day, period, wubie));
}
int CourseAllIndex::FindLastSubjectAt(std::string_view subject, int day, int period, int wubie) const {
    return FindLastOfAt(bySubject_, &jgCourseAll::subject, subject, CodeOf(day, period, wubie));
}
int CourseAllIndex::FindFirstSubjectAt(std::string_view subject, const Timeslice& ts) const {
    return FindFirstSubjectAt(subject, ts.day, ts.period, ts.wubie);
}
int CourseAllIndex::FindLastSubjectAt(std::string_view subject, const Timeslice& ts) const {
    return FindLastSubjectAt(subject, ts.day, ts.period, ts.wubie);
}

int CourseAllIndex::FindFirstJiaoshiBanji(std::string_view room) const {
    return FindFirstOf(byJiaoshiBanji_, &jgCourseAll::JiaoshiBanji, room);
}
int CourseAllIndex::FindLastJiaoshiBanji(std::string_view room) const {
    return FindLastOf(byJiaoshiBanji_, &jgCourseAll::JiaoshiBanji, room);
}
int CourseAllIndex::FindFirstJiaoshiBanjiAt(std::string_view room, int day, int period, int wubie) const {
    return FindFirstOfAt(byJiaoshiBanji_, &jgCourseAll::JiaoshiBanji, room, CodeOf(day, period, wubie));
}
int CourseAllIndex::FindLastJiaoshiBanjiAt(std::string_view room, int day, int period, int wubie) const {
    return FindLastOfAt(byJiaoshiBanji_, &jgCourseAll::JiaoshiBanji, room, CodeOf(day, period, wubie));
}
int CourseAllIndex::FindFirstJiaoshiBanjiAt(std::string_view room, const Timeslice& ts) const {
    return FindFirstJiaoshiBanjiAt(room, ts.day, ts.period, ts.wubie);
}
int CourseAllIndex::FindLastJiaoshiBanjiAt(std::string_view room, const Timeslice& ts) const {
    return FindLastJiaoshiBanjiAt(room, ts.day, ts.period, ts.wubie);
}

// ---- busy tests ----

int CourseAllIndex::IsJiaoshiBanjiBusy(std::string_view room, int day, int period, int wubie) const {
    // Rooms have no bit sets, so this always searches the room order.
    return FindFirstJiaoshiBanjiAt(room, day, period, wubie) >= 0 ? 1 : 0;
}
int CourseAllIndex::IsBanjiBusy(std::string_view banji, int day, int period, int wubie) const {
    const int code = CodeOf(day, period, wubie);
    // The bits are used only while they are kept and for codes they cover.
    if (keepBits_ && CodeInBits(code)) {
        const SlotBits* bits = BanjiSlots(banji);
        // A null set means the class has no lesson in 0..999, hence not busy.
        return bits && bits->test(static_cast<std::size_t>(code)) ? 1 : 0;
    }
    return FindFirstBanjiAt(banji, day, period, wubie) >= 0 ? 1 : 0;
}
int CourseAllIndex::IsTeacherBusy(std::string_view teacher, int day, int period, int wubie) const {
    const int code = CodeOf(day, period, wubie);
    if (keepBits_ && CodeInBits(code)) {
        const SlotBits* bits = TeacherSlots(teacher);
        return bits && bits->test(static_cast<std::size_t>(code)) ? 1 : 0;
    }
    return FindFirstTeacherAt(teacher, day, period, wubie) >= 0 ? 1 : 0;
}
int CourseAllIndex::IsJiaoshiBanjiBusy(std::string_view room, const Timeslice& ts) const {
    return IsJiaoshiBanjiBusy(room, ts.day, ts.period, ts.wubie);
}
int CourseAllIndex::IsBanjiBusy(std::string_view banji, const Timeslice& ts) const {
    return IsBanjiBusy(banji, ts.day, ts.period, ts.wubie);
}
int CourseAllIndex::IsTeacherBusy(std::string_view teacher, const Timeslice& ts) const {
    return IsTeacherBusy(teacher, ts.day, ts.period, ts.wubie);
}

int CourseAllIndex::HasBanjiSubjectAt(std::string_view banji, std::string_view subject, int day, int period,
                                      int wubie) const {
    const int code = CodeOf(day, period, wubie);
    // The three levels follow CmpByBanji's first three keys, so a bisection over the class order
    // can find an exact class, code and subject.
    const int hit = BisectFind(static_cast<int>(byBanji_.size()), [&](int i) {
        const jgCourseAll& r = Row(byBanji_[static_cast<std::size_t>(i)]);
        if (int c = utf16_compare(r.banji, banji)) return c;
        if (int c = CompareInt(r.ts.GetCode(), code)) return c;
        return utf16_compare(r.subject, subject);
    });
    return hit >= 0 ? 1 : 0;
}

int CourseAllIndex::HasBanjiSubjectAt(std::string_view banji, std::string_view subject, const Timeslice& ts) const {
    return HasBanjiSubjectAt(banji, subject, ts.day, ts.period, ts.wubie);
}

int CourseAllIndex::HasBanjiSubjectOnDay(std::string_view banji, std::string_view subject,
                                         const Timeslice& ts) const {
    const int n = static_cast<int>(byBanji_.size());
    // By the CodeOf layout, day 3 covers codes 300..399; the day check inside the loop keeps only
    // lessons whose slot really is on that day.
    const int dayLo = ts.day * 100;
    for (int i = LowerBoundAt(byBanji_, &jgCourseAll::banji, banji, dayLo); i < n; ++i) {
        const jgCourseAll& r = Row(byBanji_[static_cast<std::size_t>(i)]);
        if (r.banji != banji || r.ts.GetCode() > dayLo + 99) break;
        if (r.ts.day == ts.day && r.subject == subject) return 1;
    }
    return 0;
}

// ---- counts ----

int CourseAllIndex::CountSubjectAt(std::string_view subject, const Timeslice& ts) const {
    // A single code is both the low and the high bound, so only lessons at exactly this slot
    // count.
    ClassRuleCount count;
    const int code = ts.GetCode();
    ForEachInCodeRange(bySubject_, &jgCourseAll::subject, subject, code, code,
                       [&](const jgCourseAll& r) { count.Add(r); });
    return count.Result();
}

int CourseAllIndex::CountBanjiSubjectOnDay(std::string_view banji, std::string_view subject, int day) const {
    ClassRuleCount count;
    // As in HasBanjiSubjectOnDay, the day bounds limit the walk and the field checks decide.
    ForEachInCodeRange(byBanji_, &jgCourseAll::banji, banji, day * 100, day * 100 + 99, [&](const jgCourseAll& r) {
        if (r.ts.day == day && r.subject == subject) count.Add(r);
    });
    return count.Result();
}

int CourseAllIndex::CountBanjiSubjectInWubie(std::string_view banji, std::string_view subject,
                                             const Timeslice& ts) const {
    ClassRuleCount count;
    // Day 2 and wubie 1 give codes 210..219.
    const int lo = ts.day * 100 + ts.wubie * 10;
    ForEachInCodeRange(byBanji_, &jgCourseAll::banji, banji, lo, lo + 9, [&](const jgCourseAll& r) {
        if (r.ts.day == ts.day && r.ts.wubie == ts.wubie && r.subject == subject) count.Add(r);
    });
    return count.Result();
}

int CourseAllIndex::CountBanjiSubjectWeekWubie(std::string_view banji, std::string_view subject,
                                               const Timeslice& ts) const {
    ClassRuleCount count;
    // The wanted wubie occurs on every day, so the whole class run is walked and filtered.
    ForEachInCodeRange(byBanji_, &jgCourseAll::banji, banji, INT_MIN, INT_MAX, [&](const jgCourseAll& r) {
        if (r.ts.wubie == ts.wubie && r.subject == subject) count.Add(r);
    });
    return count.Result();
}

int CourseAllIndex::CountBanjiSubjectWeekKejie(std::string_view banji, std::string_view subject,
                                               const Timeslice& ts) const {
    ClassRuleCount count;
    // Matches the same wubie and period on any day of the week.
    ForEachInCodeRange(byBanji_, &jgCourseAll::banji, banji, INT_MIN, INT_MAX, [&](const jgCourseAll& r) {
        if (r.ts.wubie == ts.wubie && r.ts.period == ts.period && r.subject == subject) count.Add(r);
    });
    return count.Result();
}

int CourseAllIndex::CountTeacherOnDay(std::string_view teacher, const Timeslice& ts, int countZaodu,
                                      int countWanshang) const {
    // Skipping morning or evening lessons skips every lesson of that slot, so the per-slot
    // grouping of type 2 still holds.
    TeacherRuleCount count;
    ForEachInCodeRange(byTeacher_, &jgCourseAll::teacher, teacher, ts.day * 100, ts.day * 100 + 99,
                       [&](const jgCourseAll& r) {
                           if (r.ts.day != ts.day) return;
                           if (r.ts.wubie == 0 && !countZaodu) return;
                           if (r.ts.wubie == 3 && !countWanshang) return;
                           count.Add(r);
                       });
    return count.Result();
}

int CourseAllIndex::CountTeacherInWubie(std::string_view teacher, const Timeslice& ts) const {
    TeacherRuleCount count;
    const int lo = ts.day * 100 + ts.wubie * 10;
    // Same range as CountBanjiSubjectInWubie, on the teacher order.
    ForEachInCodeRange(byTeacher_, &jgCourseAll::teacher, teacher, lo, lo + 9, [&](const jgCourseAll& r) {
        if (r.ts.day == ts.day && r.ts.wubie == ts.wubie) count.Add(r);
    });
    return count.Result();
}

int CourseAllIndex::CountTeacherWeekKejie(std::string_view teacher, const Timeslice& ts) const {
    TeacherRuleCount count;
    // The whole teacher run is walked; slots are matched by wubie and period on any day.
    ForEachInCodeRange(byTeacher_, &jgCourseAll::teacher, teacher, INT_MIN, INT_MAX, [&](const jgCourseAll& r) {
        if (r.ts.wubie == ts.wubie && r.ts.period == ts.period) count.Add(r);
    });
    return count.Result();
}

int CourseAllIndex::CountTeacherWeekWubie(std::string_view teacher, const Timeslice& ts) const {
    TeacherRuleCount count;
    ForEachInCodeRange(byTeacher_, &jgCourseAll::teacher, teacher, INT_MIN, INT_MAX, [&](const jgCourseAll& r) {
        if (r.ts.wubie == ts.wubie) count.Add(r);
    });
    return count.Result();
}

// ---- weekly totals ----

double CourseAllIndex::WeekTotal(const Handles& order, TextField field, std::string_view key, const int* types,
                                 int typeCount) const {
    // Each slot code is looked at once, so the total is the number of slots whose first lesson has
    // a counted type.
    double total = 0.0;
    bool any = false;
    int lastCode = 0;
    // The run is in slot order: the first lesson met at a slot decides for that slot.
    ForEachInCodeRange(order, field, key, INT_MIN, INT_MAX, [&](const jgCourseAll& r) {
        const int code = r.ts.GetCode();
        // The any flag is needed because 0 is a valid code; without it a first lesson at code 0
        // would be skipped.
        if (any && code == lastCode) return;
        any = true;
        lastCode = code;
        // A teacher whose first lesson at slot 101 has type 4 and whose second has type 1 gains
        // nothing for that slot, since only the first is tested. Which lesson comes first follows
        // the order's tie-break: subject then class for teachers, newest first for rooms.
        for (int k = 0; k < typeCount; ++k)
            if (r.type == types[k]) {
                total += 1.0;
                break;
            }
    });
    return total;
}

double CourseAllIndex::CountTeacherWeekLessons(std::string_view teacher) const {
    // Types 1 to 3; a slot whose first lesson has type 4 adds nothing.
    static constexpr int kTypes[] = {1, 2, 3};
    return WeekTotal(byTeacher_, &jgCourseAll::teacher, teacher, kTypes, 3);
}

double CourseAllIndex::CountBanjiWeekLessons(std::string_view banji) const {
    // Every type from 1 to 4 counts for a class.
    static constexpr int kTypes[] = {1, 2, 3, 4};
    return WeekTotal(byBanji_, &jgCourseAll::banji, banji, kTypes, 4);
}

double CourseAllIndex::CountJiaoshiBanjiWeekLessons(std::string_view room) const {
    // Type 3 is left out for rooms; typeCount must match the length of kTypes.
    static constexpr int kTypes[] = {1, 2, 4};
    return WeekTotal(byJiaoshiBanji_, &jgCourseAll::JiaoshiBanji, room, kTypes, 3);
}
