/*
 * Tests BuildGridFill, which fills a class's or a teacher's timetable grid in one pass. It returns
 * a text entry for each slot, a pool of lessons still to place with counts and tags, and a list of
 * data problems. The fixture's grade mixes consistent rows with faulty ones. This lets the pool
 * arithmetic (assignment count less placed lessons) and each problem kind be checked against the
 * same data. The host, Viewer or Adjustment, decides whether teacher mode fills the pool and which
 * room a combined lesson's pool entry shows.
 */
#include "controls/core/grid_fill.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/school_builder.h"

namespace {

using V = std::vector<std::string>;

// Builds a plain placed lesson with no group id; Combined and OddEven add their own ids.
jgCourseAll L(std::string id, std::string banji, std::string subject, std::string teacher, Timeslice ts, int type,
              std::string room = {}) {
    jgCourseAll l;
    l.id = std::move(id);
    l.banji = std::move(banji);
    l.subject = std::move(subject);
    l.teacher = std::move(teacher);
    l.ts = ts;
    l.type = type;
    l.JiaoshiBanji = std::move(room);
    return l;
}
// Every combined lesson here is 英语 by 王 in R1, so only class, group and slot vary.
jgCourseAll Combined(std::string id, std::string banji, std::string hebanid, Timeslice ts) {
    jgCourseAll l = L(std::move(id), std::move(banji), "S5", "T3", ts, 2, "R1");
    l.hebanid = std::move(hebanid);
    return l;
}
// dsId names the odd/even group, and ds picks its half: 1 shows as (单) and 2 as (双).
jgCourseAll OddEven(std::string id, std::string banji, std::string subject, std::string teacher, std::string dsId,
                    int ds, Timeslice ts) {
    jgCourseAll l = L(std::move(id), std::move(banji), std::move(subject), std::move(teacher), ts, 3);
    l.DanshuangID = std::move(dsId);
    l.ds = ds;
    return l;
}

// One grade of six classes. G0101 has: 语文 by 张 (4 assigned, 3 placed), 数学 by 李
// (2 assigned, 3 placed), an untagged subject without a grade course row, a six-class
// combined lesson (2, 1 placed), an odd/even lesson (2, 1 placed), self-study (2, 1
// placed) and a placed combined lesson whose head row is gone. At (4,1,1) 张 teaches the
// odd week of G0101 and the even week of G0103. G0102 has a lesson whose assignment was
// deleted and an assignment of 2 with both placed.
class GridFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.Week(5, 0, 4, 4, 0).Grade("G01", 6, "高一");
        for (int i = 1; i <= 6; ++i) {
            const std::string n = std::to_string(i);
            // Classes are inserted directly to give each a full name (高一1班) and a short one (1班).
            // Teacher-mode grid cells use the short name, and the teacher pool uses the full name.
            doc.Mut().BanjiInfo.working.Insert(jgBanjiInfo{"G010" + n, "高一" + n + "班", n + "班", "", 40});
        }
        doc.Subject("S1", 1, "语文").Subject("S2", 1, "数学").Subject("S4", 4, "自习").Subject("S5", 2, "英语");
        // 劳动 has no grade course row, so its pool entry has no tag and no room and raises
        // NoGradeCourse. By the expected texts, types 1, 2, 3 and 4 are tagged 正课, 早读, 晚自习 and 自习.
        doc.Subject("S6", 9, "劳动").Subject("S7", 3, "晚读");
        doc.Teacher("T1", "张老师").Teacher("T2", "李老师").Teacher("T3", "王老师").Room("R1", 50, "101");
        // A room type shows in the pool by its short name when set (实验, 多媒体), otherwise by its
        // full name (礼堂).
        auto& types = doc.Mut().JiaoshiInfo.working;
        types.Insert(jgJiaoshiInfo{"RT1", "实验室", "实验", 1});
        types.Insert(jgJiaoshiInfo{"RT2", "礼堂", "", 1});
        types.Insert(jgJiaoshiInfo{"RT3", "多媒体教室", "多媒体", 1});
        // Grade courses give each subject's room type. S2 and S7 name none, so their pool lines
        // show no room.
        doc.GradeCourse("G01", "S1", 4, "RT1").GradeCourse("G01", "S2", 2).GradeCourse("G01", "S5", 2, "RT3");
        doc.GradeCourse("G01", "S4", 2, "RT2").GradeCourse("G01", "S7", 1);
        // Assignments give the counts the pool starts from: 语文 4 and 数学 2 for G0101, 劳动 1, and 语文
        // 2 for G0102.
        doc.Xuanke("T1", "G0101", "S1", 4).Xuanke("T2", "G0101", "S2", 2).Xuanke("T2", "G0101", "S6", 1);
        doc.Xuanke("T1", "G0102", "S1", 2).Xuanke("T3", "G0104", "S7", 1);
        // H1 joins all six classes in room type RT2, while 英语's grade course asks for RT3. The
        // Adjustment pool shows the group's 礼堂 and the Viewer pool shows 多媒体.
        doc.Hebanke(jgHebankeT{"H1", "T3", "S5", 2, 6, "RT2"}, {"G0101", "G0102", "G0103", "G0104", "G0105", "G0106"});
        // H2 has class rows but no head row, so its lesson 00051 raises MissingCombined.
        doc.Mut().Hebanke.working.InsertB(jgHebankeB{"H2", "G0101"});
        doc.Mut().Hebanke.working.InsertB(jgHebankeB{"H2", "G0102"});
        doc.Danshuangke(jgDanshuangKeB{"D1", "G0101", 2}, jgDanshuangKeT{"D1", "T1", "S1", 1, ""},
                        jgDanshuangKeT{"D1", "T2", "S2", 2, ""});
        // D3 mirrors D1 in G0103 with 张 on the even week, which puts 张 in two classes at (4,1,1).
        doc.Danshuangke(jgDanshuangKeB{"D3", "G0103", 1}, jgDanshuangKeT{"D3", "T3", "S2", 1, ""},
                        jgDanshuangKeT{"D3", "T1", "S1", 2, ""});

