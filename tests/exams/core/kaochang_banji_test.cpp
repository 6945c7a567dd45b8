// Room classes: the list rows in both modes, add and delete, the workbook and its import.
#include <gtest/gtest.h>

#include "document/course_doc_hint.h"
#include "exams/core/exam_pairs.h"
#include "support/test_sheets.h"
#include "exams/core/kaochang_banji_entry.h"
#include "support/openpyxl_check.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

using Strings = std::vector<std::string>;

// Rooms 101 (一号) and 102 (二号); classes 初一(1) 00101, 初一(2) 00102, 初二(1) 00201.
class KaochangBanji : public ::testing::Test {
protected:
    // Each test starts with two grades, three classes and two rooms, and with no room-class pairs.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Grade("001", 2, "初一").Grade("002", 1, "初二");
        doc.Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)").Class("00201", 40, "初二(1)");
        doc.Kaochang("101", "一号").Kaochang("102", "二号");
    }
    // Renders the working pairs as room|class|renshu in index order. Pairs made by the builder
    // carry 30, while pairs added through AddRoomClasses or an import carry 0, which tells the two
    // apart.
    Strings Pairs() const {
        Strings out;
        const Kaochang_BanjiIndex& t = doc.Data().Kaochang_Banji.working;
        for (int i = 0; i < t.GetCount(); ++i) {
            const jgKaochang_Banji r = t.GetAt(i);
            out.push_back(r.kaochang + "|" + r.banji + "|" + std::to_string(r.renshu));
        }
        return out;
    }

    TempDir dir;
    ScriptedHost host;
    SchoolDoc doc;
};

// Rows for every room are ordered by room ID, then class ID (00101, 00201, 00999 for room 101),
// and show room name and class name; rows for one room show the class name only. The row id is the
// pair key, which SplitPairKey turns back into room and class.
TEST_F(KaochangBanji, RowsOfEveryRoomOrOfOne) {
    doc.KaochangBanji("102", "00101").KaochangBanji("101", "00201").KaochangBanji("101", "00101");
    doc.KaochangBanji("101", "00999");  // a missing class shows its ID
    const std::vector<EntryRow> all = RoomClassRows(doc.Data(), std::nullopt);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].id, PairKey("101", "00101"));
    EXPECT_EQ(all[0].texts, (Strings{"一号", "初一(1)"}));
    EXPECT_EQ(all[1].texts, (Strings{"一号", "初二(1)"}));
    EXPECT_EQ(all[2].texts, (Strings{"一号", "00999"}));
    EXPECT_EQ(all[3].texts, (Strings{"二号", "初一(1)"}));
    const std::vector<EntryRow> one = RoomClassRows(doc.Data(), std::string("102"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].texts, Strings{"初一(1)"});
    EXPECT_EQ(one[0].id, PairKey("102", "00101"));
    EXPECT_TRUE(RoomClassRows(doc.Data(), std::string("999")).empty());
    EXPECT_EQ(SplitPairKey(PairKey("102", "00101")), (std::pair<std::string, std::string>{"102", "00101"}));
}

TEST_F(KaochangBanji, AddOnlyTheMissingClassesAndOneHint) {
    // The room is checked before the classes. An empty or unknown room gives one message, and so
    // does an empty list or a list naming only unknown classes; none of these sends a hint.
    EXPECT_FALSE(AddRoomClasses(doc, "", {"00101"}));
    EXPECT_FALSE(AddRoomClasses(doc, "999", {"00101"}));
    EXPECT_FALSE(AddRoomClasses(doc, "101", {}));
    EXPECT_FALSE(AddRoomClasses(doc, "101", {"00999"}));
    ASSERT_EQ(host.messages.size(), 4u);
    EXPECT_EQ(host.messages[0].text, "请选择一个考场!");
    EXPECT_EQ(host.messages[1].text, "请选择一个考场!");
    EXPECT_EQ(host.messages[2].text, "请选择一个班级!");
    EXPECT_EQ(host.messages[3].text, "请选择一个班级!");
    EXPECT_TRUE(host.hints.empty());

    doc.KaochangBanji("101", "00102", 35);
    host.Clear();
    // Only 00101 and 00201 are new, and they are added with 0; 00102 keeps its 35. The table comes
    // out in class-ID order whatever order the classes are given in.
    EXPECT_TRUE(AddRoomClasses(doc, "101", {"00201", "00102", "00101"}));
    EXPECT_EQ(Pairs(), (Strings{"101|00101|0", "101|00102|35", "101|00201|0"}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_KAOCHANG_BANJI_ADD}));
    // Nothing new: still the hint. A class may sit in several rooms.
    host.Clear();
    // AddRoomClasses returns true and sends the add hint even when nothing is new, and a class
    // already in room 101 can still join room 102.
    EXPECT_TRUE(AddRoomClasses(doc, "101", {"00101"}));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_KAOCHANG_BANJI_ADD}));
    EXPECT_TRUE(AddRoomClasses(doc, "102", {"00101"}));
    EXPECT_EQ(Pairs().size(), 4u);
}

