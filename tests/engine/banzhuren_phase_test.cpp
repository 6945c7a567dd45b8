// Head-teacher periods.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace {

// Collects the lessons of the work document whose id is not in m_KeptCourse, that is, the ones the
// phase under test added.
std::vector<jgCourseAll> NewLessons(const CoursePaike& e) {
    std::vector<jgCourseAll> out;
    for (const jgCourseAll& l : LessonsOf(*e.m_pWorkDoc))
        if (e.m_KeptCourse.FindById(l.id) < 0) out.push_back(l);
    return out;
}

// The selection with the larger count wins both head-teacher slots: 5 against 1 gives S01, 1
// against 4 gives S02; the lessons are locked, and the third slot, Ts(3, 1, 3), is not taken by
// this phase.
TEST(BanzhurenPhase, LargestSelectionTakesTheSlotsLocked) {
    struct Case {
        int a, b;
        std::string winner;
    };
    for (const Case& c : {Case{5, 1, "S01"}, Case{1, 4, "S02"}}) {
        EngineSchool s;
        s.doc.HeadTeacher("G0101", "T01").HeadTeacherSlot(Ts(1, 1, 1)).HeadTeacherSlot(Ts(2, 1, 1));
        s.doc.HeadTeacherSlot(Ts(3, 1, 3));
        s.doc.Xuanke("T01", "G0101", "S01", c.a).Xuanke("T01", "G0101", "S02", c.b);
        auto e = s.Engine({"G0101"});
        e->ChushiHuaXuanke();
        e->PlaceBanzhurenZhengke();
        const auto placed = NewLessons(*e);
        ASSERT_EQ(placed.size(), 2u);
        for (const jgCourseAll& l : placed) {
            EXPECT_EQ(l.subject, c.winner);
            EXPECT_EQ(l.teacher, "T01");
            EXPECT_EQ(l.lock, 1);
            EXPECT_EQ(l.ts.period, 1);
        }
        EXPECT_EQ(e->m_Progress.placed.load(), 2);
    }
}

// T01 already teaches G0102 at Ts(2, 1, 1), so G0101 gets only Ts(1, 1, 1), and G0102, which has
// no head teacher, gets nothing despite its selection.
TEST(BanzhurenPhase, BusySlotIsLeftAndNoHeadTeacherNoLesson) {
    EngineSchool s;
    s.doc.HeadTeacher("G0101", "T01").HeadTeacherSlot(Ts(1, 1, 1)).HeadTeacherSlot(Ts(2, 1, 1));
    s.doc.Xuanke("T01", "G0101", "S01", 5).Xuanke("T01", "G0102", "S01", 5);
    s.doc.Lesson("00001", "G0102", "S02", "T01", Ts(2, 1, 1));
    auto e = s.Engine({"G0101", "G0102"});
    e->ChushiHuaXuanke();
    e->PlaceBanzhurenZhengke();
    const auto placed = NewLessons(*e);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].ts, Ts(1, 1, 1));
    EXPECT_EQ(placed[0].banji, "G0101");
}

// Of the two head-teacher slots the evening phase uses only Ts(1, 2, 3), and its lesson is locked.
TEST(BanzhurenPhase, EveningPeriods) {
    EngineSchool s;
    s.doc.HeadTeacher("G0101", "T01").HeadTeacherSlot(Ts(1, 2, 3)).HeadTeacherSlot(Ts(1, 1, 1));
    s.doc.Xuanke("T01", "G0101", "S04", 1);
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    e->PlaceBanzhurenWanzixi();
    const auto placed = NewLessons(*e);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].ts, Ts(1, 2, 3));
    EXPECT_EQ(placed[0].lock, 1);
}

// The linked morning reading is the head teacher's own lesson, whoever taught the first
// morning lesson and whatever kind of lesson it was; it keeps that lesson's lock.
TEST(BanzhurenPhase, LinkedMorningReadingIsAFreshLessonOfTheHeadTeacher) {
    struct Case {
        std::string teacher;
        int type;
        int lock;
    };
    // The cases cover another teacher's locked lesson, a combined-class lesson with a hebanid and
    // no lock, and the head teacher's own unlocked lesson.
    for (const Case& c : {Case{"T02", 1, 1}, Case{"T03", 2, 0}, Case{"T01", 1, 0}}) {
        EngineSchool s;
        s.doc.HeadTeacher("G0101", "T01").HeadTeacherSlot(Ts(1, 1, 0));
        s.doc.ZhengkeZaodu("S01", "S03");
        s.doc.Xuanke("T01", "G0101", "S03", 2);
        jgCourseAll first;
        first.id = "00001";
        first.banji = "G0101";
        first.subject = "S01";
        first.teacher = c.teacher;
        first.ts = Ts(1, 1, 1);
        first.type = c.type;
        first.lock = c.lock;
        if (c.type == 2) first.hebanid = "H01";
        s.doc.Lesson(first);
        auto e = s.Engine({"G0101"});
        e->ChushiHuaXuanke();
        e->PlaceBanzhurenZaodu();
        const auto placed = NewLessons(*e);
        ASSERT_EQ(placed.size(), 1u) << c.teacher;
        const jgCourseAll& l = placed[0];
        EXPECT_EQ(l.ts, Ts(1, 1, 0));
        EXPECT_EQ(l.subject, "S03");
        EXPECT_EQ(l.teacher, "T01");
        EXPECT_EQ(l.type, 1);
        EXPECT_TRUE(l.hebanid.empty());
        EXPECT_EQ(l.ds, 0);
        EXPECT_EQ(l.lock, c.lock);
        // Placing the reading takes one lesson from the selection's count, 2 down to 1.
        EXPECT_EQ(e->m_Xuanke.GetAt(0).num, 1);
    }
}

}  // namespace
