// Every validator gives the same verdict whether or not it builds its reason texts.
#include <gtest/gtest.h>

#include "engine/tiaoke_checks.h"
#include "tiaoke_fixture.h"

namespace {

// Builds one school in which moves meet both refusals and acceptances. It has three days of cells
// and lessons for class "00101" and two others. Some lessons are locked, share a hebanid, or form
// a ds 1/2 pair on one cell. It also holds forbid rows and rows written straight into three
// restriction tables.
class TiaokeVerdict : public ::testing::Test {
protected:
    // `s` owns the document and the check context `ctx` that every check reads and that
    // `ExpectSameVerdict` toggles.
    TiaokeSchool s;
    // The cells the test walks. Each day adds 1 + 4 + 4 + 2 = 11, so there are 33 in all.
    std::vector<Timeslice> slots;

    void SetUp() override {
        for (int day = 1; day <= 3; ++day) {
            slots.push_back(TsWubie(day, 0, 1));
            for (int p = 1; p <= 4; ++p) slots.push_back(TsWubie(day, 1, p));
            for (int p = 1; p <= 4; ++p) slots.push_back(TsWubie(day, 2, p));
            for (int p = 1; p <= 2; ++p) slots.push_back(TsWubie(day, 3, p));
        }
        s.AddHeban("001", "003", "007", "001", {"00101", "00102"});
        s.AddWeekHalf("001", "001", "003", 1);
        s.AddWeekHalf("001", "004", "008", 2);
        int id = 0;
        // Each lesson gets a fresh id, 10001, 10002 and so on in call order, because `++id` runs
        // before the id is formed. The lambda takes the lesson by value, so the caller's object is
        // untouched.
        auto add = [&](jgCourseAll c) {
            c.id = std::to_string(10000 + ++id);
            s.Add(c);
        };
        add(Lesson("", "00101", "001", "001", TsWubie(1, 1, 1)));
        add(Lesson("", "00101", "002", "002", TsWubie(1, 1, 2)));
        add(Lesson("", "00101", "003", "001", TsWubie(1, 2, 1), 1, "00101"));
        add(Lesson("", "00101", "004", "002", TsWubie(1, 0, 1)));
        add(Lesson("", "00101", "005", "004", TsWubie(2, 3, 1)));
        add(Lesson("", "00101", "006", "", TsWubie(2, 2, 4), 4));
        // A copy of the first lesson moved to day 3 with `lock` set to 1, so the checks also meet
        // a locked cell.
        jgCourseAll locked = Lesson("", "00101", "001", "001", TsWubie(3, 1, 1));
        locked.lock = 1;
        add(locked);
        // Two lessons, one per listed class, on the same cell with hebanid "001". This matches the
        // row added by `AddHeban` above.
        for (const char* m : {"00101", "00102"}) {
            jgCourseAll h = Lesson("", m, "007", "003", TsWubie(2, 1, 2), 2, "00102");
            h.hebanid = "001";
            add(h);
        }
        // `odd` and `even` share one cell and one DanshuangID, with ds 1 and ds 2.
        jgCourseAll odd = Lesson("", "00101", "003", "001", TsWubie(3, 2, 2), 3, "00101");
        odd.ds = 1;
        odd.DanshuangID = "001";
        jgCourseAll even = Lesson("", "00101", "008", "004", TsWubie(3, 2, 2), 3, "00301");
        even.ds = 2;
        even.DanshuangID = "001";
        add(odd);
        add(even);
        add(Lesson("", "00102", "002", "002", TsWubie(1, 1, 3)));
        add(Lesson("", "00103", "001", "001", TsWubie(2, 1, 1), 1, "00102"));
        add(Lesson("", "00102", "002", "004", TsWubie(3, 2, 2)));
        s.ForbidTeacher("002", TsWubie(2, 1, 1));
        s.ForbidTeacher("001", TsWubie(1, 2, 3));
        s.Forbid("001", TsWubie(2, 2, 1));
        s.Forbid("002", TsWubie(1, 1, 2), 2);
        s.D().SubjectResDayNum.working.Insert({"001", "001", 1, 1, 0, 0, 0});
        s.D().TeacherResKejieHuchi.working.Insert({"001", "002"});
        s.D().SubjectResQuanxiao.working.Insert({"002", 1});
    }

