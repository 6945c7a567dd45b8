// Grades and classroom types: the count rules on top of the shared steps, on a small school.
#include <gtest/gtest.h>

#include "document/course_doc_hint.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"
#include "views/entry/core/grade_entry.h"
#include "views/entry/core/jiaoshi_entry.h"

namespace {

template <class Table>
std::vector<std::string> Ids(const Table& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i).ID);
    return out;
}

class CountedFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    ScriptedHost host;
    SchoolDoc doc;
};

TEST_F(CountedFlowTest, GradeAddRefusesCountFirstAndCreatesItsClasses) {
    const EntryOps<GradeInfoIndex> ops = GradeOps(doc);
    // Count 0 before anything else, even with empty names; the view's focus runs.
    bool focused = false;
    EXPECT_FALSE(AddCountedEntry(ops, jgGradeInfo{"", "", "", 0}, &jgGradeInfo::banjinum, [&] { focused = true; }));
    EXPECT_TRUE(focused);
    EXPECT_EQ(Texts(), std::vector<std::string>{kCountMustBePositiveText});
    EXPECT_TRUE(host.hints.empty());

    host.Clear();
    const auto added = AddCountedEntry(ops, jgGradeInfo{"", " 高 一", "高一", 12}, &jgGradeInfo::banjinum);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ID, "000");
    const BanjiInfoIndex classes = doc.GetBanjiInfoList();
    ASSERT_EQ(classes.GetCount(), 12);
    EXPECT_EQ(classes.GetAt(0).ID, "00001");
    EXPECT_EQ(classes.GetAt(0).quancheng, "高一(1)班");
    EXPECT_EQ(classes.GetAt(0).jiancheng, "高一(1)");
    EXPECT_EQ(classes.GetAt(11).ID, "00012");
    EXPECT_EQ(GradeRows(doc.GetGradeInfoList())[0].texts, (std::vector<std::string>{"000", "高一", "高一", "12"}));

    // No free ID: a positive count ends silently, a zero count still says so.
    SchoolDoc full;
    full.SetHost(&host);
    for (int i = 0; i < 1000; ++i) full.Grade(FormatZeroPadded(i, 3));
    host.Clear();
    EXPECT_FALSE(AddCountedEntry(GradeOps(full), jgGradeInfo{"", "x", "", 3}, &jgGradeInfo::banjinum));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(AddCountedEntry(GradeOps(full), jgGradeInfo{"", "x", "", -1}, &jgGradeInfo::banjinum));
    EXPECT_EQ(Texts(), std::vector<std::string>{kCountMustBePositiveText});
}

TEST_F(CountedFlowTest, GradeModifyOrderAndTheLoweredCountQuestion) {
    const EntryOps<GradeInfoIndex> ops = GradeOps(doc);
    ASSERT_TRUE(AddCountedEntry(ops, jgGradeInfo{"", "高一", "高一", 5}, &jgGradeInfo::banjinum));
    ASSERT_TRUE(AddCountedEntry(ops, jgGradeInfo{"", "高二", "高二", 1}, &jgGradeInfo::banjinum));
    auto count = [](std::optional<int> n) { return [n] { return n; }; };
    const auto modify = [&](std::vector<std::string> sel, jgGradeInfo d, std::optional<int> n) {
        return ModifyCountedEntry(ops, sel, d, &jgGradeInfo::banjinum, count(n));
    };

    // Selection before the count; an unreadable count stops (its reader has spoken).
    host.Clear();
    EXPECT_FALSE(modify({}, jgGradeInfo{"", "x", ""}, std::nullopt));
    EXPECT_FALSE(modify({"000"}, jgGradeInfo{"", "x", ""}, std::nullopt));
    EXPECT_FALSE(modify({"000"}, jgGradeInfo{"", "", ""}, 0));  // count before the empty name
    EXPECT_EQ(Texts(), (std::vector<std::string>{SelectOneText("年级"), kCountMustBePositiveText}));

    // Lowering 5 -> 3 after an empty name: both asked in order; No changes nothing.
    host.Clear();
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::No);
    EXPECT_FALSE(modify({"000"}, jgGradeInfo{"", "", ""}, 3));
    EXPECT_EQ(Texts(), (std::vector<std::string>{EmptyNameText("年级"), kCountLoweredText}));
    EXPECT_EQ(doc.GetBanjiInfoList().GetCount(), 6);
    EXPECT_TRUE(host.hints.empty());

    // Yes removes classes 04 and 05; the duplicate question comes after the count question.
    host.Clear();
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(modify({"000"}, jgGradeInfo{"", "高 二", "G1"}, 3));
    EXPECT_EQ(Texts(), (std::vector<std::string>{kCountLoweredText, DuplicateOnModifyText("年级")}));
    EXPECT_EQ(Ids(doc.GetBanjiInfoList()), (std::vector<std::string>{"00001", "00002", "00003", "00101"}));

    // Names only, same count: nothing asked; raising adds classes under the new name,
    // the existing ones keep theirs.
    host.Clear();
    ASSERT_TRUE(modify({"001"}, jgGradeInfo{"", "初一", "初一"}, 1));
    ASSERT_TRUE(modify({"001"}, jgGradeInfo{"", "初一", "初一"}, 2));
    EXPECT_TRUE(host.messages.empty());
    const BanjiInfoIndex classes = doc.GetBanjiInfoList();
    EXPECT_EQ(classes.GetById("00101").quancheng, "高二(1)班");
    EXPECT_EQ(classes.GetById("00102").quancheng, "初一(2)班");
}

