// Most invigilation duties: the list rows, add and delete, the workbook and its import.
#include <gtest/gtest.h>

#include "document/course_doc_hint.h"
#include "support/test_sheets.h"
#include "exams/core/jiankao_cishu_entry.h"
#include "support/openpyxl_check.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

// Teachers Ann (0000), Bob (0001), Cid (0002); ASCII names keep the pinyin order plain.
class JiankaoCishu : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is installed and attached so that every message and hint the document sends is
        // recorded for the assertions.
        host.Install();
        doc.SetHost(&host);
        // Teachers are added out of ID order so that the sorting below is exercised.
        doc.Teacher("0001", "Bob").Teacher("0000", "Ann").Teacher("0002", "Cid");
    }
    const TeacherJiankaoCishuIndex& Limits() const { return doc.Data().Teacher_JiankaoCishu.working; }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }

    TempDir dir;
    ScriptedHost host;
    SchoolDoc doc;
};

TEST_F(JiankaoCishu, RowsInTeacherIdOrderAndAMissingTeacherShowsItsId) {
    // 0009 is not a teacher, so its row has to show the bare ID.
    doc.JiankaoCishu("0002", 4).JiankaoCishu("0000", 2).JiankaoCishu("0009", 1);
    // Rows are sorted by teacher ID, and each row's texts are the teacher name and the most count.
    const std::vector<EntryRow> rows = JiankaoCishuRows(doc.Data());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, "0000");
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"Ann", "2"}));
    EXPECT_EQ(rows[1].texts, (std::vector<std::string>{"Cid", "4"}));
    EXPECT_EQ(rows[2].texts, (std::vector<std::string>{"0009", "1"}));
}

TEST_F(JiankaoCishu, AddRefusalsInOrderThenTheRow) {
    doc.JiankaoCishu("0001", 3);
    // Refusals come in a fixed order. An empty or unknown teacher gets "请选中一位教师!". A count of 0 is
    // refused even for 0001, which already has a row, so the count is checked before duplicates.
    // Only 0001 with 7 reaches the "already exists" message.
    EXPECT_FALSE(AddJiankaoCishu(doc, "", 0));
    EXPECT_FALSE(AddJiankaoCishu(doc, "0099", 5));  // a teacher gone since the fill
    EXPECT_FALSE(AddJiankaoCishu(doc, "0000", 0));
    EXPECT_FALSE(AddJiankaoCishu(doc, "0001", 0));  // the count is checked first
    EXPECT_FALSE(AddJiankaoCishu(doc, "0001", 7));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"请选中一位教师!", "请选中一位教师!", "最多节数必须大于0...",
                                                        "最多节数必须大于0...", "你要添加的项目已经存在..."}));
    // A refused add sends no hint.
    EXPECT_TRUE(host.hints.empty());
    EXPECT_TRUE(AddJiankaoCishu(doc, "0000", 150));  // above the arrows' range
    const jgTeacherJiankaoCishu r = Limits().GetAt(Limits().Find("0000"));
    EXPECT_EQ(r.zuiduo_num, 150);
    // The least count is not given on add and stays 0.
    EXPECT_EQ(r.zhishao_num, 0);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_TEACHER_JIANKAOCISHU_ADD}));
}

TEST_F(JiankaoCishu, DeleteByTeacherWithoutQuestion) {
    // An empty selection is refused with a message and nothing else.
    EXPECT_FALSE(DeleteJiankaoCishu(doc, {}));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"请在列表中至少选中一条记录!"}));
    doc.JiankaoCishu("0000", 1).JiankaoCishu("0001", 2).JiankaoCishu("0002", 3);
    host.Clear();
    // The unknown ID 0077 is ignored. The other two rows go without any confirmation, and one hint
    // covers the whole deletion.
    EXPECT_TRUE(DeleteJiankaoCishu(doc, {"0002", "0000", "0077"}));
    ASSERT_EQ(Limits().GetCount(), 1);
    EXPECT_EQ(Limits().GetAt(0).teacher, "0001");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_TEACHER_JIANKAOCISHU_DELETE}));
}

