/*
 * Tests the swap checks of the timetable-adjustment engine. CheckSwapBanjiCourse covers the class
 * timetable, CheckSwapPutongke covers two ordinary lessons, CheckSwapPutongkeKong covers a lesson
 * against an empty cell, CheckSwapTeacherCourse covers the teacher timetable, and IsSameCourse is
 * tested at the end. Each test loads rows into the TiaokeSchool fixture (combined groups, odd/even
 * pairs, bans, fixed periods, limits), flips switches in s.ctx.sw, and compares the returned text
 * with a literal or with GetSwapYuanyinText built from the same cells. "OK" means the swap passes.
 * Indicator 1 names the first lesson and 0 the second, each at its own slot, before the slot it
 * would move to.
 */
#include <gtest/gtest.h>

#include "engine/tiaoke_checks.h"
#include "tiaoke_fixture.h"

namespace {

// A fresh fixture is built for each TEST_F, so rows added and switches cleared in one test never
// reach another.
class TiaokeSwap : public ::testing::Test {
protected:
    TiaokeSchool s;

    // Expected lock text, code 18 with indicator 1: names `first` at its slot, then the slot of
    // `second`. Swapping the arguments gives the text that names the other cell.
    std::string Lock(const jgCourseAll& first, const jgCourseAll& second) {
        return GetSwapYuanyinText(1, 18, s.ctx, first, second);
    }
    // Builds a kind-2 row of combined group `id` for one member class; every member row shares
    // subject "007" and teacher "003".
    jgCourseAll Heban(const std::string& banji, Timeslice ts, const std::string& id = "001") {
        jgCourseAll c = Lesson("", banji, "007", "003", ts, 2);
        c.hebanid = id;
        return c;
    }
    // Builds a kind-3 half of odd/even pair `id`; `ds` selects the week half, as the AddWeekHalf
    // rows pair them.
    jgCourseAll Half(const std::string& banji, const std::string& subject, const std::string& teacher, Timeslice ts,
                     int ds, const std::string& id = "001") {
        jgCourseAll c = Lesson("", banji, subject, teacher, ts, 3);
        c.ds = ds;
        c.DanshuangID = id;
        return c;
    }
};

// ---- class timetable: dispatch ----

TEST_F(TiaokeSwap, DispatchOrdersTheLessonsByKind) {
    // One locked cell of every kind on Monday (first) and Tuesday (second): the lock text
    // names the member's first lesson, so it shows the order the dispatch chose.
    s.AddHeban("001", "003", "007", "", {"00101"});
    s.AddWeekHalf("001", "001", "007", 1);
    // Builds a locked cell of kind `type` (0 empty, 1 ordinary, 2 combined, 3 odd/even, 4
    // self-study) at period type + 1 of `day`. Cells on different days never share a slot, so only
    // the lock step can answer.
    auto cell = [&](int type, int day) {
        const Timeslice t = TsWubie(day, 1, type + 1);
        jgCourseAll c;
        switch (type) {
            case 0: return Empty(t);
            case 1: c = Lesson("", "00101", "001", "001", t); break;
            case 2: c = Heban("00101", t); break;
            case 3: c = Half("00101", "007", "001", t, 1); break;
            default: c = Lesson("", "00101", "006", "", t, 4); break;
        }
        c.lock = 1;
        return c;
    };
    // 'F': the first click leads, 'S': the second, '-': both empty.
    const char* order[5] = {"-SSSS", "FFFFF", "FSFFF", "FSSFF", "FSSSF"};
    // Row is the first cell's kind, column the second's. The leader is the cell ranked higher in
    // ordinary > combined > odd/even > self-study > empty, and the first cell on a tie. Example:
    // order[3][2] is 'S', so a combined second cell leads an odd/even first.
    for (int f = 0; f < 5; ++f)
        for (int t = 0; t < 5; ++t) {
            const jgCourseAll first = cell(f, 1);
            const jgCourseAll second = cell(t, 2);
            const char lead = order[f][t];
            // The lock text names the leading cell, so a swapped argument order is the only sign
            // of which cell led.
            const std::string expected = lead == '-'   ? "都是空课!"
                                         : lead == 'F' ? Lock(first, second)
                                                       : Lock(second, first);
            EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, first, second), expected) << f << "," << t;
        }
    // A lesson kind outside 0..4 on either side makes the dispatch return an empty text, even
    // beside a locked lesson.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, cell(1, 1), Lesson("", "00101", "001", "001", TsWubie(2, 1, 1), 5)), "");
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, Lesson("", "00101", "001", "001", TsWubie(2, 1, 1), -1), cell(0, 1)), "");
}

