#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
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
            CheckedPass(
                block, stored, [&](const jgTeacherXuanke& r) { return run(r, keyOf(r)); },
                [](const jgTeacherXuanke&) { return 0; });
        } catch (const RowsMissed&) {
            missed = true;
        }
        EXPECT_EQ(missed, c.missed);
        // The pass stops at the first statement that misses.
        if (!c.missed) {
            EXPECT_EQ(run.ran.size(), 3u);
        }
    }

    // Nothing pending: no statement.
    FakeStatements none;
    CheckedPass(
        TeacherXuankeIndex{}, stored, [&](const jgTeacherXuanke& r) { return none(r, keyOf(r)); },
        [&](const jgTeacherXuanke& r) { return none(r, keyOf(r)); });
    EXPECT_TRUE(none.ran.empty());
}

// The tables whose key the tracking orders by a field alone: the weekday's number, the slot's
// code, the bell item's half-day and place. Two rows of one key and another key each.
TEST(SaveRowCheck, TheKeyIsTheTrackingsOwnForEveryKindOfTable) {
    const auto missesWithOne = [](const auto& block, const auto& stored) {
        try {
            CheckedPass(block, stored, [](const auto&) { return 1; }, [](const auto&) { return 0; });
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

// The combined lessons count their head and member rows by the lesson's id. Where a
// statement falls short, the second one (for keys held as NULL) runs, and only there; what
// both meet together counts.
TEST(SaveRowCheck, RowsOfAnIdAreMeantOnceAndLookedForAgainWhereShort) {
    RowsMeant<std::string> meant;
    meant.Want("H1");
    meant.Want("H2");
    meant.Want("H3");
    for (const char* id : {"H1", "H1", "H2", "H3", "H4"}) meant.Count(id);
    int again = 0;
    const auto meets = [&](int first, int second) {
        return [&again, first, second](RowsMeant<std::string>& m, const std::string& id) {
            m.Meet(id, [first] { return first; }, [&again, second] { return ++again, second; });
        };
    };
    EXPECT_THROW(meets(1, 0)(meant, "H1"), RowsMissed);
    EXPECT_EQ(again, 1);
    EXPECT_NO_THROW(meets(0, 0)(meant, "H1"));  // the first statement of H1 was to meet both
    EXPECT_NO_THROW(meets(1, 0)(meant, "H2"));
    EXPECT_NO_THROW(meets(0, 0)(meant, "H4"));  // not wanted
    EXPECT_EQ(again, 1);
    EXPECT_NO_THROW(meets(0, 1)(meant, "H3"));
    EXPECT_EQ(again, 2);
}

// The second statement of a key: the rows with NULL in a key column where the record holds
// what NULL reads as, the values bound as for the first.
TEST(SaveRowCheck, TheStatementForKeysHeldAsNullTakesTheSameValues) {
    EXPECT_EQ(course_save::NullKeyStatement("DELETE FROM SubjectInfo WHERE id=?"),
              "DELETE FROM SubjectInfo WHERE (id=?1 OR id IS NULL AND ?1 IN ('',0)) AND (id IS NULL)");
    EXPECT_EQ(course_save::NullKeyStatement("UPDATE GradeXuanke SET jiaoshi=?,num=? WHERE Grade=? AND subject=?"),
              "UPDATE GradeXuanke SET jiaoshi=?,num=? WHERE (Grade=?3 OR Grade IS NULL AND ?3 IN ('',0)) AND "
              "(subject=?4 OR subject IS NULL AND ?4 IN ('',0)) AND (Grade IS NULL OR subject IS NULL)");
    EXPECT_THROW(course_save::NullKeyStatement("DELETE FROM T"), std::logic_error);
    EXPECT_THROW(course_save::NullKeyStatement("DELETE FROM T WHERE a>?"), std::logic_error);
}

}  // namespace
