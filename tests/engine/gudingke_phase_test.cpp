// Fixed lessons: periods marked 一定排 become lessons of every ticked class of the grade.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace {

struct GudingkeTest : ::testing::Test {
    GudingkeTest() {
        // Adds an unticked third class of 40 and gives G0101 the name 一班, which is the name the
        // log messages quote.
        s.doc.Class("G0103", 40, "三班");
        s.doc.Mut().BanjiInfo.working.Update(jgBanjiInfo{"G0101", "一班", "一班", "", 40});
    }
    // By default the mark uses tag 2, the 一定排 mark this phase places.
    void Mark(const std::string& subject, Timeslice ts, int tag = 2) {
        s.doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"G01", subject, ts, tag});
    }
    // Sets up the selections first, then runs the fixed-lesson phase alone.
    std::unique_ptr<CoursePaike> Run(std::initializer_list<std::string> ticked) {
        auto e = s.Engine(ticked);
        e->ChushiHuaXuanke();
        e->PlaceKemuGudingke();
        return e;
    }
    // Collects the lessons at exactly this slot, whether kept or new.
    static std::vector<jgCourseAll> At(const CoursePaike& e, Timeslice ts) {
        std::vector<jgCourseAll> out;
        for (const jgCourseAll& l : LessonsOf(*e.m_pWorkDoc))
            if (l.ts == ts) out.push_back(l);
        return out;
    }
    EngineSchool s;
};

TEST_F(GudingkeTest, EveryTickedClassOfTheGradeGetsTheLesson) {
    Mark("S01", Ts(2, 3, 1));
    s.doc.Xuanke("T01", "G0101", "S01", 2).Xuanke("T02", "G0102", "S01", 2).Xuanke("T03", "G0103", "S01", 2);
    auto e = Run({"G0101", "G0102"});
    const auto at = At(*e, Ts(2, 3, 1));
    ASSERT_EQ(at.size(), 2u);
    for (const jgCourseAll& l : at) {
        // G0103 has a selection but is not ticked, so it gets no lesson.
        EXPECT_NE(l.banji, "G0103");
        EXPECT_EQ(l.type, 1);
        EXPECT_EQ(l.teacher, l.banji == "G0101" ? "T01" : "T02");
        EXPECT_EQ(l.lock, 0);
    }
    EXPECT_EQ(e->m_Progress.placed.load(), 2);
    // Each ticked class's selection of 2 drops to 1, and the unticked class's selection adds
    // nothing to the sum.
    EXPECT_EQ(SumNum(e->m_Xuanke), 1 + 1);
    EXPECT_EQ(e->m_Progress.GetLog(), "");
}

TEST_F(GudingkeTest, HalfDayMismatchesAreLoggedAndSelfStudyGoesAnywhere) {
    Mark("S01", Ts(1, 1, 3));
    // The marks pair a regular subject with an evening slot, evening self-study with morning
    // reading, and morning reading with a morning period. All three are refused with a logged
    // message.
    Mark("S04", Ts(1, 1, 0));
    Mark("S03", Ts(1, 2, 1));
    Mark("S05", Ts(2, 1, 0));
    s.doc.Xuanke("T01", "G0101", "S01", 2).Xuanke("T01", "G0101", "S04", 2).Xuanke("T01", "G0101", "S03", 2);
    auto e = Run({"G0101"});
    const std::string log = e->m_Progress.GetLog();
    EXPECT_NE(log.find("\r\n科目固定课设置有误!\r\n只有晚自习才能安排在晚上!错误课程:一班  语文  星期一晚上第1节"),
              std::string::npos);
    EXPECT_NE(log.find("\r\n科目固定课设置有误!\r\n只有早读科目才能安排在早读时间!错误课程:一班  晚自习  星期一早读第1节"),
              std::string::npos);
    EXPECT_NE(log.find("\r\n科目固定课设置有误!\r\n只有正课才能安排在上午或下午!错误课程:一班  英语早读  星期一上午第2节"),
              std::string::npos);
    // A type-4 self-study mark at morning reading is accepted. It needs no teacher and was never
    // selected.
    const auto zixi = At(*e, Ts(2, 1, 0));
    ASSERT_EQ(zixi.size(), 1u);
    EXPECT_EQ(zixi[0].type, 4);
    EXPECT_TRUE(zixi[0].teacher.empty());
    // Only the self-study lesson counts as placed.
    EXPECT_EQ(e->m_Progress.placed.load(), 1);
}

TEST_F(GudingkeTest, KeptLessonAtTheMarkIsLeftAlone) {
    Mark("S01", Ts(2, 3, 1));
    s.doc.Xuanke("T01", "G0101", "S01", 2);
    // A kept lesson at the mark, even one with another teacher, means the class's slot is taken,
    // so nothing is added and nothing is logged.
    s.doc.Lesson("00001", "G0101", "S01", "T02", Ts(2, 3, 1));
    auto e = Run({"G0101"});
    EXPECT_EQ(At(*e, Ts(2, 3, 1)).size(), 1u);
    EXPECT_EQ(e->m_Progress.GetLog(), "");
}

