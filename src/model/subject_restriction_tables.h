#pragma once
// The scheduling restrictions of a subject in a grade. A limit of 0 means "no limit",
// and the limit lookups give 0 when no row exists. Every table but
// SubjectResQuanxiaoIndex inserts before equal keys; Delete and Update of an absent
// key raise InvalidArgException with nothing changed.
#include <string>

#include "model/multi_order_table.h"
#include "model/records.h"

// Period tags (1 preferred, 2 fixed, 3 avoid, 4 forbidden; no row: allowed).
// Arrays (grade, subject, slot code) and (subject, grade, slot code).
class SubjectResKepaiIndex {
public:
    SubjectResKepaiIndex();

    void Insert(const jgSubjectResKepai& rec);
    // The same as Insert on each in turn (bulk loads).
    void InsertMany(std::vector<jgSubjectResKepai> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgSubjectResKepai>& recs) { return rows_.DeleteMany(recs); }
    void Delete(const jgSubjectResKepai& rec);
    void Update(const jgSubjectResKepai& rec);
    int Contains(const jgSubjectResKepai& rec) const;

    int Find(const std::string& grade, const std::string& subject, const Timeslice& ts) const;
    int Find(const std::string& grade, const std::string& subject, int day, int period, int wubie) const;
    int FindRecord(const jgSubjectResKepai& rec) const;
    int FindBySubject(const std::string& grade, const std::string& subject, const Timeslice& ts) const;
    int FindRecordBySubject(const jgSubjectResKepai& rec) const;
    // The tag of the slot, 0 when no row.
    int GetTag(const std::string& grade, const std::string& subject, const Timeslice& ts) const;

    int FindFirstByGrade(const std::string& grade) const;
    int FindLastByGrade(const std::string& grade) const;
    int FindFirstByGradeSubject(const std::string& grade, const std::string& subject) const;
    int FindLastByGradeSubject(const std::string& grade, const std::string& subject) const;

    jgSubjectResKepai GetAt(int i) const;
    jgSubjectResKepai GetAtBySubject(int i) const;
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgSubjectResKepai, 2> rows_;
};

// Daily limits per half-day and per day. Arrays (grade, subject, Xingqi) and
// (subject, grade, Xingqi).
class SubjectResDayNumIndex {
public:
    SubjectResDayNumIndex();

    void Insert(const jgSubjectResDayNum& rec);
    void InsertMany(std::vector<jgSubjectResDayNum> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgSubjectResDayNum>& recs) { return rows_.DeleteMany(recs); }
    void Delete(const jgSubjectResDayNum& rec);
    void Update(const jgSubjectResDayNum& rec);
    int Contains(const jgSubjectResDayNum& rec) const;

    int Find(const std::string& grade, const std::string& subject, int xingqi) const;
    int FindRecord(const jgSubjectResDayNum& rec) const;
    int FindBySubject(const std::string& grade, const std::string& subject, int xingqi) const;
    int FindRecordBySubject(const jgSubjectResDayNum& rec) const;
    // mornum, aftnum or evenum for half-day 1, 2, 3; 0 for any other half-day or no row.
    int GetNum(const std::string& grade, const std::string& subject, int xingqi, int wubie) const;

    int FindFirstByGradeSubject(const std::string& grade, const std::string& subject) const;
    int FindLastByGradeSubject(const std::string& grade, const std::string& subject) const;

    jgSubjectResDayNum GetAt(int i) const;
    jgSubjectResDayNum GetAtBySubject(int i) const;
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgSubjectResDayNum, 2> rows_;
};

// Weekly limits at one period position (slots with day 0). The record and the FIRST
// array are subject-first: arrays (subject, grade, slot code) and (grade, subject,
// slot code). Ranges and GetAtByGrade work on the second array; the record forms use
// the record's half-day and period, never its day.
class SubjectResWeekKejieNumIndex {
public:
    SubjectResWeekKejieNumIndex();

    void Insert(const jgSubjectResWeekKejieNum& rec);
    void InsertMany(std::vector<jgSubjectResWeekKejieNum> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgSubjectResWeekKejieNum>& recs) { return rows_.DeleteMany(recs); }
    void Delete(const jgSubjectResWeekKejieNum& rec);
    void Update(const jgSubjectResWeekKejieNum& rec);
    int Contains(const jgSubjectResWeekKejieNum& rec) const;

    int FindByGrade(const std::string& grade, const std::string& subject, int wubie, int period) const;
    int FindRecordByGrade(const jgSubjectResWeekKejieNum& rec) const;
    int FindBySubject(const std::string& grade, const std::string& subject, int wubie, int period) const;
    int FindRecordBySubject(const jgSubjectResWeekKejieNum& rec) const;

    int FindFirstByGradeSubject(const std::string& grade, const std::string& subject) const;
    int FindLastByGradeSubject(const std::string& grade, const std::string& subject) const;

    jgSubjectResWeekKejieNum GetAt(int i) const;         // subject-first array
    jgSubjectResWeekKejieNum GetAtByGrade(int i) const;  // grade-first array
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgSubjectResWeekKejieNum, 2> rows_;
};

