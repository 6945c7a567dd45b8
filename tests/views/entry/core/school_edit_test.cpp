// Pending weekday and period edits of the school view and their commit to the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "document/course_doc_hint.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"
#include "views/entry/core/school_edit.h"

namespace {

// Each test starts from a document with a seven-day week and a SchoolEdit built from that
// document's school info, so the edit's committed state is the fixture's week.
class SchoolEditTest : public ::testing::Test {
protected:
    // The host is installed and attached before Week builds the week, and the edit is emplaced
    // last so it snapshots the finished week as committed.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Week(7, 0, 4, 2, 3);
        edit.emplace(doc.GetSchoolInfo());
    }
    // Builds SchoolFields from the committed info so that Commit finds no field that differs;
    // tests change single fields of this baseline.
    SchoolFields Unchanged() const {
        const jgSchoolInfo i = doc.GetSchoolInfo().info;
        return SchoolFields{i.SchoolName, i.SchoolJiancheng, i.CourseName, i.KaixueRiqi, KejieNums(i), i.WeekDayNum};
    }
    // Lists the tian values in the index's GetAt order, so comparisons check both membership and
    // order.
    static std::vector<int> Days(const XingqiInfoIndex& t) {
        std::vector<int> out;
        for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i).tian);
        return out;
    }
    static jgXingqiInfo Day(int xuhao, int tian, std::string name) { return {xuhao, tian, name, name}; }

    ScriptedHost host;
    SchoolDoc doc;
    // Held in an optional so a test can emplace a fresh edit after adding records to the document.
    std::optional<SchoolEdit> edit;
};

// Committed slots and days come from the fixture's week of seven days. Each day there carries 4 +
// 2 + 3 = 9 slots, which is why deleting one day puts nine slots into DeletedSlots.
TEST_F(SchoolEditTest, SlotAndWeekdayRulesKeepPendingListsInStep) {
    SchoolEdit& e = *edit;
    // A new slot marked and unmarked again leaves nothing; a committed one unmarked is pending.
    e.CellChanged(Ts(1, 0, 0), true);
    EXPECT_EQ(e.AddedSlots().size(), 1u);
    // A slot marked since the last commit and then unmarked is simply dropped from AddedSlots; it
    // never reaches DeletedSlots.
    e.CellChanged(Ts(1, 0, 0), false);
    // This slot is already committed, so unmarking it records a pending deletion instead.
    e.CellChanged(Ts(1, 1, 1), false);
    EXPECT_TRUE(e.AddedSlots().empty());
    EXPECT_EQ(e.DeletedSlots(), TimesliceList{Ts(1, 1, 1)});
    // Re-marking the committed slot cancels its deletion, leaving both lists empty.
    e.CellChanged(Ts(1, 1, 1), true);
    EXPECT_TRUE(e.NothingPending());

    // A weekday added and deleted again: nothing pending.
    e.SetDays(9);
    // An empty message means the weekday was accepted.
    ASSERT_EQ(e.AddWeekday(8, "八", "8").message, "");
    e.CellChanged(Ts(8, 1, 1), true);
    // Deleting a day that was never committed also takes back the slot marked on it.
    e.DeleteXingqiLocal(8);
    EXPECT_TRUE(e.NothingPending());

    // A committed day deleted (its slots unmarked) and added again ends as a change;
    // its slots stay pending for deletion until marked again.
    e.DeleteXingqiLocal(3);
    EXPECT_EQ(Days(e.DeletedXingqi()), std::vector<int>{3});
    EXPECT_EQ(e.DeletedSlots().size(), 9u);
    // The name is stored exactly as typed, leading blank included. The display position is 8,
    // after the highest one in use, not the day's former position of 3.
    ASSERT_EQ(e.AddWeekday(3, " 周三", "").message, "");
    EXPECT_EQ(Days(e.DeletedXingqi()), std::vector<int>{});
    EXPECT_EQ(Days(e.ChangedXingqi()), std::vector<int>{3});
    EXPECT_EQ(e.ChangedXingqi().GetAt(0).quancheng, " 周三");  // as typed
    EXPECT_EQ(e.ChangedXingqi().GetAt(0).xuhao, 8);
    // Adding the day back does not re-mark its slots; they stay pending for deletion.
    EXPECT_EQ(e.DeletedSlots().size(), 9u);
    EXPECT_TRUE(e.InvariantHolds());

    // Refusals.
    EXPECT_EQ(e.AddWeekday(std::nullopt, "x", "x").message, "请选择某一天");
    // Day 2 is still shown, so adding it again is refused.
    EXPECT_EQ(e.AddWeekday(2, "x", "x").message, "选择的星期已经存在!");
    EXPECT_EQ(e.ModifyWeekday({}, "x", "x").message, "请在列表中至少选中一个星期!");
    // Only one selected weekday can be modified at a time.
    EXPECT_EQ(e.ModifyWeekday({1, 2}, "x", "x").message,
              "因为不能同时更改两个以上的星期信息,所以修改信息只能选中一个星期!");
    EXPECT_EQ(e.DeleteWeekdays({}).message, "请在列表中至少选中一个星期!");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(e.InvariantHolds());
}