// ---- ordinary, self-study and empty cells ----

TEST_F(TiaokeSwap, SameSlotSlotKindsAndLocks) {
    jgCourseAll a = Lesson("00001", "00101", "001", "001", TsWubie(1, 1, 1));
    jgCourseAll b = Lesson("00002", "00101", "002", "002", TsWubie(1, 1, 1));
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, a, b), "同一节课!");
    // The lock step runs before the same-slot step: once `a` is locked, the lock text wins over
    // "同一节课!".
    a.lock = 1;
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, a, b), Lock(a, b));
    // sw[12] gates the lock step; with it off, the same-slot text comes back for the locked
    // lesson.
    s.ctx.sw[12] = 0;
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, a, b), "同一节课!");

    // The middle TsWubie argument is the half-day: 0 morning reading, 1 morning, 2 afternoon, 3
    // evening. Each kind is checked against the half-day it would move to, so the text depends on
    // which cell moves where.
    jgCourseAll reading = Lesson("00003", "00101", "004", "002", TsWubie(1, 0, 1));
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, a, reading), "正课只能安排在上午或下午时段!");
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, reading, a), "早读课只能安排在早读时段!");
    jgCourseAll evening = Lesson("00004", "00101", "005", "002", TsWubie(1, 3, 1));
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, evening, a), "晚自习只能安排在晚上时段!");
    // An ordinary lesson and an empty cell, in either order.
    const jgCourseAll e = Empty(TsWubie(2, 1, 1));
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, e, reading), "早读课只能安排在早读时段!");
    // The dispatch puts the lesson ahead of the empty cell, so the argument order does not change
    // the outcome.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, a, e), CheckSwapBanjiCourse(s.ctx, e, a));
}

// Teacher and subject are both banned at tb, yet the swap passes: when the two lessons share
// teacher and subject, no per-lesson step runs.
TEST_F(TiaokeSwap, SameTeacherOrSubjectRunsNoSteps) {
    const Timeslice ta = TsWubie(1, 1, 1), tb = TsWubie(2, 2, 3);
    s.ForbidTeacher("001", tb);
    s.Forbid("001", tb);
    jgCourseAll a = Lesson("00001", "00101", "001", "001", ta);
    jgCourseAll b = Lesson("00002", "00101", "001", "001", tb);
    s.Add(a);
    EXPECT_EQ(CheckSwapPutongke(s.ctx, a, b), "OK");
    // With different teachers, the teacher-ban step reports the first lesson before any subject
    // step.
    jgCourseAll other = Lesson("00003", "00101", "002", "002", tb);
    EXPECT_EQ(CheckSwapPutongke(s.ctx, a, other),
              "张三 星期一上午第1节 不满足  星期二下午第3节\r\n原因: 教师不可排");
    // sw[7] gates the teacher-ban step; with it off, the subject ban on "001" at tb is reported
    // next.
    s.ctx.sw[7] = 0;
    EXPECT_EQ(CheckSwapPutongke(s.ctx, a, other),
              "高一1班 数学 星期一上午第1节 不满足  星期二下午第3节\r\n原因: 科目不可排");
    // The second lesson tested at the first's slot speaks with indicator 0.
    s.ctx.sw[4] = 0;
    // With sw[4] off, the subject ban at tb no longer stops the check. Only the newly banned
    // teacher "002" at ta remains, and it is reported for `other` moving to ta.
    s.ForbidTeacher("002", ta);
    s.ctx.sw[7] = 1;
    s.D().TeacherResKepai.working.Delete({"001", tb, 4});
    EXPECT_EQ(CheckSwapPutongke(s.ctx, a, other),
              "李四 星期二下午第3节 不满足  星期一上午第1节\r\n原因: 教师不可排");
}