TEST_F(CountedFlowTest, GradeDeleteTakesClassesAndTheViewsHearEachHintOnce) {
    const EntryOps<GradeInfoIndex> ops = GradeOps(doc);
    ASSERT_TRUE(AddCountedEntry(ops, jgGradeInfo{"", "高一", "", 2}, &jgGradeInfo::banjinum));
    ASSERT_TRUE(AddCountedEntry(ops, jgGradeInfo{"", "高二", "", 2}, &jgGradeInfo::banjinum));
    host.Clear();
    host.Answer(MsgResult::Yes);
    EXPECT_EQ(DeleteEntries(ops, {"001", "000"}), 2);
    EXPECT_EQ(doc.GetBanjiInfoList().GetCount(), 0);
    const std::vector<int> codes = host.HintCodes();
    // The document announces each grade's delete twice (before and after its classes), the
    // view once more: the views hear it once, with the classes' hints, after every change.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_GRADEINFO_DELETE), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_BANJIINFO_DELETE), 1);
}

TEST_F(CountedFlowTest, ClassroomTypeCountMakesAndRemovesRooms) {
    const EntryOps<JiaoshiInfoIndex> ops = JiaoshiOps(doc);
    const auto count = [](int n) { return [n] { return std::optional<int>(n); }; };
    EXPECT_FALSE(AddCountedEntry(ops, jgJiaoshiInfo{"", "", "", 0}, &jgJiaoshiInfo::num));
    EXPECT_EQ(Texts(), std::vector<std::string>{kCountMustBePositiveText});

    host.Clear();
    ASSERT_TRUE(AddCountedEntry(ops, jgJiaoshiInfo{"", "实验室", "实验", 3}, &jgJiaoshiInfo::num));
    JiaoshiBanjiInfoIndex rooms = doc.GetJiaoshiBanjiInfoList();
    EXPECT_EQ(JiaoshiBanjiRows(rooms)[2].texts, (std::vector<std::string>{"00003", "实验室(3)", "实验(3)", ""}));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_JIAOSHIBANJIINFO_ADD, HINT_JIAOSHIINFO_ADD}));

    // Raised to 12 under a new name: the old rooms keep theirs.
    ASSERT_TRUE(ModifyCountedEntry(ops, {"000"}, jgJiaoshiInfo{"", "机房", "机"}, &jgJiaoshiInfo::num, count(12)));
    rooms = doc.GetJiaoshiBanjiInfoList();
    ASSERT_EQ(rooms.GetCount(), 12);
    EXPECT_EQ(rooms.GetById("00001").quancheng, "实验室(1)");
    EXPECT_EQ(rooms.GetById("00012").quancheng, "机房(12)");
    EXPECT_EQ(JiaoshiRows(doc.GetJiaoshiInfoList())[0].texts.back(), "12");

    // Lowered to 2: asked (the class wording), then rooms 03..12 go.
    host.Clear();
    host.Answer(MsgResult::Yes);
    ASSERT_TRUE(ModifyCountedEntry(ops, {"000"}, jgJiaoshiInfo{"", "机房", "机"}, &jgJiaoshiInfo::num, count(2)));
    EXPECT_EQ(Texts(), std::vector<std::string>{kCountLoweredText});
    EXPECT_EQ(Ids(doc.GetJiaoshiBanjiInfoList()), (std::vector<std::string>{"00001", "00002"}));

    // A typed 120 is taken beyond the arrows: the 100th room has a six-character ID.
    ASSERT_TRUE(ModifyCountedEntry(ops, {"000"}, jgJiaoshiInfo{"", "机房", "机"}, &jgJiaoshiInfo::num, count(120)));
    rooms = doc.GetJiaoshiBanjiInfoList();
    EXPECT_EQ(rooms.GetCount(), 120);
    EXPECT_GE(rooms.FindById("000100"), 0);

    // Deleting the type takes its rooms; its delete hint and the rooms' reach the views once.
    host.Clear();
    host.Answer(MsgResult::Yes);
    EXPECT_EQ(DeleteEntries(ops, {"000"}), 1);
    EXPECT_EQ(doc.GetJiaoshiBanjiInfoList().GetCount(), 0);
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_JIAOSHIINFO_DELETE), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_JIAOSHIBANJIINFO_DELETE), 1);
}

}  // namespace
