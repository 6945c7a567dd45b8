// Teachers: the add and modify steps with the group, the column sort, the teacher workbook.
#include <gtest/gtest.h>

#include <fstream>

#include "document/course_doc_hint.h"
#include "platform/format.h"
#include "platform/hanziku.h"
#include "support/hanziku_fixture.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"
#include "views/entry/core/teacher_entry.h"

namespace {

using Texts = std::vector<std::string>;

// The fixture writes a character-to-pinyin table and loads it into g_HanziKu; its pinyin decides
// the export order. It then adds two groups and two teachers, gives 0001 a short name and the
// phone 555, and marks the document saved.
class TeacherEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        WriteBinaryFile(dir / "HanziKu.dat", HanziKuBytes({{u'七', u"qi"},
                                                           {u'三', u"san"},
                                                           {u'五', u"wu"},
                                                           {u'六', u"liu"},
                                                           {u'四', u"si"},
                                                           {u'张', u"zhang"},
                                                           {u'李', u"li"},
                                                           {u'王', u"wang"},
                                                           {u'赵', u"zhao"},
                                                           {u'钱', u"qian"}}));
        ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001");
        doc.Mut().TeacherInfo.working.Update(jgTeacherInfo{"0001", "李四", "李", "001", "555"});
        doc.MarkSaved();
    }
    // g_HanziKu and the teacher column sort are global, so both are reset after each test to keep
    // them out of the others.
    void TearDown() override {
        g_HanziKu.clear();
        ResetTeacherSort();
    }
    Texts Messages() const {
        Texts out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    Texts Names() const {
        Texts out;
        const TeacherInfoIndex t = doc.GetTeacherInfoList();
        for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i).ID + " " + t.GetAt(i).quancheng);
        return out;
    }
    // A false result from save is taken as success; callers then read the file back from the
    // returned path.
    std::string Save(const Workbook& wb, const std::string& name) {
        const std::string path = (dir / name).string();
        EXPECT_FALSE(wb.save(path));
        return path;
    }

    TempDir dir;
    ScriptedHost host;
    SchoolDoc doc;
};

// The group name is filled in only when the teacher's group ID is in the group list. An empty ID
// and "009" both give "".
TEST_F(TeacherEntryTest, RowsShowTheGroupNameOnlyForAKnownGroup) {
    doc.Teacher("0002", "王五", "").Teacher("0003", "赵六", "009");
    const std::vector<EntryRow> rows = TeacherRows(doc.GetTeacherInfoList(), doc.GetJiaoyanzuInfoList());
    EXPECT_EQ(rows[1].texts, (Texts{"0001", "李四", "李", "555", "数学组"}));
    EXPECT_EQ(rows[2].texts.back(), "");
    EXPECT_EQ(rows[3].texts.back(), "");
}