// Daily-count rows for subject "001" of class "001" on days 1 and 2. Day 2 already holds the math
// at period 4.
TEST_F(TiaokeSwap, SameDayOtherHalfDaySkipsTheDailyCount) {
    s.D().SubjectResDayNum.working.Insert({"001", "001", 1, 0, 0, 0, 1});
    s.D().SubjectResDayNum.working.Insert({"001", "001", 2, 0, 0, 0, 1});
    jgCourseAll math = Lesson("00001", "00101", "001", "001", TsWubie(1, 1, 1));
    s.Add(math);
    s.Add(Lesson("00002", "00101", "001", "001", TsWubie(2, 1, 4)));
    // A move inside Monday leaves Monday's count of math unchanged, so the daily rule is not
    // tested.
    EXPECT_EQ(CheckSwapPutongkeKong(s.ctx, math, Empty(TsWubie(1, 2, 1))), "OK");
    // Moving to Tuesday adds a second math there, next to the one at TsWubie(2, 1, 4), and the
    // daily rule fails.
    EXPECT_EQ(CheckSwapPutongkeKong(s.ctx, math, Empty(TsWubie(2, 2, 1))),
              "高一1班 数学 星期一上午第1节 不满足  星期二下午第1节\r\n原因: 科目不满足每天节数限制");
}

// Every switch is off, yet the fixed-lesson step still runs: it is not gated by sw.
TEST_F(TiaokeSwap, FixedLessonsStayWhateverTheSwitches) {
    s.AllSwitches(0);
    const Timeslice t = TsWubie(1, 1, 2);
    // The trailing 2 marks slot t as a fixed period of subject "006", the self-study subject
    // below.
    s.Forbid("006", t, 2);
    jgCourseAll study = Lesson("00001", "00101", "006", "", t, 4);
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, study, Empty(TsWubie(2, 1, 1))),
              "高一1班 自习   星期一上午第2节\r\n原因: 固定课不能调整");
    jgCourseAll math = Lesson("00002", "00101", "001", "001", TsWubie(2, 1, 1));
    // The ordinary lesson leads, so the self-study is the second argument and is named with
    // indicator 0.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, study, math), GetSwapYuanyinText(0, 0, s.ctx, math, study));
}

TEST_F(TiaokeSwap, RoomTakenAtTheTarget) {
    jgCourseAll physics = Lesson("00001", "00101", "003", "001", TsWubie(1, 1, 1), 1, "00101");
    s.Add(physics);
    s.Add(Lesson("00002", "00102", "003", "002", TsWubie(1, 1, 2), 1, "00101"));
    // The last Lesson argument is the room. The other lesson holds room "00101" at the target
    // period, so the room step reports physics with the room name.
    EXPECT_EQ(CheckSwapPutongkeKong(s.ctx, physics, Empty(TsWubie(1, 1, 2))),
              "物理实验室 星期一上午第1节 不满足  星期一上午第2节\r\n原因: 教室有课");
    // Swapping with a lesson in the same room is no clash.
    jgCourseAll b = Lesson("00003", "00101", "002", "003", TsWubie(1, 1, 3), 1, "00101");
    // The lesson at the target leaves the room as physics enters it, so sharing the room is no
    // clash.
    EXPECT_EQ(CheckSwapPutongke(s.ctx, physics, b), "OK");
}

// ---- combined-class lessons ----

