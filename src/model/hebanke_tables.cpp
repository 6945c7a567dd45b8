/*
 * Keeps two kinds of lessons that span several rows, combined-class lessons and odd/even-week
 * lessons, each as a table of head rows plus a table of detail rows linked by a shared id. Each
 * table is kept in two sorted orders, and each order holds its own copy of a record, so every
 * single insert, removal or change of num touches both orders. The single-row Delete methods first
 * find a row's place in every order and check that each copy exists, throwing InvalidArgException
 * when one is missing, before removing anything. Bulk loads and bulk deletes by id go through the
 * MultiOrderTable bulk calls instead. CountBanjiSubjectNum joins the head and detail tables of a
 * kind through the id to total one class's lessons in one subject.
 */
#include "model/hebanke_tables.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace {

using HT = jgHebankeT;
using HB = jgHebankeB;
// Order indices into kHebankeTKeys and kHebankeBKeys; each must match the position of its key list
// in those tables.
constexpr int kTByTeacher = 0;
constexpr int kTById = 1;
constexpr int kBByBanji = 0;
constexpr int kBById = 1;

// Both orders compare all three fields, so a probe with every field set, as in FindTByTeacher,
// singles out one head row. BeforeEqual places a new row ahead of any rows that are equal in every
// key.
const OrderKeys<HT, 2> kHebankeTKeys{{
    {{ByField<&HT::teacher>, ByField<&HT::subject>, ByField<&HT::id>}, InsertRule::BeforeEqual},
    {{ByField<&HT::id>, ByField<&HT::subject>, ByField<&HT::teacher>}, InsertRule::BeforeEqual},
}};
const OrderKeys<HB, 2> kHebankeBKeys{{
    {{ByField<&HB::banji>, ByField<&HB::id>}, InsertRule::BeforeEqual},
    {{ByField<&HB::id>, ByField<&HB::banji>}, InsertRule::BeforeEqual},
}};

// Search probe with only the key fields set; the other fields stay as constructed, and callers
// pass empty strings for fields they do not search by.
HT HtProbe(const std::string& teacher, const std::string& subject, const std::string& id) {
    HT p;
    p.teacher = teacher;
    p.subject = subject;
    p.id = id;
    return p;
}

HB HbProbe(const std::string& id, const std::string& banji) {
    HB p;
    p.id = id;
    p.banji = banji;
    return p;
}

using DB = jgDanshuangKeB;
using DT = jgDanshuangKeT;
// Order indices for kDanshuangBKeys and kDanshuangTKeys; unlike the Hebanke constants, the ID
// order is index 0 here.
constexpr int kDbById = 0;
constexpr int kDbByBanji = 1;
constexpr int kDtById = 0;
constexpr int kDtByTeacher = 1;

// Each order compares every key field, so FindBByBanji and FindTByTeacher with all fields set
// locate one exact row.
const OrderKeys<DB, 2> kDanshuangBKeys{{
    {{ByField<&DB::id>, ByField<&DB::banji>}, InsertRule::BeforeEqual},
    {{ByField<&DB::banji>, ByField<&DB::id>}, InsertRule::BeforeEqual},
}};
const OrderKeys<DT, 2> kDanshuangTKeys{{
    {{ByField<&DT::id>, ByField<&DT::subject>, ByField<&DT::teacher>}, InsertRule::BeforeEqual},
    {{ByField<&DT::teacher>, ByField<&DT::subject>, ByField<&DT::id>}, InsertRule::BeforeEqual},
}};

DB DbProbe(const std::string& id, const std::string& banji) {
    DB p;
    p.id = id;
    p.banji = banji;
    return p;
}

DT DtProbe(const std::string& teacher, const std::string& subject, const std::string& id) {
    DT p;
    p.teacher = teacher;
    p.subject = subject;
    p.id = id;
    return p;
}

// The ids in UTF-16 order, for Listed.
std::vector<std::string> SortedIds(std::vector<std::string> ids) {
    // Sorting with the same utf16_compare ordering that Listed's binary_search uses is what makes
    // that search valid; repeated ids do no harm.
    std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) { return utf16_compare(a, b) < 0; });
    return ids;
}
bool Listed(const std::vector<std::string>& sorted, const std::string& id) {
    return std::binary_search(sorted.begin(), sorted.end(), id,
                              [](const std::string& a, const std::string& b) { return utf16_compare(a, b) < 0; });
}

}  // namespace

// ---- HebankeIndex ----

HebankeIndex::HebankeIndex() : heads_(kHebankeTKeys), members_(kHebankeBKeys) {}

// Heads and members are inserted independently; nothing here checks that a member's id has a head
// row.
void HebankeIndex::InsertT(const jgHebankeT& rec) { heads_.Insert(rec); }
void HebankeIndex::InsertB(const jgHebankeB& rec) { members_.Insert(rec); }

