// Item teachers: the pair rows, add, delete with the duties, both workbook layouts and
// their imports.
#include <gtest/gtest.h>

#include "document/course_doc_hint.h"
#include "exams/core/exam_pairs.h"
#include "support/test_sheets.h"
#include "exams/core/xiangmu_teacher_entry.h"
#include "support/openpyxl_check.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

using Strings = std::vector<std::string>;

// Items 000 语文 and 001 数学 of session 000; teachers Bob 0000, Ann 0001, Cid 0002 (ASCII
// names: the pinyin order is the plain one); room 101.
class XiangmuTeacher : public ::testing::Test {
protected:
    // Item 000 keeps the builder's default times, while item 001 runs from 10:00 to 11:00; the two
    // rooms give duties somewhere to be.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Subject("S1", 1, "语文").Subject("S2", 1, "数学");
        doc.Changci("000", "上午", DateTime::FromFields(2024, 6, 3), 8, 0, 12, 0);
        doc.Xiangmu("000", "000", "S1", "语文").Xiangmu("001", "000", "S2", "数学", 10, 0, 11, 0);
        doc.Teacher("0000", "Bob").Teacher("0001", "Ann").Teacher("0002", "Cid");
        doc.Kaochang("101", "一号").Kaochang("102", "二号");
    }
    // Renders the working pairs as item|teacher in index order.
    Strings Pairs() const {
        Strings out;
        const Xiangmu_TeacherIndex& t = doc.Data().Xiangmu_Teacher.working;
        for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i).xiangmu + "|" + t.GetAt(i).teacher);
        return out;
    }
    // Walks the duties in item order, then sorts them, so comparisons do not depend on index
    // order.
    Strings Duties() const {
        Strings out;
        const Kaochang_TeacherIndex& t = doc.Data().Kaochang_Teacher.working;
        for (int i = 0; i < t.GetCount(); ++i) {
            const jgKaochang_Teacher d = t.GetAtByXiangmu(i);
            out.push_back(d.xiangmu + "|" + d.kaochang + "|" + d.teacher);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    TempDir dir;
    ScriptedHost host;
    SchoolDoc doc;
};

TEST_F(XiangmuTeacher, RowsOfEveryItemOrOfOne) {
    doc.XiangmuTeacher("001", "0001").XiangmuTeacher("000", "0002").XiangmuTeacher("000", "0001");
    doc.XiangmuTeacher("001", "0099");
    // Rows run by item ID: item 000 gives Ann, then Cid, and item 001 gives Ann and the unknown
    // teacher 0099, shown by its ID. A teacher in two items has a row in each.
    const std::vector<EntryRow> all = ItemTeacherRows(doc.Data(), std::nullopt);
    Strings texts;
    for (const EntryRow& r : all) texts.push_back(r.texts.at(0));
    EXPECT_EQ(texts, (Strings{"Ann", "Cid", "Ann", "0099"}));  // a teacher in two items twice
    EXPECT_EQ(all[0].id, PairKey("000", "0001"));
    // For one item, only its rows are given, keyed by the same pair key; an unknown item gives
    // none.
    const std::vector<EntryRow> one = ItemTeacherRows(doc.Data(), std::string("001"));
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].id, PairKey("001", "0001"));
    EXPECT_TRUE(ItemTeacherRows(doc.Data(), std::string("777")).empty());
}

TEST_F(XiangmuTeacher, AddOnlyTheMissingPairsAndOneHint) {
    // The item is checked first, so no item gives the no-item message even when a teacher is
    // given. An empty list, or one with only unknown teachers, gives the no-teacher message.
    // Messages have no caption, and no hint is sent.
    EXPECT_FALSE(AddItemTeachers(doc, "", {"0000"}));
    EXPECT_FALSE(AddItemTeachers(doc, "000", {}));
    EXPECT_FALSE(AddItemTeachers(doc, "000", {"0099"}));
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, kXiangmuTeacherNoItem);  // the item first, teachers or not
    EXPECT_EQ(host.messages[1].text, kXiangmuTeacherNoTeacher);
    EXPECT_EQ(host.messages[2].text, kXiangmuTeacherNoTeacher);
    EXPECT_EQ(host.messages[0].caption, "");
    EXPECT_TRUE(host.hints.empty());

    doc.XiangmuTeacher("000", "0001");
    host.Clear();
    // 0001 already pairs with 000, so 0000 and 0002 are added, and the table ends up in teacher-ID
    // order whatever order the teachers are given in.
    EXPECT_TRUE(AddItemTeachers(doc, "000", {"0002", "0001", "0000"}));
    EXPECT_EQ(Pairs(), (Strings{"000|0000", "000|0001", "000|0002"}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_XIANGMU_TEACHER_ADD}));
    host.Clear();
    // Even when nothing is new, AddItemTeachers returns true and sends the add hint.
    EXPECT_TRUE(AddItemTeachers(doc, "000", {"0001"}));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_XIANGMU_TEACHER_ADD}));
}

