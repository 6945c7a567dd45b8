#pragma once
#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/records.h"
#include "model/timeslice.h"

// The timetable: every placed lesson in five orders.
//   by class     (banji, slot code, subject, teacher)
//   by teacher   (teacher, slot code, subject, banji)
//   by subject   (subject, slot code, banji, teacher)
//   by id        descending: element 0 holds the largest id
//   by classroom (JiaoshiBanji, slot code)
// A new lesson goes in front of lessons with an equal key in the class, teacher,
// subject and classroom orders, and behind lessons with an equal id in the id order.
//
// Each lesson is stored once; the five orders are arrays of handles into that store,
// so an insert or delete moves handles, not records. The id order is kept ascending
// inside and read backwards. Accessors return references that die at the next change.
// On request (KeepSlotBits), each class and teacher also gets a bit set of the slot codes
// 0..999 where it has a lesson, kept with every insert and delete, which then answers the
// busy tests; without it, or for a code outside that range, the orders' own search does.
class CourseAllIndex {
public:
    CourseAllIndex() = default;

    int GetCount() const { return static_cast<int>(byIdAscending_.size()); }

    void Insert(const jgCourseAll& lesson);
    // Room for `rows` lessons in all, so that inserts up to that many move no records.
    void Reserve(int rows);
    // The same as inserting each lesson in turn, in time linear in the rows (after a sort).
    void InsertMany(std::vector<jgCourseAll> lessons);
    // Removes the stored lesson with lesson.id (only the id is used) from every order.
    // Throws InvalidArgException, changing nothing, when no lesson has that id.
    void Delete(const jgCourseAll& lesson);
    // The lessons of Delete on each id in turn, in one pass over each order, but an id no
    // lesson left has is passed over; of lessons that share an id the front ones of the
    // ascending id order go. Returns the number removed.
    int DeleteMany(const std::vector<jgCourseAll>& lessons);
    void RemoveAll();

    // Index in the id order of the lesson the bisection meets first, or -1.
    int FindById(std::string_view id) const;

    // Row i of an order; InvalidArgException for a bad index.
    const jgCourseAll& GetAtById(int i) const;
    const jgCourseAll& GetAtByBanji(int i) const;
    const jgCourseAll& GetAtByTeacher(int i) const;
    const jgCourseAll& GetAtBySubject(int i) const;
    const jgCourseAll& GetAtByJiaoshiBanji(int i) const;

    // ---- ranges: first / last index of a run, or -1 ----
    int FindFirstBanji(std::string_view banji) const;
    int FindLastBanji(std::string_view banji) const;
    int FindFirstBanjiAt(std::string_view banji, int day, int period, int wubie) const;
    int FindLastBanjiAt(std::string_view banji, int day, int period, int wubie) const;
    int FindFirstBanjiAt(std::string_view banji, const Timeslice& ts) const;
    int FindLastBanjiAt(std::string_view banji, const Timeslice& ts) const;

    int FindFirstTeacher(std::string_view teacher) const;
    int FindLastTeacher(std::string_view teacher) const;
    int FindFirstTeacherAt(std::string_view teacher, int day, int period, int wubie) const;
    int FindLastTeacherAt(std::string_view teacher, int day, int period, int wubie) const;
    int FindFirstTeacherAt(std::string_view teacher, const Timeslice& ts) const;
    int FindLastTeacherAt(std::string_view teacher, const Timeslice& ts) const;

    int FindFirstSubject(std::string_view subject) const;
    int FindLastSubject(std::string_view subject) const;
    int FindFirstSubjectAt(std::string_view subject, int day, int period, int wubie) const;
    int FindLastSubjectAt(std::string_view subject, int day, int period, int wubie) const;
    int FindFirstSubjectAt(std::string_view subject, const Timeslice& ts) const;
    int FindLastSubjectAt(std::string_view subject, const Timeslice& ts) const;

    int FindFirstJiaoshiBanji(std::string_view room) const;
    int FindLastJiaoshiBanji(std::string_view room) const;
    int FindFirstJiaoshiBanjiAt(std::string_view room, int day, int period, int wubie) const;
    int FindLastJiaoshiBanjiAt(std::string_view room, int day, int period, int wubie) const;
    int FindFirstJiaoshiBanjiAt(std::string_view room, const Timeslice& ts) const;
    int FindLastJiaoshiBanjiAt(std::string_view room, const Timeslice& ts) const;

    // ---- busy tests: 1 or 0, lessons of every type ----
    int IsJiaoshiBanjiBusy(std::string_view room, int day, int period, int wubie) const;
    int IsBanjiBusy(std::string_view banji, int day, int period, int wubie) const;
    int IsTeacherBusy(std::string_view teacher, int day, int period, int wubie) const;
    int IsJiaoshiBanjiBusy(std::string_view room, const Timeslice& ts) const;
    int IsBanjiBusy(std::string_view banji, const Timeslice& ts) const;
    int IsTeacherBusy(std::string_view teacher, const Timeslice& ts) const;
    int HasBanjiSubjectAt(std::string_view banji, std::string_view subject, int day, int period, int wubie) const;
    int HasBanjiSubjectAt(std::string_view banji, std::string_view subject, const Timeslice& ts) const;
    // Only ts.day is used.
    int HasBanjiSubjectOnDay(std::string_view banji, std::string_view subject, const Timeslice& ts) const;

