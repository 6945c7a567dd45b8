// Ordinary lessons of regular, evening and morning-reading periods.
#include <gtest/gtest.h>

#include <set>

#include "engine/engine_fixture.h"
#include "support/scripted_host.h"

namespace {

// Lessons the engine added: rows of the work document whose id is absent from the engine's
// kept-course table.
std::vector<jgCourseAll> NewLessons(const CoursePaike& e) {
    std::vector<jgCourseAll> out;
    for (const jgCourseAll& l : LessonsOf(*e.m_pWorkDoc))
        if (e.m_KeptCourse.FindById(l.id) < 0) out.push_back(l);
    return out;
}

// Each case gives the days visited from the random start for one num: num 1 visits one day, num 2
// two days, num 3 and 9 all five; the list always holds 40 entries, eight regular slots per day
// over five days.
TEST(PutongkeCandidates, SpreadOverTheWeekFromARandomStart) {
    struct Case {
        int num;
        std::vector<int> days;  // visited days, in the order tried
    };
    // Start position 3 (the fourth weekday).
    for (const Case& c : {Case{2, {4, 1}}, Case{3, {4, 5, 1, 2, 3}}, Case{1, {4}}, Case{9, {4, 5, 1, 2, 3}}}) {
        EngineSchool s;
        auto e = s.Engine({});
        auto r = std::make_unique<ScriptedRandom>(std::vector<int>{0, 3});
        ScriptedRandom* rnd = r.get();
        e->SetRandom(std::move(r));
        std::vector<TIMESLICE_INT> list;
        e->BuildPutongkeKejie(jgTeacherXuanke{"T01", "G0101", "S01", c.num}, list);
        // The builder reseeds exactly once per call.
        EXPECT_EQ(rnd->seeds.size(), 1u);
        ASSERT_EQ(list.size(), 40u);
        // Walked from the end: eight slots of each visited day, then the other days.
        std::vector<int> tried;
        // Candidates are taken from the back, so reading backwards and merging runs of equal days
        // gives the order in which days are tried.
        for (int i = 39; i >= 0; --i) {
            const int day = list[static_cast<std::size_t>(i)].ts.day;
            if (tried.empty() || tried.back() != day) tried.push_back(day);
        }
        // Only the leading visited days are compared; the order of the remaining days is left
        // open.
        std::vector<int> visited(tried.begin(), tried.begin() + static_cast<long>(c.days.size()));
        EXPECT_EQ(visited, c.days) << c.num;
        // The trailing eight entries per visited day must all be regular-period slots, wubie 1 or
        // 2.
        for (int i = 39; i >= 40 - 8 * static_cast<int>(c.days.size()); --i)
            EXPECT_TRUE(list[static_cast<std::size_t>(i)].ts.wubie == 1 || list[static_cast<std::size_t>(i)].ts.wubie == 2);
    }
}

// Each day tags S01 preferred (1) at period 3, avoided (3) at period 1, fixed (2) at period 2 and
// forbidden (4) at period 4; dropping the fixed and forbidden slots leaves 8 - 2 = 6 candidates
// per day, 30 in all. From day 1, its preferred period 3 is tried first, then its four unmarked
// afternoon slots, the avoided period 1 sixth from the end, and day 2's preferred slot next.
TEST(PutongkeCandidates, TagsOrderEachVisitedDay) {
    EngineSchool s;
    for (int d = 1; d <= 5; ++d) {
        s.doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"G01", "S01", Ts(d, 3, 1), 1});
        s.doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"G01", "S01", Ts(d, 1, 1), 3});
        s.doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"G01", "S01", Ts(d, 2, 1), 2});
        s.doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"G01", "S01", Ts(d, 4, 1), 4});
    }
    auto e = s.Engine({});
    e->SetRandom(std::make_unique<ScriptedRandom>(std::vector<int>{0, 0}));
    std::vector<TIMESLICE_INT> list;
    e->BuildPutongkeKejie(jgTeacherXuanke{"T01", "G0101", "S01", 5}, list);
    ASSERT_EQ(list.size(), 30u);  // 不可排 and 一定排 periods are no candidates
    EXPECT_EQ(list.back().ts, Ts(1, 3, 1));
    EXPECT_EQ(list[list.size() - 6].ts, Ts(1, 1, 1));
    EXPECT_EQ(list[list.size() - 7].ts, Ts(2, 3, 1));
}