TEST_F(XiangmuTeacher, DeleteTakesThatTeachersDutiesInThatItemOnly) {
    doc.XiangmuTeacher("000", "0000").XiangmuTeacher("000", "0001").XiangmuTeacher("001", "0000");
    doc.KaochangTeacher("000", "101", "0000").KaochangTeacher("000", "102", "0000");
    doc.KaochangTeacher("000", "101", "0001").KaochangTeacher("001", "101", "0000");

    // An empty selection gives a message before any question is asked.
    EXPECT_FALSE(DeleteItemTeachers(doc, {}));
    EXPECT_EQ(host.messages.at(0).text, "请在列表中至少选中一条记录!");
    host.Clear();
    host.Answer(MsgResult::No);
    // The warning question comes before anything changes; a No leaves all three pairs and sends no
    // hint.
    EXPECT_FALSE(DeleteItemTeachers(doc, {PairKey("000", "0000")}));
    EXPECT_EQ(host.messages.at(0).text, kXiangmuTeacherDeleteWarning);
    EXPECT_EQ(host.messages.at(0).caption, "警告");
    EXPECT_EQ(Pairs().size(), 3u);
    EXPECT_TRUE(host.hints.empty());

    host.Clear();
    host.Answer(MsgResult::Yes);
    // A Yes removes the pair together with that teacher's duties in item 000, in both rooms.
    // 0001's duty in 000 and 0000's duty in 001 stay. The item-teacher hint comes before the duty
    // hint.
    EXPECT_TRUE(DeleteItemTeachers(doc, {PairKey("000", "0000")}));
    EXPECT_EQ(Pairs(), (Strings{"000|0001", "001|0000"}));
    EXPECT_EQ(Duties(), (Strings{"000|101|0001", "001|101|0000"}));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_XIANGMU_TEACHER_DELETE, HINT_KAOCHANG_TEACHER_DELETE}));
}

TEST_F(XiangmuTeacher, MatrixLayout) {
    doc.XiangmuTeacher("001", "0001").XiangmuTeacher("000", "0002");
    // Items run across row 1 as name and ID, and every teacher runs down column A in pinyin order,
    // paired or not (Bob has no pair); a 1 marks a pair, so Ann in 001 is at C2 and Cid in 000 is
    // at B4.
    const Workbook wb = BuildItemTeacherMatrix(doc.Data());
    EXPECT_EQ(wb.freeze(), (CellPos{2, 2}));
    EXPECT_TRUE(wb.value(1, 1).IsNull());
    EXPECT_EQ(TextAt(wb, 1, 2), "语文\r\n000");
    EXPECT_EQ(TextAt(wb, 1, 3), "数学\r\n001");
    EXPECT_EQ(TextAt(wb, 2, 1), "Ann");  // every teacher, pinyin order
    EXPECT_EQ(TextAt(wb, 3, 1), "Bob");
    EXPECT_EQ(TextAt(wb, 4, 1), "Cid");
    EXPECT_EQ(wb.value(2, 3).Get<double>(), 1.0);
    EXPECT_EQ(wb.value(4, 2).Get<double>(), 1.0);
    EXPECT_TRUE(wb.value(3, 2).IsNull());
    // Column A is 12 wide and item columns are 6. The border block is 4 rows by 3 columns and
    // reaches nothing beyond.
    EXPECT_EQ(wb.columnWidth(1), 12);
    EXPECT_EQ(wb.columnWidth(3), 6);
    EXPECT_EQ(wb.rowHeight(1), 15);
    EXPECT_TRUE(wb.style(4, 3).border);
    EXPECT_FALSE(wb.style(5, 1).border);
    EXPECT_FALSE(wb.style(1, 4).border);

    const std::string path = (dir / kXiangmuTeacherMatrixName).string();
    ASSERT_FALSE(wb.save(path));
    // The script reads the saved file and checks the freeze, a header text, a mark, the centre-top
    // alignment of a name cell and the bottom border of the last cell.
    const PythonRun run = RunOpenpyxlCheck(dir.path(), path, R"PY(
check("freeze", ws.freeze_panes, "B2")
check("B1", text("B1"), "语文\r\n000")
check("C2", ws["C2"].value, 1)
check("A2 align", (ws["A2"].alignment.horizontal, ws["A2"].alignment.vertical), ("center", "top"))
check("C4 border", ws["C4"].border.bottom.style, "thin")
)PY");
    EXPECT_EQ(run.rc, 0) << run.output;
}