TEST_F(TiaokeSwap, CombinedLessonIsTestedInEveryMemberClass) {
    // Group "001" has member rows in classes 00101 and 00102 at sc. Moving it tests each member
    // class, including the lessons that come back to sc.
    s.AddHeban("001", "003", "007", "", {"00101", "00102"});
    const Timeslice sc = TsWubie(1, 1, 1), sa = TsWubie(1, 1, 2);
    for (const char* m : {"00101", "00102"}) s.Add(Heban(m, sc));
    jgCourseAll a = Lesson("00010", "00101", "001", "001", sa);
    jgCourseAll other = Lesson("00011", "00102", "002", "002", sa);
    s.Add(a);
    s.Add(other);
    // Only class 00101 gets the ordinary lesson back at sc and the class 00102 lesson goes to sc,
    // with no other lesson in the way, so the swap passes.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, a, Heban("00101", sc)), "OK");
    // 李四, who would come to the combined lesson's slot in 高一2班, teaches there already.
    s.Add(Lesson("00012", "00103", "002", "002", sc));
    // The class 00102 lesson `other`, moved to sc, is named with its teacher and slot sa under the
    // teacher-already step.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, Heban("00101", sc), a),
              "李四 星期一上午第2节 不满足  星期一上午第1节\r\n原因: 教师已排");
}

TEST_F(TiaokeSwap, CombinedLessonMeetsCombinedOrOddEven) {
    s.AddHeban("001", "003", "007", "", {"00101", "00102"});
    s.AddHeban("002", "004", "008", "", {"00102", "00103"});
    const Timeslice sc = TsWubie(1, 1, 1), t = TsWubie(2, 1, 1);
    // Class 00102 belongs to both groups; art is a row of group "002" sitting at t.
    jgCourseAll art = Heban("00102", t, "002");
    art.teacher = "004";
    s.Add(art);
    // Group "001" would land in class 00102 on group "002", so the move is refused in either
    // argument order.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, Heban("00101", sc), Empty(t)), "不支持合班课与合班!");
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, Empty(t), Heban("00101", sc)), "不支持合班课与合班!");
    // An odd/even half of class 00101 at TsWubie(2, 1, 2) refuses the group's move there with the
    // combined/odd-even text.
    s.Add(Half("00101", "001", "001", TsWubie(2, 1, 2), 1));
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, Heban("00101", sc), Empty(TsWubie(2, 1, 2))), "不支持合班课与单双课!");
    // A group without member rows passes once its lock and slot pass.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, Heban("00101", sc, "099"), Empty(t)), "OK");
}

// ---- odd/even-week lessons ----

TEST_F(TiaokeSwap, OrdinaryWithOddEvenOfTheSameTeacher) {
    s.AddWeekHalf("001", "001", "007", 1);
    s.AddWeekHalf("001", "001", "008", 2);
    const Timeslice sa = TsWubie(1, 1, 1), sb = TsWubie(2, 1, 1);
    jgCourseAll a = Lesson("00001", "00101", "001", "001", sa);
    s.Add(a);
    jgCourseAll odd = Half("00101", "007", "001", sb, 1);
    jgCourseAll even = Half("00101", "008", "001", sb, 2, "001");
    // The even half uses a different room (JiaoshiBanji "00301") from the odd one.
    even.JiaoshiBanji = "00301";
    s.Add(odd);
    s.Add(even);
    s.ForbidTeacher("001", sb);
    // Both halves are taught by the same teacher as `a`, so the teacher ban at sb is skipped.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, odd, a), "OK");
    // The math of `a` moving to sb meets a subject ban there and is reported with indicator 1.
    s.Forbid("001", sb);
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, odd, a),
              "高一1班 数学 星期一上午第1节 不满足  星期二上午第1节\r\n原因: 科目不可排");
    // A subject of either half skips the subject steps.
    a.subject = "008";
    // `a` now shares subject "008" with the even half, so the subject steps are skipped and the
    // ban no longer matters.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, odd, a), "OK");
}

