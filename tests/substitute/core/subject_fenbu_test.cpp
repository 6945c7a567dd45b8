// Subject distribution: the count, the cell and tip texts, the lists and the workbook.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/exception.h"
#include "substitute/core/subject_fenbu.h"
#include "support/school_builder.h"

namespace {

jgSubjectFenbu RowOf(int n) {
    jgSubjectFenbu row;
    row.ts = Ts(1, 1, 1);
    for (int i = 1; i <= n; ++i) {
        // The zero pad keeps IDs five characters long up to i = 99: i = 3 gives "00103" and i = 12
        // gives "00112". The names "A1".."An" are the texts the cell and tip checks below expect.
        const std::string id = "001" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        row.banjiInfo.Insert(jgBanjiInfo{id, id, "A" + std::to_string(i), "", 40});
    }
    return row;
}

// Class IDs are returned in stored order, so comparisons with a vector also check the order in
// which CountFenbu inserted them.
std::vector<std::string> Ids(const jgSubjectFenbu& row) {
    std::vector<std::string> ids;
    for (int i = 0; i < row.banjiInfo.GetCount(); ++i) ids.push_back(row.banjiInfo.GetAt(i).ID);
    return ids;
}

TEST(SubjectFenbu, CountingRules) {
    SchoolDoc doc;
    // Two days with no reading period, two morning periods, no afternoon and no evening, so
    // CountFenbu yields 2 × 2 = 4 rows.
    doc.Week(2, 0, 2, 0, 0).Grade("001").Grade("002");
    for (const char* c : {"00101", "00102", "00103", "00201"}) doc.Class(c);
    doc.Subject("01").Subject("02");
    doc.Lesson("00001", "00101", "01", "T1", Ts(1, 1, 1), 2);  // combined: two classes
    doc.Lesson("00002", "00102", "01", "T1", Ts(1, 1, 1), 2);
    // Two lessons of class 00103 share slot Ts(1, 2, 1). rows[1] below lists that class once, so a
    // repeated class within one slot is counted only once.
    doc.Lesson("00003", "00103", "01", "T2", Ts(1, 2, 1));     // two rows of one class
    doc.Lesson("00004", "00103", "01", "T3", Ts(1, 2, 1));
    // A type-3 lesson is stored twice in class 00101 at Ts(2, 1, 1): with ds 1 under subject 01
    // and with ds 2 under subject 02. Each subject's count picks up only its own copy.
    jgCourseAll odd;
    odd.id = "00005";
    odd.banji = "00101";
    odd.subject = "01";
    odd.teacher = "T4";
    odd.ts = Ts(2, 1, 1);
    odd.type = 3;
    odd.ds = 1;
    doc.Lesson(odd);
    odd.id = "00006";
    odd.subject = "02";
    odd.ds = 2;
    doc.Lesson(odd);
    doc.Lesson("00007", "00201", "01", "T5", Ts(2, 1, 1));  // a grade not chosen
    const auto& courses = doc.Mut().CourseAll.working;
    // Rows come back in slot order, day first and then period: Ts(1,1,1), Ts(1,2,1), Ts(2,1,1),
    // Ts(2,2,1). For example, Ts(2, 1, 1) lands at index (2-1)*2 + (1-1) = 2, and the last slot
    // has no lessons, so it is an empty row.
    const auto rows = CountFenbu(courses, doc.GetSchoolInfo(), doc.GetBanjiInfoList(), "01", {"001"});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ts, Ts(1, 1, 1));
    EXPECT_EQ(Ids(rows[0]), (std::vector<std::string>{"00101", "00102"}));
    EXPECT_EQ(Ids(rows[1]), (std::vector<std::string>{"00103"}));
    EXPECT_EQ(Ids(rows[2]), (std::vector<std::string>{"00101"}));
    EXPECT_TRUE(Ids(rows[3]).empty());
    // For subject 02 only the ds-2 copy matches. Class 00201 has only a subject-01 lesson, so it
    // stays out even with its grade chosen.
    const auto other = CountFenbu(courses, doc.GetSchoolInfo(), doc.GetBanjiInfoList(), "02", {"001", "002"});
    EXPECT_EQ(Ids(other[2]), (std::vector<std::string>{"00101"}));
    const auto both = CountFenbu(courses, doc.GetSchoolInfo(), doc.GetBanjiInfoList(), "01", {"001", "002"});
    // With grade 002 chosen as well, lesson 00007 joins the ds-1 copy at index 2, after 00101.
    EXPECT_EQ(Ids(both[2]), (std::vector<std::string>{"00101", "00201"}));

