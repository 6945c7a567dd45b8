#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "document/course_save_row_check.h"

namespace {

using course_save::CheckedPass;
using course_save::RowsMeant;
using course_save::RowsMissed;

// What a pass ran: each record's key as the statement took it, and what it was told it met.
struct FakeStatements {
    std::map<std::string, int> meets;  // by key; 0 when not named
    std::vector<std::string> ran;
    template <class Rec>
    int operator()(const Rec& r, std::string key) {
        ran.push_back(key);
        return meets[key];
    }
};

// A key held twice, once more with another count of lessons (not part of the key), and a
// key of its own: each statement is to meet every stored row of its key, the first of a key
// only; a key the stored copy lacks means none.
TEST(SaveRowCheck, EachKeysFirstStatementIsToMeetEveryStoredRowOfTheKey) {
    TeacherXuankeIndex stored;
    stored.Insert({"0001", "00101", "001", 3});
    stored.Insert({"0001", "00101", "001", 5});
    stored.Insert({"0001", "00101", "002", 2});
    stored.Insert({"0002", "00101", "001", 2});
    TeacherXuankeIndex block;
    block.Insert({"0001", "00101", "001", 9});
    block.Insert({"0001", "00101", "002", 1});
    block.Insert({"0003", "00101", "001", 1});
    const auto keyOf = [](const jgTeacherXuanke& r) { return r.teacher + "/" + r.banji + "/" + r.subject; };
    struct Case {
        const char* name;
        std::map<std::string, int> meets;
        bool missed;
    } const cases[] = {
        {"each met whole", {{"0001/00101/001", 2}, {"0001/00101/002", 1}}, false},
        {"one of a key held twice", {{"0001/00101/001", 1}, {"0001/00101/002", 1}}, true},
        {"a key held once missed", {{"0001/00101/001", 2}, {"0001/00101/002", 0}}, true},
        {"more than held", {{"0001/00101/001", 3}, {"0001/00101/002", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStatements run{c.meets, {}};
        bool missed = false;
        try {
            CheckedPass(block, stored, [&](const jgTeacherXuanke& r) { return run(r, keyOf(r)); });
        } catch (const RowsMissed&) {
            missed = true;
        }
        EXPECT_EQ(missed, c.missed);
        // The pass stops at the first statement that misses.
        if (!c.missed) EXPECT_EQ(run.ran.size(), 3u);
    }

    // Nothing pending: no statement.
    FakeStatements none;
    CheckedPass(TeacherXuankeIndex{}, stored, [&](const jgTeacherXuanke& r) { return none(r, keyOf(r)); });
    EXPECT_TRUE(none.ran.empty());
}

// The tables whose key the tracking orders by a field alone: the weekday's number, the slot's
// code, the bell item's half-day and place. Two rows of one key and another key each.
TEST(SaveRowCheck, TheKeyIsTheTrackingsOwnForEveryKindOfTable) {
    const auto missesWithOne = [](const auto& block, const auto& stored) {
        try {
            CheckedPass(block, stored, [](const auto&) { return 1; });
        } catch (const RowsMissed&) {
            return true;
        }
        return false;
    };
    {
        XingqiInfoIndex stored, block;
        stored.Insert(jgXingqiInfo{1, 1, "星期一", "一"});
        stored.Insert(jgXingqiInfo{1, 2, "星期二", "二"});
        block.Insert(jgXingqiInfo{2, 1, "周一", "一"});
        EXPECT_FALSE(missesWithOne(block, stored));
        stored.Insert(jgXingqiInfo{3, 1, "礼拜一", "一"});
        EXPECT_TRUE(missesWithOne(block, stored));
    }
    {
        TimesliceList stored = {Timeslice{1, 1, 1}, Timeslice{1, 2, 1}};
        const TimesliceList block = {Timeslice{1, 1, 1}};
        EXPECT_FALSE(missesWithOne(block, stored));
        InsertTimesliceSorted(stored, Timeslice{1, 1, 1});
        EXPECT_TRUE(missesWithOne(block, stored));
    }
    {
        ZuoxiShijianIndex stored, block;
        jgZuoxiShijian bell;
        bell.wubie = 1;
        bell.xuhao = 2;
        bell.xiangmu = "第二节";
        stored.InsertSorted(bell);
        jgZuoxiShijian other = bell;
        other.xuhao = 3;
        stored.InsertSorted(other);
        bell.xiangmu = "第二节课";
        block.InsertSorted(bell);
        EXPECT_FALSE(missesWithOne(block, stored));
        stored.InsertSorted(bell);
        EXPECT_TRUE(missesWithOne(block, stored));
    }
}

// The combined lessons count their head and member rows by the lesson's id.
TEST(SaveRowCheck, RowsOfAnIdAreMeantOnceEach) {
    RowsMeant<std::string> meant;
    meant.Want("H1");
    meant.Want("H2");
    for (const char* id : {"H1", "H1", "H2", "H3"}) meant.Count(id);
    EXPECT_THROW(meant.Expect("H1", 1), RowsMissed);
    EXPECT_NO_THROW(meant.Expect("H1", 0));  // the first statement of H1 was to meet both
    EXPECT_NO_THROW(meant.Expect("H2", 1));
    EXPECT_NO_THROW(meant.Expect("H3", 0));  // not wanted
}

}  // namespace
