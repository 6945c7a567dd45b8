// Odd/even-week lessons in regular, evening and morning-reading periods.
#include "phases2_fixture.h"

namespace {

class OddEvenTest : public Phases2Test {
protected:
    void Base() override {
        doc().Grade("G01").Class("G0101").Class("G0102").Class("G0103");
        for (const char* s : {"S01", "S02", "S03", "S04", "S05", "S06"}) doc().Subject(s, 1);
        doc().Subject("M01", 2).Subject("M02", 2).Subject("E01", 3).Subject("E02", 3);
        for (const char* t : {"T01", "T02", "T03", "T04", "T05", "T06", "X", "Y", "W"}) doc().Teacher(t);
    }
    static int C(int day, int period, int wubie) { return Timeslice{day, period, wubie}.GetCode(); }
};

// Items A, B, C with scores 5, 3, 5 over eight regular slots go B, C, A.
TEST_F(OddEvenTest, ItemsGoByFeasibleSlotsMinusCountOnce) {
    doc().Week(1, 0, 4, 4, 0);
    OddEven("D01", "G0101", 3, "S01", "T01", "S02", "T02");
    OddEven("D02", "G0102", 5, "S03", "T03", "S04", "T04");
    OddEven("D03", "G0103", 3, "S05", "T05", "S06", "T06");
    RunAll({"G0101", "G0102", "G0103"});
    EXPECT_EQ(Placed(), 11);
    EXPECT_EQ(AddedOf("G0102").size(), 10u);
    EXPECT_LT(FirstStored("G0102"), FirstStored("G0103"));
    EXPECT_LT(FirstStored("G0103"), FirstStored("G0101"));
    for (const jgCourseAll& l : Added()) {
        EXPECT_EQ(l.type, 3);
        EXPECT_TRUE(l.ts.wubie == 1 || l.ts.wubie == 2);
    }
    ExpectWhole();
}

// The regular phase takes an item by any half of a regular subject; the other half goes
// along. An item of two morning-reading halves waits for its own phase.
TEST_F(OddEvenTest, RegularPhaseTakesItemsByAnyRegularHalf) {
    doc().Week(1, 0, 2, 0, 0);
    OddEven("D01", "G0101", 1, "M01", "T01", "S01", "T02");  // M01 is the first half in table order
    OddEven("D02", "G0102", 1, "M01", "T03", "M02", "T04");
    RunAll({"G0101", "G0102"});
    ASSERT_EQ(AddedOf("G0101").size(), 2u);
    EXPECT_EQ(AddedOf("G0101")[0].ts.wubie, 1);
    EXPECT_TRUE(AddedOf("G0102").empty());
    EXPECT_EQ(Placed(), 1);
    ExpectWhole();
}

// X teaches the odd half in one class and the even half in another at the one slot.
TEST_F(OddEvenTest, OddAndEvenHalvesOfOneTeacherShareASlot) {
    doc().Week(1, 0, 1, 0, 0);
    OddEven("D01", "G0101", 1, "S01", "X", "S02", "Y");
    OddEven("D02", "G0102", 1, "S03", "T03", "S04", "X");
    RunAll({"G0101", "G0102"});
    EXPECT_EQ(Placed(), 2);
    EXPECT_EQ(Added().size(), 4u);
    ExpectWhole();
}

TEST_F(OddEvenTest, TwoItemsOfOneClassNeverShareASlot) {
    doc().Week(1, 0, 1, 0, 0);
    OddEven("D01", "G0101", 1, "S01", "T01", "S02", "T02");
    OddEven("D02", "G0101", 1, "S03", "T03", "S04", "T04");
    RunAll({"G0101"});
    EXPECT_EQ(Placed(), 1);
    EXPECT_EQ(Added().size(), 2u);
    ExpectWhole();
}

// Only the odd half needs a room; the even half has no teacher and gets only the class,
// subject and room checks.
TEST_F(OddEvenTest, RoomsGoOnlyToHalvesThatNeedThem) {
    doc().Week(1, 0, 1, 0, 0).RoomType("R01").Room("R0101", 50);
    doc().GradeCourse("G01", "S01", 1, "R01");
    OddEven("D01", "G0101", 1, "S01", "T01", "S02", "");
    RunAll({"G0101"});
    const std::vector<jgCourseAll> a = AddedOf("G0101");
    ASSERT_EQ(a.size(), 2u);
    for (const jgCourseAll& l : a) {
        if (l.ds == 1) {
            EXPECT_EQ(l.JiaoshiBanji, "R0101");
        } else {
            EXPECT_EQ(l.JiaoshiBanji, "");
            EXPECT_EQ(l.teacher, "");
        }
    }
}

TEST_F(OddEvenTest, HalvesOfOneRoomTypeShareTheOneFreeRoom) {
    doc().Week(1, 0, 1, 0, 0).RoomType("R01").Room("R0101", 50);
    doc().GradeCourse("G01", "S01", 1, "R01").GradeCourse("G01", "S02", 1, "R01");
    OddEven("D01", "G0101", 1, "S01", "T01", "S02", "T02");
    RunAll({"G0101"});
    const std::vector<jgCourseAll> a = AddedOf("G0101");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].JiaoshiBanji, "R0101");
    EXPECT_EQ(a[1].JiaoshiBanji, "R0101");
}