// Every DeleteWeekdays call asks the host once. The answer No leaves everything as it was, and Yes
// drops the chosen days together with their slots.
TEST_F(SchoolEditTest, DeleteAsksOnceAndNoStops) {
    SchoolEdit& e = *edit;
    host.Answer(MsgResult::No);
    // With No, nothing needs rebuilding.
    EXPECT_FALSE(e.DeleteWeekdays({1, 2}).rebuild);
    EXPECT_TRUE(e.NothingPending());
    host.Answer(MsgResult::Yes);
    EXPECT_TRUE(e.DeleteWeekdays({1, 2}).rebuild);
    // One question was asked per call, so two calls give two messages.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "删除星期会删除与之相关时间片!\n是否继续?");
    EXPECT_EQ(host.messages[1].caption, "警告");
    EXPECT_EQ(Days(e.ShownXingqi()), (std::vector<int>{3, 4, 5, 6, 7}));
    // The two deleted days carry 2 × 9 = 18 committed slots.
    EXPECT_EQ(e.DeletedSlots().size(), 18u);
    EXPECT_TRUE(e.InvariantHolds());
}

TEST_F(SchoolEditTest, DaysAndPeriodCounts) {
    SchoolEdit& e = *edit;
    // 7 → 5: weekdays 6 and 7 go with their slots, no question.
    const SchoolEditOutcome lower = e.SetDays(5);
    EXPECT_TRUE(lower.rebuild);
    EXPECT_TRUE(lower.refillDays);
    EXPECT_EQ(Days(e.ShownXingqi()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Days(e.DeletedXingqi()), (std::vector<int>{6, 7}));
    // Days 6 and 7 at 9 slots each give 18 pending deletions.
    EXPECT_EQ(e.DeletedSlots().size(), 18u);
    // Raising the count again needs no rebuild of the grid, only a refill of the day list; the
    // count itself is stored in the edit.
    const SchoolEditOutcome raise = e.SetDays(7);
    EXPECT_FALSE(raise.rebuild);
    EXPECT_TRUE(raise.refillDays);
    EXPECT_EQ(e.Edit().info.WeekDayNum, 7);
    // Setting the count it already has changes nothing, so there is nothing to refill.
    EXPECT_FALSE(e.SetDays(7).refillDays);

    // Evening 3 → 1 unmarks periods 2 and 3; back to 3 they stay unmarked.
    e.ApplyKejieNum({0, 4, 2, 1});
    EXPECT_FALSE(ContainsTimeslice(e.CurrentSlots(), Ts(1, 2, 3)));
    EXPECT_FALSE(ContainsTimeslice(e.CurrentSlots(), Ts(5, 3, 3)));
    EXPECT_TRUE(ContainsTimeslice(e.CurrentSlots(), Ts(5, 1, 3)));
    // A dropped slot on a committed day becomes a pending deletion.
    EXPECT_TRUE(ContainsTimeslice(e.DeletedSlots(), Ts(5, 3, 3)));
    // The count goes back to 3, but the slots dropped earlier are not marked again.
    e.ApplyKejieNum({0, 4, 2, 3});
    EXPECT_EQ(e.Edit().info.evenum, 3);
    EXPECT_FALSE(ContainsTimeslice(e.CurrentSlots(), Ts(1, 2, 3)));
    EXPECT_TRUE(e.InvariantHolds());
    EXPECT_TRUE(host.messages.empty());
}

// Day 2 is deleted first, so day 1 and day 3 sit next to each other in display order with the
// value 2 unused.
TEST_F(SchoolEditTest, DisplayOrderKeepsGapsAndMovesSwapTwoValues) {
    SchoolEdit& e = *edit;
    host.Answer(MsgResult::Yes);
    e.DeleteWeekdays({2});
    e.SetDays(9);
    // The new day gets position 8, one past day 7's position. The unused value 2 is not filled.
    e.AddWeekday(8, "八", "八");
    EXPECT_EQ(e.ShownXingqi().GetAt(e.ShownXingqi().FindByTian(8)).xuhao, 8);  // after 7, the gap kept
    // Day 1 is first and day 8 is last, so these moves are refused.
    EXPECT_EQ(e.MoveWeekday({1}, true).message, "已经到顶了...");
    EXPECT_EQ(e.MoveWeekday({8}, false).message, "已经到底了...");
    EXPECT_EQ(e.MoveWeekday({1, 8}, true).message,
              "因为不能同时更改两个以上的星期信息,所以修改信息只能选中一个星期!");
    // Moving day 3 up skips the gap left by day 2 and trades position values with day 1 (3 ↔ 1).
    // Both days count as changed, and selectDay keeps the moved day selected.
    const SchoolEditOutcome up = e.MoveWeekday({3}, true);
    EXPECT_TRUE(up.rebuild);
    EXPECT_EQ(up.selectDay, 3);
    const XingqiInfoIndex& shown = e.ShownXingqi();
    // GetAtByXuhao takes a rank in display order, so rank 0 now holds day 3 with value 1.
    EXPECT_EQ(shown.GetAtByXuhao(0).tian, 3);
    EXPECT_EQ(shown.GetAtByXuhao(0).xuhao, 1);
    EXPECT_EQ(shown.GetAtByXuhao(1).tian, 1);
    EXPECT_EQ(shown.GetAtByXuhao(1).xuhao, 3);
    EXPECT_EQ(Days(e.ChangedXingqi()), (std::vector<int>{1, 3}));
    EXPECT_TRUE(e.InvariantHolds());
}

TEST_F(SchoolEditTest, CommitWithoutEditsCallsNothing) {
    // No edits and the committed fields mean Commit sends no hint and does not mark the document
    // changed.
    edit->Commit(doc, Unchanged());
    EXPECT_TRUE(host.hints.empty());
    EXPECT_FALSE(doc.IsChanged());
}

TEST_F(SchoolEditTest, CommitSendsOnlyWhatDiffers) {
    // Each case changes one field and lists the only hints that Commit may send for it.
    const struct {
        const char* what;
        std::function<void(SchoolFields&)> change;
        std::vector<int> hints;
    } cases[] = {
        {"short name", [](SchoolFields& f) { f.schoolJiancheng = "青禾"; }, {HINT_SCHOOLINFO_SCHOOLJIANCHENG}},
        {"days", [](SchoolFields& f) { f.weekDayNum = 6; }, {HINT_SCHOOLINFO_WEEKDAYNUM}},
        {"term start under half a second",
         [](SchoolFields& f) { f.kaixueRiqi = DateTime::FromDays(f.kaixueRiqi.GetDays() + 0.4 / 86400); },
         {}},
        {"term start a day later", [](SchoolFields& f) { f.kaixueRiqi = f.kaixueRiqi.AddDays(1); },
         {HINT_SCHOOLINFO_KAIXUERIQI}},
        {"term start null", [](SchoolFields& f) { f.kaixueRiqi = DateTime::MakeNull(); },
         {HINT_SCHOOLINFO_KAIXUERIQI}},
        {"term name", [](SchoolFields& f) { f.courseName = "初二上"; }, {HINT_SCHOOLINFO_COURSENAME}},
    };
    // Each case gets its own document and host, so hints from one case are not counted in another.
    for (const auto& c : cases) {
        SchoolDoc d;
        ScriptedHost h;
        h.Install();
        d.SetHost(&h);
        d.Week(5, 0, 4, 2, 0);
        SchoolEdit e(d.GetSchoolInfo());
        const jgSchoolInfo i = d.GetSchoolInfo().info;
        // The baseline matches the committed info, so only the case's change can differ.
        SchoolFields f{i.SchoolName, i.SchoolJiancheng, i.CourseName, i.KaixueRiqi, KejieNums(i), i.WeekDayNum};
        c.change(f);
        e.Commit(d, f);
        EXPECT_EQ(h.HintCodes(), c.hints) << c.what;
    }
}

TEST_F(SchoolEditTest, CommitOrderSlotsThenWeekdaysThenFields) {
    SchoolDoc& d = doc;
    // A lesson is placed at a slot that the morning cut below removes.
    d.Subject("01").Grade("01").Class("0101").Teacher("0000");
    d.Lesson("00001", "0101", "01", "0000", Ts(2, 4, 1));
    // The edit is rebuilt after the records are added, so its committed state reflects the
    // document as it now stands.
    edit.emplace(d.GetSchoolInfo());
    SchoolEdit& e = *edit;
    e.SetDays(9);
    e.AddWeekday(8, "八", "八");
    e.CellChanged(Ts(8, 1, 1), true);
    e.ApplyKejieNum({0, 3, 2, 3});  // morning 4 → 3
    // The fields must carry the same counts as the pending edit, or Commit would see no change in
    // the morning or day count.
    SchoolFields f = Unchanged();
    f.kejieNum = {0, 3, 2, 3};
    f.weekDayNum = 9;
    // Cleared so that only the hints sent by Commit are counted.
    host.Clear();
    e.Commit(d, f);

    const std::vector<int> codes = host.HintCodes();
    // Index of the first hint with this code, or codes.size() if there is none.
    auto first = [&](int code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
    // Index of the last hint with this code. For example, with the last match at index 3, rend
    // minus that reverse iterator is 4, and 4 - 1 = 3. An absent code gives -1.
    auto last = [&](int code) {
        return static_cast<long>(codes.rend() - std::find(codes.rbegin(), codes.rend(), code)) - 1;
    };
    // The asserted order is: all slot additions, then slot deletions, then weekday additions, then
    // the morning count, then the day count.
    EXPECT_LT(last(HINT_TIMESLICEINFO_ADD), first(HINT_TIMESLICEINFO_DELETE));
    EXPECT_LT(last(HINT_TIMESLICEINFO_DELETE), first(HINT_XINGQIINFO_ADD));
    EXPECT_LT(first(HINT_XINGQIINFO_ADD), first(HINT_SCHOOLINFO_MORNUM));
    EXPECT_LT(first(HINT_SCHOOLINFO_MORNUM), first(HINT_SCHOOLINFO_WEEKDAYNUM));
    // Seven slots went; the views hear of it once, after every change.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_TIMESLICEINFO_DELETE), 1);

    const SchoolStructure s = d.GetSchoolInfo();
    EXPECT_EQ(s.info.mornum, 3);
    EXPECT_EQ(s.info.WeekDayNum, 9);
    EXPECT_FALSE(ContainsTimeslice(s.slots, Ts(2, 4, 1)));
    EXPECT_TRUE(ContainsTimeslice(s.slots, Ts(8, 1, 1)));
    EXPECT_GE(s.xingqi.FindByTian(8), 0);
    // Removing the slot in the document also removes the lesson that sat on it.
    EXPECT_EQ(d.Data().CourseAll.working.GetCount(), 0);  // the lesson at the dropped slot went
    EXPECT_TRUE(e.NothingPending());
    // After the commit, the edit's committed slots are its current ones, so nothing stays pending.
    EXPECT_EQ(e.CommittedSlots(), e.CurrentSlots());

    // A second commit without edits calls nothing.
    host.Clear();
    // The same fields again find nothing to send, because Commit brought both the edit and the
    // document into step.
    e.Commit(d, f);
    EXPECT_TRUE(host.hints.empty());
}

}  // namespace

namespace {

// A stored term start is shown as it is. A date chosen in the picker replaces only the day and
// keeps the stored time of day.
TEST(TermStart, PickerKeepsTheTimeOfDay) {
    const DateTime stored = DateTime::FromFields(2010, 3, 28, 13, 28, 0);
    EXPECT_EQ(TermStartToShow(stored), stored);
    const DateTime same = TermStartFromPicker(stored, 2010, 3, 28);
    EXPECT_EQ(same, stored);
    EXPECT_EQ(same.Format("%Y-%m-%d %H:%M:%S"), "2010-03-28 13:28:00");
    EXPECT_EQ(TermStartFromPicker(stored, 2010, 9, 1).Format("%Y-%m-%d %H:%M:%S"), "2010-09-01 13:28:00");
    DateTime::SetClockForTesting([] { return 1283299200LL; });  // 2010-09-01 UTC
    // A null or invalid stored date is shown as a valid date taken from the clock set above.
    EXPECT_TRUE(TermStartToShow(DateTime::MakeNull()).IsValid());
    EXPECT_TRUE(TermStartToShow(DateTime::MakeInvalid()).IsValid());
    // The clock override is cleared so that later tests use the real clock.
    DateTime::SetClockForTesting({});
}

}  // namespace

namespace {

// Rows follow the display position, not the day number: day 12 at position 1 comes before day 1 at
// position 3. The id is the day number, and the first text is built from it. DaySelectorEntries(n)
// lists 1..n and is empty for 0.
TEST(SchoolEditLists, WeekdayRowsInDisplayOrderAndDaySelector) {
    XingqiInfoIndex shown;
    shown.Insert({3, 1, "星期一", "一"});
    shown.Insert({1, 12, "第十二天", ""});
    const std::vector<EntryRow> rows = WeekdayRows(shown);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "12");
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"第12天", "第十二天", ""}));
    EXPECT_EQ(rows[1].texts[0], "第1天");
    EXPECT_EQ(DaySelectorEntries(3), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(DaySelectorEntries(0).empty());
}

}  // namespace