// Reading half (subject "004") and music half (subject "007") share the reading slot sd; the
// reading subject is also fixed at sd.
TEST_F(TiaokeSwap, OddEvenToAnEmptyCell) {
    s.AddWeekHalf("001", "001", "004", 1);
    s.AddWeekHalf("001", "002", "007", 2);
    const Timeslice sd = TsWubie(1, 0, 1);
    jgCourseAll reading = Half("00101", "004", "001", sd, 1);
    jgCourseAll music = Half("00101", "007", "002", sd, 2);
    s.Add(reading);
    s.Add(music);
    s.Forbid("004", sd, 2);
    // Every half gets the slot-kind rule; no fixed-lesson check.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, reading, Empty(TsWubie(1, 1, 1))), "早读课只能安排在早读时段!");
    // At a half-day-0 target, the music half breaks the ordinary-lesson rule even though the
    // reading half fits.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, reading, Empty(TsWubie(2, 0, 1))), "正课只能安排在上午或下午时段!");
    // Halves on a fixed period of their subjects move freely.
    s.AddWeekHalf("002", "003", "007", 1);
    // Pair "002" of class 00102 sits at Monday period 4, with both subjects marked fixed there.
    s.AddWeekHalf("002", "004", "008", 2);
    const Timeslice sm = TsWubie(1, 1, 4);
    jgCourseAll song = Half("00102", "007", "003", sm, 1, "002");
    jgCourseAll art = Half("00102", "008", "004", sm, 2, "002");
    s.Add(song);
    s.Add(art);
    s.Forbid("007", sm, 2);
    s.Forbid("008", sm, 2);
    // The empty cell is first, yet the pair is checked as the mover, and the fixed periods do not
    // stop it.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, Empty(TsWubie(2, 2, 1)), art), "OK");
    // A half whose teacher is busy there for its week.
    s.Add(Lesson("00030", "00103", "001", "004", TsWubie(2, 2, 1)));
    // The lesson added above has no week half, so teacher "004" is busy at the target in every
    // week, including the art half's.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, art, Empty(TsWubie(2, 2, 1))),
              "赵六 星期一上午第4节 不满足  星期二下午第1节\r\n原因: 教师已排");
}

TEST_F(TiaokeSwap, TwoOddEvenCells) {
    s.AddWeekHalf("001", "001", "007", 1);
    s.AddWeekHalf("001", "002", "008", 2);
    s.AddWeekHalf("002", "001", "001", 1);
    s.AddWeekHalf("002", "003", "002", 2);
    const Timeslice sa = TsWubie(1, 1, 1), sb = TsWubie(2, 1, 1);
    jgCourseAll a1 = Half("00101", "007", "001", sa, 1);
    jgCourseAll a2 = Half("00101", "008", "002", sa, 2);
    jgCourseAll b1 = Half("00101", "001", "001", sb, 1, "002");
    jgCourseAll b2 = Half("00101", "002", "003", sb, 2, "002");
    for (const auto& c : {a1, a2, b1, b2}) s.Add(c);
    // 张三 teaches the odd half in both cells: no teacher step for that half, even forbidden.
    s.ForbidTeacher("001", sb);
    s.ForbidTeacher("001", sa);
    // The odd halves of both cells have teacher "001", so the bans on that teacher at sa and sb
    // are never tested.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, a1, b1), "OK");
    // 李四 teaches elsewhere at sb in both weeks.
    s.Add(Lesson("00020", "00102", "001", "002", sb));
    // The lesson 00020 of teacher "002" fills sb in both weeks, so the even half a2 cannot move
    // there.
    EXPECT_EQ(CheckSwapBanjiCourse(s.ctx, a1, b1),
              "李四 星期一上午第1节 不满足  星期二上午第1节\r\n原因: 教师已排");
}

// ---- teacher timetable ----

