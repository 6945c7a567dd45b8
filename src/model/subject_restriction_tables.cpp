/*
 * Keeps each subject restriction table in several sorted orders at once, each order given by one
 * key of an OrderKeys constant and held by the rows_ member the index wraps. A lookup builds a
 * probe record that fills only the fields it needs and passes it to rows_ with an order number,
 * the key's position in the constant. The result is an index into that order, or -1. Update is
 * Delete followed by Insert, except in the whole-school table, which edits its row in place. An
 * index from one order must be read with that order's getter.
 */
#include "model/subject_restriction_tables.h"

namespace {

template <class Table, class Rec>
void RemoveOrThrow(Table& rows, const Rec& probe) {
    // A false result from Remove becomes InvalidArgException, so an Update built on Delete throws
    // before its Insert runs.
    if (!rows.Remove(probe)) throw InvalidArgException("restriction row not found");
}

// ---- keys ----

using SK = jgSubjectResKepai;
// The tag is in neither key, so finding by record looks only at grade, subject and ts, whatever
// the tag. Order 0 groups by grade then subject, and order 1 by subject then grade.
const OrderKeys<SK, 2> kKepaiKeys{{
    {{ByField<&SK::grade>, ByField<&SK::subject>, ByField<&SK::ts>}, InsertRule::BeforeEqual},
    {{ByField<&SK::subject>, ByField<&SK::grade>, ByField<&SK::ts>}, InsertRule::BeforeEqual},
}};

using SD = jgSubjectResDayNum;
// Xingqi is the last key field, so the rows of one grade and subject sit together sorted by
// weekday. The four counts are not compared.
const OrderKeys<SD, 2> kDayNumKeys{{
    {{ByField<&SD::grade>, ByField<&SD::subject>, ByField<&SD::Xingqi>}, InsertRule::BeforeEqual},
    {{ByField<&SD::subject>, ByField<&SD::grade>, ByField<&SD::Xingqi>}, InsertRule::BeforeEqual},
}};

using SW = jgSubjectResWeekKejieNum;
// Unlike the other tables, the subject-first order is order 0 here, so GetAt reads subject order.
// kWkBySubject and kWkByGrade name the two positions.
const OrderKeys<SW, 2> kWeekKejieKeys{{
    {{ByField<&SW::subject>, ByField<&SW::grade>, ByField<&SW::ts>}, InsertRule::BeforeEqual},
    {{ByField<&SW::grade>, ByField<&SW::subject>, ByField<&SW::ts>}, InsertRule::BeforeEqual},
}};

using SB = jgSubjectResWeekWubieNum;
const OrderKeys<SB, 2> kWeekWubieKeys{{
    {{ByField<&SB::grade>, ByField<&SB::subject>, ByField<&SB::Wubie>}, InsertRule::BeforeEqual},
    {{ByField<&SB::subject>, ByField<&SB::grade>, ByField<&SB::Wubie>}, InsertRule::BeforeEqual},
}};

using SQ = jgSubjectResQuanxiao;
// The whole-school table has a single order keyed by the subject alone, and it uses AfterEqual
// where every other key in this file uses BeforeEqual.
const OrderKeys<SQ, 1> kQuanxiaoKeys{{
    {{ByField<&SQ::subject>}, InsertRule::AfterEqual},
}};

using SL = jgSubjectLiantang;
// num is a key field, so rows of one grade and subject that differ in num are separate rows. cishu
// is not compared.
const OrderKeys<SL, 2> kLiantangKeys{{
    {{ByField<&SL::grade>, ByField<&SL::subject>, ByField<&SL::num>}, InsertRule::BeforeEqual},
    {{ByField<&SL::subject>, ByField<&SL::grade>, ByField<&SL::num>}, InsertRule::BeforeEqual},
}};

using SH = jgSubjectResDayHuchi;
// The three orders start with grade, subject1 and subject2 respectively, so the pairs naming a
// subject can be walked from either side. (grade, A, B) and (grade, B, A) are different keys.
const OrderKeys<SH, 3> kDayHuchiKeys{{
    {{ByField<&SH::grade>, ByField<&SH::subject1>, ByField<&SH::subject2>}, InsertRule::BeforeEqual},
    {{ByField<&SH::subject1>, ByField<&SH::grade>, ByField<&SH::subject2>}, InsertRule::BeforeEqual},
    {{ByField<&SH::subject2>, ByField<&SH::grade>, ByField<&SH::subject1>}, InsertRule::BeforeEqual},
}};

template <class Rec>
Rec GradeSubject(const std::string& grade, const std::string& subject) {
    // Only grade and subject are set. The other fields keep their defaults, which callers
    // overwrite or leave beyond the leading fields they compare.
    Rec p;
    p.grade = grade;
    p.subject = subject;
    return p;
}

}  // namespace