// Removes one combined-class lesson and returns 1: its head from both orders and every member row
// with its id from both member orders. An absent id or a missing copy throws InvalidArgException,
// and because all checks run before the first removal, a throw leaves both tables unchanged.
int HebankeIndex::Delete(const std::string& id) {
    const int i = FindTById(id);
    if (i < 0) throw InvalidArgException("combined-class lesson not found");
    // Copied rather than referenced, because the removals below change the rows.
    const jgHebankeT head = heads_.At(kTById, i);
    const int j = FindTByTeacher(head.teacher, head.subject, head.id);
    if (j < 0) throw InvalidArgException("combined-class head row missing from the teacher order");
    const int first = FindFirstBById(id);
    const int last = FindLastBById(id);
    // Every member row must have its copy in the class order before anything goes.
    for (int k = first; k >= 0 && k <= last; ++k) {
        const jgHebankeB& b = members_.At(kBById, k);
        if (FindBByBanji(b.id, b.banji) < 0) throw InvalidArgException("member row missing from the class order");
    }
    heads_.RemoveAt(kTByTeacher, j);
    heads_.RemoveAt(kTById, i);
    // A head row without member rows (a damaged file) leaves an empty range here.
    for (int k = last; k >= 0 && k >= first; --k) {
        // Walking from last down keeps rows first..k-1 at their indices. The row is copied and its
        // class-order index c found before either removal.
        const jgHebankeB b = members_.At(kBById, k);
        const int c = FindBByBanji(b.id, b.banji);
        members_.RemoveAt(kBById, k);
        members_.RemoveAt(kBByBanji, c);
    }
    return 1;
}

// Heads and members load independently; nothing links or checks them here.
void HebankeIndex::InsertMany(std::vector<jgHebankeT> heads, std::vector<jgHebankeB> members) {
    heads_.InsertMany(std::move(heads));
    members_.InsertMany(std::move(members));
}

// Removes the heads and members whose id is in ids, members first, and returns what
// heads_.RemoveIf returns. The ids need no order and may repeat, and an id with no rows is
// skipped.
int HebankeIndex::DeleteMany(const std::vector<std::string>& ids) {
    const std::vector<std::string> sorted = SortedIds(ids);
    const auto listed = [&sorted](const auto& row) { return Listed(sorted, row.id); };
    members_.RemoveIf(listed);
    return heads_.RemoveIf(listed);
}

// Lowers a lesson's num by n in both head copies and returns the new num. When the result would be
// zero or below, as with num 2 and n 2, the whole lesson is deleted and 0 is returned. An absent
// id throws InvalidArgException.
int HebankeIndex::DecreaseNum(const std::string& id, int n) {
    const int i = FindTById(id);
    if (i < 0) throw InvalidArgException("combined-class lesson not found");
    const jgHebankeT head = heads_.At(kTById, i);
    if (head.num - n <= 0) {
        Delete(id);
        return 0;
    }
    const int j = FindTByTeacher(head.teacher, head.subject, head.id);
    if (j < 0) throw InvalidArgException("combined-class head row missing from the teacher order");
    // Both orders hold a copy of the head, so both change: num 5 with n 2 leaves 3 in each, and 3
    // is returned.
    heads_.MutableAt(kTByTeacher, j).num -= n;
    return heads_.MutableAt(kTById, i).num -= n;
}

// Sums num over the combined-class lessons in the subject that include the class, found through
// the class's member rows in class order. For example, the class in two maths lessons with num 2
// and 3 gives 5. Member rows without a head are skipped, and a class with no rows gives 0.
int HebankeIndex::CountBanjiSubjectNum(const std::string& banji, const std::string& subject) const {
    const int first = FindFirstBByBanji(banji);
    if (first < 0) return 0;
    const int last = FindLastBByBanji(banji);
    int sum = 0;
    for (int k = first; k <= last; ++k) {
        const int h = FindTById(members_.At(kBByBanji, k).id);
        if (h < 0) continue;
        const jgHebankeT& head = heads_.At(kTById, h);
        if (head.subject == subject) sum += head.num;
    }
    return sum;
}

// The probe sets only the id, which is the first field of the ID order.
int HebankeIndex::FindTById(const std::string& id) const { return heads_.Find(kTById, HtProbe({}, {}, id), 1); }

int HebankeIndex::FindTByTeacher(const std::string& teacher, const std::string& subject,
                                 const std::string& id) const {
    // With all three fields set, this locates the exact head row in the teacher order, as Delete
    // and DecreaseNum need.
    return heads_.Find(kTByTeacher, HtProbe(teacher, subject, id));
}

int HebankeIndex::FindFirstTByTeacher(const std::string& teacher) const {
    return heads_.FindFirst(kTByTeacher, HtProbe(teacher, {}, {}), 1);
}