TEST_F(TiaokeSwap, TeacherDispatchAndFixedTexts) {
    // d is returned when the second cell is odd/even, and w when the first cell is.
    const std::string c = "教师调课不支持合班课的调整!\r\n要调整合班课请转到相应的班级课表再进行调整.";
    const std::string d = "教师调课不支持单双课的调整!\r\n要调整合班课请转到相应的班级课表再进行调整.";
    const std::string w = "教师调课不支持单双周课的调整!\r\n要调整合班课请转到相应的班级课表再进行调整.";
    const jgCourseAll e1 = Empty(TsWubie(1, 1, 1)), e2 = Empty(TsWubie(1, 1, 2));
    const jgCourseAll o = Lesson("00001", "00101", "001", "001", TsWubie(1, 1, 3));
    const jgCourseAll h = Heban("00101", TsWubie(1, 1, 4));
    const jgCourseAll ds = Half("00101", "007", "001", TsWubie(2, 1, 1), 1);
    // Kind 4 lesson: the teacher check returns an empty text for it on either side, even next to a
    // combined or odd/even cell.
    const jgCourseAll odd = Lesson("", "00101", "001", "001", TsWubie(2, 1, 2), 4);
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, e1, e2), "都是空课!");
    for (const jgCourseAll* f : {&e1, &o}) {
        // For an empty or ordinary first cell, the second cell's kind alone picks the text.
        EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, *f, h), c);
        EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, *f, ds), d);
        EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, *f, odd), "");
    }
    // A combined or odd/even first cell is refused before the second cell is looked at, so the
    // text never depends on t.
    for (const jgCourseAll* t : {&e1, &o, &h, &ds, &odd}) {
        EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, h, *t), c);
        EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, ds, *t), w);
        EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, odd, *t), "");
    }
}

TEST_F(TiaokeSwap, TeacherMoveToAFreeCell) {
    const Timeslice sa = TsWubie(1, 1, 1), sb = TsWubie(2, 1, 1);
    jgCourseAll a = Lesson("00001", "00101", "001", "001", sa);
    s.Add(a);
    // With an empty target, the teacher check matches the ordinary lesson-to-empty check.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, Empty(sb)), CheckSwapPutongkeKong(s.ctx, a, Empty(sb)));
    s.ForbidTeacher("002", sa);
    jgCourseAll x = Lesson("00002", "00101", "002", "002", sb);
    s.Add(x);
    // An empty first cell pulls the class's own lesson at that slot, here x taught by teacher
    // "002", back to sa, where that teacher is banned.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, Empty(sb), a), "李四 星期二上午第1节 不满足  星期一上午第1节\r\n原因: 教师不可排");
    s.D().CourseAll.working.Delete(x);
    // An odd/even half now sits at sb in a's class, so the teacher move is refused with a hint
    // about the class's other lesson.
    s.Add(Half("00101", "007", "003", sb, 1));
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, Empty(sb)),
              "教师调课不支持单双课的调整!\r\n请转到相关班级课表再进行调整.\r\n提示:班级的另外一节课是双周课");
}

TEST_F(TiaokeSwap, TeacherSwapAcrossClasses) {
    const Timeslice sa = TsWubie(1, 1, 1), sb = TsWubie(2, 1, 1);
    jgCourseAll a = Lesson("00001", "00101", "001", "001", sa);
    jgCourseAll b = Lesson("00002", "00102", "001", "001", sb);
    s.Add(a);
    s.Add(b);
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b), "OK");
    // Same class: exactly the class-timetable check.
    jgCourseAll same = Lesson("00003", "00101", "002", "001", TsWubie(1, 1, 2));
    s.ForbidTeacher("001", same.ts);
    // Same class and same teacher: the teacher ban at the target is skipped, as in the class
    // check.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, same), "OK");
    s.Forbid("002", sa);
    // The text equals the class-timetable check, which reports the subject ban on "002" at sa.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, same), CheckSwapPutongke(s.ctx, a, same));
    // Morning against evening in two classes: the half-day rule before anything else.
    jgCourseAll evening = Lesson("00004", "00102", "005", "001", TsWubie(2, 3, 1));
    evening.lock = 1;
    // The half-day rule answers before the lock on evening is checked; its text lacks the "时段!"
    // ending of the class-timetable text.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, evening), "正课只能安排在上午或下午");
    // A combined lesson moved along: refused, unless an odd/even lesson is too.
    s.Add(Heban("00101", sb));
    // Class 00101 now has a combined lesson at sb, which the teacher swap would have to move.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b),
              "教师调课暂不支持合班课周课!\r\n请转到相关班级课表再进行调整.\r\n提示:要调动课节的班级的另外一节课为合班课");
    s.Add(Half("00102", "007", "003", sa, 1));
    // Class 00102 now also has an odd/even half at sa; that refusal is reported instead of the
    // combined one.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b),
              "教师调课暂不支持单双周课!\r\n请转到相关班级课表再进行调整.\r\n提示:要调动课节的班级的另外一节课为单双周课");
}

