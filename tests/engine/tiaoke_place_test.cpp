/*
 * Tests CheckPlaceCourse, which decides whether a picked lesson may go onto a target cell (an
 * empty slot or an existing lesson) of the TiaokeSchool fixture. It answers "" when it has no
 * answer, "OK" to accept, or a refusal text. It may also write back into the picked lesson: the
 * chosen room, the member class that was refused, or the subject, teacher and week half taken from
 * odd/even rows. It also fills a list of candidate rooms. Switches in ctx.sw turn individual rules
 * off. Two derived fixtures cover combined-class and odd/even-week picks.
 */
#include <gtest/gtest.h>

#include "engine/tiaoke_checks.h"
#include "tiaoke_fixture.h"

namespace {

class TiaokePlace : public ::testing::Test {
protected:
    TiaokeSchool s;
    std::vector<std::string> rooms;

    // picked is taken by reference because the check writes the room and other fields back into
    // it; rooms is cleared so each call's candidate list starts empty.
    std::string Place(jgCourseAll& picked, const jgCourseAll& target) {
        rooms.clear();
        return CheckPlaceCourse(s.ctx, picked, target, rooms);
    }
};

// ---- dispatch, lock, slot kind ----

TEST_F(TiaokePlace, TypesOutsideTheTablesGiveNoAnswer) {
    // Type 5 has no entry in the dispatch, so the answer is the empty string, not a refusal.
    jgCourseAll picked = Lesson("", "00101", "001", "001", {}, 5);
    EXPECT_EQ(Place(picked, Empty(TsWubie(1, 1, 1))), "");
    // A target of type 7 also gives no answer for picked types 1, 3 and 4. For type 3 a week-half
    // row 001 exists, so the empty answer comes from the target's type alone.
    jgCourseAll target = Lesson("00009", "00101", "002", "002", TsWubie(1, 1, 1), 7);
    for (int type : {1, 3, 4}) {
        picked.type = type;
        picked.DanshuangID = "001";
        s.AddWeekHalf("001", "001", "001", 1);
        EXPECT_EQ(Place(picked, target), "") << type;
    }
}

TEST_F(TiaokePlace, LockComesFirstAndSlotKindsFollowTheSubjectType) {
    // TsWubie(1, 0, 1) is a morning-reading slot. With the target locked, the lock message wins
    // over the slot-kind mismatch, so the lock is tested first.
    jgCourseAll target = Lesson("00009", "00101", "002", "002", TsWubie(1, 0, 1));
    target.lock = 1;
    jgCourseAll regular = Lesson("", "00101", "001", "001", {}, 1);
    EXPECT_EQ(Place(regular, target), "当前课程被锁定");
    // Switch 12 governs the lock test; with it off, the regular subject is refused for the reading
    // slot and likewise for half-day 3, the evening.
    s.ctx.sw[12] = 0;
    EXPECT_EQ(Place(regular, target), "正课只能安排在正课(上午或下午)时间!");
    EXPECT_EQ(Place(regular, Empty(TsWubie(1, 3, 1))), "正课只能安排在正课(上午或下午)时间!");
    jgCourseAll reading = Lesson("", "00101", "004", "001", {}, 1);
    EXPECT_EQ(Place(reading, Empty(TsWubie(1, 1, 1))), "早读只能安排在早读课时间!");
    EXPECT_EQ(Place(reading, Empty(TsWubie(1, 0, 1))), "OK");
    jgCourseAll evening = Lesson("", "00101", "005", "001", {}, 1);
    EXPECT_EQ(Place(evening, Empty(TsWubie(1, 2, 1))), "晚自习只能安排在晚自习时间!");
    // Self-study (subject type 4) is accepted in an evening slot, unlike regular, reading and
    // evening subjects, which are held to their own half-day.
    jgCourseAll study = Lesson("", "00101", "006", "", {}, 4);
    EXPECT_EQ(Place(study, Empty(TsWubie(1, 3, 2))), "OK");
}

// ---- teacher and subject steps ----

TEST_F(TiaokePlace, SameTeacherOrSubjectSkipsItsSteps) {
    // Day 1, half-day 1, period 3 prints as 星期一上午第3节. The teacher and the subject are both
    // forbidden there, with the default tag 4.
    const Timeslice t = TsWubie(1, 1, 3);
    s.ForbidTeacher("001", t);
    s.Forbid("001", t);
    jgCourseAll math = Lesson("", "00101", "001", "001", {}, 1);
    // Same teacher and subject: neither rule is tested.
    EXPECT_EQ(Place(math, Lesson("00009", "00101", "001", "001", t)), "OK");
    // Other teacher: the teacher's forbidden period refuses.
    EXPECT_EQ(Place(math, Lesson("00009", "00101", "001", "002", t)), "张三 不满足  星期一上午第3节\r\n原因: 教师不可排");
    // Same teacher, other subject: the subject's forbidden period refuses.
    EXPECT_EQ(Place(math, Lesson("00009", "00101", "002", "001", t)), "高一1班 数学 不满足  星期一上午第3节\r\n原因: 科目不可排");
    // Switches 1 to 11 off: no rule refuses.
    for (int i = 1; i <= 11; ++i) s.ctx.sw[i] = 0;
    // With switches 1 to 11 off and an unlocked target, a different teacher and subject are
    // accepted; switch 12 stays on but has nothing to refuse.
    EXPECT_EQ(Place(math, Lesson("00009", "00101", "002", "002", t)), "OK");
    EXPECT_EQ(Place(math, Empty(t)), "OK");
}

TEST_F(TiaokePlace, TeacherBusyElsewhere) {
    // 张三 already teaches 高一2班 at this slot. Replacing a self-study lesson of his own class does
    // not free him, so the busy test looks at other classes too.
    s.Add(Lesson("00001", "00102", "002", "001", TsWubie(1, 1, 2)));
    jgCourseAll math = Lesson("", "00101", "001", "001", {}, 1);
    EXPECT_EQ(Place(math, Empty(TsWubie(1, 1, 2))), "张三 不满足  星期一上午第2节\r\n原因: 教师已排");
    EXPECT_EQ(Place(math, Lesson("00009", "00101", "006", "", TsWubie(1, 1, 2), 4)), "张三 不满足  星期一上午第2节\r\n原因: 教师已排");
    EXPECT_EQ(Place(math, Empty(TsWubie(1, 1, 3))), "OK");
}

TEST_F(TiaokePlace, FixedPeriodOfTheTargetRefusesWithEverySwitchOff) {
    // Tag 2 marks 语文 as fixed at t. The refusal appears with all twelve switches off and concerns
    // the target's subject, not the picked one.
    const Timeslice t = TsWubie(1, 1, 3);
    s.Forbid("002", t, 2);
    s.AllSwitches(0);
    jgCourseAll math = Lesson("", "00101", "001", "001", {}, 1);
    EXPECT_EQ(Place(math, Lesson("00009", "00101", "002", "002", t)), "高一1班 语文  星期一上午第3节\r\n原因: 固定课不能调整");
    jgCourseAll study = Lesson("", "00101", "006", "", {}, 4);
    EXPECT_EQ(Place(study, Lesson("00009", "00101", "002", "002", t)), "高一1班 语文  星期一上午第3节\r\n原因: 固定课不能调整");
    // An empty cell at the same slot holds nothing fixed, so self-study goes in.
    EXPECT_EQ(Place(study, Empty(t)), "OK");
}

// ---- classroom choice ----

TEST_F(TiaokePlace, ClassroomChoiceWritesTheRoomIntoThePickedLesson) {
    // Day 2, morning, period 1. Physics needs type 实验室, with rooms 00101 (45 seats) and 00102 (60
    // seats).
    const Timeslice t = TsWubie(2, 1, 1);
    // 高一3班 has 50 pupils: 物理实验室 (45) is too small, 化学实验室 (60) fits.
    jgCourseAll physics = Lesson("", "00103", "003", "001", {}, 1);
    EXPECT_EQ(Place(physics, Empty(t)), "OK");
    EXPECT_EQ(physics.JiaoshiBanji, "00102");
    // Keeping the target's room skips the capacity test.
    EXPECT_EQ(Place(physics, Lesson("00009", "00103", "002", "002", t, 1, "00101")), "OK");
    EXPECT_EQ(physics.JiaoshiBanji, "00101");
    // Every room taken or too small: code 17, the last room tried stays written.
    s.Add(Lesson("00001", "00102", "002", "002", t, 1, "00102"));
    EXPECT_EQ(Place(physics, Empty(t)), "当前课节找不到合适的教室班级\r\n教室类别:实验室");
    EXPECT_EQ(physics.JiaoshiBanji, "00102");
    // No classroom type: the room is left as it was.
    jgCourseAll math = Lesson("", "00101", "001", "001", {}, 1, "00301");
    EXPECT_EQ(Place(math, Empty(t)), "OK");
    EXPECT_EQ(math.JiaoshiBanji, "00301");
}

TEST_F(TiaokePlace, ClassroomTypeWithoutRoomsIsRefusedByName) {
    // 多媒体 has no rooms at all, so the refusal comes without any room being written.
    jgCourseAll chemistry = Lesson("", "00101", "009", "001", {}, 1);
    EXPECT_EQ(Place(chemistry, Empty(TsWubie(1, 1, 1))), "当前课节找不到合适的教室班级\r\n教室类别:多媒体");
    EXPECT_EQ(chemistry.JiaoshiBanji, "");
    // Self-study of a subject needing 多媒体 is refused the same way, so the room step also runs for
    // type 4.
    jgCourseAll study = Lesson("", "00101", "009", "", {}, 4);
    EXPECT_EQ(Place(study, Lesson("00009", "00101", "001", "002", TsWubie(1, 1, 1))),
              "当前课节找不到合适的教室班级\r\n教室类别:多媒体");
}

// Afternoon slot. The odd half is 音乐 by 王五 in 00101, and the even half is 美术 by 赵六 in 00301.
TEST_F(TiaokePlace, BesideAnOddEvenCell) {
    const Timeslice t = TsWubie(1, 2, 1);
    jgCourseAll odd = Lesson("00001", "00101", "007", "003", t, 3, "00101");
    odd.ds = 1;
    jgCourseAll even = Lesson("00002", "00101", "008", "004", t, 3, "00301");
    even.ds = 2;
    s.Add(odd);
    s.Add(even);
    jgCourseAll physics = Lesson("", "00101", "003", "003", {}, 1);
    // The teacher of one half, teaching nothing else there, and that half's room: accepted.
    EXPECT_EQ(Place(physics, odd), "OK");
    EXPECT_EQ(physics.JiaoshiBanji, "00101");
    // The same teacher also teaching in another class at the slot: busy.
    s.Add(Lesson("00003", "00102", "001", "003", t));
    EXPECT_EQ(Place(physics, odd), "王五 不满足  星期一下午第1节\r\n原因: 教师已排");
}

// ---- combined-class lessons ----

class TiaokePlaceHeban : public TiaokePlace {
protected:
    // Combined lesson 001 is taught by 王五, subject 音乐, with no room type; its members are all
    // three classes.
    void SetUp() override { s.AddHeban("001", "003", "007", "", {"00101", "00102", "00103"}); }
    // The picked combined lesson is type 2, entered through class 00101 and found by its hebanid.
    jgCourseAll Heban() {
        jgCourseAll c = Lesson("", "00101", "007", "003", {}, 2);
        c.hebanid = "001";
        return c;
    }
};

TEST_F(TiaokePlaceHeban, MembersAreTestedFromTheLastAndTheRefusedOneIsNamed) {
    const Timeslice t = TsWubie(1, 1, 3);
    // The test expects 高一2班, with two 音乐 lessons already that day, to break this daily-limit row
    // for 音乐.
    jgSubjectResDayNum limit{"001", "007", 1, 2, 0, 0, 0};
    s.D().SubjectResDayNum.working.Insert(limit);
    s.Add(Lesson("00001", "00102", "007", "001", TsWubie(1, 1, 1)));
    s.Add(Lesson("00002", "00102", "007", "001", TsWubie(1, 1, 2)));
    jgCourseAll h = Heban();
    EXPECT_EQ(Place(h, Empty(t)), "高一2班 音乐 不满足  星期一上午第3节\r\n原因: 科目不满足每天节数限制");
    EXPECT_EQ(h.banji, "00102");
    // With switch 3 off every member passes, and h.banji is left at 00101. The members are walked
    // from the last to the first, and the refused member's id is written into banji.
    s.ctx.sw[3] = 0;
    EXPECT_EQ(Place(h, Empty(t)), "OK");
    EXPECT_EQ(h.banji, "00101");
}

// 王五 teaching 高一2班, itself a member, at t does not make him busy.
TEST_F(TiaokePlaceHeban, TeacherTeachingAMemberClassCountsAsFree) {
    const Timeslice t = TsWubie(1, 1, 2);
    s.Add(Lesson("00001", "00102", "001", "003", t));
    jgCourseAll h = Heban();
    EXPECT_EQ(Place(h, Empty(t)), "OK");
    // Combined 002 of 赵六 has members 00101 and 00102 only, so his lesson in 00103 makes him busy.
    s.AddHeban("002", "004", "008", "", {"00101", "00102"});
    h.hebanid = "002";
    h.teacher = "004";
    s.Add(Lesson("00002", "00103", "001", "004", t));
    EXPECT_EQ(Place(h, Empty(t)), "赵六 不满足  星期一上午第2节\r\n原因: 教师已排");
}

// Combined 002 needs 实验室. Room 00101 is held at t by member 高一2班 and counts as free, while 00102
// is held by non-member 高一3班. Both members (45 and 40 pupils) fit into 45 seats.
TEST_F(TiaokePlaceHeban, RoomOfAMemberLessonIsACandidate) {
    s.AddHeban("002", "004", "003", "001", {"00101", "00102"});
    const Timeslice t = TsWubie(1, 2, 2);
    s.Add(Lesson("00001", "00102", "001", "001", t, 1, "00101"));
    s.Add(Lesson("00002", "00103", "001", "002", t, 1, "00102"));
    jgCourseAll h = Heban();
    h.hebanid = "002";
    h.teacher = "004";
    h.subject = "003";
    EXPECT_EQ(Place(h, Empty(t)), "OK");
    EXPECT_EQ(h.JiaoshiBanji, "00101");
}

// A locked lesson of another member class refuses the pick and names that class in banji. Switch
// 12 off lets it pass, but a fixed 数学 period refuses anyway.
TEST_F(TiaokePlaceHeban, LockedOrFixedLessonsOfOtherMembersStay) {
    const Timeslice t = TsWubie(2, 1, 1);
    jgCourseAll locked = Lesson("00001", "00102", "001", "001", t);
    locked.lock = 1;
    s.Add(locked);
    jgCourseAll h = Heban();
    EXPECT_EQ(Place(h, Empty(t)), "当前课程被锁定");
    EXPECT_EQ(h.banji, "00102");
    s.ctx.sw[12] = 0;
    EXPECT_EQ(Place(h, Empty(t)), "OK");
    s.Forbid("001", t, 2);
    EXPECT_EQ(Place(h, Empty(t)), "高一2班 数学  星期二上午第1节\r\n原因: 固定课不能调整");
}

// A locked target refuses first. An unknown hebanid gives no answer.
TEST_F(TiaokePlaceHeban, TargetLockAndMissingRows) {
    jgCourseAll target = Lesson("00009", "00101", "001", "001", TsWubie(1, 1, 1));
    target.lock = 1;
    jgCourseAll h = Heban();
    EXPECT_EQ(Place(h, target), "当前课程被锁定");
    h.hebanid = "099";
    EXPECT_EQ(Place(h, Empty(TsWubie(1, 1, 1))), "");
    // A target of another type: no teacher-busy and no room step.
    h.hebanid = "001";
    // 王五 is busy in 09901, which is not a member. A type-7 target skips the busy test, while an
    // empty target at the same slot is refused.
    s.Add(Lesson("00001", "09901", "001", "003", TsWubie(1, 1, 2)));
    EXPECT_EQ(Place(h, Lesson("00009", "00101", "001", "001", TsWubie(1, 1, 2), 7)), "OK");
    EXPECT_EQ(Place(h, Empty(TsWubie(1, 1, 2))), "王五 不满足  星期一上午第2节\r\n原因: 教师已排");
}

// Both 音乐 and 王五 are forbidden at t. Each member already has exactly that subject and teacher
// there, so both rules are skipped.
TEST_F(TiaokePlaceHeban, OwnSubjectOrTeacherOfAMemberSkipsItsRules) {
    const Timeslice t = TsWubie(1, 2, 3);
    s.Forbid("007", t);
    s.ForbidTeacher("003", t);
    // Every member has the combined lesson's subject and teacher at the slot.
    for (const char* m : {"00101", "00102", "00103"}) s.Add(Lesson(std::string("1") + m, m, "007", "003", t));
    jgCourseAll h = Heban();
    EXPECT_EQ(Place(h, Lesson("19999", "00101", "007", "003", t)), "OK");
    // 高一3班 has another subject and teacher there: both rules are tested for it.
    s.D().CourseAll.working.Delete(Lesson("100103", "", "", "", {}));
    s.Add(Lesson("200103", "00103", "001", "001", t));
    EXPECT_EQ(Place(h, Lesson("19999", "00101", "007", "003", t)), "王五 不满足  星期一下午第3节\r\n原因: 教师不可排");
    // With switch 7 off the teacher's forbidden period no longer refuses, and the subject rule for
    // 高一3班 does.
    s.ctx.sw[7] = 0;
    EXPECT_EQ(Place(h, Lesson("19999", "00101", "007", "003", t)), "高一3班 音乐 不满足  星期一下午第3节\r\n原因: 科目不可排");
}

// Combined 002 of 赵六 teaches physics in 实验室 to 00101 and 00103.
TEST_F(TiaokePlaceHeban, TargetRoomIsKeptWhateverItsSize) {
    s.AddHeban("002", "004", "003", "001", {"00101", "00103"});
    jgCourseAll h = Heban();
    h.hebanid = "002";
    h.teacher = "004";
    h.subject = "003";
    // 物理实验室 seats 45, 高一3班 has 50 pupils.
    EXPECT_EQ(Place(h, Lesson("00009", "00101", "001", "001", TsWubie(2, 1, 3), 1, "00101")), "OK");
    EXPECT_EQ(h.JiaoshiBanji, "00101");
    // Each member is fitted alone; the room written back is the last member's (高一1班 fits 45).
    EXPECT_EQ(Place(h, Empty(TsWubie(2, 1, 3))), "OK");
    EXPECT_EQ(h.JiaoshiBanji, "00101");
}

// ---- odd/even-week lessons ----

class TiaokePlaceDanshuang : public TiaokePlace {
protected:
    // The picked odd/even lesson carries only its DanshuangID; the check fills in the subject,
    // teacher and ds from the week-half rows.
    jgCourseAll Pick(const std::string& id) {
        jgCourseAll c = Lesson("", "00101", "", "", {}, 3);
        c.DanshuangID = id;
        return c;
    }
};

// The candidates list 00301 from the even (last) row before 00101 from the odd row. The picked
// lesson takes the first row's subject, teacher, ds 1 and the room 00101.
TEST_F(TiaokePlaceDanshuang, RoomsOfBothHalvesLastRowFirst) {
    s.AddWeekHalf("001", "001", "003", 1);  // 物理, lab
    s.AddWeekHalf("001", "002", "008", 2);  // 美术, 画室
    jgCourseAll d = Pick("001");
    EXPECT_EQ(Place(d, Empty(TsWubie(1, 1, 1))), "OK");
    EXPECT_EQ(rooms, (std::vector<std::string>{"00301", "00101"}));
    EXPECT_EQ(d.subject, "003");
    EXPECT_EQ(d.teacher, "001");
    EXPECT_EQ(d.ds, 1);
    EXPECT_EQ(d.JiaoshiBanji, "00101");

    // 音乐 needs no room type, so only the lab room of the physics half is a candidate.
    s.AddWeekHalf("002", "001", "003", 1);  // 物理, lab
    s.AddWeekHalf("002", "002", "007", 2);  // 音乐, no room
    jgCourseAll e = Pick("002");
    EXPECT_EQ(Place(e, Empty(TsWubie(1, 1, 1))), "OK");
    EXPECT_EQ(rooms, (std::vector<std::string>{"00101"}));
}

// 张三 teaches the odd half; his lesson in 高一2班 at t is an even-week one, so he counts as free.
TEST_F(TiaokePlaceDanshuang, TeacherOfTheOtherWeekHalfElsewhereIsFree) {
    s.AddWeekHalf("001", "001", "007", 1);
    s.AddWeekHalf("001", "002", "008", 2);
    const Timeslice t = TsWubie(1, 1, 2);
    jgCourseAll other = Lesson("00001", "00102", "001", "001", t, 3);
    other.ds = 2;
    s.Add(other);
    jgCourseAll d = Pick("001");
    EXPECT_EQ(Place(d, Empty(t)), "OK");
    s.D().CourseAll.working.Delete(other);
    // The same lesson made odd-week clashes with his half, so he is busy. The subject has still
    // been filled from the first row.
    other.ds = 1;
    s.Add(other);
    EXPECT_EQ(Place(d, Empty(t)), "张三 不满足  星期一上午第2节\r\n原因: 教师已排");
    EXPECT_EQ(d.subject, "007");
}

// One half is morning reading, so a regular slot is refused with the reading message. An unknown
// odd/even id gives no answer.
TEST_F(TiaokePlaceDanshuang, SlotKindOfEitherHalfAndMissingRows) {
    s.AddWeekHalf("001", "001", "004", 1);  // morning reading
    s.AddWeekHalf("001", "002", "007", 2);
    jgCourseAll d = Pick("001");
    EXPECT_EQ(Place(d, Empty(TsWubie(1, 1, 1))), "早读只能安排在早读课时间!");
    jgCourseAll none = Pick("099");
    EXPECT_EQ(Place(none, Empty(TsWubie(1, 1, 1))), "");
}

// The target is the odd cell of 张三, and he also teaches 高一2班 at t.
TEST_F(TiaokePlaceDanshuang, OntoAnOddEvenCellOfTheSameTeacherAndWeek) {
    const Timeslice t = TsWubie(2, 2, 2);
    jgCourseAll odd = Lesson("00001", "00101", "007", "001", t, 3);
    odd.ds = 1;
    jgCourseAll even = Lesson("00002", "00101", "008", "002", t, 3);
    even.ds = 2;
    s.Add(odd);
    s.Add(even);
    s.Add(Lesson("00003", "00102", "002", "001", t));  // 张三 teaches elsewhere too
    s.AddWeekHalf("003", "001", "001", 1);
    s.AddWeekHalf("003", "003", "002", 2);
    jgCourseAll same = Pick("003");
    // The picked odd half is 张三's too, so the same teacher in the same week is accepted.
    EXPECT_EQ(Place(same, odd), "OK");
    // Here 张三 has the even half, which clashes with his other lessons, so he is busy.
    s.AddWeekHalf("004", "001", "001", 2);
    s.AddWeekHalf("004", "003", "002", 1);
    jgCourseAll other = Pick("004");
    EXPECT_EQ(Place(other, odd), "张三 不满足  星期二下午第2节\r\n原因: 教师已排");
}

TEST_F(TiaokePlaceDanshuang, OntoTeachersOwnLessons) {
    s.AddWeekHalf("001", "001", "007", 1);
    s.AddWeekHalf("001", "002", "008", 2);
    const Timeslice t = TsWubie(1, 1, 4);
    // 张三 is forbidden at day 1, morning, period 4.
    s.ForbidTeacher("001", t);
    jgCourseAll d = Pick("001");
    // Onto an ordinary lesson of the same teacher: no busy test, the restrictions still apply.
    EXPECT_EQ(Place(d, Lesson("00009", "00101", "001", "001", t)), "张三 不满足  星期一上午第4节\r\n原因: 教师不可排");
    // Onto a combined-class lesson of the same teacher: neither.
    EXPECT_EQ(Place(d, Lesson("00009", "00101", "001", "001", t, 2)), "OK");
}

}  // namespace