// The checks run in this order: group, then the refused duplicate, then the question about an
// empty name.
TEST_F(TeacherEntryTest, AddOrderGroupThenRefusedDuplicateThenEmptyQuestion) {
    // No group: after the ID, before the duplicate test.
    bool focused = false;
    EXPECT_FALSE(AddTeacher(doc, jgTeacherInfo{"", "张 三", "", "", ""}, std::nullopt, [&] { focused = true; }));
    EXPECT_TRUE(focused);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请选择教研组!");
    EXPECT_EQ(host.messages[0].caption, "提示");

    // "张 三" is 张三 once the blank is gone: refused, not asked.
    host.Clear();
    // With the blank removed, the name equals 张三. A duplicate teacher name is refused with an
    // exclamation and an Ok button, never offered as a choice.
    EXPECT_FALSE(AddTeacher(doc, jgTeacherInfo{"", "张 三", "", "", ""}, std::string("001")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "此教师名称已存!!!\n教师名称不能重复,否则无法识别.");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);

    host.Clear();
    host.Answer(MsgResult::No);
    // The name is only an ideographic space. An empty teacher name is asked about, and the answer
    // No refuses it.
    EXPECT_FALSE(AddTeacher(doc, jgTeacherInfo{"", "\u3000", "", "", ""}, std::string("000")));
    EXPECT_EQ(Messages(), Texts{"教师名称为空是否继续添加?"});

    // The telephone is kept as typed; the deleted teacher's ID stays blocked until a save.
    host.Clear();
    host.Answer(MsgResult::Yes);
    EXPECT_EQ(DeleteEntries(TeacherOps(doc), {"0000"}), 1);
    // Deleted ID 0000 is still blocked, so the new teacher gets 0002. Subjects, unlike teachers,
    // reuse a deleted ID at once.
    const auto added = AddTeacher(doc, jgTeacherInfo{"", "王 五", "王", "", " 138 "}, std::string("000"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ID, "0002");
    const jgTeacherInfo t = doc.GetTeacherInfoList().GetById("0002");
    EXPECT_EQ(t.quancheng, "王五");
    EXPECT_EQ(t.jiaoyanzu, "000");
    EXPECT_EQ(t.phone, " 138 ");
    EXPECT_EQ(host.HintCodes().back(), HINT_TEACHERINFO_ADD);
}

TEST_F(TeacherEntryTest, ModifyRefusesADuplicateOnlyWhenTheNameChanges) {
    // Keeping the same name skips the duplicate check; only the group changes here.
    ASSERT_TRUE(ModifyTeacher(doc, {"0000"}, jgTeacherInfo{"", "张三", "张", "", ""}, std::string("001")));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.GetTeacherInfoList().GetById("0000").jiaoyanzu, "001");
    EXPECT_EQ(doc.GetTeacherInfoList().GetById("0000").phone, "");

    // "李 四" becomes 李四, which another teacher has, so the change is refused.
    EXPECT_FALSE(ModifyTeacher(doc, {"0000"}, jgTeacherInfo{"", "李 四", "", "", ""}, std::string("001")));
    EXPECT_FALSE(ModifyTeacher(doc, {"0000"}, jgTeacherInfo{"", "张三", "", "", ""}, std::nullopt));
    EXPECT_FALSE(ModifyTeacher(doc, {"0000", "0001"}, jgTeacherInfo{"", "张三", "", "", ""}, std::string("001")));
    EXPECT_EQ(Messages(), (Texts{"此教师名称已存!!!\n教师名称不能重复,否则无法识别.", "请选择教研组!",
                                 "因为不能同时更改两个以上的教师信息,所以修改信息只能选中一个教师!"}));

    // Blank-only as typed: no question, stored empty.
    host.Clear();
    // A name of blanks only is stored as empty without the empty-name question that AddTeacher
    // asks.
    ASSERT_TRUE(ModifyTeacher(doc, {"0001"}, jgTeacherInfo{"", "  ", "", "", ""}, std::string("001")));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.GetTeacherInfoList().GetById("0001").quancheng, "");
}

// The global sort starts at column 1, descending. Clicking the current column flips the direction,
// and clicking another column switches to it descending. Before is a strict order in both
// directions.
TEST(TeacherColumnSortTest, ClicksAndDirections) {
    ResetTeacherSort();
    TeacherColumnSort& s = TeacherSort();
    s.Click(1);  // same column: inverted to ascending
    EXPECT_EQ(s.descending, 0);
    EXPECT_TRUE(s.Before("li", "zhang"));
    EXPECT_FALSE(s.Before("li", "li"));  // a strict order
    s.Click(3);  // another column: descending
    EXPECT_EQ(s.column, 3);
    EXPECT_EQ(s.descending, 1);
    EXPECT_TRUE(s.Before("zhang", "li"));
    EXPECT_FALSE(s.Before("li", "li"));
    s.Click(3);
    EXPECT_EQ(s.descending, 0);
    ResetTeacherSort();
    EXPECT_EQ(TeacherSort().column, 1);
    EXPECT_EQ(TeacherSort().descending, 1);
}

// Rows follow the pinyin of the full names: li, wang, zhang, zhao. Row 1 holds the headers.
TEST_F(TeacherEntryTest, ExportWritesTextsInPinyinOrder) {
    doc.Teacher("0002", "王五", "").Teacher("0003", "赵六", "009");
    const Workbook wb = BuildTeacherWorkbook(doc.GetTeacherInfoList(), doc.GetJiaoyanzuInfoList());
    const Texts headers{"教师全称", "简称", "教研组", "电话"};
    const double widths[] = {12, 6, 15, 15};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(wb.value(1, c).Get<std::string>(), headers[c - 1]);
        EXPECT_EQ(wb.columnWidth(c), widths[c - 1]);
    }
    // li, wang, zhang, zhao.
    EXPECT_EQ(wb.value(2, 1).Get<std::string>(), "李四");
    EXPECT_EQ(wb.value(2, 3).Get<std::string>(), "数学组");
    EXPECT_EQ(wb.value(2, 4).Get<std::string>(), "555");  // text, not a number
    EXPECT_EQ(wb.value(3, 1).Get<std::string>(), "王五");
    EXPECT_EQ(wb.value(3, 3).Get<std::string>(), "");
    EXPECT_EQ(wb.value(4, 1).Get<std::string>(), "张三");
    EXPECT_EQ(wb.value(5, 3).Get<std::string>(), "");  // group gone
    // The freeze point is at cell (2, 2), below the headers and right of the name column.
    EXPECT_EQ(*wb.freeze(), (CellPos{2, 2}));
    // Borders cover the header row and every teacher row, rows 1 to 5, across columns 1 to 4 only.
    EXPECT_TRUE(wb.style(5, 4).border);
    EXPECT_EQ(wb.style(5, 4).hAlign, HAlign::Center);
    EXPECT_EQ(wb.style(1, 1).vAlign, VAlign::Top);
    EXPECT_FALSE(wb.style(6, 1).border);
    EXPECT_FALSE(wb.style(1, 5).border);

    const Workbook empty = BuildTeacherWorkbook(TeacherInfoIndex{}, doc.GetJiaoyanzuInfoList());
    // With no teachers, only the header row gets borders.
    EXPECT_TRUE(empty.style(1, 4).border);
    EXPECT_FALSE(empty.style(2, 1).border);
}

