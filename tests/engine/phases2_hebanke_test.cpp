// Combined-class lessons in regular, morning-reading and evening periods.
#include "phases2_fixture.h"

namespace {

class CombinedTest : public Phases2Test {
protected:
    void Base() override {
        doc().Grade("G01").Grade("G02");
        for (const char* c : {"G0101", "G0102", "G0103", "G0104", "G0105", "G0106", "G0201"}) doc().Class(c);
        doc().Subject("S01", 1).Subject("S02", 1).Subject("S03", 1).Subject("R", 1);
        doc().Subject("M", 2).Subject("E01", 3);
        for (const char* t : {"T01", "T02", "T03", "U"}) doc().Teacher(t);
    }
    static int C(int day, int period, int wubie) { return Timeslice{day, period, wubie}.GetCode(); }
};

// 001 (2), 002 (3), 003 (2) go 002, 003, 001, at "正常" in two cycles and at "最快" in one.
TEST_F(CombinedTest, ItemsGoLargestCountFirst) {
    for (int speed : {0, 3}) {
        Fresh();
        doc().Week(1, 0, 4, 4, 0);
        Combined("001", "T01", "S01", 2, {"G0101", "G0102"});
        Combined("002", "T02", "S02", 3, {"G0103", "G0104"});
        Combined("003", "T03", "S03", 2, {"G0105", "G0106"});
        Start({"G0101", "G0102", "G0103", "G0104", "G0105", "G0106"});
        engine->m_nSpeed = speed;
        engine->Run();
        EXPECT_EQ(Placed(), 7) << speed;
        EXPECT_LT(FirstStored("G0103"), FirstStored("G0105")) << speed;
        EXPECT_LT(FirstStored("G0105"), FirstStored("G0101")) << speed;
        ExpectWhole();
    }
}

// Three classes, two lessons: six rows, one per class and slot, sharing everything else.
TEST_F(CombinedTest, OneRowPerMemberClassAtEachSlot) {
    doc().Week(2, 0, 2, 2, 0).RoomType("R01").Room("R0101", 60).Room("R0102", 60);
    Combined("001", "T01", "S01", 2, {"G0101", "G0102", "G0201"}, "R01");
    RunAll({"G0102"});  // one ticked member brings the whole item
    const std::vector<jgCourseAll> a = Added();
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(Placed(), 2);
    EXPECT_EQ(Total(), 2);
    for (const jgCourseAll& l : a) {
        EXPECT_EQ(l.type, 2);
        EXPECT_EQ(l.hebanid, "001");
        EXPECT_EQ(l.teacher, "T01");
        EXPECT_FALSE(l.JiaoshiBanji.empty());
        EXPECT_TRUE(l.ts.wubie == 1 || l.ts.wubie == 2);
    }
    ExpectWhole();
}

TEST_F(CombinedTest, BusyMemberRefusesTheSlot) {
    doc().Week(1, 0, 1, 0, 0);
    Kept(L("G0102", "S02", "T02", Timeslice{1, 1, 1}));
    Combined("001", "T01", "S01", 1, {"G0101", "G0102"});
    RunAll({"G0101", "G0102"});
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(RemainingHebanke("001"), 1);
}

// The shared room is measured against the member with the greatest class ID only.
TEST_F(CombinedTest, RoomSeatsComparedWithTheLastMember) {
    doc().Week(1, 0, 1, 0, 0).RoomType("R01").Room("R0101", 40);
    doc().Class("G0150", 50).Class("G0160", 35);
    Combined("001", "T01", "S01", 1, {"G0150", "G0160"}, "R01");
    RunAll({"G0150"});
    ASSERT_EQ(Added().size(), 2u);
    EXPECT_EQ(Added()[0].JiaoshiBanji, "R0101");
}

// Slot 1: teacher unmarked, G01 avoids it (neutral). Slot 2: teacher and both grades
// avoid it. Slot 3: the teacher prefers it but G02 forbids it.
TEST_F(CombinedTest, CandidateTags) {
    doc().Week(1, 0, 3, 0, 0);
    SubjectTag("G01", "S01", Timeslice{1, 1, 1}, 3);
    TeacherTag("T01", Timeslice{1, 2, 1}, 3);
    SubjectTag("G01", "S01", Timeslice{1, 2, 1}, 3);
    SubjectTag("G02", "S01", Timeslice{1, 2, 1}, 3);
    TeacherTag("T01", Timeslice{1, 3, 1}, 1);
    SubjectTag("G02", "S01", Timeslice{1, 3, 1}, 4);
    Combined("001", "T01", "S01", 1, {"G0101", "G0201"});
    RunAll({"G0101"});
    EXPECT_EQ(SlotsOf("G0101"), std::vector<int>{C(1, 1, 1)});

    Fresh();
    doc().Week(1, 0, 3, 0, 0);
    TeacherTag("T01", Timeslice{1, 3, 1}, 1);
    SubjectTag("G01", "S01", Timeslice{1, 3, 1}, 3);
    Combined("001", "T01", "S01", 1, {"G0101", "G0201"});
    RunAll({"G0101"});
    EXPECT_EQ(SlotsOf("G0101"), std::vector<int>{C(1, 3, 1)});
}

// Regular items never go to morning-reading or evening periods.
TEST_F(CombinedTest, RegularItemsStayInRegularPeriods) {
    doc().Week(1, 1, 1, 0, 1);
    Kept(L("G0101", "S02", "T02", Timeslice{1, 1, 1}));
    Combined("001", "T01", "S01", 1, {"G0101", "G0102"});
    RunAll({"G0101", "G0102"});
    EXPECT_TRUE(Added().empty());
}

// ---- evening ----

TEST_F(CombinedTest, WholeEvenings) {
    doc().Week(2, 0, 0, 0, 2);
    Combined("001", "T01", "E01", 3, {"G0101", "G0102"});
    Combined("002", "T02", "E01", 1, {"G0103", "G0104"});
    RunAll({"G0101", "G0103"});
    const std::vector<int> slots = SlotsOf("G0101");
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0] / 100, slots[1] / 100);
    EXPECT_EQ(RemainingHebanke("001"), 1);
    EXPECT_TRUE(AddedOf("G0103").empty());
    EXPECT_EQ(Placed(), 2);
    ExpectWhole();
}

