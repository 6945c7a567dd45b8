/*
 * Keeps a teacher's daily and weekly lesson limits and the teacher pairs that must not share a
 * period, each in a MultiOrderTable sorted by its key fields. Probe records built with only those
 * key fields set drive every lookup, and the row indices returned belong to one order of the
 * table. Insert and Update go by the record's own key fields, so Find, GetAt and the range methods
 * read the same sorted rows.
 */
#include "model/teacher_restriction_tables.h"

namespace {

using TD = jgTeacherResDayNum;
// A single order, teacher then Xingqi, with the BeforeEqual rule, so a new row whose teacher and
// Xingqi match a held row goes in front of it.
const OrderKeys<TD, 1> kDayNumKeys{{
    {{ByField<&TD::teacher>, ByField<&TD::Xingqi>}, InsertRule::BeforeEqual},
}};

// Fields other than teacher and Xingqi keep their defaults; only the key fields matter to the
// search.
TD DayNumProbe(const std::string& teacher, int xingqi) {
    TD p;
    p.teacher = teacher;
    p.Xingqi = xingqi;
    return p;
}

using TW = jgTeacherResWeekWubieNum;
const OrderKeys<TW, 1> kWeekWubieKeys{{
    {{ByField<&TW::teacher>, ByField<&TW::Wubie>}, InsertRule::BeforeEqual},
}};

TW WeekWubieProbe(const std::string& teacher, int wubie) {
    TW p;
    p.teacher = teacher;
    p.Wubie = wubie;
    return p;
}

using TH = jgTeacherResKejieHuchi;
// Order 0 sorts by (teacher1, teacher2) and order 1 by (teacher2, teacher1), so either teacher of
// a pair can lead a range search.
const OrderKeys<TH, 2> kHuchiKeys{{
    {{ByField<&TH::teacher1>, ByField<&TH::teacher2>}, InsertRule::BeforeEqual},
    {{ByField<&TH::teacher2>, ByField<&TH::teacher1>}, InsertRule::BeforeEqual},
}};

TH HuchiProbe(const std::string& teacher1, const std::string& teacher2) {
    TH p;
    p.teacher1 = teacher1;
    p.teacher2 = teacher2;
    return p;
}

}  // namespace

// ---- TeacherResDayNumIndex ----

TeacherResDayNumIndex::TeacherResDayNumIndex() : rows_(kDayNumKeys) {}
void TeacherResDayNumIndex::Insert(const jgTeacherResDayNum& rec) { rows_.Insert(rec); }
// Returns 1 when a row was removed and 0 when none matched.
int TeacherResDayNumIndex::Delete(const jgTeacherResDayNum& rec) { return rows_.Remove(rec) ? 1 : 0; }

// The row is found by the record's teacher and Xingqi and then overwritten whole, so its place in
// the order stays valid.
void TeacherResDayNumIndex::Update(const jgTeacherResDayNum& rec) { rows_.MutableAt(0, FindRecord(rec)) = rec; }

int TeacherResDayNumIndex::Contains(const jgTeacherResDayNum& rec) const { return FindRecord(rec) >= 0 ? 1 : 0; }
int TeacherResDayNumIndex::Find(const std::string& teacher, int xingqi) const {
    return rows_.Find(0, DayNumProbe(teacher, xingqi));
}
int TeacherResDayNumIndex::FindRecord(const jgTeacherResDayNum& rec) const { return rows_.Find(0, rec); }

int TeacherResDayNumIndex::FindFirstByTeacher(const std::string& teacher) const {
    // The probe's Xingqi is given as 0 and 1 is passed with it, so the search is for the start of
    // the teacher's rows in order 0.
    return rows_.FindFirst(0, DayNumProbe(teacher, 0), 1);
}

int TeacherResDayNumIndex::FindLastByTeacher(const std::string& teacher) const {
    return rows_.FindLast(0, DayNumProbe(teacher, 0), 1);
}

// Picks the half-day field of the teacher's row for that day; for example wubie 2 gives aftnum,
// wubie 4 gives 0, and a missing row gives 0.
int TeacherResDayNumIndex::GetNum(const std::string& teacher, int xingqi, int wubie) const {
    const int i = Find(teacher, xingqi);
    if (i < 0) return 0;
    const TD& row = rows_.At(0, i);
    switch (wubie) {
        case 1: return row.mornum;
        case 2: return row.aftnum;
        case 3: return row.evenum;
        default: return 0;
    }
}

jgTeacherResDayNum TeacherResDayNumIndex::GetAt(int i) const { return rows_.At(0, i); }
int TeacherResDayNumIndex::GetCount() const { return rows_.Count(); }

// Always returns 1 after emptying the table.
int TeacherResDayNumIndex::RemoveAll() {
    rows_.RemoveAll();
    return 1;
}