TEST_F(KaochangBanji, DeleteTheSelectedKeysWithoutQuestion) {
    // An empty selection gives a message, while a non-empty one deletes without asking. The key
    // 101|00201 names no pair and is passed over; the other two pairs go, with a single delete
    // hint.
    EXPECT_FALSE(DeleteRoomClasses(doc, {}));
    EXPECT_EQ(host.messages.at(0).text, "请在列表中至少选中一条记录!");
    doc.KaochangBanji("101", "00101").KaochangBanji("101", "00102").KaochangBanji("102", "00101");
    host.Clear();
    EXPECT_TRUE(DeleteRoomClasses(doc, {PairKey("102", "00101"), PairKey("101", "00101"), PairKey("101", "00201")}));
    EXPECT_EQ(Pairs(), Strings{"101|00102|30"});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_KAOCHANG_BANJI_DELETE}));
}

TEST_F(KaochangBanji, WorkbookLayoutAndEmptyRooms) {
    doc.KaochangBanji("101", "00201").KaochangBanji("101", "00101").KaochangBanji("101", "00102");
    doc.KaochangBanji("102", "00102");
    // The header row holds 考场 and 班级, then comes one row per room, with name and ID in column A
    // and its classes from column B on in class-ID order; room 101's three classes reach column D.
    const Workbook wb = BuildRoomClassWorkbook(doc.Data());
    EXPECT_EQ(wb.freeze(), (CellPos{2, 2}));
    EXPECT_EQ(TextAt(wb, 1, 1), "考场");
    EXPECT_EQ(TextAt(wb, 1, 2), "班级");
    EXPECT_EQ(TextAt(wb, 2, 1), "一号\r\n101");
    EXPECT_EQ(TextAt(wb, 2, 2), "初一(1)");
    EXPECT_EQ(TextAt(wb, 2, 4), "初二(1)");
    EXPECT_EQ(TextAt(wb, 3, 1), "二号\r\n102");
    EXPECT_EQ(TextAt(wb, 3, 2), "初一(2)");
    EXPECT_EQ(wb.columnWidth(4), 12);
    EXPECT_EQ(wb.rowHeight(3), 15);
    // The border covers the header and every room row up to the widest column D, so D3 is bordered
    // although room 102 has one class, while column E and row 4 are not.
    EXPECT_TRUE(wb.style(3, 4).border);  // the block reaches the widest column
    EXPECT_FALSE(wb.style(3, 5).border);
    EXPECT_FALSE(wb.style(4, 1).border);
    EXPECT_EQ(wb.style(2, 3).hAlign, HAlign::Center);
    EXPECT_EQ(wb.style(2, 3).vAlign, VAlign::Top);

    SchoolDoc none;
    // With no rooms, only the two header cells are bordered.
    const Workbook empty = BuildRoomClassWorkbook(none.Data());
    EXPECT_TRUE(empty.style(1, 1).border);
    EXPECT_TRUE(empty.style(1, 2).border);
    EXPECT_FALSE(empty.style(2, 1).border);

    const std::string path = (dir / kKaochangBanjiWorkbookName).string();
    // save returns false on success. The openpyxl script then checks the file as another reader
    // sees it, and rc 0 means every check passed.
    ASSERT_FALSE(wb.save(path));
    const PythonRun run = RunOpenpyxlCheck(dir.path(), path, R"PY(
check("freeze", ws.freeze_panes, "B2")
check("A2", text("A2"), "一号\r\n101")
check("D2", ws["D2"].value, "初二(1)")
check("D3 border", ws["D3"].border.left.style, "thin")
check("E2 border", ws["E2"].border.left.style, None)
)PY");
    EXPECT_EQ(run.rc, 0) << run.output;
}

TEST_F(KaochangBanji, ImportCasesAndReadBack) {
    doc.KaochangBanji("102", "00201");
    // Blanks inside a class name are removed before matching, so both class cells in row 2 find
    // classes of 初一. The number 102 names room 102, and a name with no ID line names room 二号.
    const WorkbookSheet sheet = SaveAndRead(SheetOf({{1, 1, "考场"},
                                                     {2, 1, "一号\r\n101"}, {2, 2, "初 一(1)"}, {2, 3, "初一\xE3\x80\x80(2)"},
                                                     {2, 4, "初一(1)"},        // twice in the row: already
                                                     {2, 5, "初三(9)"},        // unknown class
                                                     {3, 1, 102.0}, {3, 2, "初一(1)"},   // the number 102 names room 102
                                                     {4, 1, "二号"}, {4, 2, "初二(1)"},  // the name alone: already
                                                     {5, 1, "二号\r\n102"}, {5, 2, "初二(1)"}}),
                                              dir, "rooms.xlsx");
    // Three pairs are new, each with 0. Three are already there: the class repeated in row 2 and
    // both 二号 rows, which name the existing 102|00201. The unknown class is the only cell
    // reported, by row and column, and the import sends no hint.
    const ExamImportCounts c = ImportRoomClasses(doc, sheet);
    EXPECT_EQ(c.imported, 3);
    EXPECT_EQ(c.already, 3);
    EXPECT_EQ(Pairs(), (Strings{"101|00101|0", "101|00102|0", "102|00101|0", "102|00201|30"}));
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(ExamRowsCountText(c), "共导入成功3 条,\r\n有3条已有\r\n有1格未导入:第2行E列 班级\"初三(9)\"不存在");

    // Exporting and importing back finds all four pairs and adds none.
    const WorkbookSheet back = SaveAndRead(BuildRoomClassWorkbook(doc.Data()), dir, "back.xlsx");
    const ExamImportCounts again = ImportRoomClasses(doc, back);
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.already, 4);
}

}  // namespace