    // A lesson of a chosen grade whose class the table lacks is a fault of the data.
    doc.Lesson("00008", "00199", "01", "T6", Ts(2, 1, 1));
    // `courses` is a reference to the working list, so the lesson just added is seen without
    // fetching the list again.
    EXPECT_THROW(CountFenbu(courses, doc.GetSchoolInfo(), doc.GetBanjiInfoList(), "01", {"001"}), NamedFaultException);
}

// A cell has three lines: the first five names, the next five, then the count. Each name is
// followed by a space. From eleven classes on, ".." marks the names left out after the tenth. With
// no classes, all three lines are empty, with no "共0班".
TEST(SubjectFenbu, CellLinesAndTip) {
    struct Case {
        int n;
        std::array<std::string, 3> lines;
    } cases[] = {
        {0, {"", "", ""}},
        {3, {"A1 A2 A3 ", "", "共3班"}},
        {10, {"A1 A2 A3 A4 A5 ", "A6 A7 A8 A9 A10 ", "共10班"}},
        {11, {"A1 A2 A3 A4 A5 ", "A6 A7 A8 A9 A10 ..", "共11班"}},
        {12, {"A1 A2 A3 A4 A5 ", "A6 A7 A8 A9 A10 ..", "共12班"}},
    };
    for (const Case& c : cases) EXPECT_EQ(FenbuCellLines(RowOf(c.n)), c.lines) << c.n;
    const std::vector<jgSubjectFenbu> list{RowOf(20)};
    // The tip looks up the row whose slot matches and lists every name, with "\r\n" after each
    // tenth. A slot with no row, or a row with no classes, gives "".
    EXPECT_EQ(FenbuTooltipText(list, Ts(1, 1, 1)),
              "A1 A2 A3 A4 A5 A6 A7 A8 A9 A10 \r\nA11 A12 A13 A14 A15 A16 A17 A18 A19 A20 \r\n");
    EXPECT_EQ(FenbuTooltipText(list, Ts(1, 2, 1)), "");
    EXPECT_EQ(FenbuTooltipText({RowOf(0)}, Ts(1, 1, 1)), "");
}

TEST(SubjectFenbu, SubjectAndGradeEntries) {
    SubjectInfoIndex subjects;
    subjects.Insert(jgSubjectInfo{"02", "Yingyu", "Y", 2});
    subjects.Insert(jgSubjectInfo{"01", "Shuxue", "S", 1});
    subjects.Insert(jgSubjectInfo{"03", "Ziji", "Z", 4});
    // Each entry's text is the name followed by a bracketed label chosen by the fourth field: 1
    // gives 正课, 2 gives 早读 and 4 gives 自习. Insertion order was 02, 01, 03, yet the entries come
    // out as 01, 02, 03.
    auto entries = FenbuSubjectEntries(subjects, kFenbuAllTypes);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "Shuxue[正课]");
    EXPECT_EQ(entries[0].id, "01");
    EXPECT_EQ(entries[1].text, "Yingyu[早读]");
    EXPECT_EQ(entries[2].text, "Ziji[自习]");
    entries = FenbuSubjectEntries(subjects, 2);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, "02");
    // A filter of 3 matches none of the three subjects.
    EXPECT_TRUE(FenbuSubjectEntries(subjects, 3).empty());

    GradeInfoIndex grades;
    for (const char* g : {"001", "002", "003"}) grades.Insert(jgGradeInfo{g, std::string("G") + g, g, 1});
    GradeXuankeIndex assignments;
    assignments.Insert(jgGradeXuanke{"001", "01", 5, ""});
    assignments.Insert(jgGradeXuanke{"003", "01", 5, ""});
    assignments.Insert(jgGradeXuanke{"009", "01", 5, ""});  // a grade that is gone
    assignments.Insert(jgGradeXuanke{"002", "02", 5, ""});
    // Only grades that have an assignment for subject 01 and still exist in the grade table are
    // listed, after a leading whole-school entry. Grade 009 is dropped, and grade 003 comes before
    // grade 001.
    const auto gradeEntries = FenbuGradeEntries(assignments, grades, "01");
    ASSERT_EQ(gradeEntries.size(), 3u);
    EXPECT_EQ(gradeEntries[0].text, "全校");
    EXPECT_TRUE(gradeEntries[0].whole);
    EXPECT_EQ(gradeEntries[1].id, "003");
    EXPECT_EQ(gradeEntries[1].text, "G003");
    EXPECT_EQ(gradeEntries[2].id, "001");
    // A subject with no assignment gives an empty list, without even the whole-school entry.
    EXPECT_TRUE(FenbuGradeEntries(assignments, grades, "04").empty());
}

