/*
 * Tests three indexes that each keep the same rows in more than one sorted array.
 * TeacherXuankeIndex holds teacher, banji, subject and num rows in teacher, banji and subject
 * orders. GradeXuankeIndex holds grade and subject rows in grade and subject orders, and
 * BanzhurenIndex holds banji and teacher rows that are searched by either field. Every insert,
 * delete, update and num decrease must change all arrays of an index together, so the tests read
 * rows back through each array. A seeded randomized run checks all three teacher arrays against a
 * model after mixed operations.
 */
#include "model/xuanke_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/table_check.h"

namespace {

// The same key with num 0 also serves as a lookup key, because Contains, Delete and
// DecreaseRecordNum match a stored row whatever its num.
jgTeacherXuanke Tx(const std::string& teacher, const std::string& banji, const std::string& subject, int num) {
    jgTeacherXuanke r;
    r.teacher = teacher;
    r.banji = banji;
    r.subject = subject;
    r.num = num;
    return r;
}

// jiaoshi defaults to empty, since only one row in these tests sets it.
jgGradeXuanke Gx(const std::string& grade, const std::string& subject, int num, const std::string& jiaoshi = {}) {
    jgGradeXuanke r;
    r.grade = grade;
    r.subject = subject;
    r.num = num;
    r.jiaoshi = jiaoshi;
    return r;
}

jgBanzhuren Bz(const std::string& banji, const std::string& teacher) {
    jgBanzhuren r;
    r.banji = banji;
    r.teacher = teacher;
    return r;
}

// The num of the row in each of the three arrays, -1 when missing.
void ExpectNumEverywhere(const TeacherXuankeIndex& t, const jgTeacherXuanke& k, int num) {
    const int i = t.Find(k.teacher, k.banji, k.subject);
    const int j = t.FindByBanji(k.teacher, k.banji, k.subject);
    const int l = t.FindBySubject(k.teacher, k.banji, k.subject);
    // Asserting first stops the test before a -1 index can reach the GetAt calls.
    ASSERT_GE(i, 0);
    ASSERT_GE(j, 0);
    ASSERT_GE(l, 0);
    EXPECT_EQ(t.GetAt(i).num, num);
    EXPECT_EQ(t.GetAtByBanji(j).num, num);
    EXPECT_EQ(t.GetAtBySubject(l).num, num);
}

TEST(TeacherXuankeIndex, SumsRunsAndSearches) {
    TeacherXuankeIndex t;
    t.Insert(Tx("0002", "00101", "003", 4));
    t.Insert(Tx("0001", "00102", "001", 3));
    t.Insert(Tx("0001", "00101", "001", 2));
    t.Insert(Tx("0001", "00203", "002", 5));
    t.Insert(Tx("0003", "00101", "001", 1));

    // Teacher 0001 has nums 3, 2 and 5, so 10; an absent teacher sums to 0. Class 00101 holds
    // 4+2+1 = 7, and its subject 001 rows hold 2+1 = 3.
    EXPECT_EQ(t.SumNumByTeacher("0001"), 10);
    EXPECT_EQ(t.SumNumByTeacher("0009"), 0);
    EXPECT_EQ(t.SumNumByBanji("00101"), 7);
    EXPECT_EQ(t.SumNumByBanjiSubject("00101", "001"), 3);
    EXPECT_EQ(t.SumNumByBanjiSubject("00101", "009"), 0);

    // The Last searches return the index of the last row in the run, inclusive, so teacher 0001
    // covers indices 0 to 2.
    EXPECT_EQ(t.FindFirstByTeacher("0001"), 0);
    EXPECT_EQ(t.FindLastByTeacher("0001"), 2);
    EXPECT_EQ(t.FindFirstByTeacher("0009"), -1);
    EXPECT_EQ(t.FindLastByTeacher("0009"), -1);
    // Teacher order: (0001,001,00101), (0001,001,00102), (0001,002,00203), (0002,...), (0003,...)
    EXPECT_EQ(t.GetAt(0).banji, "00101");
    EXPECT_EQ(t.GetAt(1).banji, "00102");
    EXPECT_EQ(t.FindFirstByTeacherSubject("0001", "001"), 0);
    EXPECT_EQ(t.FindLastByTeacherSubject("0001", "001"), 1);
    EXPECT_EQ(t.FindFirstByTeacherSubject("0001", "003"), -1);

    // Class order: 00101 holds (001,0001), (001,0003), (003,0002).
    EXPECT_EQ(t.FindFirstByBanji("00101"), 0);
    EXPECT_EQ(t.FindLastByBanji("00101"), 2);
    EXPECT_EQ(t.FindFirstByBanjiSubject("00101", "001"), 0);
    EXPECT_EQ(t.FindLastByBanjiSubject("00101", "001"), 1);
    EXPECT_EQ(t.GetAtByBanji(2).subject, "003");
    // (0003,00101,001) is second in class 00101, after 0001's row with the same subject. In
    // subject order, 0001's two subject-001 rows come first, so this row is at index 2.
    EXPECT_EQ(t.FindByBanji("0003", "00101", "001"), 1);
    EXPECT_EQ(t.FindBySubject("0003", "00101", "001"), 2);
    EXPECT_EQ(t.GetAtBySubject(0).teacher, "0001");

    // A search never walks out of the run of the first field.
    EXPECT_EQ(t.Find("0001", "00101", "003"), -1);
    EXPECT_EQ(t.Find("0002", "00101", "001"), -1);

    // ContainsTeacherSubject returns an int, 1 or 0.
    EXPECT_EQ(t.ContainsTeacherSubject("0001", "002"), 1);
    EXPECT_EQ(t.ContainsTeacherSubject("0001", "003"), 0);
    EXPECT_EQ(t.ContainsTeacherSubject("0009", "001"), 0);
    EXPECT_EQ(t.Contains(Tx("0001", "00102", "001", 0)), 1);
    EXPECT_EQ(t.Contains(Tx("0001", "00102", "002", 0)), 0);
}

TEST(TeacherXuankeIndex, ContainsTeacherGradeSubject) {
    TeacherXuankeIndex t;
    t.Insert(Tx("A", "00203", "005", 2));
    t.Insert(Tx("B", "00101", "005", 2));
    t.Insert(Tx("B", "00102", "005", 2));
    t.Insert(Tx("C", "00201", "006", 2));
    t.Insert(Tx("C", "00101", "005", 2));
    // Here a row counts for grade 002 when its banji begins 002. A matches through 00203, both of
    // B's classes begin 001, and C's grade-002 class is under subject 006 only.
    EXPECT_EQ(t.ContainsTeacherGradeSubject("A", "002", "005"), 1);
    EXPECT_EQ(t.ContainsTeacherGradeSubject("B", "002", "005"), 0);
    EXPECT_EQ(t.ContainsTeacherGradeSubject("C", "002", "005"), 0);
    EXPECT_EQ(t.ContainsTeacherGradeSubject("C", "002", "006"), 1);
    EXPECT_EQ(t.ContainsTeacherGradeSubject("D", "002", "005"), 0);
}

TEST(TeacherXuankeIndex, DecreaseNumLowersEveryArrayAndRemovesAtZero) {
    TeacherXuankeIndex t;
    t.Insert(Tx("0001", "00101", "001", 3));
    t.Insert(Tx("0001", "00102", "001", 2));
    const jgTeacherXuanke k = Tx("0001", "00101", "001", 0);

    // DecreaseNum returns the num left, 3-1 = 2, and ExpectNumEverywhere confirms that all three
    // arrays hold the new value.
    EXPECT_EQ(t.DecreaseNum("0001", "00101", "001", 1), 2);
    ExpectNumEverywhere(t, k, 2);
    EXPECT_EQ(t.DecreaseRecordNum(k, 1), 1);
    ExpectNumEverywhere(t, k, 1);
    // Reaching 0 removes the row from all three arrays, leaving only the 00102 row.
    EXPECT_EQ(t.DecreaseNum("0001", "00101", "001", 1), 0);
    EXPECT_EQ(t.Find("0001", "00101", "001"), -1);
    EXPECT_EQ(t.FindByBanji("0001", "00101", "001"), -1);
    EXPECT_EQ(t.FindBySubject("0001", "00101", "001"), -1);
    EXPECT_EQ(t.GetCount(), 1);

    // Taking 5 from 2 returns 0 rather than a negative remainder, and the row is removed.
    EXPECT_EQ(t.DecreaseNum("0001", "00102", "001", 5), 0);
    EXPECT_EQ(t.GetCount(), 0);
}

TEST(TeacherXuankeIndex, DuplicateKeyGoesInFrontInEveryArray) {
    TeacherXuankeIndex t;
    t.Insert(Tx("0001", "00101", "001", 1));
    // The second row with an equal key goes in front of the first in each array, so index 0 holds
    // num 2 everywhere.
    t.Insert(Tx("0001", "00101", "001", 2));
    EXPECT_EQ(t.GetAt(0).num, 2);
    EXPECT_EQ(t.GetAtByBanji(0).num, 2);
    EXPECT_EQ(t.GetAtBySubject(0).num, 2);
    EXPECT_EQ(t.Contains(Tx("0001", "00101", "001", 0)), 1);
    // Delete removes one of the two equal rows, not both.
    t.Delete(Tx("0001", "00101", "001", 0));
    EXPECT_EQ(t.GetCount(), 1);
}

TEST(GradeXuankeIndex, OrdersSearchesAndUpdate) {
    GradeXuankeIndex g;
    // Grade order becomes (001,002), (001,005), (002,005) and subject order becomes (002,001),
    // (005,001), (005,002), and the index checks below follow these.
    g.Insert(Gx("002", "005", 4));
    g.Insert(Gx("001", "005", 3));
    g.Insert(Gx("001", "002", 6, "001"));
    EXPECT_EQ(g.GetAtBySubject(1).grade, "001");
    EXPECT_EQ(g.GetAtBySubject(2).grade, "002");
    EXPECT_EQ(g.FindFirstBySubject("005"), 1);
    EXPECT_EQ(g.FindLastBySubject("005"), 2);
    EXPECT_EQ(g.FindFirstByGrade("001"), 0);
    EXPECT_EQ(g.FindLastByGrade("001"), 1);
    EXPECT_EQ(g.FindLastByGrade("003"), -1);
    EXPECT_EQ(g.Find("001", "005"), 1);
    EXPECT_EQ(g.FindBySubject("002", "005"), 2);
    EXPECT_EQ(g.Get("001", "002").jiaoshi, "001");
    EXPECT_EQ(g.GetByGradeSubject("002", "005").num, 4);

    // Update finds the row by grade and subject and replaces its num as seen through both arrays,
    // without changing the count.
    g.Update(Gx("002", "005", 7));
    EXPECT_EQ(g.Get("002", "005").num, 7);
    EXPECT_EQ(g.GetAtBySubject(g.FindBySubject("002", "005")).num, 7);
    EXPECT_EQ(g.GetCount(), 3);

    // Deleting by grade and subject also removes the subject-ordered copy.
    g.Delete("001", "005");
    EXPECT_EQ(g.GetCount(), 2);
    EXPECT_EQ(g.FindBySubject("001", "005"), -1);
}

TEST(BanzhurenIndex, DeleteGoesByClassWhateverTheTeacher) {
    BanzhurenIndex b;
    b.Insert(Bz("00102", "T2"));
    b.Insert(Bz("00101", "T1"));
    b.Insert(Bz("00103", "T3"));
    // The teacher field of the key is ignored: the 00101 row goes, and T1 vanishes from the
    // teacher array too.
    b.Delete(Bz("00101", "someone else"));
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_EQ(b.FindByBanji("00101"), -1);
    EXPECT_EQ(b.FindByTeacher("T1"), -1);
    EXPECT_EQ(b.GetAtByTeacher(0).teacher, "T2");
    EXPECT_EQ(b.GetAtByTeacher(1).teacher, "T3");
}

TEST(BanzhurenIndex, TeacherHeadingTwoClassesLosesTheRightRow) {
    BanzhurenIndex b;
    b.Insert(Bz("00101", "T1"));
    b.Insert(Bz("00102", "T1"));
    b.Insert(Bz("00103", "T1"));
    // With three rows under one teacher, the teacher-ordered delete must pick the row whose banji
    // matches, which leaves 00101 and 00103 in both arrays.
    b.Delete(Bz("00102", ""));
    ASSERT_EQ(b.GetCount(), 2);
    EXPECT_EQ(b.GetAtByTeacher(0).banji, "00101");
    EXPECT_EQ(b.GetAtByTeacher(1).banji, "00103");
    EXPECT_EQ(b.GetAt(0).banji, "00101");
    EXPECT_EQ(b.GetAt(1).banji, "00103");
}

// Randomized: inserts, deletes and DecreaseNum as the document and the engine do them
// keep the three arrays holding the same rows, each sorted with its tie rule.
TEST(TeacherXuankeIndex, RandomizedArraysStayInStep) {
    // A fixed seed makes every run take the same sequence of operations.
    std::mt19937 rng(4107);
    TeacherXuankeIndex t;
    InsertionModel<jgTeacherXuanke> model;
    auto pick = [&](int n) { return std::to_string(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    auto same = [](const jgTeacherXuanke& a, const jgTeacherXuanke& b) {
        return a.teacher == b.teacher && a.banji == b.banji && a.subject == b.subject && a.num == b.num;
    };
    auto keyOf = [](const jgTeacherXuanke& k) {
        return [k](const jgTeacherXuanke& r) {
            return r.teacher == k.teacher && r.banji == k.banji && r.subject == k.subject;
        };
    };
    for (int step = 0; step < 600; ++step) {
        // Five teachers, banji 0010 to 0013, four subjects and num 1 to 4 keep keys colliding
        // often enough that deletes and decreases happen.
        const jgTeacherXuanke k = Tx(pick(5), "001" + pick(4), pick(4), 1 + std::uniform_int_distribution<int>(0, 3)(rng));
        const bool present = t.Contains(k) == 1;
        // Op 0 deletes and ops 1 and 2 decrease, so a decrease is twice as likely as a delete.
        const int op = std::uniform_int_distribution<int>(0, 2)(rng);
        // Inserting only when the key is absent keeps every key unique, so each delete or decrease
        // touches exactly one row.
        if (!present) {
            t.Insert(k);
            model.Insert(k);
        } else if (op == 0) {
            t.Delete(k);
            model.Remove(keyOf(k));
        } else {
            const int n = 1 + std::uniform_int_distribution<int>(0, 2)(rng);
            const int left = t.DecreaseRecordNum(k, n);
            auto rows = model.Rows();
            // The model is rebuilt by reinserting rows in their current order and dropping any row
            // whose num reaches 0 or below. A surviving row's new num must equal the value
            // DecreaseRecordNum returned.
            InsertionModel<jgTeacherXuanke> next;
            for (auto r : rows) {
                if (keyOf(k)(r)) {
                    r.num -= n;
                    if (r.num <= 0) continue;
                    EXPECT_EQ(left, r.num);
                }
                next.Insert(r);
            }
            model = next;
        }
    }
    // Each comparator returns the first nonzero field comparison, in the field orders
    // teacher-subject-banji, banji-subject-teacher and subject-teacher-banji.
    auto byTeacher = [](const jgTeacherXuanke& a, const jgTeacherXuanke& b) {
        if (int c = CompareKey(a.teacher, b.teacher)) return c;
        if (int c = CompareKey(a.subject, b.subject)) return c;
        return CompareKey(a.banji, b.banji);
    };
    auto byBanji = [](const jgTeacherXuanke& a, const jgTeacherXuanke& b) {
        if (int c = CompareKey(a.banji, b.banji)) return c;
        if (int c = CompareKey(a.subject, b.subject)) return c;
        return CompareKey(a.teacher, b.teacher);
    };
    auto bySubject = [](const jgTeacherXuanke& a, const jgTeacherXuanke& b) {
        if (int c = CompareKey(a.subject, b.subject)) return c;
        if (int c = CompareKey(a.teacher, b.teacher)) return c;
        return CompareKey(a.banji, b.banji);
    };
    // Each array is checked against the model rows sorted by its comparator, with equal keys
    // placed by TieRule::BeforeEqual, as in the duplicate-key test.
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAt(i); },
                             ExpectedOrder(model.Rows(), byTeacher, TieRule::BeforeEqual), same));
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAtByBanji(i); },
                             ExpectedOrder(model.Rows(), byBanji, TieRule::BeforeEqual), same));
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAtBySubject(i); },
                             ExpectedOrder(model.Rows(), bySubject, TieRule::BeforeEqual), same));
}

}  // namespace