// ---- SubjectResKepaiIndex ----

SubjectResKepaiIndex::SubjectResKepaiIndex() : rows_(kKepaiKeys) {}
void SubjectResKepaiIndex::Insert(const jgSubjectResKepai& rec) { rows_.Insert(rec); }
void SubjectResKepaiIndex::Delete(const jgSubjectResKepai& rec) { RemoveOrThrow(rows_, rec); }

void SubjectResKepaiIndex::Update(const jgSubjectResKepai& rec) {
    // Delete throws when rows_ removes nothing, so Update never adds a row that was not already
    // there.
    Delete(rec);
    Insert(rec);
}

// Contains answers 1 or 0 as an int and looks in order 0.
int SubjectResKepaiIndex::Contains(const jgSubjectResKepai& rec) const { return FindRecord(rec) >= 0 ? 1 : 0; }

int SubjectResKepaiIndex::Find(const std::string& grade, const std::string& subject, const Timeslice& ts) const {
    SK p = GradeSubject<SK>(grade, subject);
    p.ts = ts;
    return rows_.Find(0, p);
}

int SubjectResKepaiIndex::Find(const std::string& grade, const std::string& subject, int day, int period,
                               int wubie) const {
    // The braces fill Timeslice's members in declaration order, so the day, period, wubie order of
    // this overload must match that declaration.
    return Find(grade, subject, Timeslice{day, period, wubie});
}

int SubjectResKepaiIndex::FindRecord(const jgSubjectResKepai& rec) const { return rows_.Find(0, rec); }

int SubjectResKepaiIndex::FindBySubject(const std::string& grade, const std::string& subject,
                                        const Timeslice& ts) const {
    SK p = GradeSubject<SK>(grade, subject);
    p.ts = ts;
    // Uses the same probe as Find but searches order 1, so the index is a position in the
    // subject-first order and must be read with GetAtBySubject.
    return rows_.Find(1, p);
}

int SubjectResKepaiIndex::FindRecordBySubject(const jgSubjectResKepai& rec) const { return rows_.Find(1, rec); }

int SubjectResKepaiIndex::GetTag(const std::string& grade, const std::string& subject, const Timeslice& ts) const {
    const int i = Find(grade, subject, ts);
    // A missing row gives 0, which is none of the tags 1 to 4, so 0 stands for no restriction row.
    return i < 0 ? 0 : rows_.At(0, i).tag;
}

int SubjectResKepaiIndex::FindFirstByGrade(const std::string& grade) const {
    // Only the grade is set in the probe. The count 1 here, against 2 in the grade-and-subject
    // lookups, matches the number of leading key fields the probe fills.
    return rows_.FindFirst(0, GradeSubject<SK>(grade, {}), 1);
}

int SubjectResKepaiIndex::FindLastByGrade(const std::string& grade) const {
    return rows_.FindLast(0, GradeSubject<SK>(grade, {}), 1);
}

int SubjectResKepaiIndex::FindFirstByGradeSubject(const std::string& grade, const std::string& subject) const {
    // Grade and subject fill the first two fields of order 0, so the run covers every timeslice of
    // that pair. Its ends are positions that GetAt reads.
    return rows_.FindFirst(0, GradeSubject<SK>(grade, subject), 2);
}

int SubjectResKepaiIndex::FindLastByGradeSubject(const std::string& grade, const std::string& subject) const {
    return rows_.FindLast(0, GradeSubject<SK>(grade, subject), 2);
}

jgSubjectResKepai SubjectResKepaiIndex::GetAt(int i) const { return rows_.At(0, i); }
jgSubjectResKepai SubjectResKepaiIndex::GetAtBySubject(int i) const { return rows_.At(1, i); }
int SubjectResKepaiIndex::GetCount() const { return rows_.Count(); }
void SubjectResKepaiIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- SubjectResDayNumIndex ----