// A run from period 2 of four grows downwards first, from period 3 upwards first.
TEST_F(OddEvenTest, RunDirectionsFollowTheHalfOfTheHalfDay) {
    struct Case {
        int start;
        std::vector<int> slots;
    };
    for (const Case& c : {Case{2, {C(1, 2, 1), C(1, 1, 1), C(1, 3, 1)}}, Case{3, {C(1, 3, 1), C(1, 4, 1), C(1, 2, 1)}}}) {
        Fresh();
        doc().Week(1, 0, 4, 0, 0);
        SubjectTag("G01", "S01", Timeslice{1, c.start, 1}, 1);
        OddEven("D01", "G0101", 3, "S01", "T01", "S02", "T02");
        RunAll({"G0101"});
        EXPECT_EQ(SlotsOf("G0101"), c.slots) << "start " << c.start;
        EXPECT_EQ(Placed(), 3);
    }
}

// Neighbours refused: each run of one is taken back and the single placer fills in.
TEST_F(OddEvenTest, LoneSlotOfARunIsTakenBack) {
    doc().Week(1, 0, 4, 0, 0);
    SubjectTag("G01", "S01", Timeslice{1, 2, 1}, 4);
    SubjectTag("G01", "S01", Timeslice{1, 4, 1}, 4);
    OddEven("D01", "G0101", 2, "S01", "T01", "S02", "T02");
    RunAll({"G0101"});
    std::vector<int> slots = SlotsOf("G0101");
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{C(1, 1, 1), C(1, 3, 1)}));
    EXPECT_EQ(AddedOf("G0101").size(), 4u);
    EXPECT_EQ(Placed(), 2);
    ExpectWhole();
}

// The three groups: a preferred slot stands once; a slot that every half marks 2 or 4 for
// subject and teacher is in no group; with an unmarked teacher it is an unmarked candidate.
TEST_F(OddEvenTest, CandidateGroups) {
    doc().Week(1, 0, 4, 0, 0);
    SubjectTag("G01", "S01", Timeslice{1, 1, 1}, 1);
    for (const char* s : {"S01", "S02"}) SubjectTag("G01", s, Timeslice{1, 2, 1}, 4);
    TeacherTag("T01", Timeslice{1, 2, 1}, 2);
    TeacherTag("T02", Timeslice{1, 2, 1}, 2);
    for (const char* s : {"S01", "S02"}) SubjectTag("G01", s, Timeslice{1, 3, 1}, 4);
    TeacherTag("T01", Timeslice{1, 3, 1}, 2);
    SubjectTag("G01", "S02", Timeslice{1, 4, 1}, 3);
    TeacherTag("T01", Timeslice{1, 4, 1}, 3);
    OddEven("D01", "G0101", 1, "S01", "T01", "S02", "T02");
    Prepare({"G0101"});
    std::vector<TIMESLICE_INT> list;
    engine->BuildDanshuangkeKejie("D01", list);
    std::vector<int> codes;
    for (const TIMESLICE_INT& e : list) codes.push_back(e.ts.GetCode());
    // Walked from the end: the preferred slot first; period 3 is unmarked through T02,
    // period 4 (avoided) through S01's missing row; period 2 is in no group.
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes.back(), C(1, 1, 1));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), C(1, 2, 1)), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), C(1, 3, 1)), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), C(1, 4, 1)), 1);
}

// ---- evening ----

TEST_F(OddEvenTest, WholeEveningsOnlyUnderSameTeacher) {
    doc().Week(2, 0, 0, 0, 2);
    OddEven("D01", "G0101", 3, "E01", "T01", "E02", "T02");
    OddEven("D02", "G0102", 1, "E01", "T03", "E02", "T04");
    RunAll({"G0101", "G0102"});
    std::vector<int> slots = SlotsOf("G0101");
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0] / 100, slots[1] / 100);
    EXPECT_TRUE(AddedOf("G0102").empty());
    EXPECT_EQ(Placed(), 2);
    EXPECT_EQ(RemainingDanshuangke("D01"), 1);
    EXPECT_EQ(RemainingDanshuangke("D02"), 1);
    ExpectWhole();
}

