// Exam rooms and item rooms: add, rename and delete rules, the rooms import and export,
// the item-room rows, add and delete, and the rooms x items grid workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "document/course_doc_hint.h"
#include "exams/core/exam_common.h"
#include "exams/core/exam_pairs.h"
#include "exams/core/kaochang_entry.h"
#include "exams/core/xiangmu_kaochang_entry.h"
#include "platform/format.h"
#include "platform/workbook/workbook_reader.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;

// This fixture wires a `SchoolDoc` to a `ScriptedHost` and keeps a temp folder for workbooks. Its
// helpers turn tables into text lists so each check is one comparison.
class ExamRoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is installed and given to the doc before any test body runs, so every message,
        // answer and hint goes through it.
        host.Install();
        doc.SetHost(&host);
    }
    // Returns the text of each shown message, in the order shown.
    Texts Messages() const {
        Texts out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    // Returns "ID name" for each room, in the working list's order.
    Texts Rooms() const {
        Texts out;
        const KaochangInfoIndex k = doc.GetKaochangInfoList();
        for (int i = 0; i < k.GetCount(); ++i) out.push_back(k.GetAt(i).ID + " " + k.GetAt(i).name);
        return out;
    }
    // "item room n" of every item-room row in item order.
    Texts ItemRooms() const {
        Texts out;
        const Xiangmu_KaochangIndex& t = doc.Data().Xiangmu_Kaochang.working;
        for (int i = 0; i < t.GetCount(); ++i) {
            const jgXiangmu_Kaochang r = t.GetAt(i);
            // Each line has the form "session/item room number".
            out.push_back(r.changci + "/" + r.xiangmu + " " + r.kaochang + " " + std::to_string(r.teacher_num));
        }
        return out;
    }
    // Returns "item room teacher" for each duty, read in the table's by-room order.
    Texts Duties() const {
        Texts out;
        const Kaochang_TeacherIndex& t = doc.Data().Kaochang_Teacher.working;
        for (int i = 0; i < t.GetCount(); ++i) {
            const jgKaochang_Teacher r = t.GetAtByKaochang(i);
            out.push_back(r.xiangmu + " " + r.kaochang + " " + r.teacher);
        }
        return out;
    }
    // Saves the workbook into the temp folder, where the test expects `save` to return a false
    // value, then reads the first sheet back. If the read fails, it returns an empty sheet so the
    // test carries on and reports its own failures.
    WorkbookSheet SaveAndRead(const Workbook& wb, const std::string& name = "book.xlsx") {
        const std::string path = (dir / name).string();
        EXPECT_FALSE(wb.save(path));
        WorkbookError error;
        std::optional<WorkbookSheet> sheet = ReadFirstSheet(path, &error);
        EXPECT_TRUE(sheet.has_value());
        return sheet ? *sheet : WorkbookSheet{};
    }
    // Two sessions; items X, Y in session P and Z in session Q; rooms K1..K3.
    void Plan() {
        // X, Y and Z are items 010, 011 and 012, and K1 to K3 are rooms 101 to 103. P runs 8:00 to
        // 10:00 and Q runs 14:00 to 16:00.
        doc.Teacher("T1").Teacher("T2").Subject("S1");
        doc.Changci("P", "上午", DateTime::FromFields(2024, 6, 1), 8, 0, 10, 0);
        doc.Changci("Q", "下午", DateTime::FromFields(2024, 6, 1), 14, 0, 16, 0);
        doc.Xiangmu("010", "P", "S1", "语文").Xiangmu("011", "P", "S1", "数学").Xiangmu("012", "Q", "S1", "英语", 14, 0, 16, 0);
        doc.Kaochang("101", "一号").Kaochang("102", "二号").Kaochang("103", "三号");
    }

    // The members are built before `SetUp` runs: a fresh temp folder, host and school for each
    // test.
    TempDir dir;
    ScriptedHost host;
    SchoolDoc doc;
};