// num 0 empties a prefilled list rather than leaving it; then a week of zero days lets a whole run
// end with nothing placed and running cleared.
TEST(PutongkeCandidates, NothingToSpread) {
    EngineSchool s;
    auto e = s.Engine({});
    std::vector<TIMESLICE_INT> list{{Ts(1, 1, 1), 0}};
    e->BuildPutongkeKejie(jgTeacherXuanke{"T01", "G0101", "S01", 0}, list);
    EXPECT_TRUE(list.empty());
    s.doc.Week(0, 1, 4, 4, 2);
    s.doc.Xuanke("T01", "G0101", "S01", 3);
    auto e2 = s.Engine({"G0101"});
    e2->Run();
    EXPECT_EQ(e2->m_Progress.placed.load(), 0);
    EXPECT_EQ(e2->m_Progress.running.load(), 0);
}

// A consecutive run grows from its start slot inside the half-day; the cases fix which neighbour
// it takes for each half-day length and start. With both neighbours busy the lone first lesson is
// rolled back, and with num 9 the run stops at the fourth period, so num drops from 9 to 5.
TEST(PutongkeLianpai, RunDirectionsAndRollBack) {
    struct Case {
        int mornum;
        int start;
        std::set<int> busy;  // periods of the class already taken
        int num;
        std::set<int> want;
    };
    const Case cases[] = {
        {4, 3, {}, 2, {3, 4}}, {4, 2, {}, 2, {1, 2}}, {5, 3, {}, 2, {2, 3}},
        {4, 3, {2, 4}, 2, {}},  // no neighbour: rolled back
        {4, 2, {}, 9, {1, 2, 3, 4}},  // a run grows to the end of the half-day
    };
    for (const Case& c : cases) {
        EngineSchool s;
        // Only morning regular periods, c.mornum of them, so the half-day edge lies at period
        // c.mornum.
        s.doc.Week(5, 0, c.mornum, 0, 0);
        s.doc.Xuanke("T01", "G0101", "S01", c.num);
        int id = 0;
        // Busy lessons go on day 2, the day every start slot uses.
        for (int p : c.busy) s.doc.Lesson("0000" + std::to_string(id++), "G0101", "S02", "T02", Ts(2, p, 1));
        auto e = s.Engine({"G0101"});
        e->ChushiHuaXuanke();
        jgTeacherXuanke sel = e->m_Xuanke.GetAt(0);
        e->PlacePutongkeLianpai(sel, {{Ts(2, c.start, 1), 0}});
        std::set<int> got;
        for (const jgCourseAll& l : NewLessons(*e)) got.insert(l.ts.period);
        EXPECT_EQ(got, c.want) << c.mornum << " " << c.start;
        EXPECT_EQ(e->m_Progress.placed.load(), static_cast<int>(c.want.size()));
        // The selection passed in is updated: its num falls by exactly the lessons kept.
        EXPECT_EQ(sel.num, c.num - static_cast<int>(c.want.size()));
    }
}

// Nine lessons, three per selection; both speeds must place all of them, and drained selections
// are gone from m_Xuanke.
TEST(PutongkePhase, SpeedZeroAndThreePlaceEverything) {
    for (int speed : {0, 3}) {
        EngineSchool s;
        s.doc.Xuanke("T01", "G0101", "S01", 3).Xuanke("T02", "G0101", "S02", 3).Xuanke("T01", "G0102", "S02", 3);
        auto e = s.Engine({"G0101", "G0102"});
        e->m_nSpeed = speed;
        e->m_nSubjectDay = 3;
        e->m_nTeacherDay = 2;
        e->ChushiHuaXuanke();
        e->PlacePutongkeZhengke();
        EXPECT_EQ(e->m_Progress.placed.load(), 9) << speed;
        EXPECT_EQ(e->m_Xuanke.GetCount(), 0);
    }
}