// ---- TeacherResWeekWubieNumIndex ----

TeacherResWeekWubieNumIndex::TeacherResWeekWubieNumIndex() : rows_(kWeekWubieKeys) {}
// Only order 0 exists here, so inserting into it places the row in the whole table.
int TeacherResWeekWubieNumIndex::Insert(const jgTeacherResWeekWubieNum& rec) { return rows_.InsertInto(0, rec); }
// Returns what Remove reports, so false means no row matched.
bool TeacherResWeekWubieNumIndex::Delete(const jgTeacherResWeekWubieNum& rec) { return rows_.Remove(rec); }

int TeacherResWeekWubieNumIndex::Update(const jgTeacherResWeekWubieNum& rec) {
    rows_.MutableAt(0, FindRecord(rec)) = rec;
    return 1;
}

int TeacherResWeekWubieNumIndex::Contains(const jgTeacherResWeekWubieNum& rec) const {
    return FindRecord(rec) >= 0 ? 1 : 0;
}

int TeacherResWeekWubieNumIndex::Find(const std::string& teacher, int wubie) const {
    return rows_.Find(0, WeekWubieProbe(teacher, wubie));
}

int TeacherResWeekWubieNumIndex::FindRecord(const jgTeacherResWeekWubieNum& rec) const { return rows_.Find(0, rec); }

int TeacherResWeekWubieNumIndex::FindFirstByTeacher(const std::string& teacher) const {
    return rows_.FindFirst(0, WeekWubieProbe(teacher, 0), 1);
}

int TeacherResWeekWubieNumIndex::FindLastByTeacher(const std::string& teacher) const {
    return rows_.FindLast(0, WeekWubieProbe(teacher, 0), 1);
}

jgTeacherResWeekWubieNum TeacherResWeekWubieNumIndex::GetAt(int i) const { return rows_.At(0, i); }
int TeacherResWeekWubieNumIndex::GetCount() const { return rows_.Count(); }
void TeacherResWeekWubieNumIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- TeacherResKejieHuchiIndex ----

TeacherResKejieHuchiIndex::TeacherResKejieHuchiIndex() : rows_(kHuchiKeys) {}
void TeacherResKejieHuchiIndex::Insert(const jgTeacherResKejieHuchi& rec) { rows_.Insert(rec); }

// Unlike the other Delete methods here, a missing pair raises InvalidArgException.
void TeacherResKejieHuchiIndex::Delete(const jgTeacherResKejieHuchi& rec) {
    if (!rows_.Remove(rec)) throw InvalidArgException("teacher pair not found");
}

int TeacherResKejieHuchiIndex::Contains(const jgTeacherResKejieHuchi& rec) const {
    // Checks the pair only as given, in order 0.
    return Find(rec.teacher1, rec.teacher2) >= 0 ? 1 : 0;
}

int TeacherResKejieHuchiIndex::Find(const std::string& teacher1, const std::string& teacher2) const {
    return rows_.Find(0, HuchiProbe(teacher1, teacher2));
}

// Looks up the same pair in order 1; the result indexes that order, as read by GetAtByTeacher2.
int TeacherResKejieHuchiIndex::FindInSecond(const std::string& teacher1, const std::string& teacher2) const {
    return rows_.Find(1, HuchiProbe(teacher1, teacher2));
}

int TeacherResKejieHuchiIndex::FindFirstByTeacher1(const std::string& teacher) const {
    return rows_.FindFirst(0, HuchiProbe(teacher, {}), 1);
}

int TeacherResKejieHuchiIndex::FindLastByTeacher1(const std::string& teacher) const {
    return rows_.FindLast(0, HuchiProbe(teacher, {}), 1);
}

int TeacherResKejieHuchiIndex::FindFirstByTeacher2(const std::string& teacher) const {
    // The result is an index in order 1, meant for GetAtByTeacher2 rather than GetAt.
    return rows_.FindFirst(1, HuchiProbe({}, teacher), 1);
}

int TeacherResKejieHuchiIndex::FindLastByTeacher2(const std::string& teacher) const {
    return rows_.FindLast(1, HuchiProbe({}, teacher), 1);
}

jgTeacherResKejieHuchi TeacherResKejieHuchiIndex::GetAt(int i) const { return rows_.At(0, i); }
// Reads order 1, so an index from GetAt or Find names a different row here.
jgTeacherResKejieHuchi TeacherResKejieHuchiIndex::GetAtByTeacher2(int i) const { return rows_.At(1, i); }
int TeacherResKejieHuchiIndex::GetCount() const { return rows_.Count(); }
void TeacherResKejieHuchiIndex::RemoveAll() { rows_.RemoveAll(); }