TEST_F(ExamRoomsTest, AddTakesTheFirstFreeIdAndRefusesEmptyOrTakenNames) {
    doc.Kaochang("000", "A").Kaochang("001", "B").Kaochang("003", "C");
    // IDs 000, 001 and 003 are taken, so the first free one is 002 and the next is 004. Blanks
    // count here, so "A 1" and "A1" are different names.
    EXPECT_EQ(AddKaochang(doc, "A 1"), "002");
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_KAOCHANGINFO_ADD});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(AddKaochang(doc, "A1"), "004");  // blanks are kept: another name
    host.Clear();
    // An empty name and a taken name each return "" with one message and send no hint.
    EXPECT_EQ(AddKaochang(doc, ""), "");
    EXPECT_EQ(AddKaochang(doc, "A 1"), "");
    EXPECT_EQ(Messages(), (Texts{"请输入考场名称!", "您输入的考场名称已经存在!"}));
    EXPECT_TRUE(host.HintCodes().empty());
    EXPECT_EQ(Rooms(), (Texts{"000 A", "001 B", "002 A 1", "003 C", "004 A1"}));
}

TEST_F(ExamRoomsTest, AddReusesADeletedUnsavedIdUntilNoneIsFree) {
    doc.Kaochang("000", "A").Kaochang("001", "B");
    // Once room 000 is deleted from the working table, adding a room gives 000 back.
    doc.DeleteKaochangInfo(doc.GetKaochangInfoList().GetById("000"), 0);
    EXPECT_EQ(AddKaochang(doc, "C"), "000");  // the working table alone
    // With 000 to 999 all used, the add returns "" and shows the ID-limit message.
    for (int n = 2; n < 1000; ++n) doc.Kaochang(FormatZeroPadded(n, 3), "r" + std::to_string(n));
    host.Clear();
    EXPECT_EQ(AddKaochang(doc, "D"), "");
    EXPECT_EQ(Messages(), Texts{"ID达到上限!"});
}

TEST_F(ExamRoomsTest, RenameOneRoomKeepingItsPupils) {
    doc.Kaochang("000", "A", 40).Kaochang("001", "B");
    // The refusal order is: no room or an unknown room, more than one room, an empty name, then
    // any name in use, the room's own name included.
    const struct {
        Texts selected;
        std::string name;
        std::string refusal;
    } refused[] = {
        {{}, "N", "请在列表中选中一个考场!"},
        {{"009"}, "N", "请在列表中选中一个考场!"},
        {{"000", "001"}, "N", "因为不能同时更改两个以上的考场信息,所以修改信息只能选中一个考场!"},
        {{"000"}, "", "请输入考场名称!"},
        {{"000"}, "A", "您输入的考场名称已经存在!"},  // its own name
        {{"000"}, "B", "您输入的考场名称已经存在!"},
    };
    for (const auto& c : refused) {
        host.Clear();
        EXPECT_FALSE(RenameKaochang(doc, c.selected, c.name));
        EXPECT_EQ(Messages(), Texts{c.refusal}) << c.name;
    }
    host.Clear();
    // A rename sends one update hint and keeps the pupil count of 40 given when the room was made.
    EXPECT_TRUE(RenameKaochang(doc, {"000"}, "甲"));
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_KAOCHANGINFO_UPDATE});
    const jgKaochangInfo renamed = doc.GetKaochangInfoList().GetById("000");
    EXPECT_EQ(renamed.name, "甲");
    EXPECT_EQ(renamed.renshu, 40);
}

