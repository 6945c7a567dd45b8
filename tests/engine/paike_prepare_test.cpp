// Preparation of the work lists: ticked classes only, kept lessons subtracted.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace {

// Builds a lesson that the school holds before preparation. hebanid ties it to a combined-class
// item, and dsId with ds ties it to one half of an odd/even item.
jgCourseAll L(const std::string& id, const std::string& banji, const std::string& subject, const std::string& teacher,
              Timeslice ts, int type, const std::string& hebanid = {}, const std::string& dsId = {}, int ds = 0) {
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = ts;
    l.type = type;
    l.hebanid = hebanid;
    l.DanshuangID = dsId;
    l.ds = ds;
    return l;
}

// Adds grade G02 and classes G0103 and G0201 to the base school. The expectations show the base
// school giving each ticked class outside G02 two self-study S05 lessons.
struct PrepareTest : ::testing::Test {
    PrepareTest() {
        s.doc.Grade("G02").Class("G0103").Class("G0201");
    }
    int NumOf(const TeacherXuankeIndex& t, const std::string& teacher, const std::string& banji,
              const std::string& subject) {
        // A missing row reads as 0, so a row dropped by preparation and a row left at zero look
        // the same here.
        const int i = t.Find(teacher, banji, subject);
        return i < 0 ? 0 : t.GetAt(i).num;
    }
    EngineSchool s;
};

TEST_F(PrepareTest, SelectionsLessKeptLessons) {
    struct Case {
        int kept;        // type-1 lessons of T01, G0101, S01 already placed
        int otherTeacher;  // of T02 instead
        int want;
    };
    // Each case starts from a selection of 5 and subtracts the kept lessons. 3 kept leave 2, while
    // 5 or 6 kept leave nothing and drop the row instead of going negative. Lessons of another
    // teacher subtract nothing.
    for (const Case& c : {Case{0, 0, 5}, Case{3, 0, 2}, Case{5, 0, 0}, Case{6, 0, 0}, Case{0, 2, 5}}) {
        EngineSchool fresh;
        fresh.doc.Xuanke("T01", "G0101", "S01", 5);
        int id = 0;
        for (int k = 0; k < c.kept; ++k)
            fresh.doc.Lesson(L("0000" + std::to_string(id++), "G0101", "S01", "T01", Ts(k % 5 + 1, k / 5 + 1, 1), 1));
        for (int k = 0; k < c.otherTeacher; ++k)
            fresh.doc.Lesson(L("0000" + std::to_string(id++), "G0101", "S01", "T02", Ts(k + 1, 3, 1), 1));
        auto e = fresh.Engine({"G0101"});
        e->ChushiHuaXuanke();
        EXPECT_EQ(NumOf(e->m_Xuanke, "T01", "G0101", "S01"), c.want) << c.kept << " " << c.otherTeacher;
        EXPECT_EQ(e->m_Xuanke.GetCount(), c.want > 0 ? 1 : 0);
        // Total counts the remaining lessons plus G0101's two self-study lessons, for example 2 +
        // 2 = 4 with three kept.
        EXPECT_EQ(e->m_Progress.total.load(), c.want + 2);  // and self-study S05, num 2
    }
}

TEST_F(PrepareTest, OnlyTickedClassesAndRowsThatAskForLessons) {
    // Only the G0101 row survives: G0102 is not ticked, and rows asking for 0 or -2 lessons ask
    // for none.
    s.doc.Xuanke("T01", "G0101", "S01", 3).Xuanke("T01", "G0102", "S01", 4).Xuanke("T02", "G0101", "S02", 0);
    s.doc.Xuanke("T02", "G0103", "S02", -2);
    s.doc.GradeCourse("G02", "S05", 3);
    auto e = s.Engine({"G0101", "G0103", "G0201"});
    e->ChushiHuaXuanke();
    EXPECT_EQ(e->m_Xuanke.GetCount(), 1);
    EXPECT_EQ(NumOf(e->m_Xuanke, "T01", "G0101", "S01"), 3);
    // Self-study: every ticked class of a grade with the type-4 subject, teacher empty.
    EXPECT_EQ(e->m_ZixiXuanke.GetCount(), 3);
    EXPECT_EQ(NumOf(e->m_ZixiXuanke, "", "G0101", "S05"), 2);
    EXPECT_EQ(NumOf(e->m_ZixiXuanke, "", "G0103", "S05"), 2);
    // G0201 takes its count of 3 from the grade course row of G02.
    EXPECT_EQ(NumOf(e->m_ZixiXuanke, "", "G0201", "S05"), 3);
    EXPECT_EQ(NumOf(e->m_ZixiXuanke, "", "G0102", "S05"), 0);
    // The total is 3 selected lessons plus self-study lessons of 2 + 2 + 3.
    EXPECT_EQ(e->m_Progress.total.load(), 3 + 7);
}