SubjectResDayNumIndex::SubjectResDayNumIndex() : rows_(kDayNumKeys) {}
void SubjectResDayNumIndex::Insert(const jgSubjectResDayNum& rec) { rows_.Insert(rec); }
void SubjectResDayNumIndex::Delete(const jgSubjectResDayNum& rec) { RemoveOrThrow(rows_, rec); }

void SubjectResDayNumIndex::Update(const jgSubjectResDayNum& rec) {
    Delete(rec);
    Insert(rec);
}

int SubjectResDayNumIndex::Contains(const jgSubjectResDayNum& rec) const { return FindRecord(rec) >= 0 ? 1 : 0; }

int SubjectResDayNumIndex::Find(const std::string& grade, const std::string& subject, int xingqi) const {
    SD p = GradeSubject<SD>(grade, subject);
    p.Xingqi = xingqi;
    return rows_.Find(0, p);
}

int SubjectResDayNumIndex::FindRecord(const jgSubjectResDayNum& rec) const { return rows_.Find(0, rec); }

int SubjectResDayNumIndex::FindBySubject(const std::string& grade, const std::string& subject, int xingqi) const {
    SD p = GradeSubject<SD>(grade, subject);
    p.Xingqi = xingqi;
    return rows_.Find(1, p);
}

int SubjectResDayNumIndex::FindRecordBySubject(const jgSubjectResDayNum& rec) const { return rows_.Find(1, rec); }

int SubjectResDayNumIndex::GetNum(const std::string& grade, const std::string& subject, int xingqi,
                                  int wubie) const {
    // Finds the row by grade, subject and weekday, then picks a count by wubie: 1 gives mornum, 2
    // gives aftnum, 3 gives evenum. Wubie 0 or any other value gives 0, and daynum is never
    // returned here.
    const int i = Find(grade, subject, xingqi);
    if (i < 0) return 0;
    const SD& row = rows_.At(0, i);
    switch (wubie) {
        case 1: return row.mornum;
        case 2: return row.aftnum;
        case 3: return row.evenum;
        default: return 0;
    }
}

int SubjectResDayNumIndex::FindFirstByGradeSubject(const std::string& grade, const std::string& subject) const {
    return rows_.FindFirst(0, GradeSubject<SD>(grade, subject), 2);
}

int SubjectResDayNumIndex::FindLastByGradeSubject(const std::string& grade, const std::string& subject) const {
    return rows_.FindLast(0, GradeSubject<SD>(grade, subject), 2);
}

jgSubjectResDayNum SubjectResDayNumIndex::GetAt(int i) const { return rows_.At(0, i); }
jgSubjectResDayNum SubjectResDayNumIndex::GetAtBySubject(int i) const { return rows_.At(1, i); }
int SubjectResDayNumIndex::GetCount() const { return rows_.Count(); }
void SubjectResDayNumIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- SubjectResWeekKejieNumIndex ----

namespace {
// Positions of the two keys in kWeekKejieKeys: subject-first is 0 and grade-first is 1.
constexpr int kWkBySubject = 0;
constexpr int kWkByGrade = 1;

// The probe's day is always 0 to match the stored rows. Example: wubie 2 and period 3 become the
// timeslice {0, 3, 2}.
SW WeekKejieProbe(const std::string& grade, const std::string& subject, int wubie, int period) {
    SW p = GradeSubject<SW>(grade, subject);
    p.ts = Timeslice{0, period, wubie};
    return p;
}

// The stored rows have day 0: a record is looked up by its half-day and period alone.
SW WeekKejieProbe(const jgSubjectResWeekKejieNum& rec) {
    // The record's own day is dropped, so a record carrying any day finds the day-0 row of its
    // half-day and period.
    return WeekKejieProbe(rec.grade, rec.subject, rec.ts.wubie, rec.ts.period);
}
}  // namespace

SubjectResWeekKejieNumIndex::SubjectResWeekKejieNumIndex() : rows_(kWeekKejieKeys) {}
// Insert stores the record as given, unlike Delete and the finds, so its ts.day must already be 0
// for the probes to reach it.
void SubjectResWeekKejieNumIndex::Insert(const jgSubjectResWeekKejieNum& rec) { rows_.Insert(rec); }

