// Classes and classrooms: rows, the modify steps with their counts, the class-list workbook.
#include <gtest/gtest.h>

#include "document/course_doc_hint.h"
#include "platform/hanziku.h"
#include "support/hanziku_fixture.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_dir.h"
#include "views/entry/core/banji_entry.h"
#include "views/entry/core/jiaoshi_entry.h"

namespace {

using Texts = std::vector<std::string>;

// Fixture for the class and classroom entry steps; each test gets a fresh scripted host, document
// and temporary directory holding the character table.
class ClassRoomEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is installed before the document is bound to it, so every message and hint the
        // steps raise is recorded on the host for the tests to inspect.
        host.Install();
        doc.SetHost(&host);
        // The table gives 高 a reading, and 一 and 二 the readings yi and er; the workbook test's
        // pinyin order depends on those two readings.
        WriteBinaryFile(dir / "HanziKu.dat", HanziKuBytes({{u'一', u"yi"}, {u'二', u"er"}, {u'高', u"gao"}}));
        ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));
        // Class 00102 has a count of 0, which the row and workbook tests use for the empty-cell
        // case.
        doc.Class("00101", 45, "高一(1)班").Class("00102", 0, "高一(2)班").Class("00201", 30, "高二(1)班");
        // Head teacher 张三 is written straight into the working table so the modify test can show
        // that a modify clears it.
        doc.Mut().BanjiInfo.working.Update(jgBanjiInfo{"00101", "高一(1)班", "", "张三", 45});
        doc.Room("00001", 45, "实验室(1)").Room("00002", 0, "实验室(2)");
    }
    // The character table is global, so it is cleared to keep it from leaking into later tests.
    void TearDown() override { g_HanziKu.clear(); }
    Texts Messages() const {
        Texts out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    // Builds the count reader the modify steps call; std::nullopt stands for an edit whose count
    // could not be read.
    static std::function<std::optional<int>()> Count(std::optional<int> n) {
        return [n] { return n; };
    }

    TempDir dir;
    ScriptedHost host;
    SchoolDoc doc;
};

TEST_F(ClassRoomEntryTest, RowsAscendWithEmptyCountCells) {
    // Rows come back in ascending ID order, as the id check on the third row shows; a count of 0
    // shows as an empty cell.
    const std::vector<EntryRow> rows = BanjiRows(doc.GetBanjiInfoList());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts, (Texts{"00101", "高一(1)班", "", "45"}));
    EXPECT_EQ(rows[1].texts.back(), "");
    EXPECT_EQ(rows[2].id, "00201");
    const std::vector<EntryRow> rooms = JiaoshiBanjiRows(doc.GetJiaoshiBanjiInfoList());
    EXPECT_EQ(rooms[0].texts.back(), "45");
    EXPECT_EQ(rooms[1].texts.back(), "");
}

TEST_F(ClassRoomEntryTest, ClassModifyClearsHeadTeacherTextAndStopsOnABadCount) {
    // Selection first, then the count: a count that could not be read stops everything.
    EXPECT_FALSE(ModifyBanji(doc, {}, jgBanjiInfo{"", "x", "", ""}, Count(1)));
    // The reader returned nothing, so the step stops without adding a message of its own; only the
    // earlier selection message is recorded.
    EXPECT_FALSE(ModifyBanji(doc, {"00101"}, jgBanjiInfo{"", "x", "", ""}, Count(std::nullopt)));
    EXPECT_EQ(Messages(), Texts{"请在列表中选中一个班级!"});
    EXPECT_TRUE(host.hints.empty());

    host.Clear();
    // Blanks are removed from the full name (" 高一 1班" becomes "高一1班"), the head-teacher text is
    // dropped, and -5 is stored unchanged.
    ASSERT_TRUE(ModifyBanji(doc, {"00101"}, jgBanjiInfo{"", " 高一 1班", "一1", "kept?"}, Count(-5)));
    const jgBanjiInfo b = doc.GetBanjiInfoList().GetById("00101");
    EXPECT_EQ(b.quancheng, "高一1班");
    EXPECT_EQ(b.jiancheng, "一1");
    EXPECT_EQ(b.banzhuren, "");
    EXPECT_EQ(b.num, -5);  // no bound beyond the edit's digits
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_BANJIINFO_UPDATE});

    // Another class's name: asked with the modify words; empty as typed: the add words.
    host.Clear();
    // Scripted answers are used in order, one for each question asked.
    host.Answer(MsgResult::No);
    host.Answer(MsgResult::No);
    // 高二(1)班 belongs to 00201, so the duplicate question is asked, with the modify wording.
    EXPECT_FALSE(ModifyBanji(doc, {"00101"}, jgBanjiInfo{"", "高二(1)班", "", ""}, Count(1)));
    // A name that is empty as typed gets the empty-name question, which uses the add wording.
    EXPECT_FALSE(ModifyBanji(doc, {"00101"}, jgBanjiInfo{"", "", "", ""}, Count(1)));
    EXPECT_EQ(Messages(), (Texts{"此班级名已存在是否继续修改?\n请尽量不要有重复的班级名.", "班级名称为空是否继续添加?"}));
}

