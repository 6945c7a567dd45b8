/*
 * Tests the slot checks that the scheduler asks before placing a lesson, each against a small
 * school built in the fixture. A test first writes lessons through Add and rule rows into the
 * working tables through M(), then calls a check with the context, whose doc pointer leads it to
 * those tables. Busy checks answer 1 when the teacher, class or room already has a lesson at the
 * timeslice. The Check functions and the room size check answer 1 when a placement is allowed and
 * 0 when a rule refuses it. Ts takes day, period and half-day, with half-day 0 for morning
 * reading, 1 morning, 2 afternoon and 3 evening, as the cases below use them.
 */
#include "engine/paike_checks.h"

#include <gtest/gtest.h>

#include "support/school_builder.h"

namespace {

// Grade G01 (classes G0101..G0103) and G02 (G0201); five days, two morning-reading,
// four morning, four afternoon and two evening periods.
class ChecksTest : public ::testing::Test {
protected:
    ChecksTest() {
        doc.Week(5, 2, 4, 4, 2).Grade("G01").Grade("G02");
        doc.Class("G0101", 40).Class("G0102", 40).Class("G0103", 40).Class("G0201", 40);
        doc.Subject("S1").Subject("S2").Subject("S3").Teacher("T1").Teacher("T2").Teacher("T3");
        // R0101 seats exactly the 40 pupils of each class and R0102 one fewer, which sets up the
        // pass and fail cases of the room size test.
        doc.RoomType("R01").Room("R0101", 40).Room("R0102", 39);
        // Every check reads the school through ctx.doc, so the pointer is set before any test body
        // runs; the switches keep their defaults of 1.
        ctx.doc = &doc;
    }
    // Writes one lesson into the school. Type 1 is an ordinary lesson and type 3 an odd/even-week
    // half, where ds picks the half (1 odd, 2 even), as the busy tests use it.
    void Add(const std::string& banji, const std::string& subject, const std::string& teacher, Timeslice ts,
             int type = 1, int ds = 0, const std::string& room = {}) {
        jgCourseAll l;
        // Ids count up from 10000 per fixture, so every lesson of a test has its own five-digit
        // id.
        l.id = std::to_string(10000 + next++);
        l.banji = banji;
        l.subject = subject;
        l.teacher = teacher;
        l.ts = ts;
        l.type = type;
        l.ds = ds;
        l.JiaoshiBanji = room;
        // Only odd/even halves get a DanshuangID, taken from the class, so halves of two classes
        // never share an item.
        if (type == 3) l.DanshuangID = "D" + banji;
        doc.Lesson(l);
    }
    // Gives the writable tables; rule rows go into their working copies, which the checks read.
    auto& M() { return doc.Mut(); }