// R01 has a 30-seat and a 50-seat room while R02 has none: all three S01 lessons take R0102, and
// no S02 lesson is placed at all.
TEST(PutongkePhase, RoomOfTheCourseType) {
    EngineSchool s;
    s.doc.RoomType("R01").Room("R0101", 30).Room("R0102", 50).RoomType("R02");
    s.doc.Mut().GradeXuanke.working.Update(jgGradeXuanke{"G01", "S01", 2, "R01"});
    s.doc.Mut().GradeXuanke.working.Update(jgGradeXuanke{"G01", "S02", 2, "R02"});
    s.doc.Xuanke("T01", "G0101", "S01", 3).Xuanke("T02", "G0101", "S02", 2);
    auto e = s.Engine({"G0101"});
    e->Run();
    int s01 = 0;
    for (const jgCourseAll& l : NewLessons(*e)) {
        if (l.type == 4) continue;  // self-study
        EXPECT_EQ(l.subject, "S01");  // S02's type has no room at all
        EXPECT_EQ(l.JiaoshiBanji, "R0102");
        ++s01;
    }
    EXPECT_EQ(s01, 3);
}

TEST(PutongkeWanzixi, WholeEveningsOnlyOnDaysHoldingThem) {
    EngineSchool s;
    // Wednesday loses evening period 2, so only four days can hold a whole two-period evening.
    s.doc.DropSlot(Ts(3, 2, 3));
    s.doc.Xuanke("T01", "G0101", "S04", 5).Xuanke("T02", "G0102", "S04", 10);
    auto e = s.Engine({"G0101", "G0102"});
    e->ChushiHuaXuanke();
    e->PlacePutongkeWanzixi();
    int a = 0, b = 0;
    for (const jgCourseAll& l : NewLessons(*e)) {
        EXPECT_EQ(l.ts.wubie, 3);
        EXPECT_NE(l.ts.day, 3);
        (l.banji == "G0101" ? a : b)++;
    }
    EXPECT_EQ(a, 4);  // two whole evenings; the fifth lesson stays
    EXPECT_EQ(b, 8);  // four days hold both evening periods
    EXPECT_EQ(e->m_Progress.placed.load(), 12);
    // Left over: 5 - 4 = 1 for G0101 and 10 - 8 = 2 for G0102.
    EXPECT_EQ(SumNum(e->m_Xuanke), 3);
}

// With m_nWanzixi 0 evening lessons go one slot at a time, so an odd count of 3 is placed in full.
TEST(PutongkeWanzixi, AnyEveningWithOptionZero) {
    EngineSchool s;
    s.doc.Xuanke("T01", "G0101", "S04", 3);
    auto e = s.Engine({"G0101"});
    e->m_nWanzixi = 0;
    e->m_nSpeed = 0;
    e->ChushiHuaXuanke();
    e->PlacePutongkeWanzixi();
    EXPECT_EQ(NewLessons(*e).size(), 3u);
}

// S03 is linked to S01. Of the five first-period S01 rows only Monday's and Tuesday's yield a
// linked lesson: Wednesday has no reading period, Thursday's row has another teacher, and Friday's
// is an odd/even half of type 3.
TEST(PutongkeZaodu, LinkedPassFollowsTheFirstMorningLesson) {
    EngineSchool s;
    s.doc.Week(5, 2, 4, 4, 2);
    s.doc.DropSlot(Ts(3, 1, 0));
    s.doc.ZhengkeZaodu("S01", "S03");
    s.doc.Xuanke("T01", "G0101", "S03", 4);
    s.doc.Lesson("00001", "G0101", "S01", "T01", Ts(1, 1, 1));
    s.doc.Lesson("00002", "G0101", "S01", "T01", Ts(2, 1, 1));
    s.doc.Lesson("00003", "G0101", "S01", "T01", Ts(3, 1, 1));  // no reading period that day
    s.doc.Lesson("00004", "G0101", "S01", "T02", Ts(4, 1, 1));  // another teacher
    jgCourseAll odd;
    odd.id = "00005";
    odd.banji = "G0101";
    odd.subject = "S01";
    odd.teacher = "T01";
    odd.ts = Ts(5, 1, 1);
    odd.type = 3;
    odd.DanshuangID = "D01";
    odd.ds = 1;
    s.doc.Lesson(odd);
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    e->PlacePutongkeZaodu(1);
    auto placed = NewLessons(*e);
    ASSERT_EQ(placed.size(), 2u);
    std::set<int> codes{placed[0].ts.GetCode(), placed[1].ts.GetCode()};
    EXPECT_EQ(codes, (std::set<int>{101, 201}));
    // The free pass places the other two, and the selection leaves m_Xuanke.
    e->PlacePutongkeZaodu(0);
    EXPECT_EQ(NewLessons(*e).size(), 4u);
    EXPECT_EQ(e->m_Xuanke.GetCount(), 0);
}

