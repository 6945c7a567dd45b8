/*
 * Checks the planned edits of manual timetable moves applied through ApplyTiaokeMove: class swaps,
 * placing a lesson from the list, teacher swaps, and the linked lessons of a cell's menu. A plan
 * fills MoveEdits, and the apply step carries them out as one unit. Ordinary lessons keep their
 * ids, while combined and odd/even rows are recreated with new ids. When ids run out or an edit is
 * refused, the document is left as it was and no hint is sent.
 */
#include "scheduling/core/tiaoke_moves.h"

#include <gtest/gtest.h>

#include "engine/tiaoke_checks.h"
#include "scheduling/core/tiaoke_fixture.h"

namespace {

const Timeslice kSA = Ts(1, 1, 1);
const Timeslice kSB = Ts(1, 2, 1);

// Swaps the class lessons a and b between their own slots, with the plan built inside the apply
// step.
bool SwapB(TiaokeSchool& s, const jgCourseAll& a, const jgCourseAll& b) {
    const TiaokeMove move{a, b, a.ts, b.ts};
    return ApplyTiaokeMove(s.doc, [&](MoveEdits& e) { PlanSwapBanji(s.doc.Data(), move, e); });
}

TEST(TiaokeMoves, OrdinarySwapsKeepTheirIds) {
    TiaokeSchool s;
    const jgCourseAll a = MakeLesson("00011", "00101", "001", "001", kSA);
    const jgCourseAll b = MakeLesson("00012", "00101", "002", "002", Ts(2, 1, 1));
    s.doc.Lesson(a).Lesson(b);
    // Ordinary onto an empty cell.
    ASSERT_TRUE(SwapB(s, a, EmptyCell(kSB)));
    ASSERT_EQ(s.At("00101", kSB).size(), 1u);
    EXPECT_EQ(s.At("00101", kSB)[0].id, "00011");
    EXPECT_TRUE(s.At("00101", kSA).empty());
    // Ordinary with ordinary.
    ASSERT_TRUE(SwapB(s, s.At("00101", kSB)[0], b));
    EXPECT_EQ(s.At("00101", kSB)[0].id, "00012");
    EXPECT_EQ(s.At("00101", Ts(2, 1, 1))[0].id, "00011");
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 2);
    EXPECT_TRUE(s.host.hints.empty());  // the caller sends the move's one hint
    EXPECT_EQ(s.doc.IsChanged(), 1);
}

TEST(TiaokeMoves, CombinedLessonTakesOrdinaryLessonsBackToItsOldSlot) {
    TiaokeSchool s;
    for (const char* c : {"00101", "00102", "00103"}) {
        // Ids 00001, 00002 and 00003 come from the class code's last digit; the combined rows use
        // type 2.
        jgCourseAll h = MakeLesson(std::string("0000") + c[4], c, "001", "001", kSA, 2);
        h.hebanid = "H01";
        s.doc.Lesson(h);
    }
    s.doc.Lesson(MakeLesson("00011", "00101", "002", "002", kSB));
    s.doc.Lesson(MakeLesson("00012", "00102", "002", "003", kSB));
    // Moving 00101's combined lesson to kSB moves all three member rows and sends 00101's and
    // 00102's lessons at kSB back to kSA.
    ASSERT_TRUE(SwapB(s, s.At("00101", kSA)[0], s.At("00101", kSB)[0]));
    for (const char* c : {"00101", "00102", "00103"}) {
        const auto rows = s.At(c, kSB);
        ASSERT_EQ(rows.size(), 1u) << c;
        EXPECT_EQ(rows[0].type, 2);
        EXPECT_EQ(rows[0].hebanid, "H01");
        // Recreated rows get fresh ids; 00001..00003 and 00011..00012 are taken, so each new id is
        // at least 00013.
        EXPECT_GE(rows[0].id, "00013") << "new id for " << c;
    }
    EXPECT_EQ(s.At("00101", kSA)[0].id, "00011");
    EXPECT_EQ(s.At("00102", kSA)[0].id, "00012");
    // 00103 had nothing at kSB, so nothing comes back to kSA for it.
    EXPECT_TRUE(s.At("00103", kSA).empty());
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 5);
}

TEST(TiaokeMoves, OddEvenHalvesKeepTheRoomOfTheirOwnWeek) {
    TiaokeSchool s;
    jgCourseAll odd = MakeLesson("00021", "00101", "003", "003", kSB, 3);
    odd.DanshuangID = "D01";
    odd.ds = 1;
    odd.JiaoshiBanji = "00101";
    jgCourseAll even = MakeLesson("00022", "00101", "002", "004", kSB, 3);
    even.DanshuangID = "D01";
    even.ds = 2;
    const jgCourseAll a = MakeLesson("00023", "00101", "001", "001", kSA);
    s.doc.Lesson(odd).Lesson(even).Lesson(a);
    const auto cell = s.At("00101", kSB);
    ASSERT_TRUE(SwapB(s, a, cell.back()));  // the cell carries its last row
    EXPECT_EQ(s.At("00101", kSB)[0].id, "00023");
    // Both halves move together and are recreated with new ids; only the 物理 half keeps room 00101.
    const auto halves = s.At("00101", kSA);
    ASSERT_EQ(halves.size(), 2u);
    for (const jgCourseAll& h : halves) {
        EXPECT_EQ(h.type, 3);
        EXPECT_NE(h.id, "00021");
        EXPECT_NE(h.id, "00022");
        EXPECT_EQ(h.JiaoshiBanji, h.subject == "003" ? "00101" : "") << h.subject;
    }
}