        // Three 语文 lessons against 4 assigned leave 1 in the pool. Three 数学 against 2 turn the
        // third into a NoRemainingRow problem.
        for (int d = 1; d <= 3; ++d) {
            doc.Lesson(L("0000" + std::to_string(d), "G0101", "S1", "T1", Ts(d, 1, 1), 1, "R1"));
            doc.Lesson(L("0001" + std::to_string(d), "G0101", "S2", "T2", Ts(d, 2, 1), 1));
        }
        for (int i = 1; i <= 6; ++i) doc.Lesson(Combined("0002" + std::to_string(i), "G010" + std::to_string(i), "H1", Ts(1, 3, 1)));
        doc.Lesson(OddEven("00031", "G0101", "S1", "T1", "D1", 1, Ts(4, 1, 1)));
        doc.Lesson(OddEven("00032", "G0101", "S2", "T2", "D1", 2, Ts(4, 1, 1)));
        doc.Lesson(OddEven("00033", "G0103", "S2", "T3", "D3", 1, Ts(4, 1, 1)));
        doc.Lesson(OddEven("00034", "G0103", "S1", "T1", "D3", 2, Ts(4, 1, 1)));
        // The self-study lesson has no teacher, so it can appear only in class mode.
        doc.Lesson(L("00041", "G0101", "S4", "", Ts(5, 1, 1), 4, "R1"));
        doc.Lesson(Combined("00051", "G0101", "H2", Ts(5, 2, 1)));
        // G0102 has no 数学 assignment for 王, so 00061 lowers nothing. 00062 and 00063 use up both
        // 语文 lessons.
        doc.Lesson(L("00061", "G0102", "S2", "T3", Ts(1, 1, 2), 1));
        doc.Lesson(L("00062", "G0102", "S1", "T1", Ts(2, 1, 2), 1));
        doc.Lesson(L("00063", "G0102", "S1", "T1", Ts(3, 1, 2), 1));
    }

    // The default host is Adjustment; tests that need the Viewer pass it.
    GridFill Fill(GridFillMode mode, const std::string& id, GridFillHost host = GridFillHost::Adjustment) {
        return BuildGridFill(doc.Data(), mode, id, host);
    }
    // Finds a slot's cell by slot code; EXPECT_NE reports a slot the fill lacks.
    static const GridCellFill& Cell(const GridFill& f, Timeslice ts) {
        const auto it = std::find_if(f.cells.begin(), f.cells.end(),
                                     [&](const GridCellFill& c) { return c.ts.GetCode() == ts.GetCode(); });
        EXPECT_NE(it, f.cells.end());
        return *it;
    }
    static V Lines(const STR3_RCT& b) { return {b.str[0], b.str[1], b.str[2]}; }
    static V Lines(const NoCourseButtonText& b) { return {b.str[0], b.str[1], b.str[2]}; }
    // Counts problems of one kind, so each test can assert per-kind totals.
    static int Problems(const GridFill& f, GridFillProblem::Kind kind) {
        return static_cast<int>(std::count_if(f.problems.begin(), f.problems.end(),
                                              [&](const GridFillProblem& p) { return p.kind == kind; }));
    }

    SchoolDoc doc;
};