// Monday's evening fails at period 2 (the teacher is busy): its period 1 is undone.
TEST_F(CombinedTest, FailedEveningIsUndone) {
    doc().Week(2, 0, 0, 0, 2);
    Kept(L("G0201", "S02", "T01", Timeslice{1, 2, 3}));
    TeacherTag("T01", Timeslice{1, 1, 3}, 1);  // Monday is tried first
    Combined("001", "T01", "E01", 2, {"G0101", "G0102"});
    RunAll({"G0101"});
    EXPECT_EQ(SlotsOf("G0101"), (std::vector<int>{C(2, 1, 3), C(2, 2, 3)}));
    EXPECT_EQ(Placed(), 2);
    EXPECT_EQ(RemainingHebanke("001"), 0);
    ExpectWhole();
}

// Wednesday's second evening period is not held: no whole evening there, nothing at (3, 2, 3).
TEST_F(CombinedTest, WholeEveningsOnlyOnFullySchooledEvenings) {
    doc().Week(3, 0, 0, 0, 2).DropSlot(Timeslice{3, 2, 3});
    Combined("001", "T01", "E01", 6, {"G0101", "G0102"});
    RunAll({"G0101"});
    for (const jgCourseAll& l : Added()) EXPECT_NE(l.ts.day, 3);
    EXPECT_EQ(Placed(), 4);
    EXPECT_EQ(RemainingHebanke("001"), 2);
}

TEST_F(CombinedTest, FreeEveningsTakeSingleSlots) {
    doc().Week(2, 0, 0, 0, 2);
    Combined("001", "T01", "E01", 3, {"G0101", "G0102"});
    Start({"G0101"});
    engine->m_nWanzixi = 0;
    engine->Run();
    EXPECT_EQ(SlotsOf("G0101").size(), 3u);
    EXPECT_EQ(Placed(), 3);
    ExpectWhole();
}

// ---- morning reading ----

TEST_F(CombinedTest, FreeMorningReadingOnlyAtMorningReadingSlots) {
    doc().Week(2, 1, 1, 1, 1);
    Combined("001", "T01", "M", 2, {"G0101", "G0102"});
    Start({"G0101"});
    engine->m_nZaodu = 0;
    engine->Run();
    ASSERT_EQ(SlotsOf("G0101").size(), 2u);
    for (const jgCourseAll& l : Added()) EXPECT_EQ(l.ts.wubie, 0);
    ExpectWhole();
}