TEST_F(ExamRoomsTest, DeleteAsksOnceAndTakesItemRoomsClassesAndDuties) {
    // Rooms 101 and 102 each have item rooms, a class link and a duty, while 103 has none.
    Plan();
    doc.Grade("G1").Class("B1");
    doc.XiangmuKaochang("010", "101", 1).XiangmuKaochang("011", "102", 1).XiangmuKaochang("012", "101", 1);
    doc.KaochangBanji("101", "B1").KaochangBanji("102", "B1");
    doc.KaochangTeacher("010", "101", "T1").KaochangTeacher("011", "102", "T2");

    // An empty selection shows one message and returns 0, and a No answer leaves all three rooms.
    EXPECT_EQ(DeleteKaochangs(doc, {}), 0);
    EXPECT_EQ(Messages(), Texts{"请在列表中至少选中一条记录!"});
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(DeleteKaochangs(doc, {"101"}), 0);
    EXPECT_EQ(doc.GetKaochangInfoList().GetCount(), 3);
    host.Clear();

    host.Answer(MsgResult::Yes);
    // A Yes answer deletes 101 and 103 after a single question, whose icon here is Exclamation. It
    // sends one delete hint as the last hint.
    EXPECT_EQ(DeleteKaochangs(doc, {"101", "103"}), 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "删除考场会删除与之相关的项目--考场、 排好的监考表等!\n是否继续?");
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    const auto codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_KAOCHANGINFO_DELETE), 1);
    EXPECT_EQ(codes.back(), HINT_KAOCHANGINFO_DELETE);
    // Only 102 is left, with 011's item room, its duty and one class link. Both item rooms in 101,
    // for 010 and 012, are gone.
    EXPECT_EQ(Rooms(), Texts{"102 二号"});
    EXPECT_EQ(ItemRooms(), Texts{"P/011 102 1"});
    EXPECT_EQ(Duties(), Texts{"011 102 T2"});
    EXPECT_EQ(doc.Data().Kaochang_Banji.working.GetCount(), 1);
}

TEST_F(ExamRoomsTest, ImportCasesAndTheDeletedUnsavedId) {
    doc.Kaochang("000", "旧").Kaochang("001", "A101");
    // The import does not reuse the deleted 000, so new rooms start at 002.
    doc.DeleteKaochangInfo(doc.GetKaochangInfoList().GetById("000"), 0);  // its ID stays stored
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "新一");  // the heading's place, not read even when it holds data: told
    wb.setText(2, 1, "A 101");
    wb.setText(3, 1, "A101");
    wb.setNumber(4, 1, 101);
    wb.setText(6, 1, "B\u30002");  // row 5 empty
    wb.setText(7, 1, "B2");
    wb.setText(8, 1, " ");
    const WorkbookSheet sheet = SaveAndRead(wb);
    host.Clear();
    const ExamImportCounts counts = ImportKaochangRows(doc, sheet);
    EXPECT_EQ(counts.imported, 2);
    EXPECT_EQ(counts.already, 3);
    // The text gives the imported count, the already count, and the one row not imported with its
    // reason.
    EXPECT_EQ(KaochangImportText(counts), "共导入成功2位考场\r\n有3位考场已有\r\n有1行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头");
    EXPECT_EQ(Rooms(), (Texts{"001 A101", "002 101", "003 B2"}));
    EXPECT_TRUE(host.HintCodes().empty());  // notify 0: the runner sends the hint
}

// Once no ID is free, the rooms left to add are passed over and told; rows after them are
// still read.
TEST_F(ExamRoomsTest, ImportTellsTheRoomsLeftWhenNoIdIsFree) {
    // IDs 000 to 998 are taken. x1 gets the last free ID, 999. x2 has none left and is told, and
    // r5 is read after it and counted as already there.
    for (int n = 0; n < 999; ++n) doc.Kaochang(FormatZeroPadded(n, 3), "r" + std::to_string(n));
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "考场名称");
    wb.setText(2, 1, "x1");
    wb.setText(3, 1, "x2");
    wb.setText(4, 1, "r5");
    const ExamImportCounts counts = ImportKaochangRows(doc, SaveAndRead(wb));
    EXPECT_EQ(counts.imported, 1);
    EXPECT_EQ(counts.already, 1);
    EXPECT_EQ(KaochangImportText(counts), "共导入成功1位考场\r\n有1位考场已有\r\n有1行未导入:考场编号000-999已用完");
    EXPECT_EQ(doc.GetKaochangInfoList().GetById("999").name, "x1");
}