// Five days of four morning and four afternoon periods give 40 cells. The list runs from the last
// slot (5,4,2) back to the first. Every cell applies, including empty ones as kind 0.
TEST_F(GridFillTest, ClassCellsCoverEverySlotFromTheLast) {
    const GridFill f = Fill(GridFillMode::Banji, "G0101", GridFillHost::Viewer);
    ASSERT_EQ(f.cells.size(), 40u);
    EXPECT_EQ(f.cells.front().ts.GetCode(), Ts(5, 4, 2).GetCode());
    EXPECT_EQ(f.cells.back().ts.GetCode(), Ts(1, 1, 1).GetCode());
    EXPECT_TRUE(std::all_of(f.cells.begin(), f.cells.end(), [](const GridCellFill& c) { return c.apply; }));

    struct Case {
        Timeslice ts;
        int kind;
        V block0;
        V block1;
        std::string lessonId;
    };
    // The odd/even cell keeps 00032, the even half. Neither half names a room, so both third lines
    // are empty.
    const Case cases[] = {
        {Ts(1, 4, 2), 0, {"", "", ""}, {"", "", ""}, ""},
        {Ts(1, 1, 1), 1, {"语文", "张老师", "[101]"}, {"", "", ""}, "00001"},
        {Ts(1, 3, 1), 2, {"英语", "王老师(合班)", "[101]"}, {"", "", ""}, "00021"},
        {Ts(4, 1, 1), 3, {"语文", "张老师(单)", ""}, {"数学", "李老师(双)", ""}, "00032"},
        {Ts(5, 1, 1), 4, {"自习", "", "[101]"}, {"", "", ""}, "00041"},
    };
    for (const Case& c : cases) {
        const GridCellFill& cell = Cell(f, c.ts);
        SCOPED_TRACE(c.ts.GetCode());
        EXPECT_EQ(cell.kind, c.kind);
        EXPECT_EQ(Lines(cell.text[0]), c.block0);
        EXPECT_EQ(Lines(cell.text[1]), c.block1);
        EXPECT_EQ(cell.lesson.id, c.lessonId);
        EXPECT_EQ(cell.lesson.ts.GetCode(), c.ts.GetCode());
    }
}

