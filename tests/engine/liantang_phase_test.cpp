// Consecutive lessons.
#include <gtest/gtest.h>

#include <set>

#include "engine/engine_fixture.h"

namespace {

// Lessons whose ids are not in the kept set, that is, those the engine added.
std::vector<jgCourseAll> NewLessons(const CoursePaike& e) {
    std::vector<jgCourseAll> out;
    for (const jgCourseAll& l : LessonsOf(*e.m_pWorkDoc))
        if (e.m_KeptCourse.FindById(l.id) < 0) out.push_back(l);
    return out;
}

// Every regular slot of S01 marked 一定排 but `start`: the only candidate, yet runs may
// extend onto the marked periods.
void OnlyStart(EngineSchool& s, Timeslice start) {
    // Only morning and afternoon slots get marked. Reading and evening slots are left as they are.
    for (const Timeslice& ts : s.doc.WorkingSchool().slots)
        if ((ts.wubie == 1 || ts.wubie == 2) && ts != start)
            s.doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"G01", "S01", ts, 2});
}

TEST(LiantangPhase, TwoRunsOnTwoDaysLockedUntilTheEnd) {
    EngineSchool s;
    // Two runs of two lessons against five selected: four are placed, and one stays in the
    // selection.
    s.doc.Liantang("G01", "S01", 2, 2).Xuanke("T01", "G0101", "S01", 5);
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    e->PlaceLiantang();
    auto placed = NewLessons(*e);
    ASSERT_EQ(placed.size(), 4u);
    std::set<int> days;
    for (const jgCourseAll& l : placed) {
        EXPECT_EQ(l.lock, 1);
        EXPECT_TRUE(l.ts.wubie == 1 || l.ts.wubie == 2);
        days.insert(l.ts.day);
    }
    EXPECT_EQ(days.size(), 2u);
    EXPECT_EQ(e->m_LiantangCourse.GetCount(), 4);
    // 5 minus the 4 lessons placed leaves 1.
    EXPECT_EQ(e->m_Xuanke.GetAt(0).num, 1);
    EXPECT_EQ(e->m_Progress.placed.load(), 4);

    // A whole run unlocks them at its end; the fifth lesson goes to the ordinary phase and
    // the class's two self-study lessons to theirs.
    e->m_Progress.stop = 0;
    // The phase's stop flag and placed count are cleared by hand before the whole run.
    e->m_Progress.placed = 0;
    e->Reset();
    e->Run();
    placed = NewLessons(*e);
    // 4 run lessons, 1 ordinary lesson and the 2 self-study lessons.
    EXPECT_EQ(placed.size(), 7u);
    for (const jgCourseAll& l : placed) EXPECT_EQ(l.lock, 0);
    EXPECT_EQ(e->m_LiantangCourse.GetCount(), 4);
}

TEST(LiantangPhase, RunDirection) {
    struct Case {
        Timeslice start;
        int second;  // period of the second lesson
    };
    // Four morning periods: from period 3 upwards first, from period 2 downwards first.
    for (const Case& c : {Case{Ts(2, 3, 1), 4}, Case{Ts(2, 2, 1), 1}, Case{Ts(2, 4, 1), 3}, Case{Ts(2, 1, 1), 2}}) {
        EngineSchool s;
        s.doc.Liantang("G01", "S01", 1, 2).Xuanke("T01", "G0101", "S01", 2);
        OnlyStart(s, c.start);
        auto e = s.Engine({"G0101"});
        e->ChushiHuaXuanke();
        e->PlaceLiantang();
        const auto placed = NewLessons(*e);
        ASSERT_EQ(placed.size(), 2u);
        std::set<int> periods{placed[0].ts.period, placed[1].ts.period};
        // At the edges the run goes the only way open: from period 4 down to 3, and from period 1
        // up to 2.
        EXPECT_EQ(periods, (std::set<int>{c.start.period, c.second})) << c.start.GetCode();
    }
}

TEST(LiantangPhase, ShortRunIsRolledBack) {
    EngineSchool s;
    s.doc.Liantang("G01", "S01", 1, 3).Xuanke("T01", "G0101", "S01", 3);
    // G0101's own lesson at period 3 blocks the upward side of the start.
    s.doc.Lesson("00001", "G0101", "S02", "T02", Ts(2, 3, 1));
    OnlyStart(s, Ts(2, 2, 1));
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    e->PlaceLiantang();
    // Periods 2 and 1 give only two of the three lessons needed, so the partial run is taken back
    // out.
    EXPECT_TRUE(NewLessons(*e).empty());
    EXPECT_EQ(e->m_LiantangCourse.GetCount(), 0);
    // The selection keeps all 3, and nothing counts as placed.
    EXPECT_EQ(e->m_Xuanke.GetAt(0).num, 3);
    EXPECT_EQ(e->m_Progress.placed.load(), 0);
}

TEST(LiantangPhase, UntickedClassesAndLongRunsPlaceNothing) {
    EngineSchool s;
    // The S02 run of five is longer than any half-day of four periods.
    s.doc.Liantang("G01", "S01", 1, 2).Liantang("G01", "S02", 1, 5);
    s.doc.Xuanke("T01", "G0101", "S01", 2).Xuanke("T02", "G0102", "S01", 2).Xuanke("T02", "G0101", "S02", 5);
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    e->PlaceLiantang();
    const auto placed = NewLessons(*e);
    // G0102 is not ticked, so only G0101's S01 run is placed.
    ASSERT_EQ(placed.size(), 2u);
    for (const jgCourseAll& l : placed) {
        EXPECT_EQ(l.banji, "G0101");
        EXPECT_EQ(l.subject, "S01");
    }
    EXPECT_EQ(e->m_Progress.GetLog(), "");
}

TEST(LiantangPhase, DailyLimitDoesNotSplitARun) {
    EngineSchool s;
    s.doc.Liantang("G01", "S01", 1, 2).Xuanke("T01", "G0101", "S01", 2);
    for (int d = 1; d <= 5; ++d)
        s.doc.Mut().SubjectResDayNum.working.Insert(jgSubjectResDayNum{"G01", "S01", d, 1, 1, 0, 1});
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    e->PlaceLiantang();
    const auto placed = NewLessons(*e);
    ASSERT_EQ(placed.size(), 2u);
    // With a per-day limit set on every day, the two lessons of a run still share one day.
    EXPECT_EQ(placed[0].ts.day, placed[1].ts.day);
}

}  // namespace
