// Self-study lessons: the last pass of a run.
#include "phases2_fixture.h"

namespace {

class SelfStudyTest : public Phases2Test {
protected:
    void Base() override {
        doc().Grade("G01").Grade("G02");
        doc().Class("G0101", 25).Class("G0102", 45).Class("G0103").Class("G0201");
        doc().Subject("S01", 1).Subject("Z01", 4).Subject("Z02", 4);
        doc().Teacher("T01");
    }
    static int C(int day, int period, int wubie) { return Timeslice{day, period, wubie}.GetCode(); }
};

// A: 5 feasible slots, 4 lessons (value 1); B: 10 feasible, 2 lessons (value 8). A goes first.
TEST_F(SelfStudyTest, FewestSpareSlotsFirst) {
    doc().Week(2, 0, 5, 0, 0);
    doc().GradeCourse("G01", "Z01", 4).GradeCourse("G02", "Z02", 2);
    for (int p = 1; p <= 5; ++p) SubjectTag("G01", "Z01", Timeslice{2, p, 1}, 4);
    RunAll({"G0101", "G0201"});
    EXPECT_EQ(AddedOf("G0101").size(), 4u);
    EXPECT_EQ(AddedOf("G0201").size(), 2u);
    EXPECT_LT(FirstStored("G0101"), FirstStored("G0201"));
    for (const jgCourseAll& l : Added()) {
        EXPECT_EQ(l.type, 4);
        EXPECT_EQ(l.teacher, "");
    }
    EXPECT_EQ(Placed(), 6);
}

// Preferred first, then unmarked, avoided last; fixed and forbidden slots never (the
// fixed-lesson phase owns the fixed ones); any half-day.
TEST_F(SelfStudyTest, SlotTagsOrderTheCandidates) {
    doc().Week(1, 1, 2, 0, 2);
    doc().GradeCourse("G01", "Z01", 4);
    SubjectTag("G01", "Z01", Timeslice{1, 1, 0}, 3);
    SubjectTag("G01", "Z01", Timeslice{1, 1, 1}, 2);
    SubjectTag("G01", "Z01", Timeslice{1, 2, 1}, 1);
    SubjectTag("G01", "Z01", Timeslice{1, 2, 3}, 4);
    Prepare({"G0101"});
    engine->PlaceZixi();
    EXPECT_EQ(SlotsOf("G0101"), (std::vector<int>{C(1, 2, 1), C(1, 1, 3), C(1, 1, 0)}));
    EXPECT_EQ(Placed(), 3);
}

// Rooms in ID order: the lowest-numbered free room big enough. No room type, no room.
TEST_F(SelfStudyTest, Rooms) {
    doc().Week(1, 0, 1, 0, 0).RoomType("R01").Room("R0101", 30).Room("R0102", 60);
    doc().GradeCourse("G01", "Z01", 1, "R01").GradeCourse("G02", "Z02", 1);
    RunAll({"G0101", "G0102", "G0201"});
    ASSERT_EQ(AddedOf("G0101").size(), 1u);
    ASSERT_EQ(AddedOf("G0102").size(), 1u);
    ASSERT_EQ(AddedOf("G0201").size(), 1u);
    EXPECT_EQ(AddedOf("G0101")[0].JiaoshiBanji, "R0101");
    EXPECT_EQ(AddedOf("G0102")[0].JiaoshiBanji, "R0102");
    EXPECT_EQ(AddedOf("G0201")[0].JiaoshiBanji, "");
}

TEST_F(SelfStudyTest, BusySlotNeverUsed) {
    doc().Week(1, 0, 2, 0, 0);
    doc().GradeCourse("G01", "Z01", 2);
    Kept(L("G0101", "S01", "T01", Timeslice{1, 1, 1}));
    RunAll({"G0101"});
    EXPECT_EQ(SlotsOf("G0101"), std::vector<int>{C(1, 2, 1)});
    EXPECT_EQ(Placed(), 1);
    EXPECT_EQ(Total(), 2);
}

TEST_F(SelfStudyTest, StopBeforeThePassSkipsIt) {
    doc().Week(1, 0, 2, 0, 0);
    doc().GradeCourse("G01", "Z01", 2);
    Prepare({"G0101"});
    engine->m_Progress.stop = 1;
    engine->PlaceZixi();
    EXPECT_TRUE(Added().empty());
    engine->m_Progress.stop = 0;
    engine->PlaceZixi();
    EXPECT_EQ(Added().size(), 2u);
}

}  // namespace