TEST_F(ExamRoomsTest, RoomsWorkbookOfNoneAndOfThreeAndItsRoundTrip) {
    // With no rooms the workbook holds only the bordered heading cell at A1.
    const Workbook none = BuildKaochangWorkbook(doc.GetKaochangInfoList());
    EXPECT_EQ(none.value(1, 1).Get<std::string>(), "考场名称");
    EXPECT_TRUE(none.style(1, 1).border);
    EXPECT_FALSE(none.style(2, 1).border);

    // The rooms are added out of ID order but written by ID: A (000), 101 (001), C (002).
    doc.Kaochang("002", "C").Kaochang("000", "A").Kaochang("001", "101");
    const Workbook wb = BuildKaochangWorkbook(doc.GetKaochangInfoList());
    // The layout has panes frozen at (2,2) and column A 12 wide. Rows 1 to 4 have a border in
    // Excel colour 0 and are centred and aligned to the top; nothing outside that block has a
    // border.
    EXPECT_EQ(*wb.freeze(), (CellPos{2, 2}));
    EXPECT_EQ(*wb.columnWidth(1), 12);
    EXPECT_EQ(wb.value(2, 1).Get<std::string>(), "A");
    EXPECT_EQ(wb.value(3, 1).Get<std::string>(), "101");  // as text
    EXPECT_EQ(wb.value(4, 1).Get<std::string>(), "C");
    for (int r = 1; r <= 4; ++r) {
        EXPECT_TRUE(wb.style(r, 1).border);
        EXPECT_EQ(wb.style(r, 1).borderColor, XlColor::FromExcel(0));
        EXPECT_EQ(wb.style(r, 1).hAlign, HAlign::Center);
        EXPECT_EQ(wb.style(r, 1).vAlign, VAlign::Top);
    }
    EXPECT_FALSE(wb.style(5, 1).border);
    EXPECT_FALSE(wb.style(1, 2).border);

    // Back into the same timetable: everything already there.
    const ExamImportCounts counts = ImportKaochangRows(doc, SaveAndRead(wb));
    EXPECT_EQ(counts.imported, 0);
    EXPECT_EQ(counts.already, 3);
}

TEST_F(ExamRoomsTest, ItemRoomRowsOfAllOfOneItemAndOfAGoneItem) {
    Plan();
    // Item 010 gets 103 before 101, yet its rows come as 101 then 103. The rows run by item and,
    // within an item, by room. Room 109 is not in the plan, so its room name is empty.
    doc.XiangmuKaochang("011", "102", 3).XiangmuKaochang("010", "103", 1).XiangmuKaochang("010", "101", 2);
    doc.XiangmuKaochang("012", "109", 1);  // a room that is gone
    // Each line gives the session/room key, then item name, room name, session name and people
    // count.
    const auto texts = [](const std::vector<ItemRoomRow>& rows) {
        Texts out;
        for (const auto& r : rows) {
            std::string line = r.key.changci + "/" + r.key.kaochang;
            for (const auto& t : r.texts) line += "|" + t;
            out.push_back(line);
        }
        return out;
    };
    EXPECT_EQ(texts(ItemRoomRows(doc.Data(), std::nullopt)),
              (Texts{"P/101|语文|一号|上午|2 人", "P/103|语文|三号|上午|1 人", "P/102|数学|二号|上午|3 人",
                     "Q/109|英语||下午|1 人"}));
    // Filtering on 011 leaves its one row, while an unknown item filters nothing and all 4 rows
    // come back.
    EXPECT_EQ(texts(ItemRoomRows(doc.Data(), std::string("011"))), Texts{"P/102|数学|二号|上午|3 人"});
    EXPECT_EQ(ItemRoomRows(doc.Data(), std::string("gone")).size(), 4u);  // a gone item: all rows

    // The item entries of session P are 010 and 011, with no session given all three. A room
    // entry's text is the room name.
    EXPECT_EQ(ItemEntries(doc.GetXiangmuInfoList(), std::string("P")).size(), 2u);
    EXPECT_EQ(ItemEntries(doc.GetXiangmuInfoList(), std::nullopt).size(), 3u);
    EXPECT_EQ(RoomEntries(doc.GetKaochangInfoList()).front().texts, Texts{"一号"});
}

