/*
 * Sets up the key orders and probe builders for three course-assignment tables, each a
 * MultiOrderTable that keeps one sorted array per order. Lookups fill a probe record with just the
 * searched fields and pass it, with an order index, to Find, FindFirst or FindLast. The returned
 * position is only meaningful in that order's array. Deletes and num changes locate the row in
 * every order before touching any copy, so a miss throws and leaves the table unchanged.
 */
#include "model/xuanke_tables.h"

#include "model/identifiers.h"

namespace {

using TX = jgTeacherXuanke;
// Indices into kTeacherXuankeKeys in declaration order; every call passes one of them to pick the
// array it works on.
constexpr int kByTeacher = 0;
constexpr int kByBanji = 1;
constexpr int kBySubject = 2;

// Each order uses all three identity fields, so a full probe finds the same row in every array.
// Its leading field groups rows into runs for FindFirst/FindLast with a field count of 1 or 2.
const OrderKeys<TX, 3> kTeacherXuankeKeys{{
    {{ByField<&TX::teacher>, ByField<&TX::subject>, ByField<&TX::banji>}, InsertRule::BeforeEqual},
    {{ByField<&TX::banji>, ByField<&TX::subject>, ByField<&TX::teacher>}, InsertRule::BeforeEqual},
    {{ByField<&TX::subject>, ByField<&TX::teacher>, ByField<&TX::banji>}, InsertRule::BeforeEqual},
}};

// num is left at its default; it is in no key, so it never affects a search.
TX TxProbe(const std::string& teacher, const std::string& banji, const std::string& subject) {
    TX p;
    p.teacher = teacher;
    p.banji = banji;
    p.subject = subject;
    return p;
}

using GX = jgGradeXuanke;
constexpr int kByGrade = 0;
constexpr int kGxBySubject = 1;

// Both orders use both fields, so one probe finds the row in either array.
const OrderKeys<GX, 2> kGradeXuankeKeys{{
    {{ByField<&GX::grade>, ByField<&GX::subject>}, InsertRule::BeforeEqual},
    {{ByField<&GX::subject>, ByField<&GX::grade>}, InsertRule::BeforeEqual},
}};

GX GxProbe(const std::string& grade, const std::string& subject) {
    GX p;
    p.grade = grade;
    p.subject = subject;
    return p;
}

using BZ = jgBanzhuren;
constexpr int kBzByBanji = 0;
constexpr int kBzByTeacher = 1;

// Single-field orders: rows with the same teacher sit side by side in the teacher order, and
// Delete has to pick among them by class.
const OrderKeys<BZ, 2> kBanzhurenKeys{{
    {{ByField<&BZ::banji>}, InsertRule::AfterEqual},
    {{ByField<&BZ::teacher>}, InsertRule::AfterEqual},
}};

}  // namespace

// ---- TeacherXuankeIndex ----

TeacherXuankeIndex::TeacherXuankeIndex() : rows_(kTeacherXuankeKeys) {}

void TeacherXuankeIndex::Insert(const jgTeacherXuanke& rec) { rows_.Insert(rec); }

void TeacherXuankeIndex::Delete(const jgTeacherXuanke& rec) {
    // All three positions are found before anything is removed, so a miss in any order leaves
    // every array intact.
    const int i = rows_.Find(kByTeacher, rec);
    const int j = rows_.Find(kByBanji, rec);
    const int k = rows_.Find(kBySubject, rec);
    if (i < 0 || j < 0 || k < 0) throw InvalidArgException("teacher assignment not found");
    rows_.RemoveAt(kByTeacher, i);
    rows_.RemoveAt(kByBanji, j);
    rows_.RemoveAt(kBySubject, k);
}

// Only the teacher order is consulted; the other arrays are assumed to hold the same rows.
int TeacherXuankeIndex::Contains(const jgTeacherXuanke& rec) const {
    return rows_.Find(kByTeacher, rec) >= 0 ? 1 : 0;
}