TEST_F(XiangmuTeacher, ListsLayoutAndNoBorderWithoutItems) {
    doc.XiangmuTeacher("001", "0002").XiangmuTeacher("001", "0000");
    // There is one column per item, with the item's name and ID as header and its teachers below
    // in teacher-ID order. Item 000 has no teachers, so A2 stays empty.
    const Workbook wb = BuildItemTeacherLists(doc.Data());
    EXPECT_EQ(TextAt(wb, 1, 1), "语文\r\n000");
    EXPECT_EQ(TextAt(wb, 1, 2), "数学\r\n001");
    EXPECT_EQ(TextAt(wb, 2, 2), "Bob");  // teacher-ID order
    EXPECT_EQ(TextAt(wb, 3, 2), "Cid");
    EXPECT_TRUE(wb.value(2, 1).IsNull());
    EXPECT_EQ(wb.columnWidth(1), 12);
    EXPECT_EQ(wb.columnWidth(2), 6);
    // The border reaches row 3, the end of the longest list, in every item column, including the
    // empty column A, and stops before row 4 and column C.
    EXPECT_TRUE(wb.style(3, 1).border);
    EXPECT_FALSE(wb.style(4, 1).border);
    EXPECT_FALSE(wb.style(1, 3).border);

    SchoolDoc none;
    // Without items, no cell is bordered, and saving still succeeds.
    const Workbook empty = BuildItemTeacherLists(none.Data());
    EXPECT_FALSE(empty.style(1, 1).border);
    EXPECT_FALSE(empty.save((dir / "empty.xlsx").string()));
}

TEST_F(XiangmuTeacher, MatrixImportCells) {
    // One column per mark: empty, 0, -3, 0.4 name no pair; 0.5, 1, 7 and the text "2" do.
    const std::vector<CellValue> marks = {CellValue(), 0.0, -3.0, 0.4, 0.5, 1.0, 7.0, "2"};
    const std::vector<bool> pairs = {false, false, false, false, true, true, true, true};
    for (std::size_t m = 0; m < marks.size(); ++m) {
        SCOPED_TRACE(m);
        SchoolDoc d;
        d.SetHost(&host);
        d.Xiangmu("000", "000", "S1", "语文").Teacher("0000", "Bob");
        // The stray x in row 3, column I, has no teacher name in column A and no item header above
        // it, so it names no pair.
        const WorkbookSheet sheet = SaveAndRead(SheetOf({{1, 2, "语文\r\n000"}, {2, 1, "B o b"}, {2, 2, marks[m]}, {3, 9, "x"}}),
                                                dir, "m" + std::to_string(m) + ".xlsx");
        const ExamImportCounts c = ImportItemTeacherMatrix(d, sheet);
        EXPECT_EQ(c.imported, pairs[m] ? 1 : 0);
        EXPECT_EQ(d.Data().Xiangmu_Teacher.working.GetCount(), pairs[m] ? 1 : 0);
    }

    doc.XiangmuTeacher("000", "0000");
    // Header B names item 000, C holds a number and names no item, D names item 001 by its ID
    // alone, and E names an unknown item; marks under C and E are skipped.
    const WorkbookSheet sheet = SaveAndRead(SheetOf({{1, 2, "语文\r\n000"},
                                                     {1, 3, 1.0},      // a number names no item
                                                     {1, 4, "001"},    // the ID alone names the item
                                                     {1, 5, "物理\r\n009"},
                                                     {2, 1, "Bob"}, {2, 2, 1.0}, {2, 3, 1.0}, {2, 4, 1.0}, {2, 5, 1.0},
                                                     {3, 1, "Ann"}, {3, 2, 1.0},
                                                     {4, 1, "Bob"}, {4, 4, 1.0},  // twice: already
                                                     {5, 1, "Nobody"}, {5, 2, 1.0}}),
                                              dir, "matrix.xlsx");
    // The new pairs are Bob in 001 and Ann in 000. Already there are Bob in 000, which existed,
    // and Bob in 001 again from row 4. Nobody matches no teacher, and the import sends no hint.
    const ExamImportCounts c = ImportItemTeacherMatrix(doc, sheet);
    EXPECT_EQ(c.imported, 2);
    EXPECT_EQ(c.already, 2);
    EXPECT_EQ(Pairs(), (Strings{"000|0000", "000|0001", "001|0000"}));
    EXPECT_TRUE(host.hints.empty());
}