// Weekly limits per half-day kind. Arrays (grade, subject, Wubie) and (subject, grade, Wubie).
class SubjectResWeekWubieNumIndex {
public:
    SubjectResWeekWubieNumIndex();

    void Insert(const jgSubjectResWeekWubieNum& rec);
    void InsertMany(std::vector<jgSubjectResWeekWubieNum> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgSubjectResWeekWubieNum>& recs) { return rows_.DeleteMany(recs); }
    void Delete(const jgSubjectResWeekWubieNum& rec);
    void Update(const jgSubjectResWeekWubieNum& rec);
    int Contains(const jgSubjectResWeekWubieNum& rec) const;

    int Find(const std::string& grade, const std::string& subject, int wubie) const;
    int FindRecord(const jgSubjectResWeekWubieNum& rec) const;
    int FindBySubject(const std::string& grade, const std::string& subject, int wubie) const;
    int FindRecordBySubject(const jgSubjectResWeekWubieNum& rec) const;
    // num of the row, 0 when none.
    int GetNum(const std::string& grade, const std::string& subject, int wubie) const;

    int FindFirstByGradeSubject(const std::string& grade, const std::string& subject) const;
    int FindLastByGradeSubject(const std::string& grade, const std::string& subject) const;

    jgSubjectResWeekWubieNum GetAt(int i) const;
    jgSubjectResWeekWubieNum GetAtBySubject(int i) const;
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgSubjectResWeekWubieNum, 2> rows_;
};

// Whole-school limit of classes having a subject in one period: one array by subject,
// inserting AFTER equal keys. tongshinum is stored as given.
class SubjectResQuanxiaoIndex {
public:
    SubjectResQuanxiaoIndex();

    void Insert(const jgSubjectResQuanxiao& rec);
    void InsertMany(std::vector<jgSubjectResQuanxiao> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgSubjectResQuanxiao>& recs) { return rows_.DeleteMany(recs); }
    void Delete(const jgSubjectResQuanxiao& rec);
    // Overwrites the row of the record's subject in place.
    void Update(const jgSubjectResQuanxiao& rec);
    int Contains(const jgSubjectResQuanxiao& rec) const;
    int Contains(const std::string& subject) const;

    int Find(const std::string& subject) const;
    jgSubjectResQuanxiao GetAt(int i) const;
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgSubjectResQuanxiao, 1> rows_;
};

// Consecutive lessons: key grade, subject and run length num (cishu is data). Arrays
// (grade, subject, num) and (subject, grade, num). No update.
class SubjectLiantangIndex {
public:
    SubjectLiantangIndex();

    void Insert(const jgSubjectLiantang& rec);
    void InsertMany(std::vector<jgSubjectLiantang> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgSubjectLiantang>& recs) { return rows_.DeleteMany(recs); }
    void Delete(const jgSubjectLiantang& rec);
    int Contains(const jgSubjectLiantang& rec) const;

    int Find(const std::string& grade, const std::string& subject, int num) const;
    int FindRecord(const jgSubjectLiantang& rec) const;
    int FindBySubject(const std::string& grade, const std::string& subject, int num) const;
    int FindRecordBySubject(const jgSubjectLiantang& rec) const;

    int FindFirstByGradeSubject(const std::string& grade, const std::string& subject) const;
    int FindLastByGradeSubject(const std::string& grade, const std::string& subject) const;

    jgSubjectLiantang GetAt(int i) const;
    jgSubjectLiantang GetAtBySubject(int i) const;
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgSubjectLiantang, 2> rows_;
};

// Two subjects that a class must not have on the same day, stored in the order entered.
// Arrays (grade, subject1, subject2), (subject1, grade, subject2), (subject2, grade,
// subject1). No update and no contains: Find is the test.
class SubjectResDayHuchiIndex {
public:
    SubjectResDayHuchiIndex();

    void Insert(const jgSubjectResDayHuchi& rec);
    void InsertMany(std::vector<jgSubjectResDayHuchi> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgSubjectResDayHuchi>& recs) { return rows_.DeleteMany(recs); }
    void Delete(const jgSubjectResDayHuchi& rec);

    int Find(const std::string& grade, const std::string& subject1, const std::string& subject2) const;
    int FindBySubject1(const std::string& grade, const std::string& subject1, const std::string& subject2) const;
    int FindBySubject2(const std::string& grade, const std::string& subject1, const std::string& subject2) const;

    int FindFirstByGrade(const std::string& grade) const;
    int FindLastByGrade(const std::string& grade) const;
    // Lowest index, in the second (third) array, of the grade's rows whose subject1
    // (subject2) is the subject; the partners follow from there.
    int FindFirstBySubject1(const std::string& grade, const std::string& subject) const;
    int FindFirstBySubject2(const std::string& grade, const std::string& subject) const;

    jgSubjectResDayHuchi GetAt(int i) const;
    jgSubjectResDayHuchi GetAtBySubject1(int i) const;
    jgSubjectResDayHuchi GetAtBySubject2(int i) const;
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgSubjectResDayHuchi, 3> rows_;
};
