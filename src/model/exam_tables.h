#pragma once
// Exam sessions, items, rooms, the classes and invigilators of each room, the rooms and
// teachers of each item, and the invigilation limits of each teacher.
#include <string>

#include "model/multi_order_table.h"
#include "model/records.h"

// Exam sessions: an ID order and a name order (after equal keys) and a date order by
// riqi, then sdt (before equal keys; dates by the whole second, CompareKey, which puts
// a session without a start before those with one). A search for an invalid date finds
// nothing.
class ChangciInfoIndex {
public:
    ChangciInfoIndex();

    void Insert(const jgChangciInfo& rec);
    void InsertMany(std::vector<jgChangciInfo> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgChangciInfo>& recs) { return rows_.DeleteMany(recs); }
    // 1 when the session went from the three arrays, 0 (nothing changed) when absent.
    int Delete(const std::string& id);
    int FindById(const std::string& id) const;
    // The session, or a record as constructed (today, invalid times) when absent.
    jgChangciInfo GetById(const std::string& id) const;
    int FindFirstByName(const std::string& name) const;
    int FindLastByName(const std::string& name) const;
    // Run of the sessions whose riqi equals the date, in the date order.
    int FindFirstByDate(const DateTime& date) const;
    int FindLastByDate(const DateTime& date) const;

    jgChangciInfo GetAt(int i) const;        // ID order
    jgChangciInfo GetAtByName(int i) const;  // name order
    jgChangciInfo GetAtByDate(int i) const;  // date order
    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgChangciInfo, 3> rows_;
};

// The classes seated in each room: a room order (kaochang, banji) and a class order
// (banji, kaochang), both before equal keys.
class Kaochang_BanjiIndex {
public:
    enum Order { ByKaochang = 0, ByBanji = 1 };

    Kaochang_BanjiIndex();

    void Insert(const jgKaochang_Banji& rec);
    // The same as Insert on each in turn (bulk loads).
    void InsertMany(std::vector<jgKaochang_Banji> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgKaochang_Banji>& recs) { return rows_.DeleteMany(recs); }
    int Find(const std::string& kaochang, const std::string& banji) const;
    int FindByBanji(const std::string& kaochang, const std::string& banji) const;
    // Some row of the room (the one the bisection meets) in the room order, or -1.
    int FindByKaochang(const std::string& kaochang) const;
    int FindFirstByKaochang(const std::string& kaochang) const;
    int FindLastByKaochang(const std::string& kaochang) const;
    // The run of the class in the class order (GetAtByBanji), or -1.
    int FindFirstByBanji(const std::string& banji) const;
    int FindLastByBanji(const std::string& banji) const;

    jgKaochang_Banji GetAt(int i) const;  // room order
    jgKaochang_Banji GetAtByBanji(int i) const;
    int GetCount() const;
    // InvalidArgException for a bad order or index.
    void RemoveAt(int order, int i);
    void RemoveAll();

private:
    MultiOrderTable<jgKaochang_Banji, 2> rows_;
};

// Invigilation duties in four orders, all before equal keys: (changci, teacher),
// (kaochang, teacher), (teacher, changci), (xiangmu, teacher).
class Kaochang_TeacherIndex {
public:
    enum Order { ByChangci = 0, ByKaochang = 1, ByTeacher = 2, ByXiangmu = 3 };

    Kaochang_TeacherIndex();

    void Insert(const jgKaochang_Teacher& rec);
    void InsertMany(std::vector<jgKaochang_Teacher> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgKaochang_Teacher>& recs) { return rows_.DeleteMany(recs); }
    // Index in the session order of a duty with the record's changci and teacher, or -1.
    int Find(const jgKaochang_Teacher& rec) const;
    // Whether the teacher has a duty in the session (any room, any item).
    int HasTeacherInChangci(const std::string& teacher, const std::string& changci) const;
    int CountTeacher(const std::string& teacher) const;
    // Index in the given order of a duty equal to the record in all four fields, or -1:
    // with it a duty's place in every order is found before any removal.
    int FindRow(int order, const jgKaochang_Teacher& rec) const;

    int FindFirstByTeacher(const std::string& teacher) const;
    int FindLastByTeacher(const std::string& teacher) const;
    int FindFirstByKaochang(const std::string& kaochang) const;
    int FindLastByKaochang(const std::string& kaochang) const;
    int FindFirstByXiangmu(const std::string& xiangmu) const;
    int FindLastByXiangmu(const std::string& xiangmu) const;

    jgKaochang_Teacher GetAt(int i) const;  // session order
    jgKaochang_Teacher GetAtByKaochang(int i) const;
    jgKaochang_Teacher GetAtByTeacher(int i) const;
    jgKaochang_Teacher GetAtByXiangmu(int i) const;
    int GetCount() const;
    // InvalidArgException for a bad order or index.
    void RemoveAt(int order, int i);
    void RemoveAll();

private:
    MultiOrderTable<jgKaochang_Teacher, 4> rows_;
};

// Invigilation limits per teacher: one array by teacher, after equal keys; a second row
// of a teacher goes behind the first.
class TeacherJiankaoCishuIndex {
public:
    TeacherJiankaoCishuIndex();

    void Insert(const jgTeacherJiankaoCishu& rec);
    void InsertMany(std::vector<jgTeacherJiankaoCishu> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgTeacherJiankaoCishu>& recs) { return rows_.DeleteMany(recs); }
    int Find(const std::string& teacher) const;
    int Contains(const std::string& teacher) const;
    int Contains(const jgTeacherJiankaoCishu& rec) const;
    // InvalidArgException (nothing removed) when the teacher has no row.
    void Delete(const std::string& teacher);