void SubjectResWeekKejieNumIndex::Delete(const jgSubjectResWeekKejieNum& rec) {
    // Removes through the day-0 probe rather than the record itself, so a record whose day is not
    // 0 still names the stored row.
    RemoveOrThrow(rows_, WeekKejieProbe(rec));
}

void SubjectResWeekKejieNumIndex::Update(const jgSubjectResWeekKejieNum& rec) {
    Delete(rec);
    Insert(rec);
}

int SubjectResWeekKejieNumIndex::Contains(const jgSubjectResWeekKejieNum& rec) const {
    // Contains looks in the grade-first order, order 1.
    return FindRecordByGrade(rec) >= 0 ? 1 : 0;
}

int SubjectResWeekKejieNumIndex::FindByGrade(const std::string& grade, const std::string& subject, int wubie,
                                             int period) const {
    return rows_.Find(kWkByGrade, WeekKejieProbe(grade, subject, wubie, period));
}

int SubjectResWeekKejieNumIndex::FindRecordByGrade(const jgSubjectResWeekKejieNum& rec) const {
    return rows_.Find(kWkByGrade, WeekKejieProbe(rec));
}

int SubjectResWeekKejieNumIndex::FindBySubject(const std::string& grade, const std::string& subject, int wubie,
                                               int period) const {
    return rows_.Find(kWkBySubject, WeekKejieProbe(grade, subject, wubie, period));
}

int SubjectResWeekKejieNumIndex::FindRecordBySubject(const jgSubjectResWeekKejieNum& rec) const {
    return rows_.Find(kWkBySubject, WeekKejieProbe(rec));
}

int SubjectResWeekKejieNumIndex::FindFirstByGradeSubject(const std::string& grade,
                                                         const std::string& subject) const {
    // The run is taken in the grade-first order, so its ends are positions for GetAtByGrade. They
    // are not positions for GetAt, which reads subject order.
    return rows_.FindFirst(kWkByGrade, GradeSubject<SW>(grade, subject), 2);
}

int SubjectResWeekKejieNumIndex::FindLastByGradeSubject(const std::string& grade, const std::string& subject) const {
    return rows_.FindLast(kWkByGrade, GradeSubject<SW>(grade, subject), 2);
}

// GetAt reads order 0, which for this table is the subject-first order.
jgSubjectResWeekKejieNum SubjectResWeekKejieNumIndex::GetAt(int i) const { return rows_.At(kWkBySubject, i); }
jgSubjectResWeekKejieNum SubjectResWeekKejieNumIndex::GetAtByGrade(int i) const { return rows_.At(kWkByGrade, i); }
int SubjectResWeekKejieNumIndex::GetCount() const { return rows_.Count(); }
void SubjectResWeekKejieNumIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- SubjectResWeekWubieNumIndex ----

SubjectResWeekWubieNumIndex::SubjectResWeekWubieNumIndex() : rows_(kWeekWubieKeys) {}
void SubjectResWeekWubieNumIndex::Insert(const jgSubjectResWeekWubieNum& rec) { rows_.Insert(rec); }
void SubjectResWeekWubieNumIndex::Delete(const jgSubjectResWeekWubieNum& rec) { RemoveOrThrow(rows_, rec); }

void SubjectResWeekWubieNumIndex::Update(const jgSubjectResWeekWubieNum& rec) {
    Delete(rec);
    Insert(rec);
}

int SubjectResWeekWubieNumIndex::Contains(const jgSubjectResWeekWubieNum& rec) const {
    return FindRecord(rec) >= 0 ? 1 : 0;
}

int SubjectResWeekWubieNumIndex::Find(const std::string& grade, const std::string& subject, int wubie) const {
    SB p = GradeSubject<SB>(grade, subject);
    p.Wubie = wubie;
    return rows_.Find(0, p);
}

int SubjectResWeekWubieNumIndex::FindRecord(const jgSubjectResWeekWubieNum& rec) const { return rows_.Find(0, rec); }

int SubjectResWeekWubieNumIndex::FindBySubject(const std::string& grade, const std::string& subject,
                                               int wubie) const {
    SB p = GradeSubject<SB>(grade, subject);
    p.Wubie = wubie;
    return rows_.Find(1, p);
}