TEST_F(ExamRoomsTest, AddGivesOnlyRoomsFreeInTheSession) {
    Plan();
    // Room 101 is now used in session P by item 011.
    doc.XiangmuKaochang("011", "101", 1);
    int object = 0;
    const struct {
        std::string item;
        Texts rooms;
        int number;
        std::string refusal;
    } refused[] = {
        {"", {"102"}, 1, "请选择一个项目.\r\n必须同时选中一个项目 与一个考场,并设置监考人数."},
        {"gone", {"102"}, 1, "请选择一个项目.\r\n必须同时选中一个项目 与一个考场,并设置监考人数."},
        {"010", {}, 1, "请选择一个考场.\r\n必须同时选中一个项目 与一个考场,并设置监考人数."},
        {"010", {"109"}, 1, "请选择一个考场.\r\n必须同时选中一个项目 与一个考场,并设置监考人数."},
        {"010", {"102"}, 0, "监考教师人数必须大于等于1人!"},
        {"010", {"101"}, 2,
         "没增加一个考场,\r\n\r\n可能您选中的考场都被当前项目所属的场次添加过了.\r\n\r\n同一考场只能在同一场次里被添加一次."},
    };
    for (const auto& c : refused) {
        host.Clear();
        EXPECT_EQ(AddItemRooms(doc, c.item, c.rooms, c.number, &object), 0);
        EXPECT_EQ(Messages(), Texts{c.refusal}) << c.item;
        EXPECT_TRUE(host.HintCodes().empty());
    }
    host.Clear();
    // 101 is skipped and 102 added, so the call returns 1 with no message. It sends one add hint
    // that carries the given object pointer.
    EXPECT_EQ(AddItemRooms(doc, "010", {"101", "102"}, 2, &object), 1);  // 101 is 011's in this session
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, HINT_XIANGMU_KAOCHANG_ADD);
    EXPECT_EQ(host.hints[0].object, &object);
    // The same room in another session is free.
    EXPECT_EQ(AddItemRooms(doc, "012", {"101", "102"}, 1, &object), 2);
    EXPECT_EQ(ItemRooms(), (Texts{"P/010 102 2", "P/011 101 1", "Q/012 101 1", "Q/012 102 1"}));
}

TEST_F(ExamRoomsTest, DeleteTakesOnlyThatItemsDutiesInThatRoom) {
    Plan();
    doc.XiangmuKaochang("010", "101", 2).XiangmuKaochang("011", "102", 1).XiangmuKaochang("012", "101", 1);
    // Items 010 and 012 both have duties in room 101, in sessions P and Q.
    doc.KaochangTeacher("010", "101", "T1").KaochangTeacher("010", "101", "T2").KaochangTeacher("012", "101", "T1");
    doc.KaochangTeacher("011", "102", "T2");

    // An empty selection and a key with no row each show the select-a-record message and return 0.
    EXPECT_EQ(DeleteItemRooms(doc, {}), 0);
    EXPECT_EQ(DeleteItemRooms(doc, {{"P", "103"}}), 0);  // a gone row counts as none
    EXPECT_EQ(Messages(), (Texts{"请在列表中至少选中一条记录!", "请在列表中至少选中一条记录!"}));
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(DeleteItemRooms(doc, {{"P", "101"}}), 0);
    EXPECT_EQ(ItemRooms().size(), 3u);
    host.Clear();

    host.Answer(MsgResult::Yes);
    // Keys are (session, room), so P/101 takes only 010's row and P/102 only 011's. 012's row and
    // duty in 101 stay because they are in Q. Deleting sends the item-room hint, then the duty
    // hint.
    EXPECT_EQ(DeleteItemRooms(doc, {{"P", "101"}, {"P", "102"}}), 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "删除项目--考场会删除与之相关的排好的监考表!\n是否继续?");
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_XIANGMU_KAOCHANG_DELETE, HINT_KAOCHANG_TEACHER_DELETE}));
    EXPECT_EQ(ItemRooms(), Texts{"Q/012 101 1"});
    EXPECT_EQ(Duties(), Texts{"012 101 T1"});
}