int HebankeIndex::FindLastTByTeacher(const std::string& teacher) const {
    return heads_.FindLast(kTByTeacher, HtProbe(teacher, {}, {}), 1);
}

int HebankeIndex::FindFirstBById(const std::string& id) const {
    return members_.FindFirst(kBById, HbProbe(id, {}), 1);
}

int HebankeIndex::FindLastBById(const std::string& id) const { return members_.FindLast(kBById, HbProbe(id, {}), 1); }

int HebankeIndex::FindFirstBByBanji(const std::string& banji) const {
    return members_.FindFirst(kBByBanji, HbProbe({}, banji), 1);
}

int HebankeIndex::FindLastBByBanji(const std::string& banji) const {
    return members_.FindLast(kBByBanji, HbProbe({}, banji), 1);
}

int HebankeIndex::FindBByBanji(const std::string& id, const std::string& banji) const {
    return members_.Find(kBByBanji, HbProbe(id, banji));
}

jgHebankeT HebankeIndex::GetTAt(int i) const { return heads_.At(kTById, i); }
jgHebankeT HebankeIndex::GetTAtByTeacher(int i) const { return heads_.At(kTByTeacher, i); }
jgHebankeB HebankeIndex::GetBAt(int i) const { return members_.At(kBById, i); }
jgHebankeB HebankeIndex::GetBAtByBanji(int i) const { return members_.At(kBByBanji, i); }
jgHebankeT HebankeIndex::GetTById(const std::string& id) const { return heads_.At(kTById, FindTById(id)); }
int HebankeIndex::GetTCount() const { return heads_.Count(); }
int HebankeIndex::GetBCount() const { return members_.Count(); }

void HebankeIndex::RemoveAll() {
    heads_.RemoveAll();
    members_.RemoveAll();
}

// ---- DanshuangkeIndex ----

DanshuangkeIndex::DanshuangkeIndex() : heads_(kDanshuangBKeys), weeks_(kDanshuangTKeys) {}

// As in HebankeIndex, head and week rows are inserted independently.
void DanshuangkeIndex::InsertB(const jgDanshuangKeB& rec) { heads_.Insert(rec); }
void DanshuangkeIndex::InsertT(const jgDanshuangKeT& rec) { weeks_.Insert(rec); }

// Removes one odd/even-week lesson and returns 1: the head from both orders and its week rows from
// both orders. Unlike HebankeIndex::Delete, it returns 0 with nothing changed when the id is
// absent, when the head's class has no run, or when the lesson has no week rows. A missing copy
// throws InvalidArgException, and all checks run before any removal.
int DanshuangkeIndex::Delete(const std::string& id) {
    const int i = FindBById(id);
    if (i < 0) return 0;
    const jgDanshuangKeB head = heads_.At(kDbById, i);
    const int firstB = FindFirstBByBanji(head.banji);
    const int lastB = FindLastBByBanji(head.banji);
    const int firstT = FindFirstTById(id);
    const int lastT = FindLastTById(id);
    if (firstB < 0 || firstT < 0) return 0;
    int c = -1;
    // The class order ranks by banji and then id, so scanning the class's run finds this head's
    // copy there.
    for (int k = lastB; k >= firstB; --k) {
        if (heads_.At(kDbByBanji, k).id == id) {
            c = k;
            break;
        }
    }
    if (c < 0) throw InvalidArgException("odd/even-week head row missing from the class order");
    for (int k = firstT; k <= lastT; ++k) {
        const jgDanshuangKeT& w = weeks_.At(kDtById, k);
        if (FindTByTeacher(w.teacher, w.subject, w.id) < 0)
            throw InvalidArgException("week row missing from the teacher order");
    }
    heads_.RemoveAt(kDbById, i);
    heads_.RemoveAt(kDbByBanji, c);
    // Going backwards keeps rows firstT..k-1 at their indices. w is copied because the removals
    // change the rows, and its teacher-order index is looked up just before it is removed.
    for (int k = lastT; k >= firstT; --k) {
        const jgDanshuangKeT w = weeks_.At(kDtById, k);
        weeks_.RemoveAt(kDtByTeacher, FindTByTeacher(w.teacher, w.subject, w.id));
        weeks_.RemoveAt(kDtById, k);
    }
    return 1;
}

void DanshuangkeIndex::InsertMany(std::vector<jgDanshuangKeB> heads, std::vector<jgDanshuangKeT> weeks) {
    heads_.InsertMany(std::move(heads));
    weeks_.InsertMany(std::move(weeks));
}

// The same as HebankeIndex::DeleteMany: week rows first, then heads, returning the result of
// heads_.RemoveIf.
int DanshuangkeIndex::DeleteMany(const std::vector<std::string>& ids) {
    const std::vector<std::string> sorted = SortedIds(ids);
    const auto listed = [&sorted](const auto& row) { return Listed(sorted, row.id); };
    weeks_.RemoveIf(listed);
    return heads_.RemoveIf(listed);
}