int SubjectResWeekWubieNumIndex::FindRecordBySubject(const jgSubjectResWeekWubieNum& rec) const {
    return rows_.Find(1, rec);
}

// Gives 0 when no row matches, the same value as a stored row whose num is 0.
int SubjectResWeekWubieNumIndex::GetNum(const std::string& grade, const std::string& subject, int wubie) const {
    const int i = Find(grade, subject, wubie);
    return i < 0 ? 0 : rows_.At(0, i).num;
}

int SubjectResWeekWubieNumIndex::FindFirstByGradeSubject(const std::string& grade,
                                                         const std::string& subject) const {
    return rows_.FindFirst(0, GradeSubject<SB>(grade, subject), 2);
}

int SubjectResWeekWubieNumIndex::FindLastByGradeSubject(const std::string& grade, const std::string& subject) const {
    return rows_.FindLast(0, GradeSubject<SB>(grade, subject), 2);
}

jgSubjectResWeekWubieNum SubjectResWeekWubieNumIndex::GetAt(int i) const { return rows_.At(0, i); }
jgSubjectResWeekWubieNum SubjectResWeekWubieNumIndex::GetAtBySubject(int i) const { return rows_.At(1, i); }
int SubjectResWeekWubieNumIndex::GetCount() const { return rows_.Count(); }
void SubjectResWeekWubieNumIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- SubjectResQuanxiaoIndex ----

SubjectResQuanxiaoIndex::SubjectResQuanxiaoIndex() : rows_(kQuanxiaoKeys) {}
void SubjectResQuanxiaoIndex::Insert(const jgSubjectResQuanxiao& rec) { rows_.Insert(rec); }
void SubjectResQuanxiaoIndex::Delete(const jgSubjectResQuanxiao& rec) { RemoveOrThrow(rows_, rec); }

void SubjectResQuanxiaoIndex::Update(const jgSubjectResQuanxiao& rec) {
    const int i = Find(rec.subject);
    if (i < 0) throw InvalidArgException("restriction row not found");
    // The row is edited in place rather than removed and reinserted. Its only key field, the
    // subject, is rewritten with the value it was found by, so its position in the order stays
    // correct. A missing row throws before anything changes.
    SQ& row = rows_.MutableAt(0, i);
    row.subject = rec.subject;
    row.tongshinum = rec.tongshinum;
}

// Only the subject is checked; tongshinum plays no part.
int SubjectResQuanxiaoIndex::Contains(const jgSubjectResQuanxiao& rec) const { return Contains(rec.subject); }
int SubjectResQuanxiaoIndex::Contains(const std::string& subject) const { return Find(subject) >= 0 ? 1 : 0; }

int SubjectResQuanxiaoIndex::Find(const std::string& subject) const {
    SQ p;
    p.subject = subject;
    return rows_.Find(0, p);
}

jgSubjectResQuanxiao SubjectResQuanxiaoIndex::GetAt(int i) const { return rows_.At(0, i); }
int SubjectResQuanxiaoIndex::GetCount() const { return rows_.Count(); }
void SubjectResQuanxiaoIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- SubjectLiantangIndex ----

SubjectLiantangIndex::SubjectLiantangIndex() : rows_(kLiantangKeys) {}
void SubjectLiantangIndex::Insert(const jgSubjectLiantang& rec) { rows_.Insert(rec); }
void SubjectLiantangIndex::Delete(const jgSubjectLiantang& rec) { RemoveOrThrow(rows_, rec); }
int SubjectLiantangIndex::Contains(const jgSubjectLiantang& rec) const { return FindRecord(rec) >= 0 ? 1 : 0; }

// num is a key field here, so the probe must carry the exact num of the row.
int SubjectLiantangIndex::Find(const std::string& grade, const std::string& subject, int num) const {
    SL p = GradeSubject<SL>(grade, subject);
    p.num = num;
    return rows_.Find(0, p);
}

int SubjectLiantangIndex::FindRecord(const jgSubjectLiantang& rec) const { return rows_.Find(0, rec); }

int SubjectLiantangIndex::FindBySubject(const std::string& grade, const std::string& subject, int num) const {
    SL p = GradeSubject<SL>(grade, subject);
    p.num = num;
    return rows_.Find(1, p);
}

int SubjectLiantangIndex::FindRecordBySubject(const jgSubjectLiantang& rec) const { return rows_.Find(1, rec); }