    SchoolDoc doc;
    PaikeCheckContext ctx;
    int next = 0;
};

TEST_F(ChecksTest, ContextStartsWithEverySwitchOn) {
    PaikeCheckContext fresh;
    EXPECT_EQ(fresh.doc, nullptr);
    // Switches 1 to 12 are each expected on in a context built without a document.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(fresh.sw[i], 1) << i;
}

TEST_F(ChecksTest, BusyTestsAndOddEvenSharing) {
    Add("G0101", "S1", "T1", Ts(1, 1, 1), 3, 1, "R0101");
    EXPECT_EQ(IsTeacherBusy(ctx, "T1", Ts(1, 1, 1)), 1);
    EXPECT_EQ(IsTeacherBusy(ctx, "T1", Ts(1, 2, 1)), 0);
    EXPECT_EQ(IsBanjiBusy(ctx, "G0101", Ts(1, 1, 1)), 1);
    EXPECT_EQ(IsBanjiBusy(ctx, "G0102", Ts(1, 1, 1)), 0);
    EXPECT_EQ(IsJiaoshiBanjiBusy(ctx, "R0101", Ts(1, 1, 1)), 1);
    // One odd-week lesson: free for the even week, busy for the odd week.
    EXPECT_EQ(IsTeacherBusyDanshuang(ctx, "T1", Ts(1, 1, 1), 2), 0);
    EXPECT_EQ(IsTeacherBusyDanshuang(ctx, "T1", Ts(1, 1, 1), 1), 1);
    EXPECT_EQ(IsJiaoshiBanjiBusyDanshuang(ctx, "R0101", Ts(1, 1, 1), 2), 0);
    EXPECT_EQ(IsJiaoshiBanjiBusyDanshuang(ctx, "R0101", Ts(1, 1, 1), 1), 1);
    // The odd-week lesson holds only its own period, so period 2 stays free for either half.
    EXPECT_EQ(IsTeacherBusyDanshuang(ctx, "T1", Ts(1, 2, 1), 1), 0);
    // Two lessons at the slot: busy for every week half.
    Add("G0102", "S1", "T1", Ts(1, 1, 1), 3, 2, "R0101");
    // With an odd and an even half now at the slot, the even-week query also finds the teacher
    // busy.
    EXPECT_EQ(IsTeacherBusyDanshuang(ctx, "T1", Ts(1, 1, 1), 2), 1);
    EXPECT_EQ(IsJiaoshiBanjiBusyDanshuang(ctx, "R0101", Ts(1, 1, 1), 1), 1);
    // An ordinary lesson never shares.
    Add("G0103", "S2", "T2", Ts(2, 1, 1));
    EXPECT_EQ(IsTeacherBusyDanshuang(ctx, "T2", Ts(2, 1, 1), 2), 1);
}

TEST_F(ChecksTest, RoomBigEnough) {
    EXPECT_EQ(IsJiaoshiBanjiBigEnough(ctx, "R0101", "G0101"), 1);
    // 39 seats against 40 pupils fails; an unknown room or an unknown class also fails rather than
    // passing.
    EXPECT_EQ(IsJiaoshiBanjiBigEnough(ctx, "R0102", "G0101"), 0);
    EXPECT_EQ(IsJiaoshiBanjiBigEnough(ctx, "R0199", "G0101"), 0);
    EXPECT_EQ(IsJiaoshiBanjiBigEnough(ctx, "R0101", "G0999"), 0);
}

TEST_F(ChecksTest, PeriodTags) {
    for (int tag : {1, 2, 3, 4}) {
        // Tag n is set on day n, one row per tag for grade G01 and one for T1. Only the tag-4 slot
        // is refused: tags 1 to 3 pass, and day 5, which has no row, passes.
        M().SubjectResKepai.working.Insert(jgSubjectResKepai{"G01", "S1", Ts(tag, 1, 1), tag});
        M().TeacherResKepai.working.Insert(jgTeacherResKepai{"T1", Ts(tag, 1, 1), tag});
    }
    for (int day = 1; day <= 5; ++day) {
        EXPECT_EQ(CheckSubjectKepai(ctx, "G0101", "S1", Ts(day, 1, 1)), day == 4 ? 0 : 1) << day;
        EXPECT_EQ(CheckTeacherKepai(ctx, "T1", Ts(day, 1, 1)), day == 4 ? 0 : 1) << day;
    }
    EXPECT_EQ(CheckSubjectKepai(ctx, "G0201", "S1", Ts(4, 1, 1)), 1);  // other grade
}

TEST_F(ChecksTest, SubjectDailyLimits) {
    // This is the row for day 1: at most 2 morning lessons, 0 afternoon (no limit), 1 evening and
    // 3 lessons in all that day, as the expectations below show.
    M().SubjectResDayNum.working.Insert(jgSubjectResDayNum{"G01", "S1", 1, 2, 0, 1, 3});
    Add("G0101", "S1", "T1", Ts(1, 1, 1));
    EXPECT_EQ(CheckSubjectDayWubieNum(ctx, "G0101", "S1", Ts(1, 3, 1)), 1);  // 1 < 2
    Add("G0101", "S1", "T1", Ts(1, 2, 1));
    EXPECT_EQ(CheckSubjectDayWubieNum(ctx, "G0101", "S1", Ts(1, 3, 1)), 0);  // 2 >= 2
    EXPECT_EQ(CheckSubjectDayWubieNum(ctx, "G0101", "S1", Ts(1, 1, 2)), 1);  // aftnum 0
    EXPECT_EQ(CheckSubjectDayWubieNum(ctx, "G0101", "S1", Ts(1, 1, 0)), 1);  // morning reading never
    EXPECT_EQ(CheckSubjectDayWubieNum(ctx, "G0101", "S1", Ts(2, 3, 1)), 1);  // no row for day 2
    EXPECT_EQ(CheckSubjectDayWubieNum(ctx, "G0102", "S1", Ts(1, 3, 1)), 1);  // other class
    EXPECT_EQ(CheckSubjectDayNum(ctx, "G0101", "S1", Ts(1, 1, 2)), 1);       // 2 < 3
    // This evening lesson makes three in the day, which reaches the day limit, and one in the
    // evening, which reaches the evening limit.
    Add("G0101", "S1", "T1", Ts(1, 1, 3));
    EXPECT_EQ(CheckSubjectDayNum(ctx, "G0101", "S1", Ts(1, 1, 2)), 0);
    EXPECT_EQ(CheckSubjectDayWubieNum(ctx, "G0101", "S1", Ts(1, 2, 3)), 0);  // evenum 1
}

TEST_F(ChecksTest, SubjectWeeklyLimits) {
    // Day 0 in the period row makes it apply to morning period 3 on every day, at most 2 a week;
    // the half-day row allows one afternoon lesson a week.
    M().SubjectResWeekKejieNum.working.Insert(jgSubjectResWeekKejieNum{"S1", "G01", Ts(0, 3, 1), 2});
    M().SubjectResWeekWubieNum.working.Insert(jgSubjectResWeekWubieNum{"G01", "S1", 2, 1});
    Add("G0101", "S1", "T1", Ts(1, 3, 1));
    EXPECT_EQ(CheckSubjectWeekKejieNum(ctx, "G0101", "S1", Ts(5, 3, 1)), 1);
    Add("G0101", "S1", "T1", Ts(2, 3, 1));
    EXPECT_EQ(CheckSubjectWeekKejieNum(ctx, "G0101", "S1", Ts(5, 3, 1)), 0);
    // Period 2 is outside the period-3 row, so it stays allowed.
    EXPECT_EQ(CheckSubjectWeekKejieNum(ctx, "G0101", "S1", Ts(5, 2, 1)), 1);
    EXPECT_EQ(CheckSubjectWeekWubieNum(ctx, "G0101", "S1", Ts(3, 1, 2)), 1);
    Add("G0101", "S1", "T1", Ts(1, 1, 2));
    EXPECT_EQ(CheckSubjectWeekWubieNum(ctx, "G0101", "S1", Ts(3, 1, 2)), 0);
    // The weekly afternoon limit leaves morning slots untouched.
    EXPECT_EQ(CheckSubjectWeekWubieNum(ctx, "G0101", "S1", Ts(3, 1, 1)), 1);
}

TEST_F(ChecksTest, WholeSchoolLimit) {
    EXPECT_EQ(CheckSubjectQuanxiao(ctx, "S1", Ts(1, 1, 1), 5), 1);  // no row
    // The last argument adds lessons about to be placed to those already at the slot; S1 may have
    // 3 classes at once across the school.
    M().SubjectResQuanxiao.working.Insert(jgSubjectResQuanxiao{"S1", 3});
    M().SubjectResQuanxiao.working.Insert(jgSubjectResQuanxiao{"S2", 0});
    Add("G0101", "S1", "T1", Ts(1, 1, 1));
    Add("G0102", "S1", "T2", Ts(1, 1, 1));
    EXPECT_EQ(CheckSubjectQuanxiao(ctx, "S1", Ts(1, 1, 1), 0), 1);  // 2 < 3
    EXPECT_EQ(CheckSubjectQuanxiao(ctx, "S1", Ts(1, 1, 1), 1), 0);  // 1 + 2 >= 3
    Add("G0103", "S1", "T3", Ts(1, 1, 1));
    // Three S1 lessons at the slot now fill the limit even with nothing extra.
    EXPECT_EQ(CheckSubjectQuanxiao(ctx, "S1", Ts(1, 1, 1), 0), 0);
    // tongshinum 0 is no limit
    Add("G0101", "S2", "T1", Ts(2, 1, 1));
    EXPECT_EQ(CheckSubjectQuanxiao(ctx, "S2", Ts(2, 1, 1), 0), 1);
    EXPECT_EQ(CheckSubjectQuanxiao(ctx, "S2", Ts(3, 1, 1), 0), 1);
}

TEST_F(ChecksTest, SubjectsExclusivePerDay) {
    // The pair is exclusive in both directions. A class of G01 that has either subject on a day
    // may not take the other that day, whatever the period or half-day.
    M().SubjectResDayHuchi.working.Insert(jgSubjectResDayHuchi{"G01", "S1", "S2"});
    Add("G0101", "S2", "T1", Ts(1, 4, 2));
    Add("G0102", "S1", "T1", Ts(2, 1, 1));
    Add("G0201", "S2", "T2", Ts(1, 1, 1));
    EXPECT_EQ(CheckSubjectDayHuchi(ctx, "G0101", "S1", Ts(1, 1, 1)), 0);  // has S2 that day
    EXPECT_EQ(CheckSubjectDayHuchi(ctx, "G0101", "S1", Ts(2, 1, 1)), 1);
    EXPECT_EQ(CheckSubjectDayHuchi(ctx, "G0102", "S2", Ts(2, 3, 2)), 0);  // has S1 that day
    EXPECT_EQ(CheckSubjectDayHuchi(ctx, "G0102", "S3", Ts(2, 3, 2)), 1);
    EXPECT_EQ(CheckSubjectDayHuchi(ctx, "G0201", "S1", Ts(1, 2, 1)), 1);  // pair of another grade
}

TEST_F(ChecksTest, TeacherDailyLimits) {
    // This is T1's row for day 1: at most 1 morning lesson and 2 lessons a day. The zero afternoon
    // and evening fields leave those halves open, as the afternoon and evening cases show.
    M().TeacherResDayNum.working.Insert(jgTeacherResDayNum{"T1", 1, 1, 0, 0, 2});
    Add("G0101", "S1", "T1", Ts(1, 1, 1));
    EXPECT_EQ(CheckTeacherDayWubieNum(ctx, "T1", Ts(1, 2, 1)), 0);
    EXPECT_EQ(CheckTeacherDayWubieNum(ctx, "T1", Ts(1, 1, 2)), 1);
    // A morning-reading slot is not held to the morning limit.
    EXPECT_EQ(CheckTeacherDayWubieNum(ctx, "T1", Ts(1, 1, 0)), 1);
    Add("G0101", "S1", "T1", Ts(1, 1, 0));
    Add("G0101", "S1", "T1", Ts(1, 1, 3));
    struct Case {
        Timeslice ts;
        int m, e, want;
    };
    // One regular lesson, one morning reading, one evening; daynum 2.
    const Case cases[] = {
        {Ts(1, 1, 2), 0, 0, 1}, {Ts(1, 1, 2), 1, 0, 0}, {Ts(1, 1, 2), 0, 1, 0},
        {Ts(1, 2, 3), 0, 0, 1}, {Ts(1, 2, 3), 1, 0, 1}, {Ts(1, 2, 3), 0, 1, 0},
        {Ts(1, 2, 0), 0, 1, 1}, {Ts(1, 2, 0), 1, 0, 0}, {Ts(2, 1, 2), 1, 1, 1},
    };
    // m brings the morning-reading lesson into the day count and e the evening one, each pushing
    // the count from 1 to 2. An evening query ignores m, a morning-reading query ignores e, and
    // day 2 has no row.
    for (const Case& c : cases)
        EXPECT_EQ(CheckTeacherDayNum(ctx, "T1", c.ts, c.m, c.e), c.want)
            << c.ts.GetCode() << " m" << c.m << " e" << c.e;
}

TEST_F(ChecksTest, TeacherWeeklyLimits) {
    // Morning period 3 is capped at 2 lessons a week for T1 on any day, and evening lessons at 1 a
    // week.
    M().TeacherResWeekKejieNum.working.Insert(jgTeacherResWeekKejieNum{"T1", Ts(0, 3, 1), 2});
    M().TeacherResWeekWubieNum.working.Insert(jgTeacherResWeekWubieNum{"T1", 3, 1});
    Add("G0101", "S1", "T1", Ts(1, 3, 1));
    EXPECT_EQ(CheckTeacherWeekKejieNum(ctx, "T1", Ts(4, 3, 1)), 1);
    Add("G0102", "S1", "T1", Ts(2, 3, 1));
    // Two period-3 lessons in different classes fill the cap, so every day is refused, including
    // the days that already hold one.
    for (int day = 1; day <= 5; ++day) EXPECT_EQ(CheckTeacherWeekKejieNum(ctx, "T1", Ts(day, 3, 1)), 0);
    // Afternoon period 3 is a different slot and is not counted.
    EXPECT_EQ(CheckTeacherWeekKejieNum(ctx, "T1", Ts(4, 3, 2)), 1);
    EXPECT_EQ(CheckTeacherWeekKejieNum(ctx, "T2", Ts(4, 3, 1)), 1);
    EXPECT_EQ(CheckTeacherWeekWubieNum(ctx, "T1", Ts(4, 1, 3)), 1);
    Add("G0102", "S1", "T1", Ts(2, 1, 3));
    EXPECT_EQ(CheckTeacherWeekWubieNum(ctx, "T1", Ts(4, 1, 3)), 0);
}

TEST_F(ChecksTest, TeachersExclusivePerPeriod) {
    // T1 and T2 may not teach at the same slot. The check works in both directions and ignores
    // teachers outside the pair.
    M().TeacherResKejieHuchi.working.Insert(jgTeacherResKejieHuchi{"T1", "T2"});
    Add("G0101", "S1", "T2", Ts(1, 1, 1));
    Add("G0102", "S1", "T1", Ts(2, 1, 1));
    EXPECT_EQ(CheckTeacherKejieHuchi(ctx, "T1", Ts(1, 1, 1)), 0);
    EXPECT_EQ(CheckTeacherKejieHuchi(ctx, "T2", Ts(2, 1, 1)), 0);
    EXPECT_EQ(CheckTeacherKejieHuchi(ctx, "T1", Ts(1, 2, 1)), 1);
    EXPECT_EQ(CheckTeacherKejieHuchi(ctx, "T3", Ts(1, 1, 1)), 1);
}

TEST_F(ChecksTest, AdjacentLessons) {
    // mornum 4: period 1 looks at 2 only, 4 at 3 only, 2 at 3 then 1.
    Add("G0101", "S1", "T1", Ts(1, 2, 1));
    EXPECT_EQ(HasTeacherAdjacentCourse("T1", ctx, 1, 1, 1), 1);
    // Period 3 finds the lesson in period 2 below it.
    EXPECT_EQ(HasTeacherAdjacentCourse("T1", ctx, 1, 3, 1), 1);
    // Period 4 looks only at period 3, which is empty, so T1's lesson in period 2 is not its
    // neighbour.
    EXPECT_EQ(HasTeacherAdjacentCourse("T1", ctx, 1, 4, 1), 0);
    // Lessons on another day never count.
    EXPECT_EQ(HasTeacherAdjacentCourse("T1", ctx, 2, 1, 1), 0);
    Add("G0101", "S1", "T2", Ts(1, 1, 1));
    EXPECT_EQ(HasTeacherAdjacentCourse("T2", ctx, 1, 2, 1), 1);
    Add("G0101", "S1", "T3", Ts(1, 3, 1));
    EXPECT_EQ(HasTeacherAdjacentCourse("T3", ctx, 1, 4, 1), 1);
    // Period 2 finds T3's lesson above it in period 3.
    EXPECT_EQ(HasTeacherAdjacentCourse("T3", ctx, 1, 2, 1), 1);
    EXPECT_EQ(HasTeacherAdjacentCourse("T3", ctx, 1, 2, 5), 0);  // no such half-day
    // A half-day of one period has no neighbours.
    doc.Week(5, 1, 4, 4, 2);
    Add("G0101", "S1", "T1", Ts(3, 1, 0));
    EXPECT_EQ(HasTeacherAdjacentCourse("T1", ctx, 3, 1, 0), 0);
}

}  // namespace