int TeacherXuankeIndex::Find(const std::string& teacher, const std::string& banji,
                             const std::string& subject) const {
    return rows_.Find(kByTeacher, TxProbe(teacher, banji, subject));
}

int TeacherXuankeIndex::FindByBanji(const std::string& teacher, const std::string& banji,
                                    const std::string& subject) const {
    return rows_.Find(kByBanji, TxProbe(teacher, banji, subject));
}

int TeacherXuankeIndex::FindBySubject(const std::string& teacher, const std::string& banji,
                                      const std::string& subject) const {
    return rows_.Find(kBySubject, TxProbe(teacher, banji, subject));
}

int TeacherXuankeIndex::FindFirstByTeacher(const std::string& teacher) const {
    // The count 1 compares only the leading teacher field, so the probe's empty class and subject
    // do not narrow the run.
    return rows_.FindFirst(kByTeacher, TxProbe(teacher, {}, {}), 1);
}

int TeacherXuankeIndex::FindLastByTeacher(const std::string& teacher) const {
    return rows_.FindLast(kByTeacher, TxProbe(teacher, {}, {}), 1);
}

int TeacherXuankeIndex::FindFirstByTeacherSubject(const std::string& teacher, const std::string& subject) const {
    // Count 2 covers teacher then subject, the first two fields of this order; the empty class is
    // not compared.
    return rows_.FindFirst(kByTeacher, TxProbe(teacher, {}, subject), 2);
}

int TeacherXuankeIndex::FindLastByTeacherSubject(const std::string& teacher, const std::string& subject) const {
    return rows_.FindLast(kByTeacher, TxProbe(teacher, {}, subject), 2);
}

int TeacherXuankeIndex::FindFirstByBanji(const std::string& banji) const {
    return rows_.FindFirst(kByBanji, TxProbe({}, banji, {}), 1);
}

int TeacherXuankeIndex::FindLastByBanji(const std::string& banji) const {
    return rows_.FindLast(kByBanji, TxProbe({}, banji, {}), 1);
}

int TeacherXuankeIndex::FindFirstBySubject(const std::string& subject) const {
    return rows_.FindFirst(kBySubject, TxProbe({}, {}, subject), 1);
}

int TeacherXuankeIndex::FindLastBySubject(const std::string& subject) const {
    return rows_.FindLast(kBySubject, TxProbe({}, {}, subject), 1);
}

int TeacherXuankeIndex::FindFirstByBanjiSubject(const std::string& banji, const std::string& subject) const {
    return rows_.FindFirst(kByBanji, TxProbe({}, banji, subject), 2);
}

int TeacherXuankeIndex::FindLastByBanjiSubject(const std::string& banji, const std::string& subject) const {
    return rows_.FindLast(kByBanji, TxProbe({}, banji, subject), 2);
}

jgTeacherXuanke TeacherXuankeIndex::GetAt(int i) const { return rows_.At(kByTeacher, i); }
jgTeacherXuanke TeacherXuankeIndex::GetAtByBanji(int i) const { return rows_.At(kByBanji, i); }
jgTeacherXuanke TeacherXuankeIndex::GetAtBySubject(int i) const { return rows_.At(kBySubject, i); }
int TeacherXuankeIndex::GetCount() const { return rows_.Count(); }

// Sums num over the inclusive run of rows that match probe on the first fields of the order. For
// example, two rows with num 4 and 2 give 6; no matching row gives 0 without calling FindLast.
int TeacherXuankeIndex::SumRun(int order, const jgTeacherXuanke& probe, int fields) const {
    const int first = rows_.FindFirst(order, probe, fields);
    if (first < 0) return 0;
    const int last = rows_.FindLast(order, probe, fields);
    int sum = 0;
    for (int i = first; i <= last; ++i) sum += rows_.At(order, i).num;
    return sum;
}

int TeacherXuankeIndex::SumNumByTeacher(const std::string& teacher) const {
    return SumRun(kByTeacher, TxProbe(teacher, {}, {}), 1);
}