TEST_F(ExamRoomsTest, GridWorkbookLayout) {
    Plan();
    // Items run across from column B in ID order, 009 to 012 in columns 2 to 5. Rooms run down
    // from row 2, 101 to 104 in rows 2 to 5. Each heading is the name, a CRLF, then the ID, and A1
    // stays empty.
    doc.Kaochang("104", "四号");                                     // a room without items
    doc.Xiangmu("009", "Q", "S1", "物理", 14, 0, 16, 0);              // an item without rooms
    doc.XiangmuKaochang("011", "101", 2).XiangmuKaochang("012", "101", 3).XiangmuKaochang("010", "102", 1);
    const Workbook wb = BuildItemRoomWorkbook(doc.Data());
    EXPECT_EQ(*wb.freeze(), (CellPos{2, 2}));
    EXPECT_EQ(*wb.columnWidth(1), 12);
    EXPECT_EQ(*wb.rowHeight(1), 15);
    EXPECT_TRUE(wb.value(1, 1).IsNull());
    // Items W, X, Y, Z across; rooms K1..K4 down.
    EXPECT_EQ(wb.value(1, 2).Get<std::string>(), "物理\r\n009");
    EXPECT_EQ(wb.value(1, 5).Get<std::string>(), "英语\r\n012");
    // Item column 3 is 6 wide, and rows 1 and 5 are 15 high.
    EXPECT_EQ(*wb.columnWidth(3), 6);
    EXPECT_EQ(wb.value(2, 1).Get<std::string>(), "一号\r\n101");
    EXPECT_EQ(*wb.rowHeight(5), 15);
    EXPECT_EQ(wb.style(5, 1).hAlign, HAlign::Center);
    EXPECT_EQ(wb.style(1, 4).vAlign, VAlign::Top);
    // K1 serves Y in session P: its number only in Y's column, not in X's.
    EXPECT_TRUE(wb.value(2, 3).IsNull());
    // Room 101 holds 2 under 011 (column 4) and 3 under 012 (column 5), and room 102 holds 1 under
    // 010 (column 3). Pairs without an item room stay empty.
    EXPECT_EQ(wb.value(2, 4).Get<double>(), 2);
    EXPECT_EQ(wb.value(2, 5).Get<double>(), 3);
    EXPECT_EQ(wb.value(3, 3).Get<double>(), 1);
    EXPECT_TRUE(wb.value(3, 2).IsNull());
    EXPECT_TRUE(wb.value(5, 4).IsNull());
    // The border covers the block from A1 to (5,5) and stops before row 6 and column 6.
    EXPECT_TRUE(wb.style(5, 5).border);
    EXPECT_FALSE(wb.style(6, 1).border);
    EXPECT_FALSE(wb.style(1, 6).border);

    // Without items or rooms the block is A1 alone.
    SchoolDoc empty;
    const Workbook bare = BuildItemRoomWorkbook(empty.Data());
    EXPECT_TRUE(bare.style(1, 1).border);
    EXPECT_FALSE(bare.style(1, 2).border);
    EXPECT_FALSE(bare.style(2, 1).border);
}