TEST(TiaokeMoves, PlacingOrdinaryCombinedAndOddEvenLessons) {
    TiaokeSchool s;
    s.doc.Xuanke("002", "00101", "002", 5).Xuanke("001", "00102", "001", 5);
    s.doc.Lesson(MakeLesson("00031", "00101", "002", "002", kSB));
    // Places lesson e from the list onto cell b; the empty from-slot marks that it comes from no
    // cell.
    const auto place = [&](const jgCourseAll& e, const jgCourseAll& b) {
        const TiaokeMove move{e, b, Timeslice{}, b.ts};
        return ApplyTiaokeMove(s.doc, [&](MoveEdits& ed) { PlanPlaceCourse(s.ctx, move, ed); });
    };
    // Ordinary onto an empty cell: a new id.
    ASSERT_TRUE(place(MakeLesson("", "00102", "001", "001", Timeslice{}), EmptyCell(kSA)));
    ASSERT_EQ(s.At("00102", kSA).size(), 1u);
    // 00031 is the highest id in use, so the new one is 00032.
    EXPECT_EQ(s.At("00102", kSA)[0].id, "00032");

    // Combined: one row per member, each member's lesson at the slot removed.
    jgCourseAll h = MakeLesson("", "00101", "001", "001", Timeslice{}, 2);
    h.hebanid = "H01";
    ASSERT_TRUE(place(h, s.At("00101", kSB)[0]));
    for (const char* c : {"00101", "00102", "00103"}) {
        const auto rows = s.At(c, kSB);
        ASSERT_EQ(rows.size(), 1u) << c;
        EXPECT_EQ(rows[0].type, 2) << c;
    }
    // The ordinary lesson 00031 that stood at kSB is gone.
    EXPECT_TRUE(s.doc.Data().CourseAll.working.FindById("00031") < 0);

    // Odd/even: the half whose subject needs a room gets one from the check, the other none.
    jgCourseAll d = MakeLesson("", "00101", "002", "004", Timeslice{}, 3);
    d.DanshuangID = "D01";
    d.JiaoshiBanji = "00101";  // what a previous half may have left
    const Timeslice free = Ts(2, 3, 1);
    // The check picks the room for the 物理 half, while the 语文 half drops the 00101 it carried in.
    ASSERT_TRUE(place(d, EmptyCell(free)));
    const auto halves = s.At("00101", free);
    ASSERT_EQ(halves.size(), 2u);
    for (const jgCourseAll& r : halves) EXPECT_EQ(r.JiaoshiBanji, r.subject == "003" ? "00101" : "") << r.subject;
}

TEST(TiaokeMoves, OddEvenHalfWithoutGradeRowCarriesNoRoom) {
    TiaokeSchool s;
    s.doc.Danshuangke(jgDanshuangKeB{"D02", "00102", 1}, jgDanshuangKeT{"D02", "003", "003", 1, ""},
                      jgDanshuangKeT{"D02", "002", "005", 2, ""});
    // D02's even half is 美术 (005), which has no grade course row, so it ends with no room although
    // the input carried 00101.
    jgCourseAll d = MakeLesson("", "00102", "003", "003", Timeslice{}, 3);
    d.DanshuangID = "D02";
    d.JiaoshiBanji = "00101";
    const TiaokeMove move{d, EmptyCell(kSA), Timeslice{}, kSA};
    ASSERT_TRUE(ApplyTiaokeMove(s.doc, [&](MoveEdits& e) { PlanPlaceCourse(s.ctx, move, e); }));
    for (const jgCourseAll& r : s.At("00102", kSA))
        if (r.subject == "005") {
            EXPECT_EQ(r.JiaoshiBanji, "");
        }
}

