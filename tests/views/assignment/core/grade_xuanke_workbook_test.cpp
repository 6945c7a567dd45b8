/*
 * Tests the grade-course workbook in both directions. BuildGradeXuankeWorkbook exports a matrix
 * with grades as rows, subjects as columns and weekly counts in the cells. PlanGradeXuankeImport
 * reads a sheet back into a plan of records to add, plus a count of pairs already present.
 * ImportGradeXuankeFile runs that plan against a file on disk and reports through the host. Tests
 * that need those reports use the GradeWorkbookFile fixture, which installs a ScriptedHost before
 * anything runs so that messages and hints are captured.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "document/course_doc_hint.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/grade_xuanke_workbook.h"

namespace {

// Round-trips through a real file so that import tests see what a saved workbook holds. save() is
// expected to return false on success. If the read fails, the error text is logged and an empty
// sheet is returned, so the caller's own expectations fail without a crash.
WorkbookSheet SheetOf(const Workbook& wb) {
    TempDir dir;
    const std::string path = (dir / "sheet.xlsx").string();
    EXPECT_FALSE(wb.save(path));
    WorkbookError error;
    auto sheet = ReadFirstSheet(path, &error);
    EXPECT_TRUE(sheet.has_value()) << WorkbookErrorText(error);
    return sheet ? *sheet : WorkbookSheet{};
}

// Returns "<not text>" for numbers, null and other values, so a failed comparison shows that the
// cell held no string.
std::string TextAt(const Workbook& wb, int r, int c) {
    const CellValue v = wb.value(r, c);
    return v.Is<std::string>() ? v.Get<std::string>() : "<not text>";
}

// Grades 001 (初一) and 002 (初二); subjects by pinyin: Art (002, 自习), Math (000, 正课),
// Read (001, 早读).
class GradeWorkbook : public ::testing::Test {
protected:
    // Grade 001 gets Math 5 with room type 000 and Art 2. Grade 002 gets Read 3. That gives three
    // grade-course records, which later tests count on.
    void SetUp() override {
        doc.Grade("001").Grade("002");
        NameGrade(doc, "001", "初一", 2);
        NameGrade(doc, "002", "初二", 2);
        doc.Subject("000", 1, "Math").Subject("001", 2, "Read").Subject("002", 4, "Art");
        doc.RoomType("000", "Lab");
        doc.GradeCourse("001", "000", 5, "000").GradeCourse("001", "002", 2).GradeCourse("002", "001", 3);
    }
    // Plans against the working tables only. Clearing the stored table alone would not change what
    // counts as present.
    GradeXuankeImportPlan Plan(const WorkbookSheet& sheet) const {
        const CourseDocData& d = doc.Data();
        return PlanGradeXuankeImport(sheet, d.GradeInfo.working, d.SubjectInfo.working, d.GradeXuanke.working);
    }
    SchoolDoc doc;
};

// Expected layout: A1 empty, headers as "name (type)\r\nid", and the pane frozen at B2 so both
// header lines stay visible.
TEST_F(GradeWorkbook, ExportWritesTheMatrix) {
    const Workbook wb = BuildGradeXuankeWorkbook(doc.Data());
    EXPECT_EQ(wb.freeze(), (CellPos{2, 2}));
    EXPECT_TRUE(wb.value(1, 1).IsNull());
    EXPECT_EQ(TextAt(wb, 1, 2), "Art (自习)\r\n002");
    EXPECT_EQ(TextAt(wb, 1, 3), "Math (正课)\r\n000");
    EXPECT_EQ(TextAt(wb, 1, 4), "Read (早读)\r\n001");
    EXPECT_EQ(TextAt(wb, 2, 1), "初一\r\n001");
    EXPECT_EQ(TextAt(wb, 3, 1), "初二\r\n002");
    // Row 2 is grade 001. Art in column 2 holds 2 and Math in column 3 holds 5. Column 4 stays
    // null because grade 001 has no Read.
    EXPECT_EQ(wb.value(2, 2).Get<double>(), 2);
    EXPECT_EQ(wb.value(2, 3).Get<double>(), 5);
    EXPECT_TRUE(wb.value(2, 4).IsNull());
    EXPECT_TRUE(wb.value(3, 3).IsNull());
    EXPECT_EQ(wb.value(3, 4).Get<double>(), 3);

    // Column 5 lies outside the matrix and has no width set, just as row 4 and column 5 get no
    // border below.
    EXPECT_EQ(wb.columnWidth(1), 12);
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(wb.columnWidth(c), 6);
    EXPECT_FALSE(wb.columnWidth(5));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(wb.rowHeight(r), 15);
    for (const CellPos p : {CellPos{1, 2}, CellPos{1, 4}, CellPos{2, 1}, CellPos{3, 1}}) {
        EXPECT_EQ(wb.style(p.row, p.col).hAlign, HAlign::Center);
        EXPECT_EQ(wb.style(p.row, p.col).vAlign, VAlign::Top);
    }
    EXPECT_FALSE(wb.style(2, 2).hAlign);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) {
            EXPECT_TRUE(wb.style(r, c).border) << r << "," << c;
            EXPECT_TRUE(wb.style(r, c).borderColor.automatic);
        }
    EXPECT_FALSE(wb.style(4, 1).border);
    EXPECT_FALSE(wb.style(1, 5).border);
}

// With no grades or subjects, only A1 is sized and bordered, and no header cells are written.
TEST(GradeWorkbookEmpty, OnlyA1) {
    SchoolDoc doc;
    const Workbook wb = BuildGradeXuankeWorkbook(doc.Data());
    EXPECT_EQ(wb.rowHeight(1), 15);
    EXPECT_EQ(wb.columnWidth(1), 12);
    EXPECT_TRUE(wb.style(1, 1).border);
    EXPECT_FALSE(wb.style(1, 2).border);
    EXPECT_FALSE(wb.style(2, 1).border);
    EXPECT_TRUE(wb.value(1, 1).IsNull());
}

// Every cell of the exported matrix matches an existing record, so all 3 count as present and the
// message reports 0 imported.
TEST_F(GradeWorkbook, UnchangedRoundTripAddsNothing) {
    const GradeXuankeImportPlan plan = Plan(SheetOf(BuildGradeXuankeWorkbook(doc.Data())));
    EXPECT_TRUE(plan.adds.empty());
    EXPECT_EQ(plan.present, 3);
    EXPECT_EQ(GradeXuankeImportResultText(plan), "共导入成功0门任课\r\n有3门任课已有");
}

// The sheet is read before both tables are cleared, so it still holds all three counts.
TEST_F(GradeWorkbook, RoundTripIntoAnEmptyTimetableAddsEveryCourse) {
    const WorkbookSheet sheet = SheetOf(BuildGradeXuankeWorkbook(doc.Data()));
    for (GradeXuankeIndex* t : {&doc.Mut().GradeXuanke.stored, &doc.Mut().GradeXuanke.working}) t->RemoveAll();
    const GradeXuankeImportPlan plan = Plan(sheet);
    ASSERT_EQ(plan.adds.size(), 3u);
    EXPECT_EQ(plan.present, 0);
    // Row by row, then column by column; no classroom type.
    EXPECT_EQ(plan.adds[0].grade, "001");
    EXPECT_EQ(plan.adds[0].subject, "002");
    EXPECT_EQ(plan.adds[0].num, 2);
    EXPECT_EQ(plan.adds[1].subject, "000");
    EXPECT_EQ(plan.adds[1].num, 5);
    // Room type 000 on grade 001's Math was never exported, so the added record's jiaoshi comes
    // back empty.
    EXPECT_EQ(plan.adds[1].jiaoshi, "");
    EXPECT_EQ(plan.adds[2].grade, "002");
    EXPECT_EQ(plan.adds[2].num, 3);
}

// Traced outcome: in row 2, column 2 gives Math 5 (4.5 rounded) and column 3 gives Read 3 (from
// the text "3"). Columns 4 to 6 add nothing because their headers are rejected. Row 3's grade is
// unknown. Row 4 repeats grade 003, so Math 1 there counts as present, not as a second add. Row
// 5's Math meets grade 001's existing Math. present = 2 comes from those two cells; zero, negative
// and empty cells count toward neither total.
TEST_F(GradeWorkbook, ImportReadsCountsAndHeadersByTheirRules) {
    doc.Grade("003", 0, "初三");
    Workbook wb = Workbook::create();
    wb.setText(1, 2, "000");             // a bare identifier
    wb.setText(1, 3, "Read 0 01");       // blanks removed
    wb.setText(1, 4, "Art 002)");        // a closing bracket is one of the last three
    wb.setText(1, 5, "X\r\n999");        // unknown subject
    wb.setText(1, 6, "Art\u3000002\u3000");  // the ideographic space stays
    wb.setText(2, 1, "初三\r\n003");
    wb.setNumber(2, 2, 4.5);   // -> 5
    wb.setText(2, 3, "3");     // text -> 3
    wb.setNumber(2, 4, 6);
    wb.setNumber(2, 5, 6);
    wb.setNumber(2, 6, 6);
    wb.setText(3, 1, "初九\r\n009");  // unknown grade
    wb.setNumber(3, 2, 2);
    wb.setText(4, 1, "003");           // same grade again: what the first row planned is present
    wb.setNumber(4, 2, 1);
    wb.setNumber(4, 3, 0);
    wb.setText(5, 1, "初一 001");
    wb.setNumber(5, 2, 7);   // 初一 has Math 5: present, count kept
    wb.setNumber(5, 3, -2);  // skipped
    wb.setText(5, 4, "");    // empty
    const GradeXuankeImportPlan plan = Plan(SheetOf(wb));
    ASSERT_EQ(plan.adds.size(), 2u);
    EXPECT_EQ(plan.adds[0].grade, "003");
    EXPECT_EQ(plan.adds[0].subject, "000");
    EXPECT_EQ(plan.adds[0].num, 5);
    EXPECT_EQ(plan.adds[1].subject, "001");
    EXPECT_EQ(plan.adds[1].num, 3);
    EXPECT_EQ(plan.present, 2);
}

// Only grade "000" × Zed is planned. The numeric headers 1 (column) and 2 (row) leave their whole
// column and row unmatched.
TEST_F(GradeWorkbook, NumberHeadersMatchNoIdentifier) {
    // Typed "001" becomes the number 1; its text "1" must not select "000" or any other.
    doc.Grade("000");
    doc.Subject("003", 1, "Zed");
    Workbook wb = Workbook::create();
    wb.setNumber(1, 2, 1);
    wb.setText(1, 3, "Zed\r\n003");
    wb.setNumber(2, 1, 2);
    wb.setNumber(2, 2, 4);
    wb.setNumber(2, 3, 4);
    wb.setText(3, 1, "000");
    wb.setNumber(3, 2, 4);
    wb.setNumber(3, 3, 4);
    const GradeXuankeImportPlan plan = Plan(SheetOf(wb));
    ASSERT_EQ(plan.adds.size(), 1u);
    EXPECT_EQ(plan.adds[0].grade, "000");
    EXPECT_EQ(plan.adds[0].subject, "003");
    EXPECT_EQ(plan.present, 0);
}

// The used range starts at C3, so C3 acts as the empty corner, row 3 as the subject headers and
// column C as the grade headers.
TEST_F(GradeWorkbook, UsedRangeAwayFromA1IsReadRelativeToIt) {
    doc.Grade("003", 0, "初三");
    Workbook wb = Workbook::create();
    wb.setText(3, 4, "Math\r\n000");
    wb.setText(4, 3, "初三\r\n003");
    wb.setNumber(4, 4, 2);
    const GradeXuankeImportPlan plan = Plan(SheetOf(wb));
    ASSERT_EQ(plan.adds.size(), 1u);
    EXPECT_EQ(plan.adds[0].grade, "003");
    EXPECT_EQ(plan.adds[0].num, 2);
}

// Each sheet lacks either a data row or a header column that names a known grade and subject, so
// the plan stays empty.
TEST_F(GradeWorkbook, SheetsWithoutAMatrixAddNothing) {
    Workbook oneRow = Workbook::create();
    oneRow.setText(1, 1, "");
    oneRow.setText(1, 2, "Math\r\n000");
    oneRow.setNumber(1, 3, 4);
    Workbook oneColumn = Workbook::create();
    oneColumn.setText(2, 1, "初一\r\n001");
    oneColumn.setNumber(3, 1, 4);
    // The head-teacher workbook: class names with five-character identifiers.
    Workbook headTeachers = Workbook::create();
    headTeachers.setText(1, 1, "班级");
    headTeachers.setText(1, 2, "教师");
    headTeachers.setText(2, 1, "初一(1)班\r\n00101");
    headTeachers.setText(2, 2, "张三");
    // The same assertions cover all three layouts, so any one of them producing an add or a
    // present cell fails here.
    for (const Workbook* wb : {&oneRow, &oneColumn, &headTeachers}) {
        const GradeXuankeImportPlan plan = Plan(SheetOf(*wb));
        EXPECT_TRUE(plan.adds.empty());
        EXPECT_EQ(plan.present, 0);
    }
}

}  // namespace

namespace {

// The host must be installed and attached before a test imports, or the message and hint checks
// below would see nothing.
class GradeWorkbookFile : public GradeWorkbook {
protected:
    void SetUp() override {
        GradeWorkbook::SetUp();
        host.Install();
        doc.SetHost(&host);
    }
    ScriptedHost host;
    TempDir dir;
};

// Traced: 001/Math 9 meets the existing Math 5, counts as present and keeps 5. 003/Math 4 and
// 003/Read 2 are added, giving "2 imported, 1 present" and a single add hint.
TEST_F(GradeWorkbookFile, AddsThenHintsOnceThenShowsTheCounts) {
    doc.Grade("003", 0, "初三");
    Workbook wb = Workbook::create();
    wb.setText(1, 2, "Math\r\n000");
    wb.setText(1, 3, "Read\r\n001");
    wb.setText(2, 1, "初一\r\n001");
    wb.setNumber(2, 2, 9);
    wb.setText(3, 1, "初三\r\n003");
    wb.setNumber(3, 2, 4);
    wb.setNumber(3, 3, 2);
    const std::string path = (dir / "年级选课表.xlsx").string();
    ASSERT_FALSE(wb.save(path));
    ImportGradeXuankeFile(doc, path);
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_GRADEXUANKE_ADD});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "共导入成功2门任课\r\n有1门任课已有");
    EXPECT_EQ(host.messages[0].caption, "");
    const GradeXuankeIndex& t = doc.Data().GradeXuanke.working;
    ASSERT_GE(t.Find("003", "001"), 0);
    EXPECT_EQ(t.GetAt(t.Find("003", "001")).num, 2);
    EXPECT_EQ(t.GetAt(t.Find("001", "000")).num, 5);  // kept
    EXPECT_EQ(t.GetAt(t.Find("001", "000")).jiaoshi, "000");
    EXPECT_TRUE(doc.IsChanged());

    // Again: nothing new, no hint.
    host.Clear();
    // Re-importing the same file finds all three pairs present. The changed count is 0, so no add
    // hint is sent.
    ImportGradeXuankeFile(doc, path);
    EXPECT_TRUE(host.HintCodes().empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "共导入成功0门任课\r\n有3门任课已有");
}

// Three failure kinds each give one message and leave the table's 3 records untouched: a missing
// path, a text file, and a binary file named .xls.
TEST_F(GradeWorkbookFile, BadFilesChangeNothing) {
    const std::string missing = (dir / "无.xlsx").string();
    const std::string text = (dir / "text.xlsx").string();
    std::ofstream(text) << "not a workbook";
    const std::string xls = (dir / "old.xls").string();
    std::ofstream(xls, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');

    ImportGradeXuankeFile(doc, missing);
    ImportGradeXuankeFile(doc, text);
    ImportGradeXuankeFile(doc, xls);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, missing + " 不存在!");
    EXPECT_EQ(host.messages[1].caption, kWorkbookErrorCaption);
    EXPECT_EQ(host.messages[1].text, kWorkbookNotWorkbookText);
    // rfind(..., 0) == 0 checks only that the message starts with this prefix and path; any text
    // after it is not compared.
    EXPECT_EQ(host.messages[2].text.rfind("ADO访问出错:读取工作簿 文件内容无效:" + xls, 0), 0u);
    EXPECT_TRUE(host.HintCodes().empty());
    EXPECT_FALSE(doc.IsChanged());
    EXPECT_EQ(doc.Data().GradeXuanke.working.GetCount(), 3);
}

}  // namespace