// Rows 2 to 9 give three additions: 王五, 钱七 and 周九. Two are already present: row 3's 王五, added from
// row 2, and row 7's 李四. Four rows are not imported: row 1, row 4 (unknown group), row 5 (no name)
// and row 8 (no group). Row 7 has no group, yet it counts as present, so the name check comes
// before the group check.
TEST_F(TeacherEntryTest, ImportAddsNewTeachersOfKnownGroupsAndCounts) {
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "张三");  // row 1 is never read: not the header, it is told
    const struct {
        const char* name;
        const char* shortName;
        const char* group;
        const char* phone;
    } rows[] = {
        {"王五", "王", "语文组", "123"}, {"王五", "王", "数学组", ""},   {"赵六", "赵", "不存在组", ""},
        {"", "空", "语文组", ""},        {"钱 七", "钱", "数学组", "138"}, {"李四", "", "", ""},
        {"孙八", "", "", ""},
    };
    int r = 2;
    for (const auto& row : rows) {
        if (*row.name) wb.setText(r, 1, row.name);
        wb.setText(r, 2, row.shortName);
        if (*row.group) wb.setText(r, 3, row.group);
        wb.setText(r, 4, row.phone);
        ++r;
    }
    wb.setText(r, 1, "周九");
    wb.setText(r, 3, "语文组");
    // A numeric phone cell is read as text without a decimal part, giving "13800000000".
    wb.setNumber(r, 4, 13800000000.0);
    // A teacher deleted since the save keeps "0002" blocked.
    doc.AddTeacherInfo(jgTeacherInfo{"0002", "旧", "", "", ""}, 0);
    doc.MarkSaved();
    doc.DeleteTeacherInfo(jgTeacherInfo{"0002", "旧", "", "", ""}, 0);

    host.Clear();
    ImportTeacherFile(doc, Save(wb, "教师信息.xlsx"));
    EXPECT_EQ(Names(), (Texts{"0000 张三", "0001 李四", "0003 王五", "0004 钱七", "0005 周九"}));
    const TeacherInfoIndex t = doc.GetTeacherInfoList();
    EXPECT_EQ(t.GetById("0003").jiaoyanzu, "000");
    EXPECT_EQ(t.GetById("0003").phone, "123");
    EXPECT_EQ(t.GetById("0004").jiancheng, "钱");
    EXPECT_EQ(t.GetById("0004").jiaoyanzu, "001");
    EXPECT_EQ(t.GetById("0005").phone, "13800000000");
    // The whole import sends one add hint.
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_TEACHERINFO_ADD});
    EXPECT_EQ(Messages(), Texts{"共导入成功3位教师\r\n有2位教师已有\r\n有4行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;"
                                "第4行 教研组\"不存在组\"不存在;第5行 没有教师全称;第8行 没有教研组"});
}

// The teacher IDs run out: the rows left are still counted, those that would have been
// added as passed over, with the reason said once, and with the note that the IDs of
// teachers deleted since the last save come free when it is saved.
TEST_F(TeacherEntryTest, ImportPastTheLastFreeIdSaysWhatWasNotImported) {
    // After this, only 0000 remains and 0001 is blocked, which leaves 0002 to 0999 free: 998 IDs.
    doc.DeleteTeacherInfo(jgTeacherInfo{"0001", "李四", "李", "001", "555"}, 0);  // 0001 stays blocked until a save
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "教师全称");
    int r = 2;
    // Rows 2 to 1001 hold 1000 new names, row 1002 holds 张三, who is present, and row 1003 names an
    // unknown group.
    for (int k = 0; k < 1000; ++k, ++r) {
        wb.setText(r, 1, "新教师" + FormatInt(k));
        wb.setText(r, 3, "语文组");
    }
    wb.setText(r, 1, "张三");
    wb.setText(r++, 3, "语文组");
    wb.setText(r, 1, "无组");
    wb.setText(r++, 3, "不存在组");
    const std::string path = Save(wb, "教师信息.xlsx");

    host.Clear();
    ImportTeacherFile(doc, path);
    // 0000 plus 998 new teachers. The last two new names find no ID, and together with row 1003
    // they make the three rows not imported.
    EXPECT_EQ(doc.GetTeacherInfoList().GetCount(), 999);
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_TEACHERINFO_ADD});
    EXPECT_EQ(Messages(), Texts{"共导入成功998位教师\r\n有1位教师已有\r\n有3行未导入:教师编号0000-0999已用完,"
                                "已删除教师的编号在保存课程表后才能再用;第1003行 教研组\"不存在组\"不存在"});

    // Saved, the deleted teacher's ID is free again; nothing is left to say about it.
    doc.MarkSaved();
    host.Clear();
    ImportTeacherFile(doc, path);
    EXPECT_EQ(doc.GetTeacherInfoList().GetCount(), 1000);
    EXPECT_EQ(Messages(), Texts{"共导入成功1位教师\r\n有999位教师已有\r\n有2行未导入:教师编号0000-0999已用完;"
                                "第1003行 教研组\"不存在组\"不存在"});
}