// H09 (R by T01 for G0101 and G0102) stands in period 1 of Monday and Wednesday; M is
// linked to R. With the link option both morning-reading calls use the linked placer.
TEST_F(CombinedTest, LinkedMorningReading) {
    struct Case {
        const char* name;
        std::vector<std::string> classes;
        const char* teacher;
        bool link;
        int storedMornum;
        std::vector<int> slots;
        bool wednesdayReadingHeld = true;
    };
    const std::vector<Case> cases = {
        {"matching", {"G0101", "G0102"}, "T01", true, 1, {C(1, 1, 0), C(3, 1, 0)}},
        {"three classes", {"G0101", "G0102", "G0103"}, "T01", true, 1, {}},
        {"other teacher", {"G0101", "G0102"}, "U", true, 1, {}},
        {"no link", {"G0101", "G0102"}, "T01", false, 1, {}},
        {"stored mornum 0", {"G0101", "G0102"}, "T01", true, 0, {}},
        {"Wednesday reading not held", {"G0101", "G0102"}, "T01", true, 1, {C(1, 1, 0)}, false},
    };
    for (const Case& c : cases) {
        Fresh();
        doc().Week(5, 1, 1, 0, 0);
        doc().Mut().storedSchool.info.mornum = c.storedMornum;
        if (!c.wednesdayReadingHeld) doc().DropSlot(Timeslice{3, 1, 0});
        if (c.link) doc().ZhengkeZaodu("R", "M");
        Combined("H09", "T01", "R", 2, {"G0101", "G0102"});
        for (int day : {1, 3})
            for (const char* k : {"G0101", "G0102"}) {
                jgCourseAll l = L(k, "R", "T01", Timeslice{day, 1, 1}, 2);
                l.hebanid = "H09";
                Kept(l);
            }
        Combined("H01", c.teacher, "M", 2, c.classes);
        RunAll({"G0101"});
        EXPECT_EQ(SlotsOf("G0101"), c.slots) << c.name;
        ExpectWhole();
    }
}

TEST_F(CombinedTest, NoMorningReadingPeriodsNoMorningReadingLessons) {
    doc().Week(1, 0, 1, 0, 0);
    Combined("001", "T01", "M", 1, {"G0101", "G0102"});
    for (int link : {0, 1}) {
        Start({"G0101"});
        engine->m_nZaodu = link;
        engine->Run();
        EXPECT_TRUE(Added().empty());
    }
}

// Evening items go by count, largest first.
TEST_F(CombinedTest, EveningItemsByCount) {
    doc().Week(3, 0, 0, 0, 1);
    Combined("001", "T01", "E01", 1, {"G0101", "G0102"});
    Combined("002", "T02", "E01", 3, {"G0103", "G0104"});
    RunAll({"G0101", "G0103"});
    EXPECT_LT(FirstStored("G0103"), FirstStored("G0101"));
    EXPECT_EQ(Placed(), 4);
}

// Morning-reading items go by feasible slots of every half-day minus count, fewest first:
// T01 is forbidden in both regular periods, so 001 has the fewer feasible slots.
TEST_F(CombinedTest, MorningReadingItemsByFeasibleSlotsMinusCount) {
    doc().Week(1, 2, 2, 0, 0);
    TeacherTag("T01", Timeslice{1, 1, 1}, 4);
    TeacherTag("T01", Timeslice{1, 2, 1}, 4);
    Combined("001", "T01", "M", 1, {"G0101", "G0102"});
    Combined("002", "T02", "M", 1, {"G0103", "G0104"});
    Start({"G0101", "G0103"});
    engine->m_nZaodu = 0;
    engine->Run();
    EXPECT_LT(FirstStored("G0101"), FirstStored("G0103"));
    EXPECT_EQ(Placed(), 2);
}

// A stop raised while an item is being placed ends the phase before the next item; the
// item whose turn had begun places all it can.
TEST_F(CombinedTest, StopEndsThePhaseBetweenItems) {
    doc().Week(1, 0, 4, 0, 0);
    Combined("001", "T01", "S01", 3, {"G0101", "G0102"});
    Combined("002", "T02", "S02", 2, {"G0103", "G0104"});
    Start({"G0101", "G0103"});
    engine->onStored = [this](const jgCourseAll&) { engine->m_Progress.stop = 1; };
    engine->Run();
    EXPECT_EQ(SlotsOf("G0101").size(), 3u);
    EXPECT_TRUE(AddedOf("G0103").empty());
    EXPECT_EQ(Placed(), 3);
    ExpectWhole();
}

}  // namespace
