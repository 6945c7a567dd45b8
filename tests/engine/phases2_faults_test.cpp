// Lesson ids running out inside the combined-class and odd/even-week phases: a lesson is
// written whole or not at all, and only stored lessons are counted.
#include "phases2_fixture.h"
#include "platform/format.h"

namespace {

class IdsRunOutTest : public Phases2Test {
protected:
    void Base() override {
        doc().Grade("G01").Class("G0101").Class("G0102");
        doc().Subject("S01", 1).Subject("S02", 1).Teacher("T01").Teacher("T02");
    }
    // Uses every lesson id below 99997 with lessons of a class no run ticks, so three ids
    // are left. Each insert lands at the end of every order.
    void UseAllButThreeIds() {
        for (int n = 0; n < 99997; ++n) {
            jgCourseAll l;
            l.id = FormatZeroPadded(n, 5);
            l.banji = "ZZZ99";
            l.subject = "ZZZ";
            l.teacher = "F" + l.id;
            l.JiaoshiBanji = "F" + l.id;
            l.ts = Timeslice{9, 1, 1};
            l.type = 1;
            doc().Lesson(l);
        }
    }
    void ExpectCountsHonest() {
        EXPECT_EQ(Total() - Placed(), RemainingHebanke("001") + RemainingDanshuangke("D01"));
        EXPECT_EQ(engine->m_Progress.stop.load(), 1);
        ExpectWhole();
    }
};

// Two members, two lessons, three ids: the second lesson's first row is taken back.
TEST_F(IdsRunOutTest, CombinedLessonWholeOrNotAtAll) {
    doc().Week(1, 0, 2, 0, 0);
    Combined("001", "T01", "S01", 2, {"G0101", "G0102"});
    UseAllButThreeIds();
    RunAll({"G0101"});
    EXPECT_EQ(Added().size(), 2u);
    EXPECT_EQ(Placed(), 1);
    EXPECT_EQ(RemainingHebanke("001"), 1);
    ExpectCountsHonest();
}

// The run of two fails at its second slot and is taken back whole; the single placer then
// stores one lesson and fails at the next.
TEST_F(IdsRunOutTest, OddEvenLessonWholeOrNotAtAll) {
    doc().Week(1, 0, 2, 0, 0);
    OddEven("D01", "G0101", 2, "S01", "T01", "S02", "T02");
    UseAllButThreeIds();
    RunAll({"G0101"});
    EXPECT_EQ(Added().size(), 2u);
    EXPECT_EQ(Placed(), 1);
    EXPECT_EQ(RemainingDanshuangke("D01"), 1);
    ExpectCountsHonest();
}

// Items the preparation does not produce are skipped, and stay counted in total: an
// odd/even item with a subject the school lacks, a combined item without member classes.
TEST_F(IdsRunOutTest, IncompleteItemsAreSkipped) {
    doc().Week(1, 1, 2, 0, 1);
    OddEven("D01", "G0101", 1, "S01", "T01", "S99", "T02");
    Prepare({"G0101"});
    engine->m_Hebanke.InsertT(jgHebankeT{"001", "T01", "S01", 2, 0, ""});
    for (void (CoursePaike::*phase)() : {&CoursePaike::PlaceHebankeZhengke, &CoursePaike::PlaceDanshuangkeZhengke,
                                         &CoursePaike::PlaceHebankeZaodu, &CoursePaike::PlaceHebankeWanzixi,
                                         &CoursePaike::PlaceDanshuangkeWanzixi})
        EXPECT_NO_THROW((engine.get()->*phase)());
    EXPECT_NO_THROW(engine->PlaceDanshuangkeZaodu(0));
    EXPECT_NO_THROW(engine->PlaceDanshuangkeZaodu(1));
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(Total(), 1);
    EXPECT_EQ(RemainingHebanke("001"), 2);
    EXPECT_EQ(RemainingDanshuangke("D01"), 1);
}

}  // namespace
