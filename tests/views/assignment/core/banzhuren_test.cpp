/*
 * Checks the logic behind the banzhuren view, which pairs a class with a teacher. It covers the
 * filter and box entries, refusals on add, deleting pairs, which lists each hint refreshes, the
 * exported workbook's layout, and planning an import from a sheet. The fixture builds a SchoolDoc
 * with three grades, three classes and four teachers. It attaches a ScriptedHost that records
 * every message and hint code, and loads a small HanziKu file so names sort by pinyin. Each test
 * calls the free functions on the document's data and compares the returned rows, the recorded
 * messages and the hint codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "document/course_doc_hint.h"
#include "platform/format.h"
#include "platform/hanziku.h"
#include "support/hanziku_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/test_sheets.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/banzhuren_rules.h"
#include "views/assignment/core/banzhuren_workbook.h"
#include "views/assignment/core/grade_xuanke_workbook.h"

namespace {

using Texts = std::vector<std::string>;

// Keeps only each entry's display text and drops the ids, so a whole box compares in one
// EXPECT_EQ.
Texts TextsOf(const std::vector<BoxEntry>& entries) {
    Texts out;
    for (const BoxEntry& e : entries) out.push_back(e.text);
    return out;
}

// Writes the workbook into the temp directory and returns its path. The test treats a false result
// from save as success.
std::string Save(const Workbook& wb, const TempDir& dir, const std::string& name) {
    const std::string path = (dir / name).string();
    EXPECT_FALSE(wb.save(path));
    return path;
}

// Grades 初一 (001), 初二 (002), 初三 (003): pinyin order 初二, 初三, 初一. Classes 00101,
// 00102, 00201; teachers Ann (0000), Bob (0001), Cid (0002) and DeeLee (0003).
class Banzhuren : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        // Records by code point.
        WriteBinaryFile(dir / "HanziKu.dat",
                        HanziKuBytes({{u'一', u"yi"}, {u'三', u"san"}, {u'二', u"er"}, {u'初', u"chu"}}));
        // Asserted rather than expected because every ordering check below depends on the pinyin
        // table having loaded.
        ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));
        doc.Grade("001", 2, "初一").Grade("002", 1, "初二").Grade("003", 0, "初三");
        doc.Class("00101", 40, "一(1)").Class("00102", 40, "一(2)").Class("00201", 40, "二(1)");
        doc.Teacher("0000", "Ann").Teacher("0001", "Bob").Teacher("0002", "Cid").Teacher("0003", "DeeLee");
    }
    // g_HanziKu is global, so it is cleared here to keep this fixture's pinyin records out of
    // later tests.
    void TearDown() override { g_HanziKu.clear(); }
    const CourseDocData& D() const { return doc.Data(); }

    TempDir dir;
    ScriptedHost host;
    SchoolDoc doc;
};

// Descending pinyin, traced: 初一 is chu-yi, 初三 is chu-san and 初二 is chu-er. Since yi > san > er,
// the order after the show-all entry is 初一, 初三, 初二. The show-all entry carries an empty id.
TEST_F(Banzhuren, FiltersShowAllFirstThenDescendingPinyin) {
    EXPECT_EQ(TextsOf(GradeFilterEntries(D())), (Texts{"全部", "初一", "初三", "初二"}));
    EXPECT_EQ(GradeFilterEntries(D())[0].id, "");
    AddGroup(doc, "000", "Arts");
    AddGroup(doc, "001", "Maths");
    // Group names sort the same way: Maths comes before Arts.
    EXPECT_EQ(TextsOf(GroupFilterEntries(D())), (Texts{"全部", "Maths", "Arts"}));
    EXPECT_EQ(TextsOf(ClassBoxEntries(D(), "001")), (Texts{"一(1)", "一(2)"}));
    // Grade 003 has no classes, so its class box is empty rather than falling back to all classes.
    EXPECT_TRUE(ClassBoxEntries(D(), "003").empty());
}

// A grade deleted while the view is open: its filter entry lets nothing through instead
// of naming another grade.
TEST_F(Banzhuren, AFilterEntryWhoseGradeHasGoneShowsNothing) {
    // The entries are taken before the delete, so filter[1] still carries id 001 after that grade
    // is gone.
    const std::vector<BoxEntry> filter = GradeFilterEntries(D());
    ASSERT_EQ(filter[1].id, "001");
    doc.DeleteGradeInfo(jgGradeInfo(doc.Data().GradeInfo.working.GetById("001")), 1);
    EXPECT_TRUE(ClassBoxEntries(D(), filter[1].id).empty());
    // filter[3] is 初二 (id 002), which is unaffected and still yields its one class.
    EXPECT_EQ(TextsOf(ClassBoxEntries(D(), filter[3].id)), (Texts{"二(1)"}));
    AddGroup(doc, "000", "Arts");
    // Snapshot taken while Arts is the only group, so groups[1] carries id 000.
    const std::vector<BoxEntry> groups = GroupFilterEntries(D());
    SetTeacherGroup(doc, "0001", "000");
    EXPECT_EQ(TextsOf(TeacherBoxEntries(D(), groups[1].id)), (Texts{"Bob"}));
    doc.DeleteJiaoyanzuInfo(jgJiaoyanInfo(doc.Data().JiaoyanzuInfo.working.GetById("000")), 1);
    // Bob still names group 000, yet the stale id now lets no teacher through.
    EXPECT_TRUE(TeacherBoxEntries(D(), groups[1].id).empty());
}

TEST_F(Banzhuren, AddRefusesClassFirstAndDeleteAsksNothing) {
    EXPECT_TRUE(AddBanzhurenChecked(doc, "00101", "0000"));
    EXPECT_TRUE(AddBanzhurenChecked(doc, "00201", "0001"));
    struct Case {
        std::string banji, teacher;
        const char* refusal;
    };
    // The refusals are tested in order. A missing class is reported before a missing teacher, and
    // a taken class before a taken teacher. Only a free class with a free teacher yields the empty
    // refusal.
    const Case cases[] = {
        {"", "0002", kBanzhurenNoClass},         {"00102", "", kBanzhurenNoTeacher},
        {"00101", "0001", kBanzhurenClassTaken},  // both taken: the class message
        {"00101", "0002", kBanzhurenClassTaken}, {"00102", "0000", kBanzhurenTeacherTaken},
        {"00102", "0002", ""},
    };
    // BanzhurenAddRefusal only reports, so the six cases add no pairs and no hints.
    for (const Case& c : cases) EXPECT_EQ(BanzhurenAddRefusal(D(), c.banji, c.teacher), c.refusal);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_BANZHUREN_ADD, HINT_BANZHUREN_ADD}));

    // The 00201 pair is expected before the 00101 pair. Each row carries the class and teacher
    // names as well as the pair's ids.
    const std::vector<BanzhurenListRow> rows = BanzhurenRows(D());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].banjiName, "二(1)");
    EXPECT_EQ(rows[0].teacherName, "Bob");
    EXPECT_EQ(rows[1].pair.banji, "00101");

    host.Clear();
    // An empty selection shows a single message and returns false.
    EXPECT_FALSE(DeleteBanzhurenPairs(doc, {}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kBanzhurenNothingSelected);
    host.Clear();
    // Two pairs go without any confirmation, and a single delete hint is sent for both.
    EXPECT_TRUE(DeleteBanzhurenPairs(doc, {"00201", "00101"}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_BANZHUREN_DELETE}));  // once for both pairs
    EXPECT_EQ(D().Banzhuren.working.GetCount(), 0);
}

TEST_F(Banzhuren, DeletingAClassOrTeacherElsewhereDropsItsPair) {
    // Pairs are stored directly through the fixture, with no refusal checks and no host messages.
    doc.HeadTeacher("00101", "0000").HeadTeacher("00201", "0001");
    // Deleting teacher Bob also removes his pair. The deletion may send other hints too, so the
    // check only looks for the banzhuren delete hint among them.
    doc.DeleteTeacherInfo(jgTeacherInfo(doc.Data().TeacherInfo.working.GetById("0001")), 1);
    const auto hints = host.HintCodes();
    EXPECT_NE(std::find(hints.begin(), hints.end(), HINT_BANZHUREN_DELETE), hints.end());
    ASSERT_EQ(BanzhurenRows(D()).size(), 1u);
    // Deleting class 00101 removes Ann's pair, the only one left.
    doc.DeleteBanjiInfo(jgBanjiInfo(doc.Data().BanjiInfo.working.GetById("00101")), 1);
    EXPECT_TRUE(BanzhurenRows(D()).empty());
}

TEST_F(Banzhuren, RefreshFollowsTheHints) {
    // A class update refreshes the pairs and the class box but not the teachers. A grade add,
    // which these lists do not show, refreshes nothing.
    const BanzhurenRefresh changed = BanzhurenRefreshFor(HINT_BANJIINFO_UPDATE);
    EXPECT_TRUE(changed.pairs && changed.classes && !changed.teachers);
    EXPECT_TRUE(BanzhurenRefreshFor(HINT_TEACHERINFO_UPDATE).teachers);
    EXPECT_TRUE(BanzhurenRefreshFor(HINT_BANZHUREN_DELETE).pairs);
    EXPECT_TRUE(BanzhurenRefreshFor(HINT_TEACHERINFO_DELETE).teachers);
    const BanzhurenRefresh other = BanzhurenRefreshFor(HINT_GRADEINFO_ADD);
    EXPECT_FALSE(other.pairs || other.classes || other.teachers);
}

TEST_F(Banzhuren, ExportWritesEveryClass) {
    // Only 00102 gets a teacher, yet every class still gets a row.
    doc.HeadTeacher("00102", "0002");
    const Workbook wb = BuildBanzhurenWorkbook(D());
    // Row 1 is the header. From row 2 there is one row per class, whose class cell holds the name,
    // CRLF and the id.
    EXPECT_EQ(TextAt(wb, 1, 1), "班级");
    EXPECT_EQ(TextAt(wb, 1, 2), "教师");
    EXPECT_EQ(TextAt(wb, 2, 1), "一(1)\r\n00101");
    // Class 00101 has no teacher, so its teacher cell is left null instead of holding empty text.
    EXPECT_TRUE(wb.value(2, 2).IsNull());
    EXPECT_EQ(TextAt(wb, 3, 2), "Cid");
    EXPECT_EQ(wb.columnWidth(1), 12);
    EXPECT_EQ(wb.columnWidth(2), 12);
    // Three classes fill rows 2 to 4. Only the data rows get an explicit height, and row 5, past
    // the data, carries no border.
    EXPECT_EQ(wb.rowHeight(4), 15);
    EXPECT_FALSE(wb.rowHeight(1).has_value());
    EXPECT_EQ(wb.style(4, 2).hAlign, HAlign::Center);
    EXPECT_EQ(wb.style(4, 2).vAlign, VAlign::Top);
    EXPECT_TRUE(wb.style(4, 2).border);
    EXPECT_TRUE(wb.style(4, 2).borderColor.automatic);
    EXPECT_FALSE(wb.style(5, 1).border);
    // Freezing at (2,2) keeps the header row and the class column in view.
    EXPECT_EQ(wb.freeze(), (CellPos{2, 2}));

    SchoolDoc empty;
    // A school with no classes still gets a bordered header, but no data rows below it.
    const Workbook none = BuildBanzhurenWorkbook(empty.Data());
    EXPECT_TRUE(none.style(1, 2).border);
    EXPECT_FALSE(none.style(2, 1).border);
}

TEST_F(Banzhuren, ImportPlanCases) {
    // DeeLee now heads 00201, which makes the fourth import row present.
    doc.HeadTeacher("00201", "0003");
    Workbook wb = Workbook::create();
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"一(1)\r\n00101", "A n n"},    // added: ASCII blanks removed
        {"一(2)\r\n00102", "Ann"},      // teacher taken by the row above
        {"一(2)\r\n00102", "Cid\xE3\x80\x80"},  // U+3000 stays: not found
        {"00102", "DeeLee"},            // teacher heads 00201: present although 00102 is free
        {"001102", "Bob"},              // six characters: not found
        {"", "Bob"},                    // no class
        {"00102", ""},                  // no teacher
        {"二(1)\r\n00201", "Bob"},      // class taken
    };
    wb.setText(1, 1, "班级");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 2;
        // Empty texts are skipped so those cells are absent from the sheet, not empty strings.
        if (*rows[i].first) wb.setText(r, 1, rows[i].first);
        if (*rows[i].second) wb.setText(r, 2, rows[i].second);
    }
    // The workbook is saved and read back so the plan sees what a real file yields.
    const std::string path = Save(wb, dir, "pairs.xlsx");
    WorkbookError error;
    const auto sheet = ReadFirstSheet(path, &error);
    ASSERT_TRUE(sheet.has_value());
    // Only the first row becomes an add. According to the row comments, the three present rows are
    // those whose class or teacher is already paired: rows 2, 4 and 8.
    const BanzhurenImportPlan plan = PlanBanzhurenImport(*sheet, D());
    ASSERT_EQ(plan.adds.size(), 1u);
    EXPECT_EQ(plan.adds[0].banji, "00101");
    EXPECT_EQ(plan.adds[0].teacher, "0000");
    EXPECT_EQ(plan.present, 3);
}

// A class's ID is its grade's and its number: 001100 for the 100th class of grade 001. In a
// school of twelve grades, the export's cells of the 100th and the 110th class name those
// classes, not class 10 of grade 011 (01110).
TEST(BanzhurenImport, TheExportsCellsOfClassesPastThe99thNameThoseClasses) {
    // Run on both the source and the target document so class ids match across the round trip.
    // Grade ids are zero-padded to three digits, 001 to 012, so grade 011 exists and 01110 is a
    // real class.
    const auto school = [](SchoolDoc& doc) {
        for (int g = 1; g <= 12; ++g) doc.Grade(FormatZeroPadded(g, 3), g == 1 ? 110 : 10, "高" + FormatInt(g));
        doc.Class("00101", 40, "高1(1)").Class("001100", 40, "高1(100)").Class("001110", 40, "高1(110)");
        doc.Class("01110", 40, "高11(10)");
        doc.Teacher("0000", "Ann").Teacher("0001", "Bob");
    };
    TempDir dir;
    SchoolDoc from;
    school(from);
    from.HeadTeacher("001100", "0000").HeadTeacher("001110", "0001");
    const Workbook exported = BuildBanzhurenWorkbook(from.Data());
    // Row 4 is the third class in export order, after 00101 and 001100, and keeps its full
    // six-character id.
    ASSERT_EQ(TextAt(exported, 4, 1), "高1(110)\r\n001110");
    SchoolDoc to;
    school(to);
    const BanzhurenImportPlan plan = PlanBanzhurenImport(SaveAndRead(exported, dir, "班主任设置.xlsx"), to.Data());
    std::vector<std::string> pairs;
    for (const jgBanzhuren& p : plan.adds) pairs.push_back(p.banji + " " + p.teacher);
    // The pairs are matched on the six-character ids, and 01110 stays unpaired.
    EXPECT_EQ(pairs, (std::vector<std::string>{"001100 0000", "001110 0001"}));
    EXPECT_EQ(BanzhurenImportResultText(plan), "共导入成功2位教师\r\n有0位教师已有");
}

TEST_F(Banzhuren, RoundTripAndWrongWorkbooks) {
    doc.HeadTeacher("00101", "0000").HeadTeacher("00201", "0001");
    const std::string exported = Save(BuildBanzhurenWorkbook(D()), dir, "班主任设置.xlsx");
    // Importing the document's own export finds both pairs present. It shows one result message,
    // sends no hints and leaves the document unchanged.
    ImportBanzhurenFile(doc, exported);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "共导入成功0位教师\r\n有2位教师已有");
    EXPECT_TRUE(host.HintCodes().empty());
    EXPECT_FALSE(doc.IsChanged());

    // The grade-course workbook, a text file named .xlsx, a missing file.
    host.Clear();
    // A grade course row gives the grade workbook a data row. That row's class cell names no
    // class, and the header fails the header check.
    doc.GradeCourse("001", "000", 4);
    doc.Subject("000", 1, "Math");
    const std::string grades = Save(BuildGradeXuankeWorkbook(D()), dir, "grades.xlsx");
    const std::string text = (dir / "text.xlsx").string();
    std::ofstream(text) << "not a workbook";
    // Each of the three files leads to one message. The first is the import result listing the
    // skipped rows, and the second uses the workbook error caption.
    for (const std::string& path : {grades, text, (dir / "none.xlsx").string()}) ImportBanzhurenFile(doc, path);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text,
              "共导入成功0位教师\r\n有0位教师已有\r\n有2行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;第2行 班级\"初一 001\"不存在");
    EXPECT_EQ(host.messages[1].caption, kWorkbookErrorCaption);
    EXPECT_TRUE(host.HintCodes().empty());
    EXPECT_FALSE(doc.IsChanged());

    // A new pair: added once, one hint.
    host.Clear();
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "班级");  // the used range starts here
    // A bare class id with no name is accepted as the class cell.
    wb.setText(2, 1, "00102");
    wb.setText(2, 2, "Cid");
    ImportBanzhurenFile(doc, Save(wb, dir, "new.xlsx"));
    // The single new pair sends exactly one add hint.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_BANZHUREN_ADD}));
    EXPECT_EQ(host.messages.back().text, "共导入成功1位教师\r\n有0位教师已有");
    EXPECT_EQ(D().Banzhuren.working.FindByBanji("00102"), 1);
}

}  // namespace
