// The shared steps of the list views, on the group table of a small school.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/course_doc_hint.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"
#include "views/entry/core/jiaoyan_entry.h"

namespace {

// FirstFreeId returns the lowest zero-padded ID of the given width that the listed tables do not
// use.
TEST(FirstFreeId, PoliciesAndWidths) {
    SchoolDoc doc;
    doc.Group("000").Group("001").Group("002").Group("003");
    doc.MarkSaved();
    // Group 002 is deleted after the save, so it is gone from the working table but still present
    // in the stored one.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("002"), 0);
    const JiaoyanInfoIndex working = doc.GetJiaoyanzuInfoList();
    const JiaoyanInfoIndex stored = doc.GetStoredJiaoyanzuInfoList();
    EXPECT_EQ(FirstFreeId(3, working, stored), "004");  // deleted since the save: still blocked
    EXPECT_EQ(FirstFreeId(3, working), "002");          // working table alone
    doc.MarkSaved();
    // After the second save the stored table no longer holds 002 either, so 002 is free again.
    EXPECT_EQ(FirstFreeId(3, doc.GetJiaoyanzuInfoList(), doc.GetStoredJiaoyanzuInfoList()), "002");

    SchoolDoc teachers;
    EXPECT_EQ(FirstFreeId(4, teachers.GetTeacherInfoList()), "0000");
    for (int i = 0; i < 10; ++i) teachers.Teacher("000" + std::to_string(i));
    // Teachers 0000 through 0009 are taken, so the lowest free four-digit ID is 0010.
    EXPECT_EQ(FirstFreeId(4, teachers.GetTeacherInfoList()), "0010");

    // A predicate that answers true for every ID leaves no candidate at all, so the result is
    // nullopt.
    EXPECT_EQ(FirstFreeIdWhere(3, [](const std::string&) { return true; }), std::nullopt);
}

// Each message is a fixed template with the noun from the entry's catalogue filled in.
TEST(EntryTexts, CatalogueWords) {
    const std::string_view g = entry_nouns::kJiaoyanzu.noun;
    EXPECT_EQ(DuplicateOnAddText(g), "此教研组名已存在是否继续添加?\n请尽量不要有重复的教研组名.");
    EXPECT_EQ(DuplicateOnModifyText(entry_nouns::kJiaoshiBanji.noun),
              "此教师班级名已存在是否继续修改?\n请尽量不要有重复的教师班级名.");
    EXPECT_EQ(EmptyNameText(entry_nouns::kJiaoshi.noun), "教室(类别)名称为空是否继续添加?");
    EXPECT_EQ(SelectOneText(g), "请在列表中选中一个教研组!");
    EXPECT_EQ(OnlyOneText(g), "因为不能同时更改两个以上的教研组信息,所以修改信息只能选中一个教研组!");
    EXPECT_EQ(SelectAtLeastOneText(g), "请在列表中至少选中一个教研组!");
    EXPECT_EQ(entry_nouns::kJiaoyanzu.deleteWarning, "删除教研组会删除与之相关的相关的教师!\n是否继续?");
}

// Groups 000, 001 and 003 leave a gap at 002, and the two teachers belong to groups 000 and 001.
class GroupFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Group("000", "语文组").Group("001", "数学组").Group("003", "英语组");
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001");
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    static jgJiaoyanInfo Draft(std::string full, std::string shortName = {}) {
        return jgJiaoyanInfo{"", std::move(full), std::move(shortName)};
    }
    ScriptedHost host;
    SchoolDoc doc;
    // Members are initialized in declaration order, so doc already exists when JiaoyanzuOps(doc)
    // runs.
    EntryOps<JiaoyanInfoIndex> ops = JiaoyanzuOps(doc);
};