TEST_F(GridFillTest, ClassPoolListsWhatIsLeftInOrderWithTagsAndLabels) {
    struct Entry {
        int kind;
        int count;
        V block0;
        V block1;
        std::string teacher;
    };
    // Each pool entry holds a template lesson of the class with slot code 0, the count still to
    // place, and the display texts. Its lesson type equals its kind.
    const auto check = [&](const GridFill& f, const std::vector<Entry>& want) {
        ASSERT_TRUE(f.fillsPool);
        ASSERT_EQ(f.pool.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            const PoolFillEntry& e = f.pool[i];
            EXPECT_EQ(e.kind, want[i].kind);
            EXPECT_EQ(e.lesson.type, want[i].kind);
            EXPECT_EQ(e.count, want[i].count);
            EXPECT_EQ(Lines(e.text[0]), want[i].block0);
            EXPECT_EQ(Lines(e.text[1]), want[i].block1);
            EXPECT_EQ(e.lesson.teacher, want[i].teacher);
            EXPECT_EQ(e.lesson.banji, "G0101");
            EXPECT_EQ(e.lesson.ts.GetCode(), 0);
        }
    };
    const V none{"", "", ""};
    // 语文 3 of 4 placed → 1 left; 数学 over-placed → gone; the odd/even lesson and the
    // combined lesson lowered once each; the combined label differs between the hosts.
    check(Fill(GridFillMode::Banji, "G0101", GridFillHost::Viewer),
          {{1, 1, {"劳动", "李老师", ""}, none, "T2"},
           {1, 1, {"语文(正课)", "张老师", "实验"}, none, "T1"},
           {2, 1, {"英语(早读)", "王老师(合班)", "多媒体"}, none, "T3"},
           {3, 1, {"语文(正课)", "张老师(单)", "实验"}, {"数学(正课)", "李老师(双)", ""}, "T2"},
           {4, 1, {"自习(自习)", "", "礼堂"}, none, ""}});
    // Only the combined entry's third line differs from the Viewer's pool.
    check(Fill(GridFillMode::Banji, "G0101", GridFillHost::Adjustment),
          {{1, 1, {"劳动", "李老师", ""}, none, "T2"},
           {1, 1, {"语文(正课)", "张老师", "实验"}, none, "T1"},
           {2, 1, {"英语(早读)", "王老师(合班)", "礼堂"}, none, "T3"},
           {3, 1, {"语文(正课)", "张老师(单)", "实验"}, {"数学(正课)", "李老师(双)", ""}, "T2"},
           {4, 1, {"自习(自习)", "", "礼堂"}, none, ""}});
}

TEST_F(GridFillTest, FaultyDataFillsEverythingAndListsTheProblems) {
    const GridFill f = Fill(GridFillMode::Banji, "G0101", GridFillHost::Viewer);
    // The third 数学 lesson and the combined lesson whose head row is gone lower nothing.
    EXPECT_EQ(Problems(f, GridFillProblem::NoRemainingRow), 2);
    EXPECT_EQ(Problems(f, GridFillProblem::MissingCombined), 1);
    EXPECT_EQ(Problems(f, GridFillProblem::NoGradeCourse), 1);  // 劳动
    // The H2 lesson still fills its cell as a combined lesson showing R1's label.
    EXPECT_EQ(Cell(f, Ts(5, 2, 1)).kind, 2);
    EXPECT_EQ(Lines(Cell(f, Ts(5, 2, 1)).text[0]), (V{"英语", "王老师(合班)", "[101]"}));
    // The over-placed third 数学 lesson still fills its cell.
    EXPECT_EQ(Cell(f, Ts(3, 2, 1)).lesson.id, "00013");

    // A lesson whose assignment was deleted; 2 of 2 placed leaves no pool button.
    const GridFill g = Fill(GridFillMode::Banji, "G0102");
    EXPECT_EQ(Problems(g, GridFillProblem::NoRemainingRow), 1);
    EXPECT_EQ(Cell(g, Ts(1, 1, 2)).lesson.id, "00061");
    EXPECT_TRUE(std::none_of(g.pool.begin(), g.pool.end(), [](const PoolFillEntry& e) { return e.lesson.subject == "S1"; }));

    // Names the tables lack show empty and are listed.
    doc.Lesson(L("00071", "G0101", "SX", "TX", Ts(2, 4, 2), 1, "RX"));
    const GridFill h = Fill(GridFillMode::Banji, "G0101");
    EXPECT_EQ(Lines(Cell(h, Ts(2, 4, 2)).text[0]), (V{"", "", ""}));
    EXPECT_EQ(Problems(h, GridFillProblem::MissingName), 3);
}