TEST_F(GudingkeTest, TeachersRankedByTheirOwnMark) {
    Mark("S01", Ts(3, 1, 1));
    s.doc.Xuanke("T01", "G0101", "S01", 2).Xuanke("T02", "G0101", "S01", 2);
    // T01's own mark of tag 3 at that slot puts T02 ahead of T01 for the lesson.
    s.doc.Mut().TeacherResKepai.working.Insert(jgTeacherResKepai{"T01", Ts(3, 1, 1), 3});
    {
        auto e = Run({"G0101"});
        const auto at = At(*e, Ts(3, 1, 1));
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].teacher, "T02");
    }
    // T02 already teaches then: its conflict is logged (no blank before the slot), T01 gets it.
    s.doc.Lesson("00001", "G0102", "S02", "T02", Ts(3, 1, 1));
    auto e = Run({"G0101"});
    EXPECT_EQ(e->m_Progress.GetLog(),
              "\r\n编排科目固定课失败!\r\n教师冲突,此教师已经有课!错误课程:一班  语文  李老师星期三上午第1节");
    const auto at = At(*e, Ts(3, 1, 1));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_TRUE(at[0].teacher == "T01" || at[1].teacher == "T01");
}

// S01 has a mark but no selection, while S02's only teacher has tag 4 at its slot. Each is logged
// and nothing is placed.
TEST_F(GudingkeTest, MissingSelectionAndForbiddenTeacher) {
    Mark("S01", Ts(3, 1, 1));
    Mark("S02", Ts(3, 2, 1));
    s.doc.Xuanke("T01", "G0101", "S02", 2);
    s.doc.Mut().TeacherResKepai.working.Insert(jgTeacherResKepai{"T01", Ts(3, 2, 1), 4});
    auto e = Run({"G0101"});
    const std::string log = e->m_Progress.GetLog();
    EXPECT_NE(log.find("在教师选课中没有找到相关的选课,可能是没有选或者节数太少!错误课程:一班  语文  星期三上午第1节"),
              std::string::npos);
    EXPECT_NE(log.find("\r\n科目固定课设置有误!\r\n可能是相关教师此节课为不可排!错误课程:一班  数学  星期三上午第2节"),
              std::string::npos);
    EXPECT_TRUE(LessonsOf(*e->m_pWorkDoc).empty());
}

TEST_F(GudingkeTest, ClassroomChoice) {
    s.doc.RoomType("R01", "实验室");
    s.doc.Mut().GradeXuanke.working.Update(jgGradeXuanke{"G01", "S01", 2, "R01"});
    // G0102 has 45 students, so of the two rooms below only R0102 is big enough.
    s.doc.Mut().BanjiInfo.working.Update(jgBanjiInfo{"G0102", "二班", "二班", "", 45});
    s.doc.Room("R0101", 40).Room("R0102", 45);
    Mark("S01", Ts(4, 1, 1));
    s.doc.Xuanke("T01", "G0102", "S01", 2);
    {
        auto e = Run({"G0102"});
        const auto at = At(*e, Ts(4, 1, 1));
        ASSERT_EQ(at.size(), 1u);
        // The 40-seat room is passed over for the 45-student class.
        EXPECT_EQ(at[0].JiaoshiBanji, "R0102");
    }
    // Every room of the type busy or too small: one message, no second teacher.
    s.doc.Xuanke("T02", "G0102", "S01", 2);
    // This lesson takes up R0102 at the same slot, leaving only the room that is too small.
    jgCourseAll busy;
    busy.id = "00001";
    busy.banji = "G0101";
    busy.subject = "S02";
    busy.teacher = "T03";
    busy.ts = Ts(4, 1, 1);
    busy.JiaoshiBanji = "R0102";
    busy.type = 1;
    s.doc.Lesson(busy);
    auto e = Run({"G0102"});
    // The message names T01 only, because after the room fails the second teacher is not tried.
    EXPECT_EQ(e->m_Progress.GetLog(),
              "\r\n编排科目固定课失败!\r\n找不到可用的教室了!错误课程:二班  语文  张老师  实验室  星期四上午第1节");
    EXPECT_EQ(At(*e, Ts(4, 1, 1)).size(), 1u);
}

TEST_F(GudingkeTest, SingleClassroomSchool) {
    s.doc.RoomType("R01", "实验室").Room("R0101", 50);
    s.doc.Mut().GradeXuanke.working.Update(jgGradeXuanke{"G01", "S01", 2, "R01"});
    Mark("S01", Ts(4, 1, 1));
    s.doc.Xuanke("T01", "G0101", "S01", 2);
    auto e = Run({"G0101"});
    const auto at = At(*e, Ts(4, 1, 1));
    ASSERT_EQ(at.size(), 1u);
    // One room of the type, with 50 seats, fits the 40-student class.
    EXPECT_EQ(at[0].JiaoshiBanji, "R0101");
}

TEST_F(GudingkeTest, StopEndsThePhaseAfterTheLessonInProgress) {
    Mark("S01", Ts(2, 3, 1));
    Mark("S01", Ts(3, 3, 1));
    s.doc.Xuanke("T01", "G0101", "S01", 2).Xuanke("T02", "G0102", "S01", 2);
    auto e = s.Engine({"G0101", "G0102"});
    e->ChushiHuaXuanke();
    // The callback stops the phase at the first stored lesson, out of four possible ones: two
    // marks for each of two classes.
    e->onStored = [&e](const jgCourseAll&) { e->m_Progress.stop = 1; };
    e->PlaceKemuGudingke();
    // Only the lesson that was in progress when stop was set is stored.
    EXPECT_EQ(LessonsOf(*e->m_pWorkDoc).size(), 1u);
    EXPECT_EQ(e->m_Progress.placed.load(), 1);
}

}  // namespace