int TeacherXuankeIndex::SumNumByBanji(const std::string& banji) const {
    return SumRun(kByBanji, TxProbe({}, banji, {}), 1);
}

int TeacherXuankeIndex::SumNumByBanjiSubject(const std::string& banji, const std::string& subject) const {
    return SumRun(kByBanji, TxProbe({}, banji, subject), 2);
}

// Find with a field count of 2 matches any class for the teacher and subject.
int TeacherXuankeIndex::ContainsTeacherSubject(const std::string& teacher, const std::string& subject) const {
    return rows_.Find(kByTeacher, TxProbe(teacher, {}, subject), 2) >= 0 ? 1 : 0;
}

int TeacherXuankeIndex::ContainsTeacherGradeSubject(const std::string& teacher, const std::string& grade,
                                                    const std::string& subject) const {
    // Grade is not a key field, so the teacher's whole run is scanned and each row's class is
    // mapped to its grade with GetParentId.
    const int first = FindFirstByTeacher(teacher);
    if (first < 0) return 0;
    const int last = FindLastByTeacher(teacher);
    for (int i = first; i <= last; ++i) {
        const jgTeacherXuanke& row = rows_.At(kByTeacher, i);
        if (row.subject == subject && GetParentId(row.banji) == grade) return 1;
    }
    return 0;
}

int TeacherXuankeIndex::DecreaseNum(const std::string& teacher, const std::string& banji,
                                    const std::string& subject, int n) {
    const jgTeacherXuanke probe = TxProbe(teacher, banji, subject);
    const int i = rows_.Find(kByTeacher, probe);
    if (i < 0) throw InvalidArgException("teacher assignment not found");
    // Hitting zero or going below removes the row through Delete, which finds it again in all
    // three orders. For example, num 3 and n 3 removes the row and returns 0, while num 5 and n 2
    // leaves 3.
    if (rows_.At(kByTeacher, i).num - n <= 0) {
        Delete(probe);
        return 0;
    }
    // These positions are only needed when the row is kept, and both are checked before any copy
    // is changed.
    const int j = rows_.Find(kByBanji, probe);
    const int k = rows_.Find(kBySubject, probe);
    if (j < 0 || k < 0) throw InvalidArgException("teacher assignment not found in every order");
    // Every copy is lowered so the arrays agree. Since num is in no key, editing in place keeps
    // each array sorted.
    rows_.MutableAt(kByTeacher, i).num -= n;
    rows_.MutableAt(kByBanji, j).num -= n;
    return rows_.MutableAt(kBySubject, k).num -= n;
}

int TeacherXuankeIndex::DecreaseRecordNum(const jgTeacherXuanke& rec, int n) {
    return DecreaseNum(rec.teacher, rec.banji, rec.subject, n);
}

void TeacherXuankeIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- GradeXuankeIndex ----

GradeXuankeIndex::GradeXuankeIndex() : rows_(kGradeXuankeKeys) {}

void GradeXuankeIndex::Insert(const jgGradeXuanke& rec) { rows_.Insert(rec); }

void GradeXuankeIndex::Delete(const std::string& grade, const std::string& subject) {
    const GX probe = GxProbe(grade, subject);
    const int i = rows_.Find(kByGrade, probe);
    const int j = rows_.Find(kGxBySubject, probe);
    if (i < 0 || j < 0) throw InvalidArgException("grade course not found");
    rows_.RemoveAt(kByGrade, i);
    rows_.RemoveAt(kGxBySubject, j);
}

// If Delete throws, no Insert happens, so an absent key changes nothing.
void GradeXuankeIndex::Update(const jgGradeXuanke& rec) {
    Delete(rec.grade, rec.subject);
    Insert(rec);
}

int GradeXuankeIndex::Find(const std::string& grade, const std::string& subject) const {
    return rows_.Find(kByGrade, GxProbe(grade, subject));
}

int GradeXuankeIndex::FindBySubject(const std::string& grade, const std::string& subject) const {
    return rows_.Find(kGxBySubject, GxProbe(grade, subject));
}