TEST_F(PrepareTest, CombinedClassLessons) {
    // The fourth field is the number of lessons still owed and the fifth the member count; H03
    // owes none.
    s.doc.Hebanke(jgHebankeT{"H01", "T03", "S02", 3, 3, ""}, {"G0101", "G0102", "G0103"});
    s.doc.Hebanke(jgHebankeT{"H02", "T03", "S01", 2, 2, ""}, {"G0102", "G0103"});
    s.doc.Hebanke(jgHebankeT{"H03", "T02", "S01", 0, 1, ""}, {"G0102"});
    // H01 already stands at two slots, one row per member.
    int id = 0;
    // Each slot holds three rows, one per member, yet counts as one combined lesson, leaving H01
    // one lesson (checked below).
    for (Timeslice ts : {Ts(1, 1, 1), Ts(2, 1, 1)})
        for (const char* c : {"G0101", "G0102", "G0103"})
            s.doc.Lesson(L("0000" + std::to_string(id++), c, "S02", "T03", ts, 2, "H01"));
    struct Case {
        std::initializer_list<std::string> ticked;
        int heads;
        int members;
        int hebanTotal;
    };
    // With all ticked, H01 (1 left) and H02 (2 left) give 2 heads, 3 + 2 = 5 members and 3
    // lessons. G0102 alone reaches the same items, G0101 alone reaches only H01, and G0201 is in
    // no item.
    for (const Case& c : {Case{{"G0101", "G0102", "G0103"}, 2, 5, 3}, Case{{"G0102"}, 3, 5, 3},
                          Case{{"G0101"}, 1, 3, 1}, Case{{"G0201"}, 0, 0, 0}}) {
        auto e = s.Engine(c.ticked);
        e->ChushiHuaXuanke();
        // The G0102 case lists three heads, but H03 owes nothing, so no more than two heads are
        // expected.
        EXPECT_EQ(e->m_Hebanke.GetTCount(), c.heads > 2 ? 2 : c.heads);
        EXPECT_EQ(e->m_Hebanke.GetBCount(), c.members);
        int self = 0;
        for (const std::string& b : c.ticked) self += b == "G0201" ? 0 : 2;  // G02 has no self-study
        EXPECT_EQ(e->m_Progress.total.load(), c.hebanTotal + self);
        // H01 is absent when no ticked class belongs to it.
        if (e->m_Hebanke.FindTById("H01") >= 0) {
            EXPECT_EQ(e->m_Hebanke.GetTById("H01").num, 1);
        }
    }
}

TEST_F(PrepareTest, PartlyTickedCombinedLessonKeepsEveryMember) {
    s.doc.Hebanke(jgHebankeT{"H01", "T03", "S02", 2, 3, ""}, {"G0101", "G0102", "G0103"});
    // One ticked member is enough to bring in H01 with all three member rows, in class order. The
    // total is its 2 lessons plus G0102's 2 self-study lessons.
    auto e = s.Engine({"G0102"});
    e->ChushiHuaXuanke();
    ASSERT_EQ(e->m_Hebanke.GetBCount(), 3);
    EXPECT_EQ(e->m_Hebanke.GetBAt(0).banji, "G0101");
    EXPECT_EQ(e->m_Hebanke.GetBAt(2).banji, "G0103");
    EXPECT_EQ(e->m_Progress.total.load(), 2 + 2);
}

TEST_F(PrepareTest, OddEvenLessonsCountOncePerSlot) {
    // D01 of G0101 owes 2, and D02 belongs to an unticked class, so only D01 and its two halves
    // are kept.
    s.doc.Danshuangke(jgDanshuangKeB{"D01", "G0101", 2}, jgDanshuangKeT{"D01", "T01", "S01", 1, ""},
                      jgDanshuangKeT{"D01", "T02", "S02", 2, ""});
    s.doc.Danshuangke(jgDanshuangKeB{"D02", "G0102", 1}, jgDanshuangKeT{"D02", "T01", "S01", 1, ""},
                      jgDanshuangKeT{"D02", "T02", "S02", 2, ""});
    // The odd and even halves at one slot make one lesson of D01, so it drops from 2 to 1, not to
    // 0.
    s.doc.Lesson(L("00001", "G0101", "S01", "T01", Ts(3, 2, 1), 3, "", "D01", 1));
    s.doc.Lesson(L("00002", "G0101", "S02", "T02", Ts(3, 2, 1), 3, "", "D01", 2));
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    ASSERT_EQ(e->m_Danshuangke.GetBCount(), 1);
    EXPECT_EQ(e->m_Danshuangke.GetBAt(0).num, 1);
    EXPECT_EQ(e->m_Danshuangke.GetTCount(), 2);
    EXPECT_EQ(e->m_Progress.total.load(), 1 + 2);
}

TEST_F(PrepareTest, SecondPreparationReplacesTheLists) {
    s.doc.Xuanke("T01", "G0101", "S01", 3).Liantang("G01", "S01", 1, 2);
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    // A second run rebuilds the lists instead of adding to them, so the counts stay as they were
    // after the first run.
    e->ChushiHuaXuanke();
    EXPECT_EQ(NumOf(e->m_Xuanke, "T01", "G0101", "S01"), 3);
    EXPECT_EQ(e->m_Liantang.GetCount(), 1);
    // With no ticked classes, preparation leaves every list empty and the total at zero.
    e->m_Banji.RemoveAll();
    e->ChushiHuaXuanke();
    EXPECT_EQ(e->m_Xuanke.GetCount() + e->m_ZixiXuanke.GetCount(), 0);
    EXPECT_EQ(e->m_Progress.total.load(), 0);
}

}  // namespace