TEST_F(GridFillTest, TeacherMode) {
    // 张 at (4,1,1): the odd week of D1 and the even week of D3 lower both; the pool shows
    // only 张's half of D1.
    const GridFill t1 = Fill(GridFillMode::Teacher, "T1");
    const GridCellFill& oddEven = Cell(t1, Ts(4, 1, 1));
    EXPECT_EQ(oddEven.kind, 3);
    // Teacher cells use the short class name with the week tag: block 0 is D1's odd week and block
    // 1 is D3's even week.
    EXPECT_EQ(Lines(oddEven.text[0]), (V{"语文", "1班(单)", ""}));
    EXPECT_EQ(Lines(oddEven.text[1]), (V{"语文", "3班(双)", ""}));
    // T1's pool holds the 语文 left for G0101 and D1's odd half, shown alone under G0101's full
    // name. G0102's 语文 and D3 are used up.
    ASSERT_EQ(t1.pool.size(), 2u);
    EXPECT_EQ(t1.pool[0].kind, 1);
    EXPECT_EQ(Lines(t1.pool[0].text[0]), (V{"语文(正课)", "高一1班", "实验"}));
    EXPECT_EQ(t1.pool[0].count, 1);
    EXPECT_EQ(t1.pool[1].kind, 3);
    EXPECT_EQ(t1.pool[1].count, 1);
    EXPECT_EQ(t1.pool[1].lesson.DanshuangID, "D1");
    EXPECT_EQ(Lines(t1.pool[1].text[0]), (V{"语文(正课)", "高一1班(单)", "实验"}));
    EXPECT_EQ(Lines(t1.pool[1].text[1]), (V{"", "", ""}));
    EXPECT_TRUE(t1.problems.empty());

    // 王: six classes at one slot, five names and "..." in grid and pool; the self-study
    // lesson never shows in teacher mode.
    const GridFill t3 = Fill(GridFillMode::Teacher, "T3");
    // The cell and the pool entry keep G0105, the fifth class, as their lesson.
    EXPECT_EQ(Lines(Cell(t3, Ts(1, 3, 1)).text[0]), (V{"英语", "1班 2班 3班 4班 5班 ...", "[101]"}));
    EXPECT_EQ(Cell(t3, Ts(1, 3, 1)).lesson.banji, "G0105");
    EXPECT_EQ(Cell(t3, Ts(5, 1, 1)).kind, 0);
    // The combined pool entry shows the group's room type, as the Adjustment host does.
    const auto combined = std::find_if(t3.pool.begin(), t3.pool.end(), [](const PoolFillEntry& e) { return e.kind == 2; });
    ASSERT_NE(combined, t3.pool.end());
    EXPECT_EQ(Lines(combined->text[0]), (V{"英语(早读)", "1班 2班 3班 4班 5班 ...", "礼堂"}));
    EXPECT_EQ(combined->lesson.banji, "G0105");
    EXPECT_EQ(combined->count, 1);
    // An evening subject is tagged.
    const auto evening = std::find_if(t3.pool.begin(), t3.pool.end(), [](const PoolFillEntry& e) { return e.lesson.subject == "S7"; });
    ASSERT_NE(evening, t3.pool.end());
    EXPECT_EQ(evening->text[0].str[0], "晚读(晚自习)");

    // The viewer keeps its pool in teacher mode; no id fills nothing.
    const GridFill viewer = Fill(GridFillMode::Teacher, "T3", GridFillHost::Viewer);
    EXPECT_FALSE(viewer.fillsPool);
    EXPECT_TRUE(viewer.pool.empty());
    EXPECT_EQ(viewer.cells.size(), 40u);
    const GridFill nothing = Fill(GridFillMode::Banji, "");
    EXPECT_FALSE(nothing.fillsPool);
    EXPECT_TRUE(nothing.cells.empty());
}

TEST_F(GridFillTest, ATypeTheModeDoesNotShowLeavesTheCell) {
    // Type 4 and type 7 lessons for T3 leave those teacher cells unapplied. Class mode shows the
    // type 4 lesson as kind 4.
    doc.Lesson(L("00081", "G0104", "S4", "T3", Ts(2, 4, 2), 4));
    doc.Lesson(L("00082", "G0105", "S1", "T3", Ts(3, 4, 2), 7));
    const GridFill t = Fill(GridFillMode::Teacher, "T3");
    EXPECT_FALSE(Cell(t, Ts(2, 4, 2)).apply);
    EXPECT_FALSE(Cell(t, Ts(3, 4, 2)).apply);
    const GridFill c = Fill(GridFillMode::Banji, "G0104");
    EXPECT_TRUE(Cell(c, Ts(2, 4, 2)).apply);
    EXPECT_EQ(Cell(c, Ts(2, 4, 2)).kind, 4);
}

}  // namespace