int GradeXuankeIndex::FindFirstByGrade(const std::string& grade) const {
    return rows_.FindFirst(kByGrade, GxProbe(grade, {}), 1);
}

int GradeXuankeIndex::FindLastByGrade(const std::string& grade) const {
    return rows_.FindLast(kByGrade, GxProbe(grade, {}), 1);
}

int GradeXuankeIndex::FindFirstBySubject(const std::string& subject) const {
    return rows_.FindFirst(kGxBySubject, GxProbe({}, subject), 1);
}

int GradeXuankeIndex::FindLastBySubject(const std::string& subject) const {
    return rows_.FindLast(kGxBySubject, GxProbe({}, subject), 1);
}

jgGradeXuanke GradeXuankeIndex::Get(const std::string& grade, const std::string& subject) const {
    return rows_.At(kByGrade, Find(grade, subject));
}

jgGradeXuanke GradeXuankeIndex::GetByGradeSubject(const std::string& grade, const std::string& subject) const {
    return Get(grade, subject);
}

jgGradeXuanke GradeXuankeIndex::GetAt(int i) const { return rows_.At(kByGrade, i); }
jgGradeXuanke GradeXuankeIndex::GetAtBySubject(int i) const { return rows_.At(kGxBySubject, i); }
int GradeXuankeIndex::GetCount() const { return rows_.Count(); }
void GradeXuankeIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- BanzhurenIndex ----

BanzhurenIndex::BanzhurenIndex() : rows_(kBanzhurenKeys) {}

void BanzhurenIndex::Insert(const jgBanzhuren& rec) { rows_.Insert(rec); }

void BanzhurenIndex::Delete(const jgBanzhuren& rec) {
    // Only the class is used to find the row; the teacher named in rec is ignored.
    const int i = FindByBanji(rec.banji);
    if (i < 0) throw InvalidArgException("class has no head teacher");
    // The teacher the table holds for the class; should that teacher (against the rule)
    // head a second class, the class decides which of the teacher's rows goes.
    const jgBanzhuren stored = rows_.At(kBzByBanji, i);
    // The teacher order compares the teacher alone, so all rows of the stored teacher form the run
    // first..last.
    const int first = rows_.FindFirst(kBzByTeacher, stored, 1);
    const int last = rows_.FindLast(kBzByTeacher, stored, 1);
    // FindInRange picks the row in that run whose class matches, so the right copy goes even if
    // the teacher heads several classes.
    const int j = FindInRange(rows_.Rows(kBzByTeacher), first, last,
                              [&](const jgBanzhuren& r) { return r.banji == stored.banji; });
    if (j < 0) throw InvalidArgException("head-teacher row missing from the teacher order");
    // Removal starts only after both positions are known, so a failed lookup leaves both arrays
    // unchanged.
    rows_.RemoveAt(kBzByBanji, i);
    rows_.RemoveAt(kBzByTeacher, j);
}

int BanzhurenIndex::FindByBanji(const std::string& banji) const {
    BZ p;
    p.banji = banji;
    return rows_.Find(kBzByBanji, p);
}

int BanzhurenIndex::FindByTeacher(const std::string& teacher) const {
    return rows_.Find(kBzByTeacher, BZ{{}, teacher});
}
int BanzhurenIndex::FindFirstByTeacher(const std::string& teacher) const {
    // The probe's other fields are empty; the teacher order compares the teacher field alone.
    return rows_.FindFirst(kBzByTeacher, BZ{{}, teacher});
}
int BanzhurenIndex::FindLastByTeacher(const std::string& teacher) const {
    return rows_.FindLast(kBzByTeacher, BZ{{}, teacher});
}

jgBanzhuren BanzhurenIndex::GetAt(int i) const { return rows_.At(kBzByBanji, i); }
jgBanzhuren BanzhurenIndex::GetAtByTeacher(int i) const { return rows_.At(kBzByTeacher, i); }
int BanzhurenIndex::GetCount() const { return rows_.Count(); }
void BanzhurenIndex::RemoveAll() { rows_.RemoveAll(); }