TEST_F(ExamRoomsTest, GridImportCases) {
    Plan();
    // Item 012 already has room 103 with 4 teachers.
    doc.XiangmuKaochang("012", "103", 4);
    Workbook wb = Workbook::create();
    // Blanks inside a heading are dropped before matching, and a name alone matches the one item
    // with that name.
    wb.setText(1, 2, "语文\r\n010");
    wb.setText(1, 3, "数 学\r\n 011");    // blanks inside the heading
    wb.setText(1, 4, "英语");           // the name alone: the one item of that name
    wb.setText(1, 5, "英语\r\n012");
    wb.setText(2, 1, "一号\r\n101");
    wb.setNumber(2, 2, 0.4);            // below 1
    // 0.5 is taken as 1, while 0.4 is refused and shown with eight decimals.
    wb.setNumber(2, 3, 0.5);            // 1
    wb.setNumber(2, 4, 5);
    wb.setText(3, 1, "二号\r\n102");
    wb.setNumber(3, 2, 2);              // left: imported
    // Room 102 was just given to 010 in session P, so 011 cannot also have it there, and the cell
    // counts as already.
    wb.setNumber(3, 3, 3);              // right, same session: already
    wb.setText(4, 1, "三号\r\n103");
    wb.setNumber(4, 5, 1);              // Z in K3 already, whatever its number
    wb.setText(5, 1, "109");             // unknown room
    wb.setNumber(5, 2, 1);
    const ExamImportCounts counts = ImportItemRoomGrid(doc, SaveAndRead(wb));
    // 011 and 012 in 101 and 010 in 102 are imported. 011 in 102 and 012 in 103 count as already.
    // The 0.4 cell and row 5 are not imported.
    EXPECT_EQ(counts.imported, 3);
    EXPECT_EQ(counts.already, 2);
    EXPECT_EQ(ExamRowsCountText(counts), "共导入成功3 条,\r\n有2条已有\r\n有2处未导入:"
                                         "第2行B列 监考人数\"0.40000000\"不是正整数;第5行 考场\"109\"不存在");
    // 012 in 103 keeps its 4 and is not set to the sheet's 1.
    EXPECT_EQ(ItemRooms(), (Texts{"P/010 102 2", "P/011 101 1", "Q/012 101 5", "Q/012 103 4"}));
    EXPECT_TRUE(host.HintCodes().empty());
}

TEST_F(ExamRoomsTest, GridRoundTrips) {
    Plan();
    doc.XiangmuKaochang("010", "101", 2).XiangmuKaochang("011", "102", 1).XiangmuKaochang("012", "101", 3);
    // Exporting and then importing into the same document finds all three rows already there.
    const WorkbookSheet sheet = SaveAndRead(BuildItemRoomWorkbook(doc.Data()));
    const Texts before = ItemRooms();
    const ExamImportCounts same = ImportItemRoomGrid(doc, sheet);
    EXPECT_EQ(same.imported, 0);
    EXPECT_EQ(same.already, 3);

    // Into the same plan without item rooms: the same rows again.
    SchoolDoc bare;
    bare.Teacher("T1").Subject("S1");
    bare.Changci("P", "上午", DateTime::FromFields(2024, 6, 1), 8, 0, 10, 0);
    bare.Changci("Q", "下午", DateTime::FromFields(2024, 6, 1), 14, 0, 16, 0);
    bare.Xiangmu("010", "P", "S1", "语文").Xiangmu("011", "P", "S1", "数学").Xiangmu("012", "Q", "S1", "英语", 14, 0, 16, 0);
    bare.Kaochang("101", "一号").Kaochang("102", "二号").Kaochang("103", "三号");
    // The same sheet imported into a copy of the plan without item rooms adds all three. They are
    // rebuilt with the same sessions, rooms and numbers, in the same order.
    const ExamImportCounts fresh = ImportItemRoomGrid(bare, sheet);
    EXPECT_EQ(fresh.imported, 3);
    EXPECT_EQ(fresh.already, 0);
    Texts rebuilt;
    const Xiangmu_KaochangIndex& t = bare.Data().Xiangmu_Kaochang.working;
    for (int i = 0; i < t.GetCount(); ++i) {
        const jgXiangmu_Kaochang r = t.GetAt(i);
        rebuilt.push_back(r.changci + "/" + r.xiangmu + " " + r.kaochang + " " + std::to_string(r.teacher_num));
    }
    EXPECT_EQ(rebuilt, before);
}

}  // namespace