// With every ID taken, a name the sheet gives twice is not imported either time: no
// teacher of that name exists to count it as present.
TEST_F(TeacherEntryTest, ANameRepeatedPastTheLastFreeIdIsNotPresent) {
    // 0002 to 0999 plus the fixture's 0000 and 0001 fill all 1000 IDs.
    for (int n = 2; n <= 999; ++n) doc.Teacher(FormatZeroPadded(n, 4), "教师" + FormatInt(n), "000");
    doc.MarkSaved();
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "教师全称");
    for (int r = 2; r <= 3; ++r) {
        wb.setText(r, 1, "重名");
        wb.setText(r, 3, "语文组");
    }
    host.Clear();
    ImportTeacherFile(doc, Save(wb, "教师信息.xlsx"));
    EXPECT_EQ(doc.GetTeacherInfoList().GetCount(), 1000);
    EXPECT_EQ(Messages(), Texts{"共导入成功0位教师\r\n有0位教师已有\r\n有2行未导入:教师编号0000-0999已用完"});
}

// Every exported name is found again, so the import sends no hints and leaves the document
// unchanged.
TEST_F(TeacherEntryTest, ExportThenImportAddsNothing) {
    const std::string path = Save(BuildTeacherWorkbook(doc.GetTeacherInfoList(), doc.GetJiaoyanzuInfoList()), "t.xlsx");
    host.Clear();
    ImportTeacherFile(doc, path);
    EXPECT_EQ(Messages(), Texts{"共导入成功0位教师\r\n有2位教师已有"});
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(doc.IsChanged(), 0);

    // Into an empty timetable with the same groups: names and groups come back.
    SchoolDoc empty;
    empty.SetHost(&host);
    // The group names in the file are mapped back to these IDs, so each teacher gets back its
    // group, short name and phone.
    empty.Group("000", "语文组").Group("001", "数学组");
    ImportTeacherFile(empty, path);
    const TeacherInfoIndex t = empty.GetTeacherInfoList();
    ASSERT_EQ(t.GetCount(), 2);
    const jgTeacherInfo li = t.GetAtByQuancheng(t.FindFirstByQuancheng("李四"));
    EXPECT_EQ(li.jiancheng, "李");
    EXPECT_EQ(li.jiaoyanzu, "001");
    EXPECT_EQ(li.phone, "555");
}

TEST_F(TeacherEntryTest, DamagedAndOldWorkbooksChangeNothing) {
    const std::string text = (dir / "text.xlsx").string();
    std::ofstream(text) << "not a workbook";
    const std::string xls = (dir / "old.xls").string();
    std::ofstream(xls, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
    const struct {
        std::string path;
        std::string said;
    } cases[] = {{text, kWorkbookNotWorkbookText},
                 {xls, "ADO访问出错:读取工作簿 文件内容无效:" + xls},
                 {(dir / "missing.xlsx").string(), (dir / "missing.xlsx").string() + " 不存在!"}};
    // Each file gives exactly one message and leaves the teachers, the hints and the changed flag
    // untouched.
    for (const auto& c : cases) {
        host.Clear();
        ImportTeacherFile(doc, c.path);
        ASSERT_EQ(host.messages.size(), 1u) << c.path;
        // rfind with position 0 tests for a prefix, so the message must start with the expected
        // text and may go on after it.
        EXPECT_EQ(host.messages[0].text.rfind(c.said, 0), 0u) << host.messages[0].text;
        EXPECT_TRUE(host.hints.empty());
        EXPECT_EQ(doc.GetTeacherInfoList().GetCount(), 2);
        EXPECT_EQ(doc.IsChanged(), 0);
    }
}

}  // namespace
