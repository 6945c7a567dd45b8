/*
 * Checks CourseAllIndex, which holds timetable lessons in five orders (descending id, class,
 * teacher, subject and classroom) and answers range finds, busy tests and counting rules from
 * them. Hand-built timetables pin down the tie rules and the class and teacher counting rules with
 * traced numbers. Randomized runs replay inserts and deletes against an insertion model and
 * brute-force references, before and after KeepSlotBits switches busy tests to slot bit sets.
 * InsertMany and DeleteMany are checked against inserting or deleting one lesson at a time.
 */
#include "model/course_all_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/table_common.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/text.h"
#include "support/table_check.h"

namespace {

// Arguments follow the lesson's fields: id, class, subject, teacher, then day, period and wubie of
// the slot, then type, classroom and ds; type defaults to 1, classroom to none and ds to 0.
jgCourseAll Lesson(std::string id, std::string banji, std::string subject, std::string teacher, int day, int period,
                   int wubie, int type = 1, std::string room = "", int ds = 0) {
    jgCourseAll l;
    l.id = std::move(id);
    l.banji = std::move(banji);
    l.subject = std::move(subject);
    l.teacher = std::move(teacher);
    l.ts.day = day;
    l.ts.period = period;
    l.ts.wubie = wubie;
    l.type = type;
    l.JiaoshiBanji = std::move(room);
    l.ds = ds;
    return l;
}

Timeslice Slot(int day, int period, int wubie) {
    Timeslice ts;
    ts.day = day;
    ts.period = period;
    ts.wubie = wubie;
    return ts;
}

// Walks one order through a member-function pointer to its GetAt accessor, so one helper lists the
// ids of any of the five orders.
std::vector<std::string> Ids(const CourseAllIndex& idx, const jgCourseAll& (CourseAllIndex::*getAt)(int) const) {
    std::vector<std::string> ids;
    for (int i = 0; i < idx.GetCount(); ++i) ids.push_back((idx.*getAt)(i).id);
    return ids;
}

// A small timetable: ordinary, combined-class, odd/even-week and self-study lessons,
// lessons without a classroom and two lessons sharing one id.
CourseAllIndex Fixture() {
    // The combined lesson gets ids 00003, 00004 and 00005 for classes 00101, 00102 and 00103,
    // taken from the last digit of the class code.
    CourseAllIndex idx;
    idx.Insert(Lesson("00001", "00101", "001", "0001", 1, 1, 1));
    idx.Insert(Lesson("00002", "00101", "001", "0001", 1, 2, 1, 1, "00301"));
    // combined-class lesson of three classes at one slot
    for (const char* c : {"00101", "00102", "00103"})
        idx.Insert(Lesson(std::string("0000") + (c[4] == '1' ? "3" : c[4] == '2' ? "4" : "5"), c, "002", "0002", 2, 1,
                          1, 2, "00201"));
    idx.Insert(Lesson("00006", "00102", "002", "0002", 2, 3, 2));
    idx.Insert(Lesson("00007", "00103", "003", "0002", 2, 1, 0));  // morning reading
    idx.Insert(Lesson("00008", "00103", "003", "0002", 2, 1, 3));  // evening
    // odd/even-week lessons of class 00102, subject 004 on day 3, one room used only by them
    idx.Insert(Lesson("00009", "00102", "004", "0003", 3, 1, 1, 3, "00202", 1));
    // Same slot and room as 00009 but ds 2 and another teacher, making the pair one odd-week and
    // one even-week lesson.
    idx.Insert(Lesson("00010", "00102", "004", "0001", 3, 1, 1, 3, "00202", 2));
    idx.Insert(Lesson("00011", "00102", "004", "0003", 3, 2, 1));
    // self-study: without teacher, and a teacher slot holding only a type-4 lesson
    idx.Insert(Lesson("00012", "00103", "005", "", 4, 1, 1, 4, "00301"));
    idx.Insert(Lesson("00013", "00103", "005", "0003", 4, 1, 2, 4));
    // two lessons with one id
    idx.Insert(Lesson("00014", "00101", "001", "0001", 5, 1, 1));
    idx.Insert(Lesson("00014", "00101", "001", "0001", 5, 2, 1));
    return idx;
}

TEST(CourseAllIndex, OrdersAndTieRules) {
    CourseAllIndex idx;
    idx.Insert(Lesson("00003", "00101", "002", "0001", 1, 1, 1));
    // 00010 and 00007 share class, slot, subject and teacher; only 00007 has a classroom.
    idx.Insert(Lesson("00010", "00101", "001", "0001", 1, 1, 1));
    idx.Insert(Lesson("00007", "00101", "001", "0001", 1, 1, 1, 1, "00201"));
    // The id order runs from the highest id down: 00010, 00007, 00003.
    EXPECT_EQ(Ids(idx, &CourseAllIndex::GetAtById), (std::vector<std::string>{"00010", "00007", "00003"}));
    EXPECT_EQ(idx.GetAtById(0).id, "00010");
    // subject 001 before 002 at one slot; equal whole keys: the later lesson first
    EXPECT_EQ(Ids(idx, &CourseAllIndex::GetAtByBanji), (std::vector<std::string>{"00007", "00010", "00003"}));
    EXPECT_EQ(Ids(idx, &CourseAllIndex::GetAtByTeacher), (std::vector<std::string>{"00007", "00010", "00003"}));
    EXPECT_EQ(Ids(idx, &CourseAllIndex::GetAtBySubject), (std::vector<std::string>{"00007", "00010", "00003"}));
    // without a classroom first, by slot code; same room and slot: the later one first
    idx.Insert(Lesson("00020", "00102", "001", "0002", 0, 9, 3));
    idx.Insert(Lesson("00021", "00103", "001", "0003", 1, 1, 1, 1, "00201"));
    EXPECT_EQ(Ids(idx, &CourseAllIndex::GetAtByJiaoshiBanji),
              (std::vector<std::string>{"00020", "00010", "00003", "00021", "00007"}));
    // equal ids: the later one second
    idx.Insert(Lesson("00010", "00104", "009", "0009", 7, 1, 1));
    EXPECT_EQ(Ids(idx, &CourseAllIndex::GetAtById),
              (std::vector<std::string>{"00021", "00020", "00010", "00010", "00007", "00003"}));
    EXPECT_EQ(idx.GetAtById(3).banji, "00104");
    EXPECT_EQ(idx.GetCount(), 6);
}

TEST(CourseAllIndex, Ranges) {
    const CourseAllIndex idx = Fixture();
    const int first = idx.FindFirstBanji("00101");
    const int last = idx.FindLastBanji("00101");
    // Class 00101 has the lowest class code, so its range starts at 0 and spans its five lessons
    // up to index 4.
    ASSERT_EQ(first, 0);
    EXPECT_EQ(last, 4);  // 00001, 00002, 00003, and the two 00014
    for (int i = first; i <= last; ++i) EXPECT_EQ(idx.GetAtByBanji(i).banji, "00101");
    // two lessons of one class at one slot: neighbouring indices
    const int a = idx.FindFirstBanjiAt("00102", 3, 1, 1);
    EXPECT_EQ(idx.FindLastBanjiAt("00102", Slot(3, 1, 1)), a + 1);
    EXPECT_EQ(idx.GetAtByBanji(a).teacher, "0001");  // same subject: teacher 0001 before 0003
    // A find with no match returns -1.
    EXPECT_EQ(idx.FindFirstBanjiAt("00102", 3, 3, 1), -1);
    EXPECT_EQ(idx.FindFirstBanji("00199"), -1);

    // Teacher 0002 at 2,1,1 has the three combined lessons, led by class 00101 (00003); over the
    // week the teacher has the six lessons 00003 to 00008, so last minus first is 5.
    const int t0 = idx.FindFirstTeacherAt("0002", 2, 1, 1);
    EXPECT_EQ(idx.FindLastTeacherAt("0002", 2, 1, 1) - t0, 2);
    EXPECT_EQ(idx.GetAtByTeacher(t0).banji, "00101");
    EXPECT_EQ(idx.FindLastTeacher("0002") - idx.FindFirstTeacher("0002"), 5);
    // The empty teacher code sorts first and matches only 00012, at index 0.
    EXPECT_EQ(idx.FindFirstTeacher(""), 0);  // the lesson without teacher
    EXPECT_EQ(idx.FindLastTeacher(""), 0);

    // Subject 002 at 2,1,1 is again the three combined lessons; 00006 at 2,3,2 lies outside slot
    // 2,2,1.
    const int s0 = idx.FindFirstSubjectAt("002", Slot(2, 1, 1));
    EXPECT_EQ(idx.FindLastSubjectAt("002", 2, 1, 1) - s0, 2);
    EXPECT_EQ(idx.FindFirstSubjectAt("002", 2, 2, 1), -1);

    // Lessons without a classroom lead the room order, 00001 first; room 00202 holds only the
    // odd/even pair, and 00301 at 4,1,1 only 00012, its other lesson 00002 being at 1,2,1.
    EXPECT_EQ(idx.FindFirstJiaoshiBanji(""), 0);
    EXPECT_EQ(idx.GetAtByJiaoshiBanji(0).id, "00001");
    EXPECT_EQ(idx.FindLastJiaoshiBanji("00202") - idx.FindFirstJiaoshiBanji("00202"), 1);
    EXPECT_EQ(idx.FindFirstJiaoshiBanjiAt("00301", 4, 1, 1), idx.FindLastJiaoshiBanjiAt("00301", Slot(4, 1, 1)));
    EXPECT_EQ(idx.GetAtByJiaoshiBanji(idx.FindFirstJiaoshiBanjiAt("00301", 4, 1, 1)).id, "00012");
    EXPECT_EQ(idx.FindFirstJiaoshiBanjiAt("00301", 4, 1, 2), -1);
}

TEST(CourseAllIndex, BusyTests) {
    const CourseAllIndex idx = Fixture();
    // Class 00103 is busy at 2,1,1 through its combined lesson 00005.
    EXPECT_EQ(idx.IsBanjiBusy("00103", 2, 1, 1), 1);
    EXPECT_EQ(idx.IsBanjiBusy("00103", 2, 2, 1), 0);
    EXPECT_EQ(idx.IsTeacherBusy("0003", Slot(4, 1, 2)), 1);  // a self-study lesson counts
    // At 4,1,1 only the teacherless 00012 exists, so 0003 is free.
    EXPECT_EQ(idx.IsTeacherBusy("0003", 4, 1, 1), 0);
    EXPECT_EQ(idx.IsJiaoshiBanjiBusy("00202", 3, 1, 1), 1);
    EXPECT_EQ(idx.IsJiaoshiBanjiBusy("00202", 3, 2, 1), 0);
    EXPECT_EQ(idx.HasBanjiSubjectAt("00102", "004", 3, 1, 1), 1);
    EXPECT_EQ(idx.HasBanjiSubjectAt("00102", "002", Slot(3, 1, 1)), 0);
    // Only the day of the slot is used, period 7 and wubie 9 being ignored; 00103 has subject 003
    // on day 2 through 00007 and 00008.
    EXPECT_EQ(idx.HasBanjiSubjectOnDay("00103", "003", Slot(2, 7, 9)), 1);
    EXPECT_EQ(idx.HasBanjiSubjectOnDay("00103", "003", Slot(3, 1, 1)), 0);
    // The combined lesson gives class 00101 subject 002 on day 2.
    EXPECT_EQ(idx.HasBanjiSubjectOnDay("00101", "002", Slot(2, 0, 0)), 1);
}

TEST(CourseAllIndex, CountsFollowTheClassAndTeacherRules) {
    CourseAllIndex idx = Fixture();
    // odd + even in one period and one ordinary lesson: 1 + max(1, 1)
    EXPECT_EQ(idx.CountBanjiSubjectOnDay("00102", "004", 3), 2);
    // A second odd-week lesson, 00030, at period 3 of day 3 for teacher 0003.
    idx.Insert(Lesson("00030", "00102", "004", "0003", 3, 3, 1, 3, "", 1));
    EXPECT_EQ(idx.CountBanjiSubjectOnDay("00102", "004", 3), 3);  // 1 + max(2, 1)
    // The period of the slot is ignored: all three day-3 counts fall in wubie 1, none in wubie 2.
    EXPECT_EQ(idx.CountBanjiSubjectInWubie("00102", "004", Slot(3, 0, 1)), 3);
    EXPECT_EQ(idx.CountBanjiSubjectInWubie("00102", "004", Slot(3, 0, 2)), 0);
    // Over the week at period 1, wubie 1, class 00102 has only the odd/even pair, counted once.
    EXPECT_EQ(idx.CountBanjiSubjectWeekKejie("00102", "004", Slot(0, 1, 1)), 1);  // max(1, 1)
    // 00001, 00002 and both 00014 are class 00101's subject-001 lessons in wubie 1.
    EXPECT_EQ(idx.CountBanjiSubjectWeekWubie("00101", "001", Slot(0, 0, 1)), 4);
    // type 3 with ds 0 counts as even week
    idx.Insert(Lesson("00031", "00102", "006", "0003", 6, 1, 1, 3, "", 0));
    idx.Insert(Lesson("00032", "00102", "006", "0001", 6, 1, 1, 3, "", 2));
    idx.Insert(Lesson("00033", "00102", "006", "0004", 6, 2, 1, 3, "", 1));
    // 00031 (ds 0) and 00032 (ds 2) are even, 00033 odd, so max(1, 2) gives 2.
    EXPECT_EQ(idx.CountBanjiSubjectOnDay("00102", "006", 6), 2);
    // self-study counts for classes
    EXPECT_EQ(idx.CountBanjiSubjectOnDay("00103", "005", 4), 2);
    // subject across the school: three member classes of the combined lesson
    EXPECT_EQ(idx.CountSubjectAt("002", Slot(2, 1, 1)), 3);
    // The odd/even pair at 3,1,1 counts as one.
    EXPECT_EQ(idx.CountSubjectAt("004", Slot(3, 1, 1)), 1);

    // teacher rule: a three-class combined lesson once, plus one ordinary lesson
    EXPECT_EQ(idx.CountTeacherOnDay("0002", Slot(2, 0, 0), 0, 0), 2);
    EXPECT_EQ(idx.CountTeacherOnDay("0002", Slot(2, 0, 0), 1, 0), 3);
    EXPECT_EQ(idx.CountTeacherOnDay("0002", Slot(2, 0, 0), 1, 1), 4);
    // In wubie 1 of day 2, and at period 1, wubie 1 across the week, only the combined lesson
    // counts, once; in wubie 2 across the week only 00006.
    EXPECT_EQ(idx.CountTeacherInWubie("0002", Slot(2, 0, 1)), 1);
    EXPECT_EQ(idx.CountTeacherWeekKejie("0002", Slot(0, 1, 1)), 1);
    EXPECT_EQ(idx.CountTeacherWeekWubie("0002", Slot(0, 0, 2)), 1);
    EXPECT_EQ(idx.CountTeacherOnDay("0003", Slot(4, 0, 0), 1, 1), 0);  // type 4 never counts
    // Day 3 holds ordinary 00011 plus 00009 and 00030, both odd, with no even lesson.
    EXPECT_EQ(idx.CountTeacherOnDay("0003", Slot(3, 0, 0), 0, 0), 3);  // 1 + max(2, 0)
}

TEST(CourseAllIndex, WeeklyTotalsCountSlotsByTheFirstLessonMet) {
    const CourseAllIndex idx = Fixture();
    // Traces: 0002 has the combined slot plus 00006, 00007 and 00008; 0003 has the 3,1,1 slot and
    // 00011; 00102 has 00004, 00006, the 3,1,1 pair and 00011; 00103 has 00005, 00007, 00008 and
    // both type-4 lessons.
    EXPECT_DOUBLE_EQ(idx.CountTeacherWeekLessons("0002"), 4.0);  // combined slot once
    EXPECT_DOUBLE_EQ(idx.CountTeacherWeekLessons("0003"), 2.0);  // the type-4 slot adds nothing
    EXPECT_DOUBLE_EQ(idx.CountBanjiWeekLessons("00102"), 4.0);   // odd/even period once
    EXPECT_DOUBLE_EQ(idx.CountBanjiWeekLessons("00103"), 5.0);   // self-study counts
    // Room 00202 holds only the type-3 pair and totals 0; 00301 counts 00002 and the type-4 00012;
    // 00201 counts the combined slot once.
    EXPECT_DOUBLE_EQ(idx.CountJiaoshiBanjiWeekLessons("00202"), 0.0);
    EXPECT_DOUBLE_EQ(idx.CountJiaoshiBanjiWeekLessons("00301"), 2.0);
    EXPECT_DOUBLE_EQ(idx.CountJiaoshiBanjiWeekLessons("00201"), 1.0);
}

// Every find on an empty index returns -1 and every busy test or count 0; reads out of range and
// deleting an absent id throw InvalidArgException, while RemoveAll on an empty index leaves the
// count at 0.
TEST(CourseAllIndex, EmptyIndex) {
    CourseAllIndex idx;
    const Timeslice ts = Slot(1, 1, 1);
    EXPECT_EQ(idx.FindById("00001"), -1);
    EXPECT_EQ(idx.FindFirstBanji("00101"), -1);
    EXPECT_EQ(idx.FindLastTeacherAt("0001", ts), -1);
    EXPECT_EQ(idx.FindFirstSubjectAt("001", ts), -1);
    EXPECT_EQ(idx.FindLastJiaoshiBanji(""), -1);
    EXPECT_EQ(idx.IsBanjiBusy("00101", ts), 0);
    EXPECT_EQ(idx.HasBanjiSubjectOnDay("00101", "001", ts), 0);
    EXPECT_EQ(idx.CountSubjectAt("001", ts), 0);
    EXPECT_EQ(idx.CountTeacherOnDay("0001", ts, 1, 1), 0);
    EXPECT_DOUBLE_EQ(idx.CountBanjiWeekLessons("00101"), 0.0);
    EXPECT_THROW(idx.GetAtById(0), InvalidArgException);
    EXPECT_THROW(idx.GetAtByBanji(-1), InvalidArgException);
    EXPECT_THROW(idx.Delete(Lesson("00001", "", "", "", 0, 0, 0)), InvalidArgException);
    idx.RemoveAll();
    EXPECT_EQ(idx.GetCount(), 0);
}

TEST(CourseAllIndex, DeleteUsesOnlyTheIdAndCopiesAreIndependent) {
    CourseAllIndex idx = Fixture();
    const int before = idx.GetCount();
    // other fields differ from the stored lesson: the stored one goes from every order
    idx.Delete(Lesson("00004", "zzz", "zzz", "zzz", 9, 9, 9, 1, "zzz"));
    // 00004 was class 00102's share of the combined lesson, so teacher 0002 keeps two lessons at
    // 2,1,1, class 00102 is free there and room 00201 keeps two.
    EXPECT_EQ(idx.GetCount(), before - 1);
    EXPECT_EQ(idx.FindById("00004"), -1);
    EXPECT_EQ(idx.FindLastTeacherAt("0002", 2, 1, 1) - idx.FindFirstTeacherAt("0002", 2, 1, 1), 1);
    EXPECT_EQ(idx.IsBanjiBusy("00102", 2, 1, 1), 0);
    EXPECT_EQ(idx.FindLastJiaoshiBanji("00201") - idx.FindFirstJiaoshiBanji("00201"), 1);

    // an absent id raises and changes nothing
    const CourseAllIndex snapshot = idx;
    EXPECT_THROW(idx.Delete(Lesson("99999", "00101", "001", "0001", 1, 1, 1)), InvalidArgException);
    // The class order still matches the snapshot id for id.
    EXPECT_EQ(Ids(idx, &CourseAllIndex::GetAtByBanji), Ids(snapshot, &CourseAllIndex::GetAtByBanji));

    // two lessons with one id: a delete removes one of them, a second delete the other
    idx.Delete(idx.GetAtById(idx.FindById("00014")));
    ASSERT_GE(idx.FindById("00014"), 0);
    idx.Delete(Lesson("00014", "", "", "", 0, 0, 0));
    EXPECT_EQ(idx.FindById("00014"), -1);
    // Class 00101 keeps 00001, 00002 and 00003, so last minus first is 2.
    EXPECT_EQ(idx.FindLastBanji("00101") - idx.FindFirstBanji("00101"), 2);

    // copies share nothing, in either direction
    CourseAllIndex copy;
    copy = idx;
    idx.Delete(Lesson("00001", "", "", "", 0, 0, 0));
    EXPECT_GE(copy.FindById("00001"), 0);
    copy.Insert(Lesson("00050", "00105", "001", "0001", 1, 1, 1));
    EXPECT_EQ(idx.FindById("00050"), -1);
    // The copy holds 00001, which idx lost, and 00050, which idx never got: two more lessons.
    EXPECT_EQ(copy.GetCount(), idx.GetCount() + 2);
    // Self-assignment must leave the copy whole; 00050, the highest id, still leads the id order.
    copy = copy;
    EXPECT_EQ(copy.GetAtById(0).id, "00050");
    // a lesson of the index itself may be inserted again or deleted through its reference
    for (int k = 0; k < 40; ++k) copy.Insert(copy.GetAtByBanji(k % copy.GetCount()));
    copy.Delete(copy.GetAtById(0));
    EXPECT_EQ(copy.GetCount(), idx.GetCount() + 41);
}

// Brute-force references over the live lessons.
int ClassRule(const std::vector<jgCourseAll>& ls) {
    int ord = 0, odd = 0, even = 0;
    for (const auto& l : ls) {
        if (l.type == 1 || l.type == 2 || l.type == 4) ++ord;
        if (l.type == 3) ++(l.ds == 1 ? odd : even);
    }
    return ord + std::max(odd, even);
}

// Type 1 counts one each, type 2 once per distinct slot code, type 4 not at all, and type 3 as in
// ClassRule.
int TeacherRule(const std::vector<jgCourseAll>& ls) {
    int ord = 0, odd = 0, even = 0;
    std::set<int> heban;
    for (const auto& l : ls) {
        if (l.type == 1) ++ord;
        if (l.type == 2) heban.insert(l.ts.GetCode());
        if (l.type == 3) ++(l.ds == 1 ? odd : even);
    }
    return ord + static_cast<int>(heban.size()) + std::max(odd, even);
}

template <class Pred>
std::vector<jgCourseAll> Select(const std::vector<jgCourseAll>& rows, Pred pred) {
    std::vector<jgCourseAll> out;
    for (const auto& r : rows)
        if (pred(r)) out.push_back(r);
    return out;
}

TEST(CourseAllIndex, RandomizedOrdersStayInStep) {
    // The fixed seed makes every run replay the same 600 steps.
    std::mt19937 rng(20101);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::vector<std::string> banjis{"00101", "00102", "00201"};
    const std::vector<std::string> teachers{"", "0001", "0002"};
    const std::vector<std::string> subjects{"001", "002"};
    const std::vector<std::string> rooms{"", "00301", "00302"};
    CourseAllIndex idx;
    InsertionModel<jgCourseAll> model;
    int nextId = 1;
    auto sameId = [](const jgCourseAll& a, const jgCourseAll& b) { return a.id == b.id; };
    // Each field comparer runs only while the result so far is 0, so the first differing field
    // decides.
    auto key = [](auto... fields) {
        return [=](const jgCourseAll& a, const jgCourseAll& b) {
            int c = 0;
            ((c = c ? c : fields(a, b)), ...);
            return c;
        };
    };
    auto text = [](std::string jgCourseAll::*f) {
        return [f](const jgCourseAll& a, const jgCourseAll& b) { return utf16_compare(a.*f, b.*f); };
    };
    auto code = [](const jgCourseAll& a, const jgCourseAll& b) { return CompareInt(a.ts.GetCode(), b.ts.GetCode()); };
    const auto byBanji = key(text(&jgCourseAll::banji), code, text(&jgCourseAll::subject), text(&jgCourseAll::teacher));
    const auto byTeacher = key(text(&jgCourseAll::teacher), code, text(&jgCourseAll::subject), text(&jgCourseAll::banji));
    const auto bySubject = key(text(&jgCourseAll::subject), code, text(&jgCourseAll::banji), text(&jgCourseAll::teacher));
    const auto byRoom = key(text(&jgCourseAll::JiaoshiBanji), code);
    // Swapping a and b turns the id comparison into a descending order.
    const auto byIdDesc = [](const jgCourseAll& a, const jgCourseAll& b) { return utf16_compare(b.id, a.id); };

    for (int step = 0; step < 600; ++step) {
        // Checks at steps 49 to 299 answer busy tests by search; from step 349 on they use the bit
        // sets kept since step 300 through every insert and delete.
        if (step == 300) idx.KeepSlotBits();  // busy tests by search before, by bit sets after
        // An empty model forces an insert; otherwise about 6 steps in 10 insert and the rest
        // delete a random live lesson from both.
        if (model.Size() == 0 || pick(10) < 6) {
            // Ids stay unique and five digits long: nextId 1 gives "10001".substr(1), that is
            // "0001", prefixed to "00001". Days and periods run 1..2, wubie 0..3, type 1..4 and ds
            // 0..2.
            const jgCourseAll l = Lesson("0" + std::to_string(10000 + nextId++).substr(1), banjis[pick(3)],
                                         subjects[pick(2)], teachers[pick(3)], 1 + pick(2), 1 + pick(2), pick(4),
                                         1 + pick(4), rooms[pick(3)], pick(3));
            idx.Insert(l);
            model.Insert(l);
        } else {
            const jgCourseAll victim = model.Rows()[static_cast<std::size_t>(pick(static_cast<int>(model.Size())))];
            idx.Delete(victim);
            model.Remove([&](const jgCourseAll& r) { return r.id == victim.id; });
        }
        // The index is compared every 50 steps, at steps 49, 99 and so on up to 599.
        if (step % 50 != 49) continue;
        const auto& rows = model.Rows();
        const int n = idx.GetCount();
        auto at = [&](auto getAt) { return [&, getAt](int i) { return (idx.*getAt)(i); }; };
        // BeforeEqual puts a new lesson ahead of equal keys, the later-first rule of the four
        // sorted orders; the id order below uses AfterEqual. Lessons are matched by id only.
        ASSERT_TRUE(ArrayMatches(n, at(&CourseAllIndex::GetAtByBanji),
                                 ExpectedOrder(rows, byBanji, TieRule::BeforeEqual), sameId));
        ASSERT_TRUE(ArrayMatches(n, at(&CourseAllIndex::GetAtByTeacher),
                                 ExpectedOrder(rows, byTeacher, TieRule::BeforeEqual), sameId));
        ASSERT_TRUE(ArrayMatches(n, at(&CourseAllIndex::GetAtBySubject),
                                 ExpectedOrder(rows, bySubject, TieRule::BeforeEqual), sameId));
        ASSERT_TRUE(ArrayMatches(n, at(&CourseAllIndex::GetAtByJiaoshiBanji),
                                 ExpectedOrder(rows, byRoom, TieRule::BeforeEqual), sameId));
        ASSERT_TRUE(ArrayMatches(n, at(&CourseAllIndex::GetAtById),
                                 ExpectedOrder(rows, byIdDesc, TieRule::AfterEqual), sameId));
        // FindById of each live id must land on a lesson with that id.
        for (const auto& l : rows) ASSERT_EQ(idx.GetAtById(idx.FindById(l.id)).id, l.id);
        // queries against brute force
        for (const auto& b : banjis)
            for (const auto& s : subjects)
                for (int day = 1; day <= 2; ++day) {
                    ASSERT_EQ(idx.CountBanjiSubjectOnDay(b, s, day),
                              ClassRule(Select(rows, [&](auto& r) { return r.banji == b && r.subject == s && r.ts.day == day; })));
                    const Timeslice ts = Slot(day, 1, 1);
                    ASSERT_EQ(idx.HasBanjiSubjectAt(b, s, ts),
                              Select(rows, [&](auto& r) { return r.banji == b && r.subject == s && r.ts == ts; }).empty() ? 0 : 1);
                }
        for (const auto& t : teachers)
            for (int day = 1; day <= 2; ++day) {
                // Flags 0 and 1 leave out the wubie-0 lessons and keep the rest, which the
                // reference mirrors with wubie != 0.
                ASSERT_EQ(idx.CountTeacherOnDay(t, Slot(day, 0, 0), 0, 1),
                          TeacherRule(Select(rows, [&](auto& r) { return r.teacher == t && r.ts.day == day && r.ts.wubie != 0; })));
                const auto atSlot = Select(rows, [&](auto& r) { return r.teacher == t && r.ts == Slot(day, 2, 3); });
                const int first = idx.FindFirstTeacherAt(t, day, 2, 3);
                const int last = idx.FindLastTeacherAt(t, day, 2, 3);
                // The first-to-last range must hold as many lessons as brute force finds at period
                // 2, wubie 3, and a first of -1 means none.
                ASSERT_EQ(atSlot.empty() ? 0 : static_cast<int>(atSlot.size()), first < 0 ? 0 : last - first + 1);
            }
        // busy tests (slot bit sets kept through inserts and deletes) against brute force
        for (int day = 1; day <= 2; ++day)
            for (int period = 1; period <= 2; ++period)
                for (int wubie = 0; wubie < 4; ++wubie) {
                    const Timeslice ts = Slot(day, period, wubie);
                    for (const auto& b : banjis)
                        ASSERT_EQ(idx.IsBanjiBusy(b, ts),
                                  Select(rows, [&](auto& r) { return r.banji == b && r.ts == ts; }).empty() ? 0 : 1);
                    for (const auto& t : teachers)
                        ASSERT_EQ(idx.IsTeacherBusy(t, ts),
                                  Select(rows, [&](auto& r) { return r.teacher == t && r.ts == ts; }).empty() ? 0 : 1);
                }
    }
}

// Many lessons at once, equal keys and repeated ids included, onto an index with freed
// places: the same orders as inserting them one by one, and codes outside 0..999 still found.
TEST(CourseAllIndex, InsertManyEqualsInsertingInTurn) {
    std::mt19937 rng(4242);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Ids come from ten values and class, subject and teacher from a few, so equal keys and
    // repeated ids are common; about a quarter of days and half of periods are 12, for the checks
    // outside 0..999.
    auto random = [&](int n) {
        std::vector<jgCourseAll> v;
        for (int i = 0; i < n; ++i)
            v.push_back(Lesson("0000" + std::to_string(pick(10)), "0010" + std::to_string(pick(3)),
                               "00" + std::to_string(pick(2)), "000" + std::to_string(pick(3)), pick(4) == 0 ? 12 : pick(3),
                               pick(2) == 0 ? 12 : 1 + pick(2), pick(4), 1 + pick(4), pick(2) ? "00301" : "", pick(3)));
        return v;
    };
    // "one" takes every lesson in turn and answers busy tests by search; "many" keeps slot bits
    // from before its deletes and takes the batch through InsertMany.
    CourseAllIndex one, many;
    for (const jgCourseAll& l : random(30)) {
        one.Insert(l);
        many.Insert(l);
    }
    many.KeepSlotBits();
    // Deleting the first five lessons of the class order frees places in both indexes before the
    // batch arrives.
    for (int k = 0; k < 5; ++k) {
        const jgCourseAll victim = one.GetAtByBanji(k);
        one.Delete(victim);
        many.Delete(victim);
    }
    const std::vector<jgCourseAll> batch = random(200);
    for (const jgCourseAll& l : batch) one.Insert(l);
    many.InsertMany(batch);
    ASSERT_EQ(many.GetCount(), one.GetCount());
    auto same = [](const jgCourseAll& a, const jgCourseAll& b) {
        return a.id == b.id && a.banji == b.banji && a.subject == b.subject && a.teacher == b.teacher &&
               a.ts == b.ts && a.JiaoshiBanji == b.JiaoshiBanji && a.type == b.type && a.ds == b.ds;
    };
    // Every field must match at every position of all five orders, not only the id.
    for (auto getAt : {&CourseAllIndex::GetAtById, &CourseAllIndex::GetAtByBanji, &CourseAllIndex::GetAtByTeacher,
                       &CourseAllIndex::GetAtBySubject, &CourseAllIndex::GetAtByJiaoshiBanji})
        for (int i = 0; i < one.GetCount(); ++i) ASSERT_TRUE(same((one.*getAt)(i), (many.*getAt)(i))) << i;
    // Bit sets (many) and search (one) agree, outside 0..999 too.
    for (int day : {0, 1, 2, 12})
        for (int period : {1, 2, 12})
            for (int wubie = 0; wubie < 4; ++wubie) {
                // Class 00109 and the empty teacher never occur in the lessons, so both indexes
                // must answer 0 for them.
                const Timeslice ts = Slot(day, period, wubie);
                for (const char* b : {"00100", "00101", "00102", "00109"})
                    ASSERT_EQ(many.IsBanjiBusy(b, ts), one.IsBanjiBusy(b, ts)) << b << " " << ts.GetCode();
                for (const char* t : {"0000", "0001", "0002", ""})
                    ASSERT_EQ(many.IsTeacherBusy(t, ts), one.IsTeacherBusy(t, ts)) << t << " " << ts.GetCode();
            }
    // The batch's first lesson is live after InsertMany, so its own class is busy at its own slot.
    EXPECT_EQ(many.IsBanjiBusy(batch[0].banji, batch[0].ts), 1);
}

// Many lessons deleted at once: the orders and bit sets of Delete on each id in turn; an id
// no lesson has is passed over.
TEST(CourseAllIndex, DeleteManyEqualsDeletingInTurn) {
    std::mt19937 rng(99);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    CourseAllIndex one, many;
    // Both indexes keep slot bits, so the check compares DeleteMany's upkeep of the bit sets with
    // that of deletes in turn.
    many.KeepSlotBits();
    one.KeepSlotBits();
    for (int i = 0; i < 120; ++i) {
        // 120 lessons with ids 00000 to 00119, all in wubie 1 and with ds 0.
        const jgCourseAll l = Lesson(FormatZeroPadded(i, 5), "0010" + std::to_string(pick(4)), "00" + std::to_string(pick(3)),
                                     "000" + std::to_string(pick(4)), 1 + pick(5), 1 + pick(4), 1, 1 + pick(3),
                                     pick(2) ? "00301" : "", 0);
        one.Insert(l);
        many.Insert(l);
    }
    std::vector<jgCourseAll> gone;
    // Ids step by 1 to 3 up to 139, so those from 00120 on name no lesson.
    for (int i = 0; i < 140; i += 1 + pick(3)) gone.push_back(Lesson(FormatZeroPadded(i, 5), "", "", "", 0, 0, 0, 1, "", 0));
    int removed = 0;
    for (const jgCourseAll& l : gone)
        if (one.FindById(l.id) >= 0) {
            one.Delete(l);
            ++removed;
        }
    // DeleteMany returns how many lessons went, which must equal the number of present ids deleted
    // from "one".
    EXPECT_EQ(many.DeleteMany(gone), removed);
    ASSERT_EQ(many.GetCount(), one.GetCount());
    for (auto getAt : {&CourseAllIndex::GetAtById, &CourseAllIndex::GetAtByBanji, &CourseAllIndex::GetAtByTeacher,
                       &CourseAllIndex::GetAtBySubject, &CourseAllIndex::GetAtByJiaoshiBanji})
        for (int i = 0; i < one.GetCount(); ++i) ASSERT_EQ((one.*getAt)(i).id, (many.*getAt)(i).id) << i;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 4; ++period) {
            // Only wubie 1 is checked, since every lesson uses it.
            const Timeslice ts = Slot(day, period, 1);
            for (const char* b : {"00100", "00101", "00102", "00103"}) ASSERT_EQ(many.IsBanjiBusy(b, ts), one.IsBanjiBusy(b, ts));
            for (const char* t : {"0000", "0001", "0002", "0003"})
                ASSERT_EQ(many.IsTeacherBusy(t, ts), one.IsTeacherBusy(t, ts));
        }
}

}  // namespace
