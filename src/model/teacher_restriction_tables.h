#pragma once
// The scheduling restrictions of single teachers and of pairs of teachers. Every array
// inserts before equal keys. A limit of 0 means "no limit".
#include <string>

#include "model/multi_order_table.h"
#include "model/records.h"

// Daily limits of a teacher: one array by (teacher, Xingqi).
class TeacherResDayNumIndex {
public:
    TeacherResDayNumIndex();

    void Insert(const jgTeacherResDayNum& rec);
    // The same as Insert on each in turn (bulk loads).
    void InsertMany(std::vector<jgTeacherResDayNum> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgTeacherResDayNum>& recs) { return rows_.DeleteMany(recs); }
    // 1 when the row of the record's key went, 0 (nothing changed) when there was none.
    int Delete(const jgTeacherResDayNum& rec);
    // Overwrites the row of the record's key in place; InvalidArgException when absent.
    void Update(const jgTeacherResDayNum& rec);
    int Contains(const jgTeacherResDayNum& rec) const;

    int Find(const std::string& teacher, int xingqi) const;
    int FindRecord(const jgTeacherResDayNum& rec) const;
    int FindFirstByTeacher(const std::string& teacher) const;
    int FindLastByTeacher(const std::string& teacher) const;
    // mornum, aftnum or evenum for half-day 1, 2, 3; 0 for any other half-day or no row.
    int GetNum(const std::string& teacher, int xingqi, int wubie) const;

    jgTeacherResDayNum GetAt(int i) const;
    int GetCount() const;
    int RemoveAll();

private:
    MultiOrderTable<jgTeacherResDayNum, 1> rows_;
};

// One array of a teacher's rows keyed by slot code: the period tags and the weekly
// limits per period share this implementation.
template <class Rec>
class TeacherSlotIndex {
public:
    TeacherSlotIndex() : rows_(kKeys) {}

    // Returns the place of the new row.
    int Insert(const Rec& rec) { return rows_.InsertInto(0, rec); }
    void InsertMany(std::vector<Rec> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<Rec>& recs) { return rows_.DeleteMany(recs); }
    // true when the row of the record's key went, false (nothing changed) when absent.
    bool Delete(const Rec& rec) { return rows_.Remove(rec); }
    // Overwrites the row of the record's key; returns 1. InvalidArgException when absent.
    int Update(const Rec& rec) {
        rows_.MutableAt(0, FindRecord(rec)) = rec;
        return 1;
    }
    int Contains(const Rec& rec) const { return FindRecord(rec) >= 0 ? 1 : 0; }

    int Find(const std::string& teacher, const Timeslice& ts) const { return rows_.Find(0, Probe(teacher, ts)); }
    int Find(const std::string& teacher, int day, int period, int wubie) const {
        return Find(teacher, Timeslice{day, period, wubie});
    }
    int FindRecord(const Rec& rec) const { return rows_.Find(0, rec); }
    // The row, or a default record (tag or num 0) when there is none.
    Rec Get(const std::string& teacher, const Timeslice& ts) const {
        const int i = Find(teacher, ts);
        return i < 0 ? Rec{} : rows_.At(0, i);
    }
    Rec Get(const std::string& teacher, int day, int period, int wubie) const {
        return Get(teacher, Timeslice{day, period, wubie});
    }

    int FindFirstByTeacher(const std::string& teacher) const { return rows_.FindFirst(0, Probe(teacher, {}), 1); }
    int FindLastByTeacher(const std::string& teacher) const { return rows_.FindLast(0, Probe(teacher, {}), 1); }

    Rec GetAt(int i) const { return rows_.At(0, i); }
    int GetCount() const { return rows_.Count(); }
    void RemoveAll() { rows_.RemoveAll(); }

private:
    static Rec Probe(const std::string& teacher, const Timeslice& ts) {
        Rec p;
        p.teacher = teacher;
        p.ts = ts;
        return p;
    }

    static inline const OrderKeys<Rec, 1> kKeys{{
        {{ByField<&Rec::teacher>, ByField<&Rec::ts>}, InsertRule::BeforeEqual},
    }};

    MultiOrderTable<Rec, 1> rows_;
};

// A teacher's period tags (1 preferred, 2 fixed, 3 avoid, 4 forbidden).
class TeacherResKepaiIndex : public TeacherSlotIndex<jgTeacherResKepai> {};

// A teacher's weekly limits per period position (slots with day 0).
class TeacherResWeekKejieNumIndex : public TeacherSlotIndex<jgTeacherResWeekKejieNum> {};

// A teacher's weekly limits per half-day: one array by (teacher, Wubie).
class TeacherResWeekWubieNumIndex {
public:
    TeacherResWeekWubieNumIndex();

    int Insert(const jgTeacherResWeekWubieNum& rec);
    void InsertMany(std::vector<jgTeacherResWeekWubieNum> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgTeacherResWeekWubieNum>& recs) { return rows_.DeleteMany(recs); }
    bool Delete(const jgTeacherResWeekWubieNum& rec);
    int Update(const jgTeacherResWeekWubieNum& rec);
    int Contains(const jgTeacherResWeekWubieNum& rec) const;

    int Find(const std::string& teacher, int wubie) const;
    int FindRecord(const jgTeacherResWeekWubieNum& rec) const;
    int FindFirstByTeacher(const std::string& teacher) const;
    int FindLastByTeacher(const std::string& teacher) const;

    jgTeacherResWeekWubieNum GetAt(int i) const;
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgTeacherResWeekWubieNum, 1> rows_;
};

// Pairs of teachers who must not teach in the same period. (A, B) and (B, A) are
// different keys. Arrays (teacher1, teacher2) and (teacher2, teacher1).
class TeacherResKejieHuchiIndex {
public:
    TeacherResKejieHuchiIndex();

    void Insert(const jgTeacherResKejieHuchi& rec);
    void InsertMany(std::vector<jgTeacherResKejieHuchi> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgTeacherResKejieHuchi>& recs) { return rows_.DeleteMany(recs); }
    // InvalidArgException (nothing removed) when the pair is absent.
    void Delete(const jgTeacherResKejieHuchi& rec);
    // Whether the first array holds the pair in the order given.
    int Contains(const jgTeacherResKejieHuchi& rec) const;

    int Find(const std::string& teacher1, const std::string& teacher2) const;
    int FindInSecond(const std::string& teacher1, const std::string& teacher2) const;
    int FindFirstByTeacher1(const std::string& teacher) const;
    int FindLastByTeacher1(const std::string& teacher) const;
    int FindFirstByTeacher2(const std::string& teacher) const;
    int FindLastByTeacher2(const std::string& teacher) const;

    jgTeacherResKejieHuchi GetAt(int i) const;            // first array
    jgTeacherResKejieHuchi GetAtByTeacher2(int i) const;  // second array
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgTeacherResKejieHuchi, 2> rows_;
};