bool HasMerge(const Workbook& wb, int r1, int c1, int r2, int c2) {
    const CellRange want(r1, c1, r2, c2);
    // The range must equal a stored merge exactly. A range that only overlaps one does not count.
    return std::find(wb.merges().begin(), wb.merges().end(), want) != wb.merges().end();
}

std::string Text(const Workbook& wb, int row, int col) {
    const CellValue v = wb.value(row, col);
    return v.Is<std::string>() ? v.Get<std::string>() : std::string("<none>");
}

// The arguments are days, reading periods, morning, afternoon and evening periods, matching the
// row layout checked in FullWeek.
SchoolStructure School(int days, int z, int m, int a, int e) {
    SchoolDoc doc;
    doc.Week(days, z, m, a, e);
    return doc.GetSchoolInfo();
}

TEST(SubjectFenbuWorkbook, FullWeek) {
    const SchoolStructure school = School(5, 1, 4, 4, 2);
    std::vector<jgSubjectFenbu> list{RowOf(6), RowOf(0)};
    // Rows run as follows: 1–2 title, 3 header, 4 reading, 5–8 morning, 9 noon break, 10–13
    // afternoon, 14 activity break, 15–16 evening. Columns A and B hold labels and C..G hold days
    // 1..5. So morning period 3 is row 5 + 2 = 7, and day 2 is column 2 + 2 = 4.
    list[0].ts = Ts(2, 3, 1);   // Tuesday, morning 3: row 7, column D
    list[1].ts = Ts(1, 1, 0);   // Monday, reading: row 4, column C
    const Workbook wb = BuildSubjectFenbuWorkbook(school, list);
    for (const auto& m : {CellRange(1, 1, 1, 7), CellRange(2, 1, 2, 7), CellRange(3, 1, 3, 2), CellRange(4, 1, 4, 2),
                          CellRange(5, 1, 8, 1), CellRange(9, 1, 9, 7), CellRange(10, 1, 13, 1),
                          CellRange(14, 1, 14, 7), CellRange(15, 1, 16, 1)})
        EXPECT_TRUE(HasMerge(wb, m.first.row, m.first.col, m.last.row, m.last.col)) << m.first.row;
    EXPECT_EQ(wb.merges().size(), 9u);
    EXPECT_EQ(Text(wb, 9, 2), "午 间 休 息");
    EXPECT_EQ(Text(wb, 14, 2), "课 外 活 动");
    // Row 17 is the first row after the table (T = 16), and it gets height 0. The saved sheet
    // reads this back as a hidden row.
    EXPECT_EQ(wb.rowHeight(17), 0.0);
    EXPECT_EQ(wb.rowHeight(16), 50.0);
    EXPECT_EQ(wb.rowHeight(5), 50.0);
    EXPECT_EQ(wb.rowHeight(9), 20.0);
    EXPECT_EQ(wb.rowHeight(3), 30.0);
    EXPECT_EQ(wb.columnWidth(1), 5.0);
    EXPECT_EQ(wb.columnWidth(2), 15.0);
    EXPECT_EQ(wb.columnWidth(7), 20.0);
    // Only columns 1 to 7 are sized. Column 8 has no width at all.
    EXPECT_FALSE(wb.columnWidth(8).has_value());
    // Labels and their fonts.
    EXPECT_EQ(Text(wb, 1, 1), "");
    EXPECT_EQ(wb.style(1, 1).font.name, "黑体");
    EXPECT_EQ(wb.style(1, 1).font.size, 20.0);
    EXPECT_EQ(Text(wb, 3, 1), "           星期\r\n课节");
    EXPECT_EQ(wb.style(3, 1).hAlign, HAlign::Left);
    EXPECT_TRUE(wb.style(3, 1).diagonalDown);
    EXPECT_EQ(wb.style(3, 1).font.name, "仿宋");
    EXPECT_EQ(Text(wb, 3, 3), "星期一");
    EXPECT_EQ(wb.style(3, 7).font.size, 12.0);
    EXPECT_EQ(Text(wb, 4, 1), "早读");
    EXPECT_EQ(Text(wb, 5, 1), "上\r\n\r\n午");
    EXPECT_EQ(Text(wb, 6, 2), "第2节");
    EXPECT_EQ(Text(wb, 10, 1), "下\r\n\r\n午");
    EXPECT_EQ(Text(wb, 15, 1), "晚\r\n\r\n上");
    EXPECT_EQ(Text(wb, 16, 2), "第2节");
    EXPECT_EQ(wb.style(6, 2).hAlign, HAlign::Center);
    // The table's frame: automatic thin borders, centred.
    EXPECT_TRUE(wb.style(16, 7).border);
    EXPECT_TRUE(wb.style(16, 7).borderColor.automatic);
    EXPECT_EQ(wb.style(12, 5).hAlign, HAlign::Center);
    EXPECT_FALSE(wb.style(17, 1).border);
    EXPECT_FALSE(wb.style(2, 1).border);
    // Contents: all names, a line break after each fifth; an empty row writes "".
    EXPECT_EQ(Text(wb, 7, 4), "A1 A2 A3 A4 A5 \r\nA6 ");
    EXPECT_EQ(wb.style(7, 4).font.size, 8.0);
    EXPECT_EQ(wb.style(7, 4).font.name, "仿宋");
    EXPECT_EQ(Text(wb, 4, 3), "");
    EXPECT_EQ(wb.style(4, 3).font.size, 8.0);
    // Cells whose slot has no entry in the list get no value.
    EXPECT_EQ(Text(wb, 7, 3), "<none>");  // a slot without a row stays untouched
}

