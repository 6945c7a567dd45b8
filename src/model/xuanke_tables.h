#pragma once
// Course assignments: teacher assignments, grade courses and head teachers.
#include <string>

#include "model/multi_order_table.h"
#include "model/records.h"

// Which teacher teaches which subject in which class, and how many lessons a week
// (in the engine's copies: how many are still to place). Three arrays, every one
// inserting before equal keys: (teacher, subject, banji), (banji, subject, teacher),
// (subject, teacher, banji).
class TeacherXuankeIndex {
public:
    TeacherXuankeIndex();

    void Insert(const jgTeacherXuanke& rec);
    // The same as Insert on each in turn (bulk loads).
    void InsertMany(std::vector<jgTeacherXuanke> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgTeacherXuanke>& recs) { return rows_.DeleteMany(recs); }
    // Removes the row of the record's teacher, class and subject from every array;
    // InvalidArgException (nothing removed) when absent.
    void Delete(const jgTeacherXuanke& rec);
    int Contains(const jgTeacherXuanke& rec) const;

    int Find(const std::string& teacher, const std::string& banji, const std::string& subject) const;
    int FindByBanji(const std::string& teacher, const std::string& banji, const std::string& subject) const;
    int FindBySubject(const std::string& teacher, const std::string& banji, const std::string& subject) const;

    int FindFirstByTeacher(const std::string& teacher) const;
    int FindLastByTeacher(const std::string& teacher) const;
    int FindFirstByTeacherSubject(const std::string& teacher, const std::string& subject) const;
    int FindLastByTeacherSubject(const std::string& teacher, const std::string& subject) const;
    int FindFirstByBanji(const std::string& banji) const;
    int FindLastByBanji(const std::string& banji) const;
    // Run of the subject in the subject order (GetAtBySubject).
    int FindFirstBySubject(const std::string& subject) const;
    int FindLastBySubject(const std::string& subject) const;
    int FindFirstByBanjiSubject(const std::string& banji, const std::string& subject) const;
    int FindLastByBanjiSubject(const std::string& banji, const std::string& subject) const;

    jgTeacherXuanke GetAt(int i) const;
    jgTeacherXuanke GetAtByBanji(int i) const;
    jgTeacherXuanke GetAtBySubject(int i) const;
    int GetCount() const;

    int SumNumByTeacher(const std::string& teacher) const;
    int SumNumByBanji(const std::string& banji) const;
    int SumNumByBanjiSubject(const std::string& banji, const std::string& subject) const;

    int ContainsTeacherSubject(const std::string& teacher, const std::string& subject) const;
    // Whether the teacher teaches the subject in some class of the grade.
    int ContainsTeacherGradeSubject(const std::string& teacher, const std::string& grade,
                                    const std::string& subject) const;

    // Lowers num by n in every array and returns what is left; when nothing would be
    // left the row goes and the result is 0. InvalidArgException when absent.
    int DecreaseNum(const std::string& teacher, const std::string& banji, const std::string& subject, int n);
    int DecreaseRecordNum(const jgTeacherXuanke& rec, int n);

    void RemoveAll();

private:
    int SumRun(int order, const jgTeacherXuanke& probe, int fields) const;

    MultiOrderTable<jgTeacherXuanke, 3> rows_;
};

// Lessons a week of each subject in each grade. Arrays (grade, subject) and
// (subject, grade), both inserting before equal keys.
class GradeXuankeIndex {
public:
    GradeXuankeIndex();

    void Insert(const jgGradeXuanke& rec);
    void InsertMany(std::vector<jgGradeXuanke> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgGradeXuanke>& recs) { return rows_.DeleteMany(recs); }
    // InvalidArgException (nothing removed) when the grade has no row of the subject.
    void Delete(const std::string& grade, const std::string& subject);
    // Delete of the record's key, then Insert; raises and changes nothing when absent.
    void Update(const jgGradeXuanke& rec);

    int Find(const std::string& grade, const std::string& subject) const;
    int FindBySubject(const std::string& grade, const std::string& subject) const;
    int FindFirstByGrade(const std::string& grade) const;
    int FindLastByGrade(const std::string& grade) const;
    int FindFirstBySubject(const std::string& subject) const;
    int FindLastBySubject(const std::string& subject) const;

    // The row of the grade and subject; InvalidArgException when absent.
    jgGradeXuanke Get(const std::string& grade, const std::string& subject) const;
    jgGradeXuanke GetByGradeSubject(const std::string& grade, const std::string& subject) const;
    jgGradeXuanke GetAt(int i) const;
    jgGradeXuanke GetAtBySubject(int i) const;
    int GetCount() const;

    void RemoveAll();

private:
    MultiOrderTable<jgGradeXuanke, 2> rows_;
};

// The head teacher of each class: arrays by banji and by teacher, both inserting after
// equal keys. A class has at most one row and a teacher heads at most one class.
class BanzhurenIndex {
public:
    BanzhurenIndex();

    void Insert(const jgBanzhuren& rec);
    void InsertMany(std::vector<jgBanzhuren> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgBanzhuren>& recs) { return rows_.DeleteMany(recs); }
    // Removes the row of the record's class from both arrays, whatever teacher the record
    // names; InvalidArgException (nothing removed) when the class has no row.
    void Delete(const jgBanzhuren& rec);

    int FindByBanji(const std::string& banji) const;
    int FindByTeacher(const std::string& teacher) const;
    // The run of the teacher's rows in the teacher order (GetAtByTeacher), or -1: a file
    // may have a teacher head several classes.
    int FindFirstByTeacher(const std::string& teacher) const;
    int FindLastByTeacher(const std::string& teacher) const;
    jgBanzhuren GetAt(int i) const;
    jgBanzhuren GetAtByTeacher(int i) const;
    int GetCount() const;

    void RemoveAll();

private:
    MultiOrderTable<jgBanzhuren, 2> rows_;
};