    // ---- counts ----
    // Class rule: types 1, 2, 4 one each, plus the larger of the odd-week (ds 1) and
    // even-week (any other ds) numbers of type-3 lessons.
    int CountSubjectAt(std::string_view subject, const Timeslice& ts) const;
    int CountBanjiSubjectOnDay(std::string_view banji, std::string_view subject, int day) const;
    int CountBanjiSubjectInWubie(std::string_view banji, std::string_view subject, const Timeslice& ts) const;
    int CountBanjiSubjectWeekWubie(std::string_view banji, std::string_view subject, const Timeslice& ts) const;
    int CountBanjiSubjectWeekKejie(std::string_view banji, std::string_view subject, const Timeslice& ts) const;
    // Teacher rule: type 1 one each, type 2 once per distinct slot, plus the larger of
    // the odd- and even-week numbers of type 3; type 4 never counts.
    // Morning reading (wubie 0) counts only with countZaodu, evening (wubie 3) only with countWanshang.
    int CountTeacherOnDay(std::string_view teacher, const Timeslice& ts, int countZaodu, int countWanshang) const;
    int CountTeacherInWubie(std::string_view teacher, const Timeslice& ts) const;
    int CountTeacherWeekKejie(std::string_view teacher, const Timeslice& ts) const;
    int CountTeacherWeekWubie(std::string_view teacher, const Timeslice& ts) const;

    // ---- weekly totals: each distinct slot adds 1.0 when the first lesson met there
    // has one of the counted types (teacher 1-3, class 1-4, classroom 1, 2, 4) ----
    double CountTeacherWeekLessons(std::string_view teacher) const;
    double CountBanjiWeekLessons(std::string_view banji) const;
    double CountJiaoshiBanjiWeekLessons(std::string_view room) const;

    // Builds the slot bit sets from the lessons held and keeps them from now on (a copy
    // keeps them too; RemoveAll drops them).
    void KeepSlotBits();
    bool KeepsSlotBits() const { return keepBits_; }
    // The slots of codes 0..999 where a class / teacher has a lesson; null when it has none
    // anywhere in that range or the bit sets are not kept. The pointer dies at the next change.
    using SlotBits = std::bitset<1000>;
    const SlotBits* BanjiSlots(std::string_view banji) const { return FindBits(banjiBits_, banji); }
    const SlotBits* TeacherSlots(std::string_view teacher) const { return FindBits(teacherBits_, teacher); }

private:
    using Handles = std::vector<int>;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using BitsByKey = std::unordered_map<std::string, SlotBits, TextHash, std::equal_to<>>;
    static const SlotBits* FindBits(const BitsByKey& bits, std::string_view key) {
        const auto it = bits.find(key);
        return it == bits.end() ? nullptr : &it->second;
    }
    static bool CodeInBits(int code) { return code >= 0 && code < 1000; }
    using TextField = std::string jgCourseAll::*;
    // After a removal: the bit of (key, code) from what the order still holds.
    void RefreshBit(BitsByKey& bits, const Handles& order, TextField field, const std::string& key, int code);

    const jgCourseAll& Row(int handle) const { return rows_[static_cast<std::size_t>(handle)]; }
    int FindFirstOf(const Handles& order, TextField field, std::string_view key) const;
    int FindLastOf(const Handles& order, TextField field, std::string_view key) const;
    int FindFirstOfAt(const Handles& order, TextField field, std::string_view key, int code) const;
    int FindLastOfAt(const Handles& order, TextField field, std::string_view key, int code) const;
    // First index of the run of key with a slot code not below code (may be past the run).
    int LowerBoundAt(const Handles& order, TextField field, std::string_view key, int code) const;
    template <class Visit>
    void ForEachInCodeRange(const Handles& order, TextField field, std::string_view key, int codeLo,
                            int codeHi, Visit&& visit) const;
    double WeekTotal(const Handles& order, TextField field, std::string_view key, const int* types,
                     int typeCount) const;

    std::vector<jgCourseAll> rows_;  // the lessons; free slots are listed in free_
    std::vector<int> free_;
    Handles byBanji_;
    Handles byTeacher_;
    Handles bySubject_;
    Handles byIdAscending_;  // id order read backwards
    Handles byJiaoshiBanji_;
    void SetBits(const jgCourseAll& lesson);
    bool keepBits_ = false;
    BitsByKey banjiBits_;
    BitsByKey teacherBits_;
};