// Works like HebankeIndex::DecreaseNum, but returns -1 instead of throwing when the id is absent.
// The head's class-order copy is located with both id and banji.
int DanshuangkeIndex::DecreaseNum(const std::string& id, int n) {
    const int i = FindBById(id);
    if (i < 0) return -1;
    const jgDanshuangKeB head = heads_.At(kDbById, i);
    if (head.num - n <= 0) {
        // A lesson that Delete cannot remove (its week rows are missing) stays as it is,
        // and the caller is not told that it went.
        return Delete(id) == 1 ? 0 : -1;
    }
    const int j = FindBByBanji(head.id, head.banji);
    if (j < 0) throw InvalidArgException("odd/even-week head row missing from the class order");
    heads_.MutableAt(kDbByBanji, j).num -= n;
    return heads_.MutableAt(kDbById, i).num -= n;
}

// For each lesson of the class, adds its num once per matching week row: to the odd count when ds
// is 1, otherwise to the even count. It returns the larger count. A num 2 lesson in odd weeks and
// a num 3 lesson in even weeks give odd 2 and even 3, so the result is 3. Lessons without week
// rows add nothing.
int DanshuangkeIndex::CountBanjiSubjectNum(const std::string& banji, const std::string& subject) const {
    const int first = FindFirstBByBanji(banji);
    if (first < 0) return 0;
    const int last = FindLastBByBanji(banji);
    int odd = 0;
    int even = 0;
    for (int k = first; k <= last; ++k) {
        const jgDanshuangKeB& head = heads_.At(kDbByBanji, k);
        const int firstT = FindFirstTById(head.id);
        if (firstT < 0) continue;
        const int lastT = FindLastTById(head.id);
        for (int t = firstT; t <= lastT; ++t) {
            const jgDanshuangKeT& w = weeks_.At(kDtById, t);
            if (w.subject != subject) continue;
            if (w.ds == 1)
                odd += head.num;
            else
                even += head.num;
        }
    }
    return odd >= even ? odd : even;
}

int DanshuangkeIndex::FindBById(const std::string& id) const { return heads_.Find(kDbById, DbProbe(id, {}), 1); }

jgDanshuangKeB DanshuangkeIndex::GetBById(const std::string& id) const { return heads_.At(kDbById, FindBById(id)); }

int DanshuangkeIndex::FindFirstBByBanji(const std::string& banji) const {
    return heads_.FindFirst(kDbByBanji, DbProbe({}, banji), 1);
}

int DanshuangkeIndex::FindLastBByBanji(const std::string& banji) const {
    return heads_.FindLast(kDbByBanji, DbProbe({}, banji), 1);
}

int DanshuangkeIndex::FindBByBanji(const std::string& id, const std::string& banji) const {
    return heads_.Find(kDbByBanji, DbProbe(id, banji));
}

int DanshuangkeIndex::FindFirstTById(const std::string& id) const {
    return weeks_.FindFirst(kDtById, DtProbe({}, {}, id), 1);
}

int DanshuangkeIndex::FindLastTById(const std::string& id) const {
    return weeks_.FindLast(kDtById, DtProbe({}, {}, id), 1);
}

int DanshuangkeIndex::FindFirstTByTeacher(const std::string& teacher) const {
    return weeks_.FindFirst(kDtByTeacher, DtProbe(teacher, {}, {}), 1);
}

int DanshuangkeIndex::FindLastTByTeacher(const std::string& teacher) const {
    return weeks_.FindLast(kDtByTeacher, DtProbe(teacher, {}, {}), 1);
}

int DanshuangkeIndex::FindTByTeacher(const std::string& teacher, const std::string& subject,
                                     const std::string& id) const {
    return weeks_.Find(kDtByTeacher, DtProbe(teacher, subject, id));
}

jgDanshuangKeB DanshuangkeIndex::GetBAt(int i) const { return heads_.At(kDbById, i); }
jgDanshuangKeB DanshuangkeIndex::GetBAtByBanji(int i) const { return heads_.At(kDbByBanji, i); }
jgDanshuangKeT DanshuangkeIndex::GetTAt(int i) const { return weeks_.At(kDtById, i); }
jgDanshuangKeT DanshuangkeIndex::GetTAtByTeacher(int i) const { return weeks_.At(kDtByTeacher, i); }
int DanshuangkeIndex::GetBCount() const { return heads_.Count(); }
int DanshuangkeIndex::GetTCount() const { return weeks_.Count(); }

void DanshuangkeIndex::RemoveAll() {
    heads_.RemoveAll();
    weeks_.RemoveAll();
}