TEST_F(XiangmuTeacher, ListsImportRemovesBothBlanks) {
    // Blanks in both the name and the ID of this header are removed, so it still names item 000.
    // The literal is split after the escape because a hex escape takes every following hex digit,
    // and joined, the 00 would become part of it.
    const WorkbookSheet sheet = SaveAndRead(SheetOf({{1, 1, "语 文\r\n0\xE3\x80\x80" "00"},
                                                     {1, 2, "数学\r\n001"},
                                                     {1, 3, "物理\r\n009"},
                                                     {2, 1, "A\xE3\x80\x80nn"}, {2, 2, "B o b"}, {2, 3, "Cid"},
                                                     {3, 1, "Nobody"}, {3, 2, "Bob"}}),
                                              dir, "lists.xlsx");
    // Ann is paired with 000 and Bob with 001. The 009 column names no item, so Cid is skipped;
    // Nobody is unknown, and Bob's second entry under 001 counts as already there.
    const ExamImportCounts c = ImportItemTeacherLists(doc, sheet);
    EXPECT_EQ(c.imported, 2);
    EXPECT_EQ(c.already, 1);
    EXPECT_EQ(Pairs(), (Strings{"000|0001", "001|0000"}));
}

TEST_F(XiangmuTeacher, BothLayoutsReadBackTheSamePairs) {
    doc.XiangmuTeacher("000", "0000").XiangmuTeacher("000", "0002").XiangmuTeacher("001", "0001");
    // Both layouts of the same three pairs, read back into the same plan, add nothing and find
    // three already there.
    const WorkbookSheet matrix = SaveAndRead(BuildItemTeacherMatrix(doc.Data()), dir, "1.xlsx");
    const WorkbookSheet lists = SaveAndRead(BuildItemTeacherLists(doc.Data()), dir, "2.xlsx");
    const ExamImportCounts one = ImportItemTeacherMatrix(doc, matrix);
    const ExamImportCounts two = ImportItemTeacherLists(doc, lists);
    EXPECT_EQ(one.imported, 0);
    EXPECT_EQ(one.already, 3);
    EXPECT_EQ(two.imported, 0);
    EXPECT_EQ(two.already, 3);

    // Into an empty plan of the same school, each layout brings the same pairs.
    for (const WorkbookSheet* sheet : {&matrix, &lists}) {
        // A fresh plan with the same items and teachers but no pairs gets all three from either
        // layout; index 2 for 001|0001 shows the table sorted by item, then teacher.
        SchoolDoc fresh;
        fresh.SetHost(&host);
        fresh.Subject("S1", 1, "语文").Subject("S2", 1, "数学");
        fresh.Xiangmu("000", "000", "S1", "语文").Xiangmu("001", "000", "S2", "数学");
        fresh.Teacher("0000", "Bob").Teacher("0001", "Ann").Teacher("0002", "Cid");
        const ExamImportCounts c =
            sheet == &matrix ? ImportItemTeacherMatrix(fresh, *sheet) : ImportItemTeacherLists(fresh, *sheet);
        EXPECT_EQ(c.imported, 3);
        EXPECT_EQ(fresh.Data().Xiangmu_Teacher.working.GetCount(), 3);
        EXPECT_EQ(fresh.Data().Xiangmu_Teacher.working.Find("001", "0001"), 2);
    }
}

}  // namespace