TEST_F(ClassRoomEntryTest, RoomModifyStoresAnyCapacityAndStopsOnABadOne) {
    EXPECT_FALSE(ModifyJiaoshiBanji(doc, {"00002"}, jgJiaoshiBanjiInfo{"", "实验室(2)", ""}, Count(std::nullopt)));
    // An unreadable capacity leaves the stored value at 0.
    EXPECT_EQ(doc.GetJiaoshiBanjiInfoList().GetById("00002").num, 0);
    EXPECT_FALSE(ModifyJiaoshiBanji(doc, {}, jgJiaoshiBanjiInfo{"", "x", ""}, Count(1)));
    EXPECT_EQ(Messages(), Texts{"请在列表中选中一个教师班级!"});

    ASSERT_TRUE(ModifyJiaoshiBanji(doc, {"00002"}, jgJiaoshiBanjiInfo{"", "实验室(2)", "实验"}, Count(45)));
    EXPECT_EQ(JiaoshiBanjiRows(doc.GetJiaoshiBanjiInfoList())[1].texts.back(), "45");
    // A capacity of 0 is stored and shown as an empty cell, the same as a class count of 0.
    ASSERT_TRUE(ModifyJiaoshiBanji(doc, {"00001"}, jgJiaoshiBanjiInfo{"", "实验室(1)", ""}, Count(0)));
    EXPECT_EQ(JiaoshiBanjiRows(doc.GetJiaoshiBanjiInfoList())[0].texts.back(), "");
    EXPECT_EQ(host.HintCodes().back(), HINT_JIAOSHIBANJIINFO_UPDATE);

    // Renaming a room to another room's name is possible after Yes.
    host.Clear();
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(ModifyJiaoshiBanji(doc, {"00001"}, jgJiaoshiBanjiInfo{"", "实验室(2)", ""}, Count(-999)));
    EXPECT_EQ(Messages(), Texts{"此教师班级名已存在是否继续修改?\n请尽量不要有重复的教师班级名."});
    EXPECT_EQ(doc.GetJiaoshiBanjiInfoList().GetById("00001").num, -999);
}

TEST_F(ClassRoomEntryTest, ClassListWorkbookInPinyinOrderWithNumbers) {
    const Workbook wb = BuildBanjiWorkbook(doc.GetBanjiInfoList());
    EXPECT_EQ(wb.value(1, 1).Get<std::string>(), "班级全称");
    EXPECT_EQ(wb.value(1, 2).Get<std::string>(), "简称");
    // Column 3 has no header and no width set.
    EXPECT_TRUE(wb.value(1, 3).IsNull());
    EXPECT_EQ(wb.value(1, 4).Get<std::string>(), "人数");
    EXPECT_EQ(wb.columnWidth(1), 12.0);
    EXPECT_EQ(wb.columnWidth(2), 6.0);
    EXPECT_EQ(wb.columnWidth(3), std::nullopt);
    EXPECT_EQ(wb.columnWidth(4), 15.0);
    // 二 (er) before 一 (yi).
    EXPECT_EQ(wb.value(2, 1).Get<std::string>(), "高二(1)班");
    EXPECT_EQ(wb.value(2, 4).Get<double>(), 30.0);
    EXPECT_EQ(wb.value(3, 1).Get<std::string>(), "高一(1)班");
    // Row 4 is 高一(2)班, and its count of 0 is written as the number 0 rather than left empty.
    EXPECT_EQ(wb.value(4, 4).Get<double>(), 0.0);
    EXPECT_TRUE(wb.value(3, 3).IsNull());
    ASSERT_TRUE(wb.freeze().has_value());
    // Freezing at (2,2) keeps the header row and the first column in view.
    EXPECT_EQ(*wb.freeze(), (CellPos{2, 2}));
    // Every cell of the last data row, row 4, has a black border, centred text and top alignment.
    for (int c = 1; c <= 4; ++c) {
        const CellStyle s = wb.style(4, c);
        EXPECT_TRUE(s.border) << c;
        EXPECT_EQ(s.borderColor, XlColor::FromExcel(0));
        EXPECT_EQ(s.hAlign, HAlign::Center);
        EXPECT_EQ(s.vAlign, VAlign::Top);
    }
    // Formatting stops one row below the data and one column past the fourth.
    EXPECT_FALSE(wb.style(5, 1).border);
    EXPECT_FALSE(wb.style(1, 5).border);

    // No class: the header row alone, formatted.
    const Workbook empty = BuildBanjiWorkbook(BanjiInfoIndex{});
    EXPECT_TRUE(empty.style(1, 4).border);
    EXPECT_FALSE(empty.style(2, 1).border);
    EXPECT_TRUE(empty.value(2, 1).IsNull());

    // The saved file reads back: counts as numbers.
    const std::string path = (dir / "班级信息.xlsx").string();
    // save returns a falsy value when it succeeds.
    ASSERT_FALSE(wb.save(path));
    WorkbookError error;
    const auto sheet = ReadFirstSheet(path, &error);
    ASSERT_TRUE(sheet.has_value());
    // One header row plus the three classes.
    EXPECT_EQ(sheet->rowCount(), 4);
    EXPECT_EQ(sheet->at(2, 4).Get<double>(), 30.0);
    EXPECT_EQ(sheet->at(4, 1).Get<std::string>(), "高一(2)班");
}

}  // namespace
