/*
 * Tests the subject and teacher restriction tables and the zhengke–zaodu link table, each holding
 * the same rows in two or three arrays sorted on different field orders. Small builders fill only
 * the key fields plus a tag or count. Each test inserts a few rows, reads them back through GetAt
 * and the GetAtBy accessors, and checks the results of Find, GetNum, Get, Update and Delete
 * against the positions those orders imply. A closing randomized test toggles rows in and out and
 * compares every array with the order an insertion-order model predicts.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/subject_restriction_tables.h"
#include "model/teacher_restriction_tables.h"
#include "model/zhengke_zaodu_index.h"
#include "support/table_check.h"

namespace {

// Builds a kepai restriction with only grade, subject, slot and tag set; the slot goes through
// SetCode, so tests can name slots as three-digit codes.
jgSubjectResKepai Sk(const std::string& grade, const std::string& subject, int code, int tag) {
    jgSubjectResKepai r;
    r.grade = grade;
    r.subject = subject;
    r.ts.SetCode(code);
    r.tag = tag;
    return r;
}

TEST(SubjectResKepaiIndex, OrdersSearchesAndTags) {
    SubjectResKepaiIndex t;
    // On an empty table Find returns -1, and GetTag returns 0 instead of throwing.
    EXPECT_EQ(t.Find("001", "01", Timeslice{1, 1, 1}), -1);
    EXPECT_EQ(t.GetTag("001", "01", Timeslice{1, 1, 1}), 0);
    t.Insert(Sk("001", "02", 111, 4));
    t.Insert(Sk("001", "01", 121, 1));
    t.Insert(Sk("002", "01", 111, 2));
    t.Insert(Sk("001", "01", 112, 3));
    // The first array sorts by grade, then subject, then slot code: the two 001/01 rows come
    // first, with 112 before 121 even though 121 was inserted earlier.
    EXPECT_EQ(t.GetAt(0).ts.GetCode(), 112);
    EXPECT_EQ(t.GetAt(1).ts.GetCode(), 121);
    EXPECT_EQ(t.GetAt(2).subject, "02");
    EXPECT_EQ(t.GetAt(3).grade, "002");
    // Subject order: every subject 01 row of every grade before any subject 02 row.
    EXPECT_EQ(t.GetAtBySubject(2).grade, "002");
    EXPECT_EQ(t.GetAtBySubject(3).subject, "02");

    // The cases here agree with a Timeslice {x, y, z} having code x*100 + z*10 + y, with the
    // three-int Find taking x, y, z in that order. For example, (1, 1, 2) gives 100 + 20 + 1 =
    // 121, the row at index 1.
    EXPECT_EQ(t.Find("001", "01", 1, 2, 2), -1);  // code 122
    EXPECT_EQ(t.Find("001", "01", 1, 1, 2), 1);   // code 121
    EXPECT_EQ(t.Find("001", "01", Timeslice{1, 1, 2}), 1);
    // Timeslice {1, 2, 1} is code 112, the row inserted with tag 3.
    EXPECT_EQ(t.GetTag("001", "01", Timeslice{1, 2, 1}), 3);
    EXPECT_EQ(t.GetTag("002", "01", Timeslice{1, 1, 1}), 2);
    EXPECT_EQ(t.FindBySubject("002", "01", Timeslice{1, 1, 1}), 2);
    // The probe's tag is 0, yet it finds the tag-4 row, so the tag is not part of the search key.
    EXPECT_EQ(t.FindRecordBySubject(Sk("001", "02", 111, 0)), 3);
    EXPECT_EQ(t.FindFirstByGrade("001"), 0);
    // Grade 001 spans indices 0 to 2 of the first array, including the subject 02 row.
    EXPECT_EQ(t.FindLastByGrade("001"), 2);
    EXPECT_EQ(t.FindFirstByGradeSubject("001", "01"), 0);
    EXPECT_EQ(t.FindLastByGradeSubject("001", "01"), 1);
    // A grade and subject pair with no rows gives -1 for both ends of its run.
    EXPECT_EQ(t.FindFirstByGradeSubject("002", "02"), -1);
    EXPECT_EQ(t.FindLastByGradeSubject("002", "02"), -1);

    // Update finds the row by grade, subject and slot and replaces its tag, and the
    // subject-ordered array sees the new value too.
    t.Update(Sk("001", "01", 112, 4));
    EXPECT_EQ(t.GetTag("001", "01", Timeslice{1, 2, 1}), 4);
    EXPECT_EQ(t.GetAtBySubject(t.FindRecordBySubject(Sk("001", "01", 112, 0))).tag, 4);
    // Contains answers 1 or 0, and after Delete the count drops from 4 to 3.
    EXPECT_EQ(t.Contains(Sk("001", "01", 112, 0)), 1);
    t.Delete(Sk("001", "01", 112, 0));
    EXPECT_EQ(t.Contains(Sk("001", "01", 112, 0)), 0);
    EXPECT_EQ(t.GetCount(), 3);
}

// Grades are compared as text, so "10" sorts before "9" because '1' is below '9'.
TEST(SubjectResKepaiIndex, TextKeysOrderByCodeUnits) {
    SubjectResKepaiIndex t;
    t.Insert(Sk("9", "01", 111, 1));
    t.Insert(Sk("10", "01", 111, 1));
    EXPECT_EQ(t.GetAt(0).grade, "10");
}

// GetNum picks a field by its last argument: 1 gives mornum, 2 aftnum and 3 evenum. Index 0, index
// 4 and a weekday with no row all give 0.
TEST(SubjectResDayNumIndex, GetNumByHalfDay) {
    SubjectResDayNumIndex t;
    jgSubjectResDayNum r;
    r.grade = "001";
    r.subject = "002";
    r.Xingqi = 3;
    r.mornum = 1;
    r.aftnum = 2;
    r.evenum = 3;
    r.daynum = 4;
    t.Insert(r);
    EXPECT_EQ(t.GetNum("001", "002", 3, 0), 0);
    EXPECT_EQ(t.GetNum("001", "002", 3, 1), 1);
    EXPECT_EQ(t.GetNum("001", "002", 3, 2), 2);
    EXPECT_EQ(t.GetNum("001", "002", 3, 3), 3);
    EXPECT_EQ(t.GetNum("001", "002", 3, 4), 0);
    EXPECT_EQ(t.GetNum("001", "002", 2, 1), 0);
    // daynum has no GetNum index here, so it is read through the row that Find locates.
    EXPECT_EQ(t.GetAt(t.Find("001", "002", 3)).daynum, 4);
    EXPECT_EQ(t.FindBySubject("001", "002", 3), 0);
    r.aftnum = 5;
    t.Update(r);
    EXPECT_EQ(t.GetNum("001", "002", 3, 2), 5);
    // Update carried the new aftnum into the subject-ordered array as well.
    EXPECT_EQ(t.GetAtBySubject(0).aftnum, 5);
    EXPECT_EQ(t.FindFirstByGradeSubject("001", "002"), 0);
    EXPECT_EQ(t.FindLastByGradeSubject("001", "002"), 0);
}

// Builds a weekly period-count row whose slot is set field by field as {day, period, wubie}, not
// through a code.
jgSubjectResWeekKejieNum Sw(const std::string& subject, const std::string& grade, int day, int period, int wubie,
                            int num) {
    jgSubjectResWeekKejieNum r;
    r.subject = subject;
    r.grade = grade;
    r.ts = Timeslice{day, period, wubie};
    r.num = num;
    return r;
}

TEST(SubjectResWeekKejieNumIndex, SubjectFirstRecordAndGradeFirstRanges) {
    SubjectResWeekKejieNumIndex t;
    t.Insert(Sw("001", "002", 0, 1, 1, 2));
    t.Insert(Sw("002", "001", 0, 2, 1, 3));
    t.Insert(Sw("001", "001", 0, 1, 2, 4));
    // First array: subject, grade, slot.
    EXPECT_EQ(t.GetAt(0).grade, "001");
    EXPECT_EQ(t.GetAt(1).grade, "002");
    EXPECT_EQ(t.GetAt(2).subject, "002");
    // Second array: grade, subject, slot.
    EXPECT_EQ(t.GetAtByGrade(0).subject, "001");
    EXPECT_EQ(t.GetAtByGrade(1).subject, "002");
    EXPECT_EQ(t.GetAtByGrade(2).grade, "002");
    EXPECT_EQ(t.FindFirstByGradeSubject("001", "002"), 1);
    EXPECT_EQ(t.FindLastByGradeSubject("001", "002"), 1);
    // Both arrays find the 001/001 row, stored with period 1 and wubie 2, at index 0 for the pair
    // (2, 1); the pair (1, 1) matches no row.
    EXPECT_EQ(t.FindByGrade("001", "001", 2, 1), 0);
    EXPECT_EQ(t.FindBySubject("001", "001", 2, 1), 0);
    EXPECT_EQ(t.FindByGrade("001", "001", 1, 1), -1);
    // A record's day is ignored.
    EXPECT_EQ(t.FindRecordByGrade(Sw("002", "001", 3, 2, 1, 0)), 1);
    EXPECT_EQ(t.Contains(Sw("002", "001", 5, 2, 1, 0)), 1);
    // Update locates the row by subject, grade and slot and sets num to 9; in the grade array that
    // row sits at index 1, behind the grade 001, subject 001 row.
    t.Update(Sw("002", "001", 0, 2, 1, 9));
    EXPECT_EQ(t.GetAtByGrade(1).num, 9);
    t.Delete(Sw("002", "001", 4, 2, 1, 0));
    EXPECT_EQ(t.GetCount(), 2);
    // After Delete, the subject-first array no longer finds the row either.
    EXPECT_EQ(t.FindRecordBySubject(Sw("002", "001", 0, 2, 1, 0)), -1);
}

TEST(SubjectResWeekWubieNumIndex, GetNumAndSearches) {
    SubjectResWeekWubieNumIndex t;
    jgSubjectResWeekWubieNum r;
    r.grade = "001";
    r.subject = "003";
    r.Wubie = 2;
    r.num = 4;
    t.Insert(r);
    // GetNum returns the stored num for a matching wubie and 0 where no row has that wubie.
    EXPECT_EQ(t.GetNum("001", "003", 2), 4);
    EXPECT_EQ(t.GetNum("001", "003", 1), 0);
    EXPECT_EQ(t.FindBySubject("001", "003", 2), 0);
    EXPECT_EQ(t.FindRecordBySubject(r), 0);
    r.num = 1;
    t.Update(r);
    EXPECT_EQ(t.GetAt(0).num, 1);
    EXPECT_EQ(t.GetAtBySubject(0).num, 1);
}

// The table holds rows sorted by subject, so "001", inserted second, lands at index 0.
TEST(SubjectResQuanxiaoIndex, InPlaceUpdateAndSubjectForms) {
    SubjectResQuanxiaoIndex t;
    jgSubjectResQuanxiao r;
    r.subject = "002";
    r.tongshinum = 3;
    t.Insert(r);
    r.subject = "001";
    r.tongshinum = 0;  // stored as given
    t.Insert(r);
    EXPECT_EQ(t.Find("001"), 0);
    EXPECT_EQ(t.GetAt(0).tongshinum, 0);
    // Contains accepts either a subject string or a whole record.
    EXPECT_EQ(t.Contains("002"), 1);
    EXPECT_EQ(t.Contains(r), 1);
    EXPECT_EQ(t.Contains("003"), 0);
    r.subject = "002";
    r.tongshinum = 5;
    // Update rewrites tongshinum of the subject 002 row where it stands, at index 1.
    t.Update(r);
    EXPECT_EQ(t.GetAt(1).tongshinum, 5);
    t.Delete(r);
    EXPECT_EQ(t.GetCount(), 1);
}

TEST(SubjectLiantangIndex, RunLengthIsPartOfTheKey) {
    SubjectLiantangIndex t;
    jgSubjectLiantang r;
    r.grade = "001";
    r.subject = "002";
    r.cishu = 1;
    r.num = 3;
    t.Insert(r);
    r.num = 2;
    r.cishu = 2;
    t.Insert(r);
    // Rows of one grade and subject sort by num: the num 2 row, inserted second, takes index 0,
    // and Find's third argument is matched against num.
    EXPECT_EQ(t.Find("001", "002", 2), 0);
    EXPECT_EQ(t.Find("001", "002", 3), 1);
    EXPECT_EQ(t.FindBySubject("001", "002", 3), 1);
    EXPECT_EQ(t.FindFirstByGradeSubject("001", "002"), 0);
    EXPECT_EQ(t.FindLastByGradeSubject("001", "002"), 1);
    EXPECT_EQ(t.Contains(r), 1);
    t.Delete(r);
    EXPECT_EQ(t.Contains(r), 0);
    // After the num 2 row is deleted, only the num 3 row is left in the subject array.
    EXPECT_EQ(t.GetAtBySubject(0).num, 3);
}

jgSubjectResDayHuchi Sh(const std::string& grade, const std::string& s1, const std::string& s2) {
    jgSubjectResDayHuchi r;
    r.grade = grade;
    r.subject1 = s1;
    r.subject2 = s2;
    return r;
}

TEST(SubjectResDayHuchiIndex, PairsKeepTheirOrderAndPartnersAreFoundOnBothSides) {
    SubjectResDayHuchiIndex t;
    t.Insert(Sh("001", "003", "001"));
    t.Insert(Sh("001", "003", "002"));
    t.Insert(Sh("002", "003", "001"));
    t.Insert(Sh("001", "004", "003"));
    EXPECT_EQ(t.Find("001", "003", "001"), 0);
    // Pairs are ordered: (003, 001) is stored, so asking for (001, 003) finds nothing.
    EXPECT_EQ(t.Find("001", "001", "003"), -1);
    EXPECT_EQ(t.FindFirstByGrade("001"), 0);
    // Grade 001 has three pairs, at indices 0 to 2 of the first array, sorted by subject1 and then
    // subject2.
    EXPECT_EQ(t.FindLastByGrade("001"), 2);
    // Partners of 003 in grade 001: subject2 of the rows from FindFirstBySubject1 ...
    const int a = t.FindFirstBySubject1("001", "003");
    ASSERT_GE(a, 0);
    EXPECT_EQ(t.GetAtBySubject1(a).subject2, "001");
    EXPECT_EQ(t.GetAtBySubject1(a + 1).subject2, "002");
    // ... and subject1 of the rows from FindFirstBySubject2.
    const int b = t.FindFirstBySubject2("001", "003");
    ASSERT_GE(b, 0);
    // In grade 001 only (004, 003) has 003 as subject2, so its subject1 is the one partner found
    // from this side.
    EXPECT_EQ(t.GetAtBySubject2(b).subject1, "004");
    // Grade 002 has 003 only as subject1, so the subject2 search finds nothing.
    EXPECT_EQ(t.FindFirstBySubject2("002", "003"), -1);
    // With a single row in the run, the full-key search lands on the run's first index.
    EXPECT_EQ(t.FindBySubject1("002", "003", "001"), t.FindFirstBySubject1("002", "003"));
    EXPECT_EQ(t.GetAtBySubject2(t.FindBySubject2("002", "003", "001")).grade, "002");
    t.Delete(Sh("001", "003", "002"));
    EXPECT_EQ(t.GetCount(), 3);
    // Delete took the pair out of both subject arrays, not only the first.
    EXPECT_EQ(t.FindBySubject1("001", "003", "002"), -1);
    EXPECT_EQ(t.FindBySubject2("001", "003", "002"), -1);
}

TEST(TeacherResDayNumIndex, OrderDeleteUpdateAndLimits) {
    TeacherResDayNumIndex t;
    // GetNum on an empty table returns 0.
    EXPECT_EQ(t.GetNum("001", 1, 1), 0);
    auto make = [](const std::string& teacher, int xingqi, int evenum) {
        jgTeacherResDayNum r;
        r.teacher = teacher;
        r.Xingqi = xingqi;
        r.mornum = 1;
        r.evenum = evenum;
        return r;
    };
    t.Insert(make("002", 3, 1));
    t.Insert(make("001", 5, 2));
    t.Insert(make("002", 1, 3));
    // Rows sort by teacher and then weekday: 001 comes first, then teacher 002's day 1 row before
    // its day 3 row.
    EXPECT_EQ(t.GetAt(0).teacher, "001");
    EXPECT_EQ(t.GetAt(1).Xingqi, 1);
    EXPECT_EQ(t.GetAt(2).Xingqi, 3);
    // Index 0 gives 0 even though mornum is 1, and index 3 reads evenum.
    EXPECT_EQ(t.GetNum("002", 1, 0), 0);
    EXPECT_EQ(t.GetNum("002", 1, 3), 3);
    EXPECT_EQ(t.FindFirstByTeacher("002"), 1);
    EXPECT_EQ(t.FindLastByTeacher("002"), 2);
    // Update matches teacher and weekday and replaces evenum.
    t.Update(make("002", 3, 7));
    EXPECT_EQ(t.GetAt(2).evenum, 7);
    // Delete returns how many rows it removed: 1 the first time, and 0 once the row is gone.
    EXPECT_EQ(t.Delete(make("002", 3, 0)), 1);
    EXPECT_EQ(t.Delete(make("002", 3, 0)), 0);
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.RemoveAll(), 1);
    EXPECT_EQ(t.GetCount(), 0);
}

jgTeacherResKepai Tk(const std::string& teacher, int code, int tag) {
    jgTeacherResKepai r;
    r.teacher = teacher;
    r.ts.SetCode(code);
    r.tag = tag;
    return r;
}

TEST(TeacherResKepaiIndex, InsertPlaceWalksAndGet) {
    TeacherResKepaiIndex t;
    t.Insert(Tk("T1", 105, 1));
    t.Insert(Tk("T2", 101, 2));
    t.Insert(Tk("T2", 401, 3));
    // Insert returns the new row's index: code 312 sorts between T2's 101 and 401, so it goes to
    // 2.
    EXPECT_EQ(t.Insert(Tk("T2", 312, 4)), 2);
    EXPECT_EQ(t.GetAt(2).ts.GetCode(), 312);
    // The int form takes the slot fields in Timeslice order: (4, 1, 0) is 400 + 0 + 1 = 401, found
    // at index 3.
    EXPECT_EQ(t.Find("T2", 4, 1, 0), 3);
    EXPECT_EQ(t.Find("T2", Timeslice{1, 1, 0}), 1);
    // (3, 2, 1) is 300 + 10 + 2 = 312, the tag-4 row.
    EXPECT_EQ(t.Get("T2", 3, 2, 1).tag, 4);
    // Get on a slot without a row, here code 313, returns a default record whose tag is 0.
    EXPECT_EQ(t.Get("T2", Timeslice{3, 3, 1}).tag, 0);
    EXPECT_EQ(t.FindFirstByTeacher("T2"), 1);
    EXPECT_EQ(t.FindLastByTeacher("T2"), 3);
    // Update answers 1 for the one row it changed, which sits at index 2.
    EXPECT_EQ(t.Update(Tk("T2", 312, 1)), 1);
    EXPECT_EQ(t.GetAt(2).tag, 1);
    // Delete reports whether a row was removed: true first, then false for the same key.
    EXPECT_TRUE(t.Delete(Tk("T2", 312, 0)));
    EXPECT_FALSE(t.Delete(Tk("T2", 312, 0)));
    EXPECT_EQ(t.GetCount(), 3);

    TeacherResWeekKejieNumIndex w;
    jgTeacherResWeekKejieNum r;
    r.teacher = "T1";
    r.ts = Timeslice{0, 2, 1};
    r.num = 2;
    // Insert into the empty weekly table returns index 0, and Get on an absent slot returns a
    // default record with num 0.
    EXPECT_EQ(w.Insert(r), 0);
    EXPECT_EQ(w.Get("T1", 0, 2, 1).num, 2);
    EXPECT_EQ(w.Get("T1", 0, 3, 1).num, 0);
}

TEST(TeacherResWeekWubieNumIndex, Searches) {
    TeacherResWeekWubieNumIndex t;
    jgTeacherResWeekWubieNum r;
    r.teacher = "T1";
    r.Wubie = 2;
    r.num = 3;
    // Both inserts return 0: the wubie 1 row, inserted second, sorts before the wubie 2 row and
    // pushes it to index 1.
    EXPECT_EQ(t.Insert(r), 0);
    r.Wubie = 1;
    EXPECT_EQ(t.Insert(r), 0);
    EXPECT_EQ(t.Find("T1", 2), 1);
    EXPECT_EQ(t.FindLastByTeacher("T1"), 1);
    r.num = 9;
    // Update returns 1 while the row it changed sits at index 0, so its result is not the row's
    // position.
    EXPECT_EQ(t.Update(r), 1);
    EXPECT_EQ(t.GetAt(0).num, 9);
    EXPECT_EQ(t.Contains(r), 1);
    EXPECT_TRUE(t.Delete(r));
    EXPECT_EQ(t.Contains(r), 0);
}

jgTeacherResKejieHuchi Th(const std::string& a, const std::string& b) {
    jgTeacherResKejieHuchi r;
    r.teacher1 = a;
    r.teacher2 = b;
    return r;
}

TEST(TeacherResKejieHuchiIndex, OrderedPairs) {
    TeacherResKejieHuchiIndex t;
    t.Insert(Th("A", "B"));
    t.Insert(Th("B", "A"));
    t.Insert(Th("C", "A"));
    // The first array sorts by teacher1, so (A, B) and (B, A) are two separate rows.
    EXPECT_EQ(t.GetAt(0).teacher1, "A");
    EXPECT_EQ(t.GetAt(1).teacher1, "B");
    // The second array sorts by teacher2 and then teacher1: (B, A), (C, A), (A, B).
    EXPECT_EQ(t.GetAtByTeacher2(0).teacher1, "B");
    EXPECT_EQ(t.GetAtByTeacher2(1).teacher1, "C");
    EXPECT_EQ(t.GetAtByTeacher2(2).teacher1, "A");
    EXPECT_EQ(t.FindFirstByTeacher2("A"), 0);
    EXPECT_EQ(t.FindLastByTeacher2("A"), 1);
    EXPECT_EQ(t.FindFirstByTeacher1("A"), 0);
    EXPECT_EQ(t.FindLastByTeacher1("A"), 0);
    // FindInSecond searches the teacher2-first array, where (C, A) is at index 1.
    EXPECT_EQ(t.FindInSecond("C", "A"), 1);
    t.Delete(Th("B", "A"));
    EXPECT_EQ(t.Contains(Th("B", "A")), 0);
    // Deleting (B, A) leaves the reversed pair (A, B) in place.
    EXPECT_EQ(t.Contains(Th("A", "B")), 1);
    EXPECT_EQ(t.GetCount(), 2);
}

jgZhengkeZaodu Zz(const std::string& zhengke, const std::string& zaodu) {
    jgZhengkeZaodu r;
    r.zhengke = zhengke;
    r.zaodu = zaodu;
    return r;
}

TEST(ZhengkeZaoduIndex, DescendingOrdersAndEmptyRecords) {
    ZhengkeZaoduIndex t;
    EXPECT_EQ(t.FindByZhengke("001"), -1);
    // An out-of-range index on an empty table returns an empty record instead of throwing.
    EXPECT_EQ(t.GetAtByZhengke(0).zhengke, "");
    // Insert returns the new row's place in the descending zaodu array: 102 alone is at 0, 101
    // goes behind it at 1, and 103 goes in front at 0.
    EXPECT_EQ(t.Insert(Zz("001", "102")), 0);
    EXPECT_EQ(t.Insert(Zz("003", "101")), 1);
    EXPECT_EQ(t.Insert(Zz("002", "103")), 0);
    // Both arrays sort in descending order of their own field.
    EXPECT_EQ(t.GetAtByZhengke(0).zhengke, "003");
    EXPECT_EQ(t.GetAtByZhengke(1).zhengke, "002");
    EXPECT_EQ(t.GetAtByZhengke(2).zhengke, "001");
    EXPECT_EQ(t.GetAtByZaodu(0).zaodu, "103");
    EXPECT_EQ(t.GetAtByZaodu(2).zaodu, "101");
    EXPECT_EQ(t.GetAtByZaodu(3).zaodu, "");
    // A negative index also returns an empty record.
    EXPECT_EQ(t.GetAtByZaodu(-1).zhengke, "");
    for (const char* z : {"001", "002", "003"}) EXPECT_EQ(t.GetAtByZhengke(t.FindByZhengke(z)).zhengke, z);
    EXPECT_EQ(t.FindByZhengke("000"), -1);
    EXPECT_EQ(t.FindByZhengke("004"), -1);
    EXPECT_EQ(t.GetByZaodu("101").zhengke, "003");
    // GetByZaodu with an absent zaodu returns an empty record.
    EXPECT_EQ(t.GetByZaodu("104").zhengke, "");
    // ContainsZhengke compares only the zhengke, so a different zaodu still counts as a match.
    EXPECT_EQ(t.ContainsZhengke(Zz("002", "999")), 1);
    EXPECT_EQ(t.ContainsZhengke(Zz("004", "103")), 0);

    // Deleting from the copy leaves the original's three rows.
    ZhengkeZaoduIndex copy = t;
    copy.Delete(Zz("002", "103"));
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(t.GetCount(), 3);
}

// The caller names a zaodu that is not the stored partner: the stored link goes from
// both arrays and they stay of equal size.
TEST(ZhengkeZaoduIndex, DeleteWithAnotherPartnerRemovesTheStoredLink) {
    ZhengkeZaoduIndex t;
    t.Insert(Zz("A", "X"));
    t.Insert(Zz("B", "Y"));
    // Deletion goes by zhengke: the stored link (A, X) is removed, and Y stays with B.
    t.Delete(Zz("A", "Y"));
    ASSERT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.GetAtByZhengke(0).zhengke, "B");
    EXPECT_EQ(t.GetAtByZaodu(0).zaodu, "Y");
    EXPECT_EQ(t.FindByZaodu("X"), -1);
    // An absent zhengke removes nothing, even though its zaodu Y is stored.
    t.Delete(Zz("C", "Y"));
    EXPECT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.FindByZaodu("Y"), 0);
}

// Randomized: every array of the three-array same-day table and of the two-array tag
// table keeps the same rows in its order through inserts and deletes.
TEST(SubjectResDayHuchiIndex, RandomizedArraysStayInStep) {
    std::mt19937 rng(4108);
    auto rnd = [&](int n) { return std::to_string(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    SubjectResDayHuchiIndex h;
    InsertionModel<jgSubjectResDayHuchi> hm;
    SubjectResKepaiIndex k;
    InsertionModel<jgSubjectResKepai> km;
    for (int step = 0; step < 500; ++step) {
        const jgSubjectResDayHuchi p = Sh(rnd(3), rnd(4), rnd(4));
        auto same = [&](const jgSubjectResDayHuchi& r) {
            return r.grade == p.grade && r.subject1 == p.subject1 && r.subject2 == p.subject2;
        };
        // The small ranges make repeated triples likely, and a repeat deletes the row. Because a
        // row goes in only when Find misses, no two rows share all three fields, so the tie rule
        // never decides a place.
        if (h.Find(p.grade, p.subject1, p.subject2) < 0) {
            h.Insert(p);
            hm.Insert(p);
        } else {
            h.Delete(p);
            hm.Remove(same);
        }
        // The slot code is 100 plus a tens digit of 0 to 2 plus a units digit of 0 to 3, so it
        // runs from 100 to 123 and gives twelve slots per grade and subject.
        const jgSubjectResKepai s = Sk(rnd(3), rnd(3), 100 + std::stoi(rnd(3)) * 10 + std::stoi(rnd(4)), 1);
        auto sameK = [&](const jgSubjectResKepai& r) {
            return r.grade == s.grade && r.subject == s.subject && r.ts == s.ts;
        };
        // Contains returns 0 or 1, and a hit deletes the row from both the table and the model.
        if (k.Contains(s) == 0) {
            k.Insert(s);
            km.Insert(s);
        } else {
            k.Delete(s);
            km.Remove(sameK);
        }
    }
    auto sameH = [](const jgSubjectResDayHuchi& a, const jgSubjectResDayHuchi& b) {
        return a.grade == b.grade && a.subject1 == b.subject1 && a.subject2 == b.subject2;
    };
    // Builds a comparator over the given members: the fold runs CompareKey on each field in turn
    // and keeps the first nonzero result, so order(&H::grade, &H::subject1, &H::subject2) orders
    // by grade, then subject1, then subject2.
    auto order = [](auto... fields) {
        return [=](const jgSubjectResDayHuchi& a, const jgSubjectResDayHuchi& b) {
            int c = 0;
            ((c = c != 0 ? c : CompareKey(a.*fields, b.*fields)), ...);
            return c;
        };
    };
    using H = jgSubjectResDayHuchi;
    EXPECT_TRUE(ArrayMatches(h.GetCount(), [&](int i) { return h.GetAt(i); },
                             ExpectedOrder(hm.Rows(), order(&H::grade, &H::subject1, &H::subject2),
                                           TieRule::BeforeEqual),
                             sameH));
    // The subject1 array sorts by subject1, grade, subject2, and the subject2 array sorts by
    // subject2, grade, subject1.
    EXPECT_TRUE(ArrayMatches(h.GetCount(), [&](int i) { return h.GetAtBySubject1(i); },
                             ExpectedOrder(hm.Rows(), order(&H::subject1, &H::grade, &H::subject2),
                                           TieRule::BeforeEqual),
                             sameH));
    EXPECT_TRUE(ArrayMatches(h.GetCount(), [&](int i) { return h.GetAtBySubject2(i); },
                             ExpectedOrder(hm.Rows(), order(&H::subject2, &H::grade, &H::subject1),
                                           TieRule::BeforeEqual),
                             sameH));
    auto sameS = [](const jgSubjectResKepai& a, const jgSubjectResKepai& b) {
        return a.grade == b.grade && a.subject == b.subject && a.ts == b.ts;
    };
    auto byGrade = [](const jgSubjectResKepai& a, const jgSubjectResKepai& b) {
        if (int c = CompareKey(a.grade, b.grade)) return c;
        if (int c = CompareKey(a.subject, b.subject)) return c;
        return CompareKey(a.ts, b.ts);
    };
    auto bySubject = [](const jgSubjectResKepai& a, const jgSubjectResKepai& b) {
        if (int c = CompareKey(a.subject, b.subject)) return c;
        if (int c = CompareKey(a.grade, b.grade)) return c;
        return CompareKey(a.ts, b.ts);
    };
    // The kepai table's two arrays put grade first and subject first, and both end on the slot
    // code.
    EXPECT_TRUE(ArrayMatches(k.GetCount(), [&](int i) { return k.GetAt(i); },
                             ExpectedOrder(km.Rows(), byGrade, TieRule::BeforeEqual), sameS));
    EXPECT_TRUE(ArrayMatches(k.GetCount(), [&](int i) { return k.GetAtBySubject(i); },
                             ExpectedOrder(km.Rows(), bySubject, TieRule::BeforeEqual), sameS));
}

}  // namespace