TEST_F(OddEvenTest, FreeEveningsPlaceRunsThenSingles) {
    doc().Week(2, 0, 0, 0, 2);
    OddEven("D01", "G0101", 3, "E01", "T01", "E02", "T02");
    Start({"G0101"});
    engine->m_nWanzixi = 0;
    engine->Run();
    EXPECT_EQ(SlotsOf("G0101").size(), 3u);
    EXPECT_EQ(Placed(), 3);
    ExpectWhole();
}

// Wednesday's second evening period is not held: no whole evening there.
TEST_F(OddEvenTest, WholeEveningsOnlyOnFullySchooledEvenings) {
    doc().Week(3, 0, 0, 0, 2).DropSlot(Timeslice{3, 2, 3});
    OddEven("D01", "G0101", 6, "E01", "T01", "E02", "T02");
    RunAll({"G0101"});
    for (const jgCourseAll& l : Added()) EXPECT_NE(l.ts.day, 3);
    EXPECT_EQ(Placed(), 4);
    EXPECT_EQ(RemainingDanshuangke("D01"), 2);
}

// ---- morning reading ----

TEST_F(OddEvenTest, NoMorningReadingPeriodsNoMorningReadingLessons) {
    doc().Week(1, 0, 1, 0, 1);
    OddEven("D01", "G0101", 1, "M01", "T01", "M02", "T02");
    RunAll({"G0101"});
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(Placed(), 0);
}

// The first morning period of Monday holds R1 (X, odd) / R2 (Y, even); M1 and M2 are
// linked to them. Tuesday's morning-reading period is preferred, so a lesson the linked
// pass does not place goes there in the free pass.
TEST_F(OddEvenTest, LinkedMorningReading) {
    struct Case {
        const char* name;
        const char* mondayEvenTeacher;  // "" for an ordinary lesson in period 1
        int expectedDay;
    };
    for (const Case& c : {Case{"matching halves", "Y", 1}, Case{"other even teacher", "W", 2},
                          Case{"ordinary lesson", "", 2}}) {
        Fresh();
        doc().Week(3, 1, 1, 0, 0);
        doc().Subject("R1", 1).Subject("R2", 1).Subject("M1", 2).Subject("M2", 2);
        doc().ZhengkeZaodu("R1", "M1").ZhengkeZaodu("R2", "M2");
        if (*c.mondayEvenTeacher) {
            OddEven("D09", "G0101", 1, "R1", "X", "R2", c.mondayEvenTeacher);
            jgCourseAll odd = L("G0101", "R1", "X", Timeslice{1, 1, 1}, 3);
            odd.DanshuangID = "D09";
            odd.ds = 1;
            jgCourseAll even = L("G0101", "R2", c.mondayEvenTeacher, Timeslice{1, 1, 1}, 3);
            even.DanshuangID = "D09";
            even.ds = 2;
            Kept(odd);
            Kept(even);
        } else {
            Kept(L("G0101", "R1", "X", Timeslice{1, 1, 1}));
        }
        SubjectTag("G01", "M1", Timeslice{2, 1, 0}, 1);
        OddEven("D01", "G0101", 1, "M1", "X", "M2", "Y");
        RunAll({"G0101"});
        const std::vector<int> slots = SlotsOf("G0101");
        ASSERT_EQ(slots.size(), 1u) << c.name;
        EXPECT_EQ(slots[0], C(c.expectedDay, 1, 0)) << c.name;
        ExpectWhole();
    }
}

TEST_F(OddEvenTest, EmptyEveningCandidateListPlacesNothing) {
    doc().Week(1, 0, 1, 0, 0);
    OddEven("D01", "G0101", 2, "E01", "T01", "E02", "T02");
    RunAll({"G0101"});
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(RemainingDanshuangke("D01"), 2);
}

// An item of one lesson skips the run placer; the regular single placer removes the entries
// it tries, the evening one keeps them.
TEST_F(OddEvenTest, PlacersOnTheirOwn) {
    doc().Week(1, 0, 3, 0, 3);
    OddEven("D01", "G0101", 1, "S01", "T01", "S02", "T02");
    OddEven("D02", "G0102", 1, "E01", "T03", "E02", "T04");
    Prepare({"G0101", "G0102"});
    std::vector<TIMESLICE_INT> list;
    engine->BuildDanshuangkeKejie("D01", list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(engine->PlaceDanshuangkeLianpai("D01", list), 0);
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(engine->PlaceDanshuangkeSingle("D01", list), 1);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(SlotsOf("G0101").size(), 1u);

    engine->BuildDanshuangkeWanzixiKejie("D02", list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(engine->PlaceDanshuangkeWanzixiSingle("D02", list), 1);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(SlotsOf("G0102").size(), 1u);
    EXPECT_EQ(Placed(), 2);
    ExpectWhole();
}

}  // namespace
