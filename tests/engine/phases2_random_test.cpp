// Random draws and candidate order of the combined-class, odd/even-week and self-study phases.
#include "engine/candidate_groups.h"
#include "engine/engine_fixture.h"
#include "phases2_fixture.h"

namespace {

TIMESLICE_INT Cand(int period, int key) { return TIMESLICE_INT{Timeslice{1, period, 1}, key}; }

// Taken from the end: preferred by ascending key, then the new unmarked slots by
// descending key, then the new avoided slots by descending key.
TEST(CandidateGroups, JoinKeepsEachSlotOnce) {
    const std::vector<TIMESLICE_INT> list =
        JoinCandidateGroups({Cand(1, 5), Cand(2, 9)}, {Cand(2, 1), Cand(3, 3), Cand(4, 7)},
                            {Cand(5, 2), Cand(3, 8), Cand(6, 6)});
    std::vector<int> tried;
    for (auto it = list.rbegin(); it != list.rend(); ++it) tried.push_back(it->ts.period);
    EXPECT_EQ(tried, (std::vector<int>{1, 2, 4, 3, 6, 5}));
}

class DrawTest : public Phases2Test {
protected:
    void Base() override {
        doc().Week(1, 1, 2, 2, 1).Grade("G01").Class("G0101").Class("G0102");
        doc().Subject("S01", 1).Subject("S02", 1).Subject("M", 2).Subject("Z01", 4);
        doc().Teacher("T01").Teacher("T02");
        doc().RoomType("R01").Room("R0101").Room("R0102").Room("R0103");
    }
    ScriptedRandom& Scripted() {
        auto r = std::make_unique<ScriptedRandom>();
        ScriptedRandom& ref = *r;
        engine->SetRandom(std::move(r));
        return ref;
    }
};

TEST_F(DrawTest, CandidatePassesDrawForEverySlotOfTheirHalfDays) {
    doc().Danshuangke(jgDanshuangKeB{"D01", "G0101", 1}, jgDanshuangKeT{"D01", "T01", "S01", 1, {}},
                      jgDanshuangKeT{"D01", "T02", "S02", 2, {}});
    Prepare({"G0101"});
    ScriptedRandom& r = Scripted();
    std::vector<TIMESLICE_INT> list;
    engine->BuildDanshuangkeKejie("D01", list);
    EXPECT_EQ(r.seeds.size(), 1u);
    EXPECT_EQ(r.draws, 1 + 3 * 4);  // one discarded, then four regular slots in each pass
    EXPECT_EQ(list.size(), 4u);
}

// The self-study candidates draw only for the slots they append; fixed and forbidden
// slots get no key.
TEST_F(DrawTest, SelfStudyDrawsOnlyForAppendedSlots) {
    doc().GradeCourse("G01", "Z01", 1);
    SubjectTag("G01", "Z01", Timeslice{1, 1, 1}, 2);
    SubjectTag("G01", "Z01", Timeslice{1, 2, 1}, 4);
    Prepare({"G0101"});
    ScriptedRandom& r = Scripted();
    engine->PlaceOneZixi(jgTeacherXuanke{"", "G0101", "Z01", 1});
    EXPECT_EQ(r.draws, 1 + 4);
}

// The combined-class room step reseeds and keys every room of the type; the linked
// morning-reading placer draws no slot key.
TEST_F(DrawTest, CombinedRoomsAreKeyedAndLinkedPlacerDrawsNoSlot) {
    doc().ZhengkeZaodu("S01", "M");
    for (const char* id : {"H09", "H01"}) {
        const bool reading = std::string(id) == "H01";
        jgHebankeT head{id, "T01", reading ? "M" : "S01", 1, 2, reading ? "R01" : ""};
        doc().Hebanke(head, {"G0101", "G0102"});
    }
    for (const char* k : {"G0101", "G0102"}) {
        jgCourseAll l = L(k, "S01", "T01", Timeslice{1, 1, 1}, 2);
        l.hebanid = "H09";
        Kept(l);
    }
    Prepare({"G0101"});
    ScriptedRandom& r = Scripted();
    jgCourseAll rec;
    rec.hebanid = "H01";
    rec.teacher = "T01";
    rec.subject = "M";
    rec.ts = Timeslice{1, 1, 0};
    ASSERT_EQ(engine->CanPlaceHebanke(rec), 1);
    EXPECT_EQ(rec.banji, "G0102");
    EXPECT_EQ(r.draws, 1 + 3);
    EXPECT_EQ(r.seeds.size(), 1u);
    EXPECT_EQ(engine->PlaceOneHebankeZaoduLinked("H01"), 1);
    EXPECT_EQ(r.draws, 2 * (1 + 3));  // the room step only
    EXPECT_EQ(SlotsOf("G0101"), (std::vector<int>{Timeslice{1, 1, 0}.GetCode()}));
    ExpectWhole();
}

}  // namespace