TEST_F(GroupFlowTest, AddCleansNamesTakesFirstFreeIdAndAsksDuplicateBeforeEmpty) {
    // Ordinary spaces and the ideographic space U+3000 are removed from both names, and the new
    // group takes the gap at 002.
    const auto added = AddEntry(ops, Draft(" 物 理\u3000组 ", " 物理 "));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ID, "002");
    const jgJiaoyanInfo stored = doc.GetJiaoyanzuInfoList().GetById("002");
    EXPECT_EQ(stored.quancheng, "物理组");
    EXPECT_EQ(stored.jiancheng, "物理");
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_JIAOYANZUINFO_ADD});
    EXPECT_TRUE(host.messages.empty());

    // A duplicate: asked, No stops.
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_FALSE(AddEntry(ops, Draft("语文 组")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, DuplicateOnAddText("教研组"));
    EXPECT_EQ(host.messages[0].caption, "提示");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(host.hints.empty());

    // Empty after clean-up, with another empty name stored: duplicate first, then empty.
    doc.AddJiaoyanzuInfo({"010", "", ""}, 0);
    host.Clear();
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::No);
    // The blank-only name cleans to empty, which matches group 010: Yes passes the duplicate
    // question and No stops at the empty-name question.
    EXPECT_FALSE(AddEntry(ops, Draft(" \u3000 ")));
    EXPECT_EQ(Texts(), (std::vector<std::string>{DuplicateOnAddText("教研组"), EmptyNameText("教研组")}));
    host.Clear();
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(AddEntry(ops, Draft(" ")));
    // The count goes from 5 to 6: the four named groups, 010 and the new one.
    EXPECT_EQ(doc.GetJiaoyanzuInfoList().GetCount(), 6);
}

TEST_F(GroupFlowTest, AddEndsSilentlyWhenNoIdIsFree) {
    SchoolDoc full;
    full.SetHost(&host);
    for (int i = 0; i < 1000; ++i) full.Group(FormatZeroPadded(i, 3));
    // With all three-digit IDs taken the add stops, showing no message and sending no hint.
    EXPECT_FALSE(AddEntry(JiaoyanzuOps(full), Draft("新组")));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.hints.empty());
}

TEST_F(GroupFlowTest, ModifyTestsNameAsTypedAndAsksDuplicateOnlyOnChange) {
    // Selection messages.
    EXPECT_FALSE(ModifyEntry(ops, {}, Draft("x")));
    EXPECT_FALSE(ModifyEntry(ops, {"000", "001"}, Draft("x")));
    // An ID no longer in the table counts as no selection, so the same message is shown as for an
    // empty selection.
    EXPECT_FALSE(ModifyEntry(ops, {"555"}, Draft("x")));  // gone: nothing selected
    EXPECT_EQ(Texts(), (std::vector<std::string>{SelectOneText("教研组"), OnlyOneText("教研组"), SelectOneText("教研组")}));

    // Own name kept: no question.
    host.Clear();
    // The name matches only the selected group itself, so no duplicate question is asked, and the
    // short name is updated.
    ASSERT_TRUE(ModifyEntry(ops, {"000"}, Draft(" 语文组", "语")));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.GetJiaoyanzuInfoList().GetById("000").jiancheng, "语");
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_JIAOYANZUINFO_UPDATE});

    // Another group's name: asked with the modify words.
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_FALSE(ModifyEntry(ops, {"000"}, Draft("数学组")));
    EXPECT_EQ(Texts(), std::vector<std::string>{DuplicateOnModifyText("教研组")});

    // Blank-only: no empty question (tested as typed), stored empty.
    host.Clear();
    // Two spaces are not empty as typed, so the empty question is skipped, but the name is stored
    // cleaned to "".
    ASSERT_TRUE(ModifyEntry(ops, {"001"}, Draft("  ")));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.GetJiaoyanzuInfoList().GetById("001").quancheng, "");
    // Then another blank-only name meets the empty one: the duplicate question only.
    host.Answer(MsgResult::Yes);
    // U+3000 also cleans to "", which now matches group 001's stored name, so only the duplicate
    // question is asked; the scripted Yes lets the change go through.
    ASSERT_TRUE(ModifyEntry(ops, {"003"}, Draft("\u3000")));
    EXPECT_EQ(Texts(), std::vector<std::string>{DuplicateOnModifyText("教研组")});

    // Typed empty: the add wording; No stops.
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_FALSE(ModifyEntry(ops, {"000"}, Draft("")));
    EXPECT_EQ(Texts(), std::vector<std::string>{EmptyNameText("教研组")});
}