TEST(SubjectFenbuWorkbook, ShapesWithoutSomeHalfDays) {
    {
        const Workbook wb = BuildSubjectFenbuWorkbook(School(5, 0, 4, 0, 0), {});
        // With no reading row, the morning starts at row 4. There is no noon break, because there
        // is no afternoon.
        EXPECT_EQ(wb.rowHeight(4), 30.0);
        EXPECT_EQ(wb.rowHeight(7), 30.0);
        EXPECT_EQ(wb.rowHeight(8), 0.0);  // T = 7
        EXPECT_TRUE(wb.style(7, 7).border);
        EXPECT_FALSE(wb.style(8, 1).border);
        EXPECT_EQ(wb.merges().size(), 4u);  // title rows, corner, morning
        EXPECT_EQ(Text(wb, 4, 1), "上\r\n\r\n午");
    }
    {
        const Workbook wb = BuildSubjectFenbuWorkbook(School(5, 0, 4, 0, 2), {});
        // When the morning is followed directly by the evening, the activity break sits at row 8,
        // between them.
        EXPECT_TRUE(HasMerge(wb, 8, 1, 8, 7));
        EXPECT_EQ(Text(wb, 8, 2), "课 外 活 动");
        EXPECT_EQ(wb.rowHeight(8), 20.0);
        EXPECT_TRUE(HasMerge(wb, 9, 1, 10, 1));
        EXPECT_EQ(wb.rowHeight(11), 0.0);
    }
    {
        // One-period blocks: single-cell merges are ignored; no break rows without a morning.
        const Workbook wb = BuildSubjectFenbuWorkbook(School(3, 0, 0, 1, 1), {});
        EXPECT_EQ(wb.merges().size(), 3u);
        EXPECT_EQ(Text(wb, 4, 1), "下\r\n\r\n午");
        EXPECT_EQ(Text(wb, 4, 2), "第1节");
        EXPECT_EQ(Text(wb, 5, 1), "晚\r\n\r\n上");
        EXPECT_EQ(wb.rowHeight(6), 0.0);
    }
}

}  // namespace