int SubjectLiantangIndex::FindFirstByGradeSubject(const std::string& grade, const std::string& subject) const {
    return rows_.FindFirst(0, GradeSubject<SL>(grade, subject), 2);
}

int SubjectLiantangIndex::FindLastByGradeSubject(const std::string& grade, const std::string& subject) const {
    return rows_.FindLast(0, GradeSubject<SL>(grade, subject), 2);
}

jgSubjectLiantang SubjectLiantangIndex::GetAt(int i) const { return rows_.At(0, i); }
jgSubjectLiantang SubjectLiantangIndex::GetAtBySubject(int i) const { return rows_.At(1, i); }
int SubjectLiantangIndex::GetCount() const { return rows_.Count(); }
void SubjectLiantangIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- SubjectResDayHuchiIndex ----

namespace {
// Fills all three key fields. Run lookups pass empty strings for the fields beyond the leading
// ones they compare.
SH HuchiProbe(const std::string& grade, const std::string& subject1, const std::string& subject2) {
    SH p;
    p.grade = grade;
    p.subject1 = subject1;
    p.subject2 = subject2;
    return p;
}
}  // namespace

SubjectResDayHuchiIndex::SubjectResDayHuchiIndex() : rows_(kDayHuchiKeys) {}
void SubjectResDayHuchiIndex::Insert(const jgSubjectResDayHuchi& rec) { rows_.Insert(rec); }
void SubjectResDayHuchiIndex::Delete(const jgSubjectResDayHuchi& rec) { RemoveOrThrow(rows_, rec); }

int SubjectResDayHuchiIndex::Find(const std::string& grade, const std::string& subject1,
                                  const std::string& subject2) const {
    return rows_.Find(0, HuchiProbe(grade, subject1, subject2));
}

int SubjectResDayHuchiIndex::FindBySubject1(const std::string& grade, const std::string& subject1,
                                            const std::string& subject2) const {
    // Order 1 compares subject1, then grade, then subject2, so the whole triple must match as in
    // Find. Only the meaning of the index differs: it is a position in order 1.
    return rows_.Find(1, HuchiProbe(grade, subject1, subject2));
}

int SubjectResDayHuchiIndex::FindBySubject2(const std::string& grade, const std::string& subject1,
                                            const std::string& subject2) const {
    return rows_.Find(2, HuchiProbe(grade, subject1, subject2));
}

int SubjectResDayHuchiIndex::FindFirstByGrade(const std::string& grade) const {
    // Grade alone leads order 0, so the count 1 limits the match to grade, and the run covers
    // every subject pair of that grade.
    return rows_.FindFirst(0, HuchiProbe(grade, {}, {}), 1);
}

int SubjectResDayHuchiIndex::FindLastByGrade(const std::string& grade) const {
    return rows_.FindLast(0, HuchiProbe(grade, {}, {}), 1);
}

int SubjectResDayHuchiIndex::FindFirstBySubject1(const std::string& grade, const std::string& subject) const {
    // Order 1 starts with subject1 then grade, and the count 2 covers both fields the probe sets.
    // The run is every pair of the grade whose first subject is `subject`.
    return rows_.FindFirst(1, HuchiProbe(grade, subject, {}), 2);
}

int SubjectResDayHuchiIndex::FindFirstBySubject2(const std::string& grade, const std::string& subject) const {
    // The same lookup for the second subject, in order 2. The pairs naming `subject` first are
    // found with FindFirstBySubject1 instead.
    return rows_.FindFirst(2, HuchiProbe(grade, {}, subject), 2);
}

// Each getter returns a copy of the row from order 0, 1 or 2. An index found in one order must be
// read through that order's getter.
jgSubjectResDayHuchi SubjectResDayHuchiIndex::GetAt(int i) const { return rows_.At(0, i); }
jgSubjectResDayHuchi SubjectResDayHuchiIndex::GetAtBySubject1(int i) const { return rows_.At(1, i); }
jgSubjectResDayHuchi SubjectResDayHuchiIndex::GetAtBySubject2(int i) const { return rows_.At(2, i); }
int SubjectResDayHuchiIndex::GetCount() const { return rows_.Count(); }
void SubjectResDayHuchiIndex::RemoveAll() { rows_.RemoveAll(); }