    jgTeacherJiankaoCishu GetAt(int i) const;
    int GetCount() const;
    void RemoveAt(int i);
    void RemoveAll();

private:
    MultiOrderTable<jgTeacherJiankaoCishu, 1> rows_;
};

// Exam items: an ID order and a name order (after equal keys) and a session order
// (before equal keys: the items of a session stand in reverse load order).
class XiangmuInfoIndex {
public:
    XiangmuInfoIndex();

    int Insert(const jgXiangmuInfo& rec);
    void InsertMany(std::vector<jgXiangmuInfo> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgXiangmuInfo>& recs) { return rows_.DeleteMany(recs); }
    // 1 when the item went from the three arrays, 0 (nothing changed) when absent.
    int Delete(const std::string& id);
    int RemoveAll();

    int FindById(const std::string& id) const;
    int FindFirstName(const std::string& name) const;
    int FindLastName(const std::string& name) const;
    int FindFirstChangci(const std::string& changci) const;
    int FindLastChangci(const std::string& changci) const;

    jgXiangmuInfo GetAt(int i) const;  // ID order
    jgXiangmuInfo GetAtByName(int i) const;
    jgXiangmuInfo GetAtByChangci(int i) const;
    // The item, or a record as constructed when absent.
    jgXiangmuInfo GetById(const std::string& id) const;
    int GetCount() const;

private:
    MultiOrderTable<jgXiangmuInfo, 3> rows_;
};

// Exam rooms: an ID order and a name order, both after equal keys.
class KaochangInfoIndex {
public:
    KaochangInfoIndex();

    int Insert(const jgKaochangInfo& rec);
    void InsertMany(std::vector<jgKaochangInfo> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgKaochangInfo>& recs) { return rows_.DeleteMany(recs); }
    // 1 when the room went from both arrays, 0 (nothing changed) when absent.
    int Delete(const std::string& id);
    // Delete of the record's ID (absent or not), then Insert: an absent room is added.
    int Update(const jgKaochangInfo& rec);
    int RemoveAll();

    int FindById(const std::string& id) const;
    int FindFirstName(const std::string& name) const;
    int FindLastName(const std::string& name) const;

    jgKaochangInfo GetAt(int i) const;  // ID order
    jgKaochangInfo GetAtByName(int i) const;
    // The room, or a record as constructed when absent.
    jgKaochangInfo GetById(const std::string& id) const;
    int GetCount() const;

private:
    MultiOrderTable<jgKaochangInfo, 2> rows_;
};

// The rooms of each exam item: (xiangmu, kaochang), (kaochang, xiangmu) and
// (changci, kaochang), all before equal keys. A room is used once per session.
class Xiangmu_KaochangIndex {
public:
    Xiangmu_KaochangIndex();

    void Insert(const jgXiangmu_Kaochang& rec);
    void InsertMany(std::vector<jgXiangmu_Kaochang> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgXiangmu_Kaochang>& recs);
    // Index in the session order of the row with both, or -1.
    int Find(const std::string& changci, const std::string& kaochang) const;
    bool Contains(const jgXiangmu_Kaochang& rec) const;
    // Removes the row of the record's changci and kaochang and copies it into the record
    // (so the caller learns its item and invigilator count); when there is none, the
    // table and the record stay as they are.
    void Delete(jgXiangmu_Kaochang& rec);
    void RemoveAll();

    int FindFirstXiangmu(const std::string& xiangmu) const;
    int FindLastXiangmu(const std::string& xiangmu) const;
    int FindFirstKaochang(const std::string& kaochang) const;
    int FindLastKaochang(const std::string& kaochang) const;

    jgXiangmu_Kaochang GetAt(int i) const;  // item order
    jgXiangmu_Kaochang GetAtByKaochang(int i) const;
    jgXiangmu_Kaochang GetAtByChangci(int i) const;
    int GetCount() const;

private:
    MultiOrderTable<jgXiangmu_Kaochang, 3> rows_;
};

// The teachers of each exam item: (xiangmu, teacher) and (teacher, xiangmu), both
// before equal keys. The document deletes a row by index in each order.
class Xiangmu_TeacherIndex {
public:
    enum Order { ByXiangmu = 0, ByTeacher = 1 };

    Xiangmu_TeacherIndex();

    void Insert(const jgXiangmu_Teacher& rec);
    void InsertMany(std::vector<jgXiangmu_Teacher> recs) { rows_.InsertMany(std::move(recs)); }
    int DeleteMany(const std::vector<jgXiangmu_Teacher>& recs) { return rows_.DeleteMany(recs); }
    int Find(const std::string& xiangmu, const std::string& teacher) const;
    int FindByTeacher(const std::string& xiangmu, const std::string& teacher) const;
    int FindFirstXiangmu(const std::string& xiangmu) const;
    int FindLastXiangmu(const std::string& xiangmu) const;
    int FindFirstTeacher(const std::string& teacher) const;
    int FindLastTeacher(const std::string& teacher) const;

    jgXiangmu_Teacher GetAt(int i) const;  // item order
    jgXiangmu_Teacher GetAtByTeacher(int i) const;
    int GetCount() const;
    // InvalidArgException for a bad order or index.
    void RemoveAt(int order, int i);
    void RemoveAll();

private:
    MultiOrderTable<jgXiangmu_Teacher, 2> rows_;
};
