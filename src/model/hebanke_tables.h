#pragma once
// Combined-class lessons (one teacher, several classes) and odd/even-week lessons
// (one class, two subject and teacher pairs alternating by week).
#include <string>
#include <vector>

#include "model/multi_order_table.h"
#include "model/records.h"

// Head rows (jgHebankeT) in a teacher order (teacher, subject, id) and an id order
// (id, subject, teacher); member rows (jgHebankeB) in a class order (banji, id) and a
// lesson order (id, banji). Every array inserts before equal keys.
class HebankeIndex {
public:
    HebankeIndex();

    void InsertT(const jgHebankeT& rec);
    void InsertB(const jgHebankeB& rec);
    // Removes the head row and every member row of the lesson; returns 1.
    // InvalidArgException (nothing removed) when no head row has the id.
    int Delete(const std::string& id);
    // Whole lessons, many at once: the rows of InsertT and InsertB on each in turn; and
    // every head and member row of the ids (an id without rows is passed over), in one pass
    // over each array, returning the number of head rows removed.
    void InsertMany(std::vector<jgHebankeT> heads, std::vector<jgHebankeB> members);
    int DeleteMany(const std::vector<std::string>& ids);
    // Lowers num by n in both head arrays and returns it; when nothing would be left
    // the whole lesson goes and the result is 0. InvalidArgException when absent.
    int DecreaseNum(const std::string& id, int n);
    // Weekly lessons of the subject that the class has through combined-class lessons.
    int CountBanjiSubjectNum(const std::string& banji, const std::string& subject) const;

    int FindTById(const std::string& id) const;
    int FindTByTeacher(const std::string& teacher, const std::string& subject, const std::string& id) const;
    int FindFirstTByTeacher(const std::string& teacher) const;
    int FindLastTByTeacher(const std::string& teacher) const;
    int FindFirstBById(const std::string& id) const;
    int FindLastBById(const std::string& id) const;
    int FindFirstBByBanji(const std::string& banji) const;
    int FindLastBByBanji(const std::string& banji) const;
    int FindBByBanji(const std::string& id, const std::string& banji) const;

    jgHebankeT GetTAt(int i) const;           // id order
    jgHebankeT GetTAtByTeacher(int i) const;  // teacher order
    jgHebankeB GetBAt(int i) const;           // lesson order
    jgHebankeB GetBAtByBanji(int i) const;    // class order
    // InvalidArgException when no head row has the id.
    jgHebankeT GetTById(const std::string& id) const;
    int GetTCount() const;
    int GetBCount() const;

    void RemoveAll();

private:
    MultiOrderTable<jgHebankeT, 2> heads_;
    MultiOrderTable<jgHebankeB, 2> members_;
};

// Head rows (jgDanshuangKeB) in an id order (id, banji) and a class order (banji, id);
// week rows (jgDanshuangKeT) in a week id order (id, subject, teacher) and a teacher
// order (teacher, subject, id). Every array inserts before equal keys. A week row with
// ds 1 is the odd week; every other value is the even week.
class DanshuangkeIndex {
public:
    DanshuangkeIndex();

    void InsertB(const jgDanshuangKeB& rec);
    void InsertT(const jgDanshuangKeT& rec);
    // Removes the head row and every week row of the id and returns 1; returns 0 and
    // changes nothing when the head row, or every week row, is missing.
    int Delete(const std::string& id);
    // As HebankeIndex::InsertMany and DeleteMany, the head rows being the B rows here.
    void InsertMany(std::vector<jgDanshuangKeB> heads, std::vector<jgDanshuangKeT> weeks);
    int DeleteMany(const std::vector<std::string>& ids);
    // Lowers num by n in both head arrays and returns it; when nothing would be left the
    // whole lesson goes and the result is 0. -1, with nothing changed, when no head row
    // has the id or the lesson could not be removed (a head row without week rows).
    int DecreaseNum(const std::string& id, int n);
    // The larger of the odd-week and the even-week lessons of the subject in the class.
    int CountBanjiSubjectNum(const std::string& banji, const std::string& subject) const;

    int FindBById(const std::string& id) const;
    // InvalidArgException when no head row has the id.
    jgDanshuangKeB GetBById(const std::string& id) const;
    int FindFirstBByBanji(const std::string& banji) const;
    int FindLastBByBanji(const std::string& banji) const;
    int FindBByBanji(const std::string& id, const std::string& banji) const;
    int FindFirstTById(const std::string& id) const;
    int FindLastTById(const std::string& id) const;
    int FindFirstTByTeacher(const std::string& teacher) const;
    int FindLastTByTeacher(const std::string& teacher) const;
    int FindTByTeacher(const std::string& teacher, const std::string& subject, const std::string& id) const;

    jgDanshuangKeB GetBAt(int i) const;           // id order
    jgDanshuangKeB GetBAtByBanji(int i) const;    // class order
    jgDanshuangKeT GetTAt(int i) const;           // week id order
    jgDanshuangKeT GetTAtByTeacher(int i) const;  // teacher order
    int GetBCount() const;
    int GetTCount() const;

    void RemoveAll();

private:
    MultiOrderTable<jgDanshuangKeB, 2> heads_;
    MultiOrderTable<jgDanshuangKeT, 2> weeks_;
};
