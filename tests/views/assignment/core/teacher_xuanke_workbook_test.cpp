/*
 * Tests the teacher-assignment grid against a small two-grade school. BuildTeacherXuankeGrid
 * writes one row per class, and for each non-self-study subject a teacher column, plus a 节数 count
 * column in WithCounts mode. PlanTeacherXuankeImport reads such a sheet back into a plan made of
 * adds, a count of assignments already present, and rejected rows. ImportTeacherXuankeFile runs
 * the whole path from file to document and reports to the host. Import grids are written to a
 * temporary .xlsx and read back with ReadFirstSheet, so the planner sees what the file reader
 * returns. Planning leaves the document unchanged; only ImportTeacherXuankeFile changes it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "document/course_doc_hint.h"
#include "document/values.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/grade_xuanke_workbook.h"
#include "views/assignment/core/teacher_xuanke_workbook.h"

namespace {

// Saves to a temporary .xlsx and reads the first sheet back; save returns false on success. A
// failed read counts as a test failure and yields an empty sheet, which is returned by value
// before the directory goes away.
WorkbookSheet SheetOf(const Workbook& wb) {
    TempDir dir;
    const std::string path = (dir / "sheet.xlsx").string();
    EXPECT_FALSE(wb.save(path));
    WorkbookError error;
    auto sheet = ReadFirstSheet(path, &error);
    EXPECT_TRUE(sheet.has_value()) << WorkbookErrorText(error);
    return sheet ? *sheet : WorkbookSheet{};
}

// Any non-text cell yields a marker string, so a wrong cell kind fails the comparison with a
// readable value instead of calling Get with the wrong type.
std::string TextAt(const Workbook& wb, int r, int c) {
    const CellValue v = wb.value(r, c);
    return v.Is<std::string>() ? v.Get<std::string>() : "<not text>";
}

// A grid written cell by cell: row 1 the headers, then rows of cells (text, number or empty).
struct GridCell {
    enum Kind { Empty, Text, Number } kind = Empty;
    std::string text;
    double number = 0;
    GridCell() = default;
    // The implicit constructors let a Grid literal mix text and numbers in braces. A default cell
    // stays Empty and writes nothing, but a "" literal is a Text cell with empty text.
    GridCell(const char* t) : kind(Text), text(t) {}
    GridCell(double n) : kind(Number), number(n) {}
};
using Grid = std::vector<std::vector<GridCell>>;

// Grid indices are 0-based and workbook cells 1-based, so grid[0][0] lands in (1,1) and grid[2][1]
// in (3,2).
WorkbookSheet SheetOf(const Grid& grid) {
    Workbook wb = Workbook::create();
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            const GridCell& cell = grid[r][c];
            const int row = static_cast<int>(r) + 1, col = static_cast<int>(c) + 1;
            if (cell.kind == GridCell::Text) wb.setText(row, col, cell.text);
            if (cell.kind == GridCell::Number) wb.setNumber(row, col, cell.number);
        }
    return SheetOf(wb);
}

// Grade 001 (classes 00101, 00102) and 002 (00201). Subjects by pinyin: Bio (004, 1),
// Chinese (001, 2), Evening (002, 3), Math (000, 1), Self (003, 4). Teachers Ann (0000),
// Bob (0001), Cid (0002).
class XuankeWorkbook : public ::testing::Test {
protected:
    // Grade 001 schedules Math 4, Chinese 2, Self 2 and Bio 5 lessons; grade 002 schedules only
    // Math 4. The tests read messages and hints from host.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Grade("001", 2).Grade("002", 1);
        doc.Class("00101", 40, "一(1)").Class("00102", 40, "一(2)").Class("00201", 40, "二(1)");
        doc.Subject("000", 1, "Math").Subject("001", 2, "Chinese").Subject("002", 3, "Evening");
        doc.Subject("003", 4, "Self").Subject("004", 1, "Bio");
        doc.Teacher("0000", "Ann").Teacher("0001", "Bob").Teacher("0002", "Cid");
        doc.GradeCourse("001", "000", 4).GradeCourse("001", "001", 2).GradeCourse("001", "003", 2);
        doc.GradeCourse("001", "004", 5).GradeCourse("002", "000", 4);
    }
    const CourseDocData& D() const { return doc.Data(); }
    TeacherXuankeImportPlan Plan(const Grid& grid, XuankeGridMode mode) const {
        return PlanTeacherXuankeImport(SheetOf(grid), D(), mode);
    }

    ScriptedHost host;
    SchoolDoc doc;
};

TEST_F(XuankeWorkbook, Mode1GridCellByCell) {
    // Evening gets a column and Cid's cell although no grade schedules it, so a subject needs no
    // grade course to appear.
    doc.Xuanke("0001", "00101", "000", 2).Xuanke("0000", "00101", "000", 1).Xuanke("0002", "00201", "002", 1);
    doc.Xuanke("0002", "00101", "003", 2);  // self-study: no column
    // Every subject except self-study takes a teacher column and a 节数 column, in name order: Bio
    // 2-3, Chinese 4-5, Evening 6-7, Math 8-9.
    const Workbook wb = BuildTeacherXuankeGrid(D(), XuankeGridMode::WithCounts);
    EXPECT_EQ(wb.freeze(), (CellPos{2, 2}));
    EXPECT_TRUE(wb.value(1, 1).IsNull());
    // A header is the name, CRLF, the type name in parentheses after a space, CRLF, and the
    // subject id.
    EXPECT_EQ(TextAt(wb, 1, 2), "Bio\r\n (正课)\r\n004");
    EXPECT_EQ(TextAt(wb, 1, 3), "节数");
    EXPECT_EQ(TextAt(wb, 1, 4), "Chinese\r\n (早读)\r\n001");
    EXPECT_EQ(TextAt(wb, 1, 6), "Evening\r\n (晚自习)\r\n002");
    EXPECT_EQ(TextAt(wb, 1, 8), "Math\r\n (正课)\r\n000");
    EXPECT_TRUE(wb.value(1, 10).IsNull());
    // The class column is 12 wide, teacher columns 8 and count columns 5; the header row is 33
    // high and each class row 15.
    EXPECT_EQ(wb.columnWidth(1), 12);
    EXPECT_EQ(wb.columnWidth(2), 8);
    EXPECT_EQ(wb.columnWidth(3), 5);
    EXPECT_EQ(wb.rowHeight(1), 33);
    EXPECT_EQ(wb.rowHeight(2), 15);
    EXPECT_EQ(wb.rowHeight(4), 15);
    // Row 2 is 00101, row 3 is 00102 and row 4 is 00201, each labelled with the class name, CRLF
    // and the class id.
    EXPECT_EQ(TextAt(wb, 2, 1), "一(1)\r\n00101");
    EXPECT_EQ(TextAt(wb, 4, 1), "二(1)\r\n00201");
    // The lowest teacher identifier of a shared subject, with its own count.
    EXPECT_EQ(TextAt(wb, 2, 8), "Ann");
    EXPECT_EQ(wb.value(2, 9).Get<double>(), 1);
    EXPECT_EQ(TextAt(wb, 4, 6), "Cid");
    EXPECT_TRUE(wb.value(3, 8).IsNull());

    // Subject headers are centred and top-aligned, while the 节数 header sets no vertical alignment.
    // Class labels align top, teachers centre vertically and counts centre horizontally.
    const CellStyle header = wb.style(1, 2);
    EXPECT_EQ(header.hAlign, HAlign::Center);
    EXPECT_EQ(header.vAlign, VAlign::Top);
    EXPECT_EQ(wb.style(1, 3).hAlign, HAlign::Center);
    EXPECT_FALSE(wb.style(1, 3).vAlign.has_value());
    EXPECT_EQ(wb.style(2, 1).vAlign, VAlign::Top);
    EXPECT_EQ(wb.style(2, 8).vAlign, VAlign::Center);
    EXPECT_EQ(wb.style(2, 9).hAlign, HAlign::Center);
    EXPECT_FALSE(wb.style(3, 8).hAlign.has_value());  // an empty pair is not formatted
    // The black border, Excel colour 0, covers the used range through row 4 and column 9 (the last
    // count column), and nothing beyond it.
    EXPECT_TRUE(wb.style(4, 9).border);
    EXPECT_EQ(wb.style(4, 9).borderColor, XlColor::FromExcel(0));
    EXPECT_FALSE(wb.style(4, 10).border);
    EXPECT_FALSE(wb.style(5, 1).border);

    // After the file round trip the header keeps its CRLFs and the count reads back as the integer
    // 1.
    const WorkbookSheet sheet = SheetOf(wb);
    EXPECT_EQ(VariantToString(sheet.at(1, 8)), "Math\r\n (正课)\r\n000");
    EXPECT_EQ(VariantToInt(sheet.at(2, 9)), 1);
}

TEST_F(XuankeWorkbook, Mode2GridAndTheEmptyCases) {
    doc.Xuanke("0001", "00101", "000", 2);
    // TeachersOnly drops the count columns: Bio 2, Chinese 3, Evening 4, Math 5, and the border
    // ends at (4,5).
    const Workbook wb = BuildTeacherXuankeGrid(D(), XuankeGridMode::TeachersOnly);
    EXPECT_EQ(TextAt(wb, 1, 3), "Chinese\r\n (早读)\r\n001");
    EXPECT_EQ(TextAt(wb, 1, 5), "Math\r\n (正课)\r\n000");
    EXPECT_EQ(TextAt(wb, 2, 5), "Bob");
    EXPECT_TRUE(wb.style(4, 5).border);
    EXPECT_FALSE(wb.style(4, 6).border);
    EXPECT_EQ(wb.columnWidth(3), 8);

    // With no class and no subject only the corner cell is bordered, and the header row still gets
    // its height.
    SchoolDoc empty;
    const Workbook none = BuildTeacherXuankeGrid(empty.Data(), XuankeGridMode::WithCounts);
    EXPECT_TRUE(none.style(1, 1).border);
    EXPECT_FALSE(none.style(1, 2).border);
    EXPECT_FALSE(none.style(2, 1).border);
    EXPECT_EQ(none.rowHeight(1), 33);

    SchoolDoc noSubjects;
    noSubjects.Class("00101");
    const Workbook column = BuildTeacherXuankeGrid(noSubjects.Data(), XuankeGridMode::TeachersOnly);
    EXPECT_TRUE(column.style(2, 1).border);
    EXPECT_FALSE(column.style(2, 2).border);
}

TEST_F(XuankeWorkbook, WorkloadRowsAndUnsupportedSubjects) {
    // Ann has Math 4, Evening 1, Chinese 2 and two self-study assignments; the total 7 = 4 + 1 + 2
    // leaves self-study out.
    doc.Xuanke("0000", "00101", "000", 4).Xuanke("0000", "00101", "002", 1).Xuanke("0000", "00101", "001", 2);
    doc.Xuanke("0000", "00101", "003", 2).Xuanke("0000", "00102", "003", 2);  // self-study twice
    const Workbook wb = BuildWorkloadWorkbookReporting(D());
    // The two messages match the two self-study assignments, whose type has no column.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, kUnsupportedSubjectTypeText);
    EXPECT_EQ(TextAt(wb, 1, 1), "姓名");
    EXPECT_EQ(TextAt(wb, 1, 5), "总节数");
    EXPECT_EQ(TextAt(wb, 2, 1), "Ann");
    EXPECT_EQ(wb.value(2, 2).Get<double>(), 4);  // 正课
    EXPECT_EQ(wb.value(2, 3).Get<double>(), 1);  // 晚自习
    EXPECT_EQ(wb.value(2, 4).Get<double>(), 2);  // 早读
    EXPECT_EQ(wb.value(2, 5).Get<double>(), 7);
    EXPECT_EQ(TextAt(wb, 4, 1), "Cid");
    // A teacher without assignments still gets a row, with a total of 0.
    EXPECT_EQ(wb.value(4, 5).Get<double>(), 0);
    EXPECT_EQ(wb.columnWidth(5), 12);
    EXPECT_EQ(wb.style(4, 5).vAlign, VAlign::Top);
    // FromExcel takes red in the low byte and blue in the high one, so 170 * 65536 = 0xAA0000
    // becomes RGB 0x0000AA.
    EXPECT_EQ(wb.style(4, 5).borderColor, XlColor::FromExcel(170L * 65536L));
    EXPECT_EQ(wb.style(4, 5).borderColor.Rgb(), 0x0000AAu);
    EXPECT_FALSE(wb.style(5, 1).border);
    EXPECT_FALSE(wb.rowHeight(2).has_value());
    EXPECT_EQ(wb.freeze(), (CellPos{2, 2}));
}

TEST_F(XuankeWorkbook, Mode1ImportCases) {
    const char* math = "Math\r\n (正课)\r\n000";
    const char* bio = "Bio 004";
    struct Case {
        const char* name;
        Grid grid;
        std::vector<jgTeacherXuanke> adds;
        int present;
    };
    const std::vector<Case> cases = {
        {"header only", {{"", bio, "节数", math, "节数"}}, {}, 0},
        {"two rows of one class see each other; an assignment there counts with no lesson left",
         {{"", math, "节数"}, {"一(1)\r\n00101", "Ann", 2.0}, {"00101", "Cid", 1.0}, {"00101", "Bob", 1.0}},
         {{"0000", "00101", "000", 2}, {"0002", "00101", "000", 1}},
         1},
        {"blanks anywhere are removed",
         {{"", "M a t h 0 0 0", "节数"}, {"0 0\xE3\x80\x80" "101", " A n n ", "2"}},
         {{"0000", "00101", "000", 2}},
         0},
        {"a header of the name alone", {{"", "Math", "节数"}, {"00101", "Ann", 2.0}}, {{"0000", "00101", "000", 2}}, 0},
        {"number header reads as a whole number", {{"", 1.0, "节数"}, {"00101", "Ann", 2.0}}, {}, 0},
        {"classes of two grades", {{"", "Math 000", "节数"}, {"00201", "Ann", 1.0}, {"00102", "Ann", 1.0}},
         {{"0000", "00201", "000", 1}, {"0000", "00102", "000", 1}}, 0},
        {"no grade row for the subject", {{"", "Chinese 001", "节数"}, {"00201", "Ann", 1.0}}, {}, 0},
        {"six-character class, unknown teacher, count 0",
         {{"", math, "节数"}, {"001100", "Ann", 1.0}, {"00101", "Zed", 1.0}, {"00102", "Ann", 0.0}},
         {},
         0},
        {"count above the free lessons", {{"", math, "节数"}, {"00101", "Ann", 5.0}}, {}, 0},
        {"present twice, once from the sheet",
         {{"", math, "节数"}, {"00102", "Bob", 1.0}, {"00102", "Bob", 1.0}, {"00101", "Bob", 1.0}},
         {{"0001", "00102", "000", 1}},
         2},
    };
    // Bob holds 1 of 00101's 4 Math lessons, leaving 3 free. In the second case Ann takes 2, Cid
    // the last 1, and Bob's row counts as present. A count of 5 exceeds the 3 free, so that row is
    // rejected, not trimmed. In the last case Bob is added to 00102 once; his repeated row and his
    // existing 00101 Math give present 2.
    doc.Xuanke("0001", "00101", "000", 1);
    // Each case is planned against the same unchanged document, so the second and fourth cases can
    // both add Ann to 00101. The ASSERT ends the test at the first case whose add count differs.
    for (const Case& c : cases) {
        const TeacherXuankeImportPlan plan = Plan(c.grid, XuankeGridMode::WithCounts);
        ASSERT_EQ(plan.adds.size(), c.adds.size()) << c.name;
        for (std::size_t i = 0; i < c.adds.size(); ++i) {
            EXPECT_EQ(plan.adds[i].teacher, c.adds[i].teacher) << c.name;
            EXPECT_EQ(plan.adds[i].banji, c.adds[i].banji) << c.name;
            EXPECT_EQ(plan.adds[i].subject, c.adds[i].subject) << c.name;
            EXPECT_EQ(plan.adds[i].num, c.adds[i].num) << c.name;
        }
        EXPECT_EQ(plan.present, c.present) << c.name;
    }
}

TEST_F(XuankeWorkbook, Mode2ImportTakesEveryFreeLesson) {
    doc.Xuanke("0001", "00102", "000", 4);  // 00102 Math full
    doc.Xuanke("0002", "00101", "004", 1);
    // The fourth header is the number 1, which names no subject, so Ann under it adds nothing.
    // Adds follow the cells row by row, left to right.
    const Grid grid = {
        {"", "Bio\r\n (正课)\r\n004", "Math\r\n (正课)\r\n000", 1.0},
        {"一(1)\r\n00101", "Cid", "Ann", "Ann"},
        {"一(2)\r\n00102", "Ann", "Bob", ""},  // Bob present, though no lesson is free
        {"一(1)\r\n00101", "Bob", "Ann", ""},  // Bob takes Bio's other 4; Math is full now
    };
    // Each add takes every free lesson: Ann gets 00101's 4 Math lessons and 00102's 5 Bio lessons.
    // Bob gets the 4 Bio lessons of 00101 left beside Cid's 1.
    const TeacherXuankeImportPlan plan = Plan(grid, XuankeGridMode::TeachersOnly);
    ASSERT_EQ(plan.adds.size(), 3u);
    EXPECT_EQ(plan.adds[0].teacher, "0000");
    EXPECT_EQ(plan.adds[0].subject, "000");
    EXPECT_EQ(plan.adds[0].num, 4);
    EXPECT_EQ(plan.adds[1].banji, "00102");
    EXPECT_EQ(plan.adds[1].subject, "004");
    EXPECT_EQ(plan.adds[1].num, 5);
    EXPECT_EQ(plan.adds[2].teacher, "0001");
    EXPECT_EQ(plan.adds[2].num, 4);
    EXPECT_EQ(plan.present, 3);  // Cid's Bio in 00101, Bob's Math in 00102, Ann's Math in 00101 again
}

TEST_F(XuankeWorkbook, RoundTripsAddNothing) {
    // The export shows only Ann for 00101 Math, with Ann's own 2. The sheet therefore holds three
    // pairs: Ann's Math in 00101, Cid's Bio in 00102 and Cid's Math in 00201.
    doc.Xuanke("0000", "00101", "000", 2).Xuanke("0001", "00101", "000", 2).Xuanke("0002", "00102", "004", 2);
    doc.Xuanke("0002", "00201", "000", 1);
    const WorkbookSheet one = SheetOf(BuildTeacherXuankeGrid(D(), XuankeGridMode::WithCounts));
    const TeacherXuankeImportPlan again = PlanTeacherXuankeImport(one, D(), XuankeGridMode::WithCounts);
    EXPECT_TRUE(again.adds.empty());
    EXPECT_EQ(again.present, 3);  // also 00101's Math, though none of its lessons is free
    EXPECT_EQ(again.passed.Count(), 0);
    // A teachers-only sheet read in WithCounts mode adds nothing either.
    const WorkbookSheet two = SheetOf(BuildTeacherXuankeGrid(D(), XuankeGridMode::TeachersOnly));
    EXPECT_TRUE(PlanTeacherXuankeImport(two, D(), XuankeGridMode::WithCounts).adds.empty());
}

TEST_F(XuankeWorkbook, BadFilesChangeNothingAndAGoodOneAppliesOnce) {
    TempDir dir;
    // A text file named .xlsx, an .xls, a missing file, the grade-course workbook.
    const std::string text = (dir / "text.xlsx").string();
    std::ofstream(text) << "not a workbook";
    const std::string xls = (dir / "old.xls").string();
    // An eight-byte signature padded with zeros to 512 bytes.
    std::ofstream(xls, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
    const std::string missing = (dir / "none.xlsx").string();
    const std::string grades = (dir / "grades.xlsx").string();
    // A valid .xlsx of another layout, so it passes the file checks and is rejected row by row.
    ASSERT_FALSE(BuildGradeXuankeWorkbook(D()).save(grades));
    // The paths are looped outermost, so each file gives two messages: 0-1 the text file, 2-3 the
    // .xls, 4-5 the missing file, 6-7 the grade workbook; the even messages come from WithCounts.
    for (const std::string& path : {text, xls, missing, grades})
        for (XuankeGridMode mode : {XuankeGridMode::WithCounts, XuankeGridMode::TeachersOnly})
            ImportTeacherXuankeFile(doc, path, mode);
    ASSERT_EQ(host.messages.size(), 8u);
    EXPECT_EQ(host.messages[0].caption, kWorkbookErrorCaption);
    EXPECT_EQ(host.messages[0].text, kWorkbookNotWorkbookText);
    // rfind at position 0 matches only at the start, so this checks the message's prefix.
    EXPECT_EQ(host.messages[2].text.rfind("ADO访问出错:读取工作簿 文件内容无效:" + xls, 0), 0u);
    EXPECT_EQ(host.messages[4].text, missing + " 不存在!");
    EXPECT_EQ(host.messages[6].text, "共导入成功0门任课\r\n有0门任课已有\r\n有2行未导入:第2行 班级\"001 001\"不存在;"
                                     "第3行 班级\"002 002\"不存在");
    // None of the eight imports sends a hint, changes the document or leaves the wait depth
    // raised.
    EXPECT_TRUE(host.HintCodes().empty());
    EXPECT_FALSE(doc.IsChanged());
    EXPECT_EQ(host.waitDepth, 0);

    host.Clear();
    const std::string good = (dir / "good.xlsx").string();
    Workbook wb = Workbook::create();
    // Cell (1,1) stays empty, and Math has 4 free lessons in both classes.
    wb.setText(1, 2, "Math 000");
    wb.setText(2, 1, "00101");
    wb.setText(2, 2, "Ann");
    wb.setText(3, 1, "00102");
    wb.setText(3, 2, "Bob");
    ASSERT_FALSE(wb.save(good));
    ImportTeacherXuankeFile(doc, good, XuankeGridMode::TeachersOnly);
    // Two adds raise one hint, and with no rejected row the report has no 未导入 line.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_TEACHERXUANKE_ADD}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "共导入成功2门任课\r\n有0门任课已有");
    EXPECT_EQ(D().TeacherXuanke.working.GetCount(), 2);
    EXPECT_TRUE(doc.IsChanged());
}

}  // namespace