TEST_F(TiaokeSwap, TeacherSwapWholeSchoolLimit) {
    const Timeslice sa = TsWubie(1, 1, 1), sb = TsWubie(2, 1, 1);
    // Whole-school simultaneous limit on subject "001".
    s.D().SubjectResQuanxiao.working.Insert({"001", 1});
    jgCourseAll a = Lesson("00001", "00101", "001", "001", sa);
    jgCourseAll b = Lesson("00002", "00102", "002", "001", sb);
    // L2, which leaves sb, has a's subject: the test of L1 is still made.
    jgCourseAll l2 = Lesson("00003", "00101", "001", "002", sb);
    for (const auto& c : {a, b, l2}) s.Add(c);
    // a's subject is tested at sb even though l2, of that same subject, is leaving sb. Code 3
    // names a and l2's slot.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b), GetSwapYuanyinText(1, 3, s.ctx, a, l2));
    // sw[6] gates that whole-school step; with it off, the swap passes.
    s.ctx.sw[6] = 0;
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b), "OK");
}

TEST_F(TiaokeSwap, TeacherSwapSubjectsInsideEachClass) {
    const Timeslice sa = TsWubie(1, 1, 1), sb = TsWubie(2, 1, 1);
    jgCourseAll a = Lesson("00001", "00101", "001", "001", sa);
    jgCourseAll b = Lesson("00002", "00102", "001", "001", sb);
    jgCourseAll l2 = Lesson("00003", "00101", "001", "002", sb);
    for (const auto& c : {a, b, l2}) s.Add(c);
    s.AllSwitches(0);
    s.Forbid("001", sa, 2);
    // a and the lesson it swaps with in its class share the subject: no fixed-lesson check.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b), "OK");
    // l2 must be removed and re-added to change its subject in the stored rows.
    s.D().CourseAll.working.Delete(l2);
    l2.subject = "002";
    s.Add(l2);
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b), "高一1班 数学   星期一上午第1节\r\n原因: 固定课不能调整");
    // The lesson moved along, on a fixed period of its own subject, is named with indicator 0.
    s.D().SubjectResKepai.working.Delete({"001", "001", sa, 2});
    s.Forbid("002", sb, 2);
    // With a's fixed row gone and subject "002" fixed at sb, l2, which would leave sb, is the one
    // named.
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b), "高一1班 语文   星期二上午第1节\r\n原因: 固定课不能调整");
    // The teacher of a lesson moved along is tested at its new slot.
    s.D().SubjectResKepai.working.Delete({"001", "002", sb, 2});
    // Turning sw[7] back on enables the teacher-ban step, so l2's teacher "002" is tested at sa.
    s.ctx.sw[7] = 1;
    s.ForbidTeacher("002", sa);
    EXPECT_EQ(CheckSwapTeacherCourse(s.ctx, a, b), "李四 星期二上午第1节 不满足  星期一上午第1节\r\n原因: 教师不可排");
}

TEST_F(TiaokeSwap, IsSameCourseIgnoresTheLock) {
    jgCourseAll x = Lesson("00001", "00101", "001", "001", TsWubie(1, 1, 1), 1, "00101");
    jgCourseAll y = x;
    y.lock = 1;
    // The lock differs, yet the lessons count as the same; week half and period are compared.
    EXPECT_EQ(IsSameCourse(x, y), 1);
    y.ds = 2;
    EXPECT_EQ(IsSameCourse(x, y), 0);
    y = x;
    y.ts.period = 2;
    EXPECT_EQ(IsSameCourse(x, y), 0);
}

}  // namespace