TEST(TiaokeMoves, TeacherSwapExchangesWithinTheClass) {
    TiaokeSchool s;
    const jgCourseAll a = MakeLesson("00041", "00101", "001", "001", kSA);
    s.doc.Lesson(a).Lesson(MakeLesson("00042", "00101", "002", "002", kSB));
    // Teacher swap of a onto the empty cell at kSB: lesson 00042, which already stood there, comes
    // back to kSA.
    const TiaokeMove move{a, EmptyCell(kSB), kSA, kSB};
    ASSERT_TRUE(ApplyTiaokeMove(s.doc, [&](MoveEdits& e) { PlanSwapTeacher(s.doc.Data(), move, e); }));
    EXPECT_EQ(s.At("00101", kSB)[0].id, "00041");
    EXPECT_EQ(s.At("00101", kSA)[0].id, "00042");

    // Two classes: each class's lesson at the other slot moves back.
    const jgCourseAll x = MakeLesson("00051", "00102", "001", "001", Ts(3, 1, 1));
    const jgCourseAll y = MakeLesson("00052", "00103", "001", "001", Ts(3, 2, 1));
    s.doc.Lesson(x).Lesson(y);
    s.doc.Lesson(MakeLesson("00053", "00103", "002", "003", Ts(3, 1, 1)));  // P
    s.doc.Lesson(MakeLesson("00054", "00102", "002", "004", Ts(3, 2, 1)));  // Q
    // x (00102) and y (00103) share teacher 001. Swapping their slots sends P and Q, which stood
    // where each would go, back to the freed slots.
    const TiaokeMove m2{x, y, x.ts, y.ts};
    ASSERT_TRUE(ApplyTiaokeMove(s.doc, [&](MoveEdits& e) { PlanSwapTeacher(s.doc.Data(), m2, e); }));
    EXPECT_EQ(s.At("00103", Ts(3, 1, 1))[0].id, "00052");
    EXPECT_EQ(s.At("00103", Ts(3, 2, 1))[0].id, "00053");
    EXPECT_EQ(s.At("00102", Ts(3, 2, 1))[0].id, "00051");
    EXPECT_EQ(s.At("00102", Ts(3, 1, 1))[0].id, "00054");
}

TEST(TiaokeMoves, RunningOutOfIdsLeavesEverythingAsItWas) {
    TiaokeSchool s;
    for (const char* c : {"00101", "00102", "00103"}) {
        jgCourseAll h = MakeLesson(std::string("0000") + c[4], c, "001", "001", kSA, 2);
        h.hebanid = "H01";
        s.doc.Lesson(h);
    }
    // Every other id is taken by stored lessons of a class deleted since: two are left.
    std::vector<jgCourseAll> filler;
    // All ids 00000..99999 are filled by stored lessons of class 99999 except 00001..00003 (the
    // combined rows) and 50000..50001. That leaves only two free ids, while the combined move
    // needs three.
    for (int n = 0; n < 100000; ++n) {
        if (n >= 1 && n <= 3) continue;
        if (n == 50000 || n == 50001) continue;
        char id[8];
        // "%05d" gives five digits, which fit the 8-byte buffer with its terminator.
        std::snprintf(id, sizeof id, "%05d", n);
        filler.push_back(MakeLesson(id, "99999", "001", "001", Ts(5, 1, 1)));
    }
    s.doc.Mut().CourseAll.stored.InsertMany(filler);
    const auto before = s.At("00101", kSA);
    const int changed = s.doc.IsChanged();
    // The failed move shows one message and leaves the rows, the insert and delete logs, the
    // changed flag and the hints as they were.
    ASSERT_FALSE(SwapB(s, before[0], EmptyCell(kSB)));
    EXPECT_EQ(s.host.messages.size(), 1u);
    for (const char* c : {"00101", "00102", "00103"}) {
        ASSERT_EQ(s.At(c, kSA).size(), 1u) << c;
        EXPECT_TRUE(s.At(c, kSB).empty()) << c;
    }
    EXPECT_EQ(s.doc.Data().CourseAll.inserts.GetCount(), 0);
    EXPECT_EQ(s.doc.Data().CourseAll.deletes.GetCount(), 0);
    EXPECT_EQ(s.doc.IsChanged(), changed);
    EXPECT_TRUE(s.host.hints.empty());
}

TEST(TiaokeMoves, ARefusedEditPutsTheBlocksBack) {
    TiaokeSchool s;
    s.doc.Lesson(MakeLesson("00011", "00101", "001", "001", kSA));
    // A lesson deleted elsewhere meanwhile: its delete fails after the first edit.
    ASSERT_FALSE(SwapB(s, s.At("00101", kSA)[0], MakeLesson("00099", "00101", "002", "002", kSB)));
    // The lesson at kSA is back in place and the document counts as unchanged.
    ASSERT_EQ(s.At("00101", kSA).size(), 1u);
    EXPECT_EQ(s.doc.IsChanged(), 0);
}

TEST(TiaokeMoves, LinkedLessonsOfTheMenu) {
    TiaokeSchool s;
    for (const char* c : {"00101", "00102"}) {
        jgCourseAll h = MakeLesson(std::string("0000") + c[4], c, "001", "001", kSA, 2);
        h.hebanid = "H01";
        s.doc.Lesson(h);
    }
    const CourseAllIndex& w = s.doc.Data().CourseAll.working;
    // The combined lesson at kSA yields both member rows, led by 00102.
    const auto linked = LinkedLessons(w, s.At("00101", kSA)[0]);
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(linked[0].banji, "00102");  // from the last of the teacher's run
    EXPECT_EQ(LinkedLessons(w, EmptyCell(kSA)).size(), 0u);
    // A lesson that is not in the document still yields one entry; an empty cell yields none.
    EXPECT_EQ(LinkedLessons(w, MakeLesson("00009", "00101", "001", "001", kSB)).size(), 1u);
}

}  // namespace