TEST(PutongkeZaodu, NoReadingPeriodsNoLessons) {
    EngineSchool s;
    s.doc.Week(5, 0, 4, 4, 2);
    s.doc.Xuanke("T01", "G0101", "S03", 2);
    auto e = s.Engine({"G0101"});
    e->Run();
    // Without reading periods S03 stays unplaced; only self-study rows of type 4 are added.
    for (const jgCourseAll& l : NewLessons(*e)) EXPECT_EQ(l.type, 4);  // self-study only
}

// All ids but a few taken by filler lessons of an unticked class: the run logs one line
// per lesson not stored, stops, shows nothing and counts only stored lessons.
TEST(IdExhaustion, LoggedCountedHonestlyAndSilent) {
    // host.messages must stay empty at the end: the run shows nothing.
    ScriptedHost host;
    host.Install();
    EngineSchool s;
    FillLessonIds(s.doc, 99995);
    s.doc.Xuanke("T01", "G0101", "S01", 4).Xuanke("T02", "G0101", "S02", 4);
    // A consecutive-lesson rule for S01 feeds m_LiantangCourse, checked at the end.
    s.doc.Liantang("G01", "S01", 2, 2);
    s.doc.SetHost(&host);
    auto e = s.Engine({"G0101"});
    e->Run();
    const std::string log = e->m_Progress.GetLog();
    const std::string line = "\r\n写入课程失败:ID资源不够,请保存数据后再试试.";
    int failures = 0;
    // Counts each occurrence of the failure line; at least one lesson must have failed to store.
    for (std::size_t p = log.find(line); p != std::string::npos; p = log.find(line, p + 1)) ++failures;
    EXPECT_GE(failures, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(e->m_Progress.placed.load(), 5);
    EXPECT_EQ(static_cast<int>(NewLessons(*e).size()), 5);
    // Each lesson not stored is still counted in the regular or self-study pool, so total minus
    // placed equals their num sum.
    EXPECT_EQ(e->m_Progress.total.load() - e->m_Progress.placed.load(),
              SumNum(e->m_Xuanke) + SumNum(e->m_ZixiXuanke));
    // Only stored lessons entered the consecutive table; they end unlocked.
    for (int i = 0; i < e->m_LiantangCourse.GetCount(); ++i) {
        const std::string& id = e->m_LiantangCourse.GetAtById(i).id;
        const int w = e->m_pWorkDoc->Data().CourseAll.working.FindById(id);
        ASSERT_GE(w, 0);
        EXPECT_EQ(e->m_pWorkDoc->Data().CourseAll.working.GetAtById(w).lock, 0);
    }
    EXPECT_EQ(e->m_Progress.running.load(), 0);
    // The id failure raised stop, and the run still cleared running.
    EXPECT_EQ(e->m_Progress.stop.load(), 1);
}

// With one id left a run's first lesson is stored and the next one is not: the run is
// rolled back like a refused one (which frees the id again), and nothing is counted.
TEST(IdExhaustion, RunCutShortByIdsIsRolledBack) {
    EngineSchool s;
    FillLessonIds(s.doc, 99999);
    s.doc.Xuanke("T01", "G0101", "S01", 2);
    auto e = s.Engine({"G0101"});
    e->ChushiHuaXuanke();
    jgTeacherXuanke sel = e->m_Xuanke.GetAt(0);
    // Two start slots, each for a run of two; neither run completes.
    e->PlacePutongkeLianpai(sel, {{Ts(2, 1, 1), 0}, {Ts(3, 3, 1), 0}});
    EXPECT_TRUE(NewLessons(*e).empty());
    EXPECT_EQ(sel.num, 2);
    // Both the local selection and the engine's entry keep num 2.
    EXPECT_EQ(e->m_Xuanke.GetAt(0).num, 2);
    EXPECT_EQ(e->m_Progress.placed.load(), 0);
    EXPECT_EQ(e->m_Progress.stop.load(), 1);
    const std::string log = e->m_Progress.GetLog();
    // One line per lesson not stored: the first run's upward step, the second run's
    // upward and downward steps.
    const std::string line = "\r\n写入课程失败:ID资源不够,请保存数据后再试试.";
    EXPECT_EQ(log, line + line + line);
}

}  // namespace