    // Returns the class's first lesson at `t`, or `Empty(t)` when the index search gives a
    // negative position. That way every slot yields a cell, filled or not.
    jgCourseAll CellOf(const std::string& banji, const Timeslice& t) {
        const CourseAllIndex& lessons = s.D().CourseAll.working;
        const int i = lessons.FindFirstBanjiAt(banji, t);
        return i < 0 ? Empty(t) : lessons.GetAtByBanji(i);
    }
    // Does the same for a teacher, through the index's teacher order.
    jgCourseAll TeacherCellOf(const std::string& teacher, const Timeslice& t) {
        const CourseAllIndex& lessons = s.D().CourseAll.working;
        const int i = lessons.FindFirstTeacherAt(teacher, t);
        return i < 0 ? Empty(t) : lessons.GetAtByTeacher(i);
    }

    // The verdict-only answer of `check`, and the text answer, agree on "OK".
    template <class Check>
    void ExpectSameVerdict(Check check, const char* what, int& refusals) {
        // Runs the same check twice, first with reason texts on and then off, and sets the flag
        // back to 1 afterwards so later checks and lambdas start with texts on. The place lambda
        // reads this flag to pick which copy it fills.
        s.ctx.reasonTexts = 1;
        const std::string text = check();
        s.ctx.reasonTexts = 0;
        const std::string verdict = check();
        s.ctx.reasonTexts = 1;
        // The two runs must agree on whether the answer is "OK". With texts off, a refusal must be
        // exactly the empty string, so `refusals` counts each refused move once, from the verdict
        // run.
        EXPECT_EQ(text == "OK", verdict == "OK") << what << ": " << text;
        if (verdict != "OK") {
            EXPECT_EQ(verdict, "") << what;
            ++refusals;
        }
    }
};

TEST_F(TiaokeVerdict, EveryCellPairWithAndWithoutTexts) {
    int refusals = 0, total = 0;
    // There are 33 × 33 = 1089 ordered pairs, including a cell with itself. Each pair is checked
    // once as a class swap and once as a teacher swap, which gives 2178 checks.
    for (const Timeslice& a : slots)
        for (const Timeslice& b : slots) {
            const jgCourseAll x = CellOf("00101", a), y = CellOf("00101", b);
            ExpectSameVerdict([&] { return CheckSwapBanjiCourse(s.ctx, x, y); }, "class", refusals);
            const jgCourseAll tx = TeacherCellOf("001", a), ty = TeacherCellOf("001", b);
            ExpectSameVerdict([&] { return CheckSwapTeacherCourse(s.ctx, tx, ty); }, "teacher", refusals);
            total += 2;
        }
    // Picked lessons of every kind onto every cell, with the fields they get written.
    jgCourseAll picks[4] = {Lesson("", "00101", "003", "002", {}, 1), Lesson("", "00101", "007", "003", {}, 2),
                            Lesson("", "00101", "", "", {}, 3), Lesson("", "00101", "006", "", {}, 4)};
    // Only the second pick carries the hebanid and only the third the DanshuangID, so each kind of
    // pick is tried.
    picks[1].hebanid = "001";
    picks[2].DanshuangID = "001";
    // 4 picks × 33 cells = 132 place checks, which brings `total` to 2310.
    for (const jgCourseAll& pick : picks)
        for (const Timeslice& t : slots) {
            const jgCourseAll target = CellOf("00101", t);
            // Each run gets its own copy of the pick and its own room list, since
            // `CheckPlaceCourse` is handed them to write into. Both runs must leave the same
            // fields and rooms.
            jgCourseAll withText = pick, verdictOnly = pick;
            std::vector<std::string> roomsText, roomsVerdict;
            std::string text, verdict;
            ExpectSameVerdict(
                [&] {
                    // The text run writes into `withText` and `roomsText`, and the verdict run
                    // into `verdictOnly` and `roomsVerdict`. Assigning to `text` and `verdict`
                    // keeps both answers for the messages below.
                    if (s.ctx.reasonTexts) return text = CheckPlaceCourse(s.ctx, withText, target, roomsText);
                    return verdict = CheckPlaceCourse(s.ctx, verdictOnly, target, roomsVerdict);
                },
                "place", refusals);
            EXPECT_TRUE(IsSameCourse(withText, verdictOnly)) << text;
            EXPECT_EQ(roomsText, roomsVerdict);
            ++total;
        }
    // The fixture refuses and accepts plenty of moves.
    EXPECT_GT(refusals, total / 4);
    EXPECT_LT(refusals, total);
}

}  // namespace