TEST_F(GroupFlowTest, DeleteWarnsOnceCollectsFirstAndTheViewsHearEachHintOnce) {
    EXPECT_EQ(DeleteEntries(ops, {}), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{SelectAtLeastOneText("教研组")});

    host.Clear();
    // Answering No to the warning leaves all three groups in place.
    host.Answer(MsgResult::No);
    EXPECT_EQ(DeleteEntries(ops, {"003", "001", "000"}), 0);
    EXPECT_EQ(host.messages.at(0).caption, "警告");
    EXPECT_EQ(host.messages.at(0).icon, MsgIcon::Exclamation);
    EXPECT_EQ(doc.GetJiaoyanzuInfoList().GetCount(), 3);

    host.Clear();
    host.Answer(MsgResult::Yes);
    // One warning covers the whole selection, and the return value is the number of groups
    // deleted.
    EXPECT_EQ(DeleteEntries(ops, {"003", "001", "000"}), 3);
    EXPECT_EQ(Texts(), std::vector<std::string>{"删除教研组会删除与之相关的相关的教师!\n是否继续?"});
    EXPECT_EQ(doc.GetJiaoyanzuInfoList().GetCount(), 0);
    EXPECT_EQ(doc.GetTeacherInfoList().GetCount(), 0);  // the groups' teachers went too
    // The three deletes' hints and the view's own one more reach the views once, at the end.
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_JIAOYANZUINFO_DELETE), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_TEACHERINFO_DELETE), 1);
}

TEST(EntryFlowModes, RefusalsWorkingTableIdsAndHooks) {
    ScriptedHost host;
    host.Install();
    SchoolDoc doc;
    doc.SetHost(&host);
    doc.Teacher("0000", "张三");
    EntryOps<TeacherInfoIndex> ops;
    ops.noun = entry_nouns::kTeacher;
    ops.idWidth = 4;
    // Only the working table is checked for free IDs.
    ops.idAlsoStored = false;
    ops.noFreeIdText = "ID达到上限!";
    // Refuse policies show a single OK message and stop without asking a question.
    ops.duplicate = NameCheck::Refuse;
    ops.duplicateRefusal = {"此教师名称已存!!!\n教师名称不能重复,否则无法识别.", "提示", MsgIcon::Exclamation};
    ops.emptyName = NameCheck::Refuse;
    ops.emptyRefusal = {"名称不能为空!", "", MsgIcon::None};
    // Only the working-table and add hooks are filled; these are all AddEntry needs here.
    ops.working = [&doc] { return doc.GetTeacherInfoList(); };
    ops.add = [&doc](const jgTeacherInfo& r, int notify) { doc.AddTeacherInfo(r, notify); };

    // "张 三" cleans to "张三", which matches the stored teacher and is refused.
    EXPECT_FALSE(AddEntry(ops, jgTeacherInfo{"", "张 三", "", "", ""}));
    EXPECT_FALSE(AddEntry(ops, jgTeacherInfo{"", " ", "", "", ""}));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(host.messages[1].text, "名称不能为空!");

    // The hook after the clean-up sees the cleaned record and may stop the add.
    EntryHooks<jgTeacherInfo> hooks;
    std::string seen;
    // afterClean gets the cleaned record, can change it before it is stored, and returning true
    // lets the add continue.
    hooks.afterClean = [&](jgTeacherInfo& r) {
        seen = r.quancheng;
        r.jiaoyanzu = "000";
        return true;
    };
    const auto added = AddEntry(ops, jgTeacherInfo{"", " 李 四", "", "", ""}, hooks);
    ASSERT_TRUE(added);
    EXPECT_EQ(seen, "李四");
    // 0000 is taken, so the new teacher gets 0001.
    EXPECT_EQ(added->ID, "0001");
    EXPECT_EQ(doc.GetTeacherInfoList().GetById("0001").jiaoyanzu, "000");

    // No free identifier: the view's message.
    host.Clear();
    // The replacement table leaves AddEntry no free ID, so the view's noFreeIdText is the only
    // message shown.
    ops.working = [] {
        TeacherInfoIndex full;
        for (int i = 0; i < 1000; ++i) full.Insert(jgTeacherInfo{FormatZeroPadded(i, 4), "", "", "", ""});
        return full;
    };
    EXPECT_FALSE(AddEntry(ops, jgTeacherInfo{"", "王五", "", "", ""}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "ID达到上限!");
}

}  // namespace