TEST_F(JiankaoCishu, WorkbookListsEveryTeacherAndBordersAToBOnly) {
    // The third argument is the least count, written to the workbook's third column.
    doc.JiankaoCishu("0001", 5, 2);
    const Workbook wb = BuildJiankaoCishuWorkbook(doc.Data());
    EXPECT_EQ(wb.freeze(), (CellPos{2, 2}));
    EXPECT_EQ(TextAt(wb, 1, 1), "教师");
    EXPECT_EQ(TextAt(wb, 1, 2), "最多场次数");
    EXPECT_EQ(TextAt(wb, 1, 3), "最少场次数");
    EXPECT_EQ(TextAt(wb, 2, 1), "Ann");
    EXPECT_EQ(TextAt(wb, 3, 1), "Bob");
    EXPECT_EQ(TextAt(wb, 4, 1), "Cid");
    // A teacher without a row is still listed, with empty count cells.
    EXPECT_TRUE(wb.value(2, 2).IsNull());
    EXPECT_TRUE(wb.value(2, 3).IsNull());
    EXPECT_EQ(wb.value(3, 2).Get<double>(), 5.0);
    EXPECT_EQ(wb.value(3, 3).Get<double>(), 2.0);
    EXPECT_EQ(wb.rowHeight(4), 15);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(wb.columnWidth(c), 12);

    const std::string path = (dir / kJiankaoCishuWorkbookName).string();
    ASSERT_FALSE(wb.save(path));
    // The Python check reads the saved file with openpyxl. It checks that thin borders and
    // center/top alignment cover only A1..B4 (the header and three teachers) and that column C and
    // row 5 have no border. A zero exit code means every check passed.
    const PythonRun run = RunOpenpyxlCheck(dir.path(), path, R"PY(
check("freeze", ws.freeze_panes, "B2")
for c in ("A1", "B1", "A4", "B4"):
    b = ws[c].border
    check(c + " borders", [(s.style, s.color.rgb) for s in (b.left, b.right, b.top, b.bottom)],
          [("thin", "FF0000AA")] * 4)
    check(c + " align", (ws[c].alignment.horizontal, ws[c].alignment.vertical), ("center", "top"))
for c in ("C1", "C3", "A5"):
    check(c + " border", ws[c].border.left.style, None)
check("B3", ws["B3"].value, 5)
check("B2", ws["B2"].value, None)
)PY");
    EXPECT_EQ(run.rc, 0) << run.output;
}

TEST_F(JiankaoCishu, ImportCases) {
    // DeeLee is a teacher with no row, and Cid already has one.
    doc.Teacher("0003", "DeeLee").JiankaoCishu("0002", 1);
    const WorkbookSheet sheet = SaveAndRead(SheetOf({{1, 1, "教师"},
                                                     {2, 1, "A n n"}, {2, 2, 2.5}, {2, 3, 1.0},     // added 3/1
                                                     {3, 1, "Bob"}, {3, 2, 0.0},                    // most 0: skipped
                                                     {4, 1, "Bob"}, {4, 2, "4"},                    // added from text
                                                     {5, 1, "Ann"}, {5, 2, 9.0},                    // repeated: already
                                                     {6, 1, "Cid"}, {6, 2, 6.0},                    // has a row: already
                                                     {7, 1, "Dee\xE3\x80\x80Lee"}, {7, 2, 2.0},     // U+3000 stays: not found
                                                     {8, 1, "Nobody"}, {8, 2, 2.0}}),
                                              dir, "counts.xlsx");
    // Ann from row 2 and Bob from row 4 are imported. Row 5 repeats Ann and row 6 is Cid, so both
    // count as already present. Row 3 is skipped without being reported, and rows 7 and 8 are
    // listed as not found.
    const ExamImportCounts c = ImportJiankaoCishu(doc, sheet);
    EXPECT_EQ(c.imported, 2);
    EXPECT_EQ(c.already, 2);
    const jgTeacherJiankaoCishu ann = Limits().GetAt(Limits().Find("0000"));
    // "A n n" matched Ann, and the most count 2.5 was stored as 3.
    EXPECT_EQ(ann.zuiduo_num, 3);
    EXPECT_EQ(ann.zhishao_num, 1);
    EXPECT_EQ(Limits().GetAt(Limits().Find("0001")).zuiduo_num, 4);
    EXPECT_LT(Limits().Find("0003"), 0);
    EXPECT_TRUE(host.hints.empty());  // the runner sends the one hint
    // The summary has a line for the import count and a line for the already-present count. It
    // then counts the rejected rows, each given with its sheet row and teacher text and separated
    // by ";".
    EXPECT_EQ(JiankaoCishuCountText(c), "共导入成功2位教师\r\n有2位教师已有\r\n有2行未导入:第7行 教师\"Dee\xE3\x80\x80Lee\"不存在;"
                                        "第8行 教师\"Nobody\"不存在");
}

TEST_F(JiankaoCishu, ExportReadBackAddsNothing) {
    doc.JiankaoCishu("0000", 2).JiankaoCishu("0002", 7, 1);
    // The document's own export is saved and read back as the import sheet.
    const WorkbookSheet sheet = SaveAndRead(BuildJiankaoCishuWorkbook(doc.Data()), dir, "back.xlsx");
    const ExamImportCounts c = ImportJiankaoCishu(doc, sheet);
    EXPECT_EQ(c.imported, 0);
    EXPECT_EQ(c.already, 2);  // Bob has no row: most 0, skipped
    EXPECT_EQ(Limits().GetCount(), 2);
}

}  // namespace
