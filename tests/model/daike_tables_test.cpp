#include "model/daike_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/row_ids.h"
#include "model/zuoxi_shijian_index.h"
#include "platform/exception.h"
#include "support/table_check.h"

namespace {

const DateTime kDay1 = DateTime::FromFields(2024, 3, 4, 8, 0, 0);
const DateTime kDay2 = DateTime::FromFields(2024, 3, 5, 8, 0, 0);

DateTime Plus(const DateTime& d, double seconds) { return DateTime::FromDays(d.GetDays() + seconds / 86400.0); }

jgDaike Dk(const std::string& q, const std::string& d, const DateTime& riqi, int code, int banjiNum = 1,
           const std::string& xingzhi = "001") {
    jgDaike r;
    r.qTeacher = q;
    r.DTeacher = d;
    r.riqi = riqi;
    r.ts.SetCode(code);
    r.banjiNum = banjiNum;
    r.xingzhi = xingzhi;
    return r;
}

TEST(DaikeIndex, OrderByTeacherDateThenSlot) {
    DaikeIndex t;
    t.Insert(Dk("王", "李", kDay2, 102));
    t.Insert(Dk("王", "张", kDay2, 101));
    EXPECT_EQ(t.Insert(Dk("王", "李", kDay1, 305)), 1);
    EXPECT_EQ(t.GetAt(0).ts.GetCode(), 305);
    EXPECT_EQ(t.GetAt(1).ts.GetCode(), 101);
    EXPECT_EQ(t.GetAt(2).ts.GetCode(), 102);
    // Substitute order: 张 (U+5F20) before 李 (U+674E), each by date then slot.
    EXPECT_EQ(t.GetAtByDTeacher(0).DTeacher, "张");
    EXPECT_EQ(t.GetAtByDTeacher(1).ts.GetCode(), 305);
    EXPECT_EQ(t.GetAtByDTeacher(2).ts.GetCode(), 102);
    EXPECT_EQ(t.FindFirstByQTeacher("王"), 0);
    EXPECT_EQ(t.FindLastByQTeacher("王"), 2);
    EXPECT_EQ(t.FindFirstByDTeacher("李"), 1);
    EXPECT_EQ(t.FindLastByDTeacher("李"), 2);
    EXPECT_EQ(t.FindLastByDTeacher("赵"), -1);
}

TEST(DaikeIndex, DatesWithinHalfASecondAreTheSameDate) {
    DaikeIndex t;
    t.Insert(Dk("王", "李", kDay1, 102));
    EXPECT_EQ(t.Find("王", Plus(kDay1, 0.3), Timeslice{0, 2, 0}), -1);  // another slot
    EXPECT_EQ(t.Find("王", Plus(kDay1, 0.3), Timeslice{1, 2, 0}), 0);
    EXPECT_EQ(t.Find("王", Plus(kDay1, -0.3), Timeslice{1, 2, 0}), 0);
    EXPECT_EQ(t.Find("王", Plus(kDay1, 0.6), Timeslice{1, 2, 0}), -1);
    EXPECT_EQ(t.HasDTeacherAt("李", Plus(kDay1, 0.3), Timeslice{1, 2, 0}), 1);
    EXPECT_EQ(t.HasDTeacherAt("李", kDay2, Timeslice{1, 2, 0}), 0);
    EXPECT_EQ(t.HasDTeacherAt("王", kDay1, Timeslice{1, 2, 0}), 0);
    EXPECT_EQ(t.Find("王", kDay2, Timeslice{1, 2, 0}), -1);
    EXPECT_EQ(t.Contains(Dk("王", "", kDay2, 102)), 0);
    EXPECT_EQ(t.Contains(Dk("王", "", Plus(kDay1, 0.4), 102)), 1);
    // A new row 0.3 s from an existing one with the same slot goes before it.
    jgDaike second = Dk("王", "李", Plus(kDay1, 0.3), 102);
    second.beizhu = "second";
    t.Insert(second);
    EXPECT_EQ(t.GetAt(0).beizhu, "second");
}

TEST(DaikeIndex, DeleteNeedsBothCopies) {
    DaikeIndex t;
    t.Insert(Dk("王", "李", kDay1, 101));
    t.Insert(Dk("赵", "李", kDay1, 102));
    // The row's place in the substitute order comes back.
    EXPECT_EQ(t.Delete(Dk("王", "anyone", Plus(kDay1, 0.2), 101)), 0);
    ASSERT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.GetAtByDTeacher(0).qTeacher, "赵");
    EXPECT_EQ(t.Delete(Dk("王", "李", kDay1, 101)), -1);  // absent: nothing happens
    EXPECT_EQ(t.GetCount(), 1);
}

// A file may hold two records of one key (and one substitute): a delete takes the record its
// search meets out of both orders, whichever of the two the caller read, and from whichever
// order. The bisection on the absent teacher meets the second of the pair first.
TEST(DaikeIndex, DeleteOfAKeyHeldTwiceTakesOneRecordFromBothOrders) {
    const auto rows = [](const DaikeIndex& t, bool byD) {
        std::multiset<std::string> out;
        for (int i = 0; i < t.GetCount(); ++i) out.insert((byD ? t.GetAtByDTeacher(i) : t.GetAt(i)).banji);
        return out;
    };
    for (bool byD : {false, true})
        for (const char* banji : {"甲", "乙"}) {
            SCOPED_TRACE(std::string(byD ? "substitute order, " : "absent order, ") + banji);
            DaikeIndex t;
            jgDaike first = Dk("王", "李", kDay1, 101);
            first.banji = "甲";
            jgDaike second = first;
            second.banji = "乙";
            jgDaike other = Dk("王", "张", kDay2, 102);
            other.banji = "丙";
            t.Insert(first);
            t.Insert(second);
            t.Insert(other);
            int at = -1;
            for (int i = 0; i < t.GetCount(); ++i)
                if ((byD ? t.GetAtByDTeacher(i) : t.GetAt(i)).banji == banji) at = i;
            const jgDaike victim = byD ? t.GetAtByDTeacher(at) : t.GetAt(at);
            EXPECT_GE(t.Delete(victim), 1);  // the pair stands after 张's row
            ASSERT_EQ(t.GetCount(), 2);
            EXPECT_EQ(rows(t, false), rows(t, true));
            EXPECT_EQ(rows(t, false).count("丙"), 1u);
        }
}

// Copies and selections hold the same records, yet keep their rows when the table changes.
TEST(DaikeIndex, CopiesAndSelectionsKeepTheirRows) {
    DaikeIndex t;
    t.Insert(Dk("王", "李", kDay1, 101));
    t.Insert(Dk("赵", "李", kDay2, 102));
    const DaikeIndex copy = t;
    const DaikeIndex selected = t.Select([](const jgDaike& r) { return r.qTeacher == "王"; });
    t.Delete(Dk("王", "李", kDay1, 101));
    t.Insert(Dk("王", "张", kDay1, 101));
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetAt(0).DTeacher, "李");
    ASSERT_EQ(selected.GetCount(), 1);
    EXPECT_EQ(selected.GetAtByDTeacher(0).DTeacher, "李");
    EXPECT_EQ(t.GetAt(0).DTeacher, "张");
}

// A record has one place when neither of its teachers' runs has its key (dates taken by the
// whole second they round to) and a search finds it again; rows of other teachers do not
// matter.
TEST(DaikeIndex, FixedPlaceNeedsNoTieAndAFindableDate) {
    DaikeIndex t;
    t.Insert(Dk("王", "李", kDay1, 101));
    t.Insert(Dk("王", "张", kDay2, 101));
    t.Insert(Dk("赵", "孙", Plus(kDay1, 0.3), 101));
    t.Insert(Dk("赵", "孙", kDay1, 102));
    struct Case {
        const char* name;
        jgDaike rec;
        bool fixed;
    } const cases[] = {
        {"another slot of the day", Dk("王", "李", kDay1, 102), true},
        {"other teachers", Dk("钱", "周", kDay1, 101), true},
        {"a second row of the key", Dk("王", "周", Plus(kDay1, 0.2), 101), false},
        {"the substitute's slot taken", Dk("钱", "李", kDay1, 101), false},
        {"the substitute's slot 0.4 s off", Dk("钱", "孙", Plus(kDay1, -0.4), 101), false},
        {"another slot 0.3 s from the absent teacher's", Dk("王", "周", Plus(kDay1, 0.3), 103), true},
        {"the slot 0.6 s off: another second", Dk("王", "周", Plus(kDay1, 0.6), 101), true},
        {"a run whose dates lie 0.3 s apart", Dk("赵", "周", kDay2, 101), true},
        {"no valid date", Dk("钱", "周", DateTime::MakeInvalid(), 101), false},
        {"a null date", Dk("钱", "周", DateTime::MakeNull(), 101), true},
    };
    for (const Case& c : cases) EXPECT_EQ(t.HasFixedPlace(c.rec), c.fixed) << c.name;
    EXPECT_TRUE(DaikeIndex().HasFixedPlace(Dk("王", "李", kDay1, 101)));
}

TEST(DaikeIndex, WeightedCounts) {
    DaikeIndex t;
    EXPECT_EQ(t.CountQingjiaJieshu("王", "", 0.5, 1), 0.0);
    t.Insert(Dk("王", "李", kDay1, 101, 1, "001"));
    t.Insert(Dk("王", "李", kDay1, 102, 0, "002"));
    t.Insert(Dk("王", "张", kDay2, 101, 3, "001"));
    struct Case {
        std::string xingzhi;
        int mode;
        double expected;
    } cases[] = {
        {"", 1, 1.0 + 1.0 + 2.0}, {"", 2, 1.0 + 1.0 + 2.5}, {"", 3, 1.0 + 1.0 + 1.5},
        {"", 4, 1.0 + 1.0},       {"", 0, 1.0 + 1.0},       {"001", 1, 1.0 + 2.0},
        {"002", 3, 1.0},          {"00", 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xingzhi + " mode " + std::to_string(c.mode));
        EXPECT_EQ(t.CountQingjiaJieshu("王", c.xingzhi, 0.5, c.mode), c.expected);
    }
    EXPECT_EQ(t.CountDaikeJieshu("李", "", 0.5, 1), 2.0);
    EXPECT_EQ(t.CountDaikeJieshu("张", "", 0.5, 2), 2.5);
    EXPECT_EQ(t.CountDaikeJieshu("王", "", 0.5, 2), 0.0);
}

// Bulk insertion and selection leave both arrays exactly as inserting one by one does: on
// whole days, with dates a fraction of a second apart, invalid, null and pre-1900 dates,
// with rows held before and teachers shared by many rows.
TEST(DaikeIndex, InsertManyMatchesOneByOne) {
    const std::vector<std::string> teachers = {"王", "李", "张", "", "王二"};
    const DateTime early = DateTime::FromDays(-3.25);
    struct Case {
        const char* name;
        int dateKinds;  // 2: whole days only; 4: also fractions of a second; 7: all kinds
        int teacherCount;
        int held;
    } cases[] = {{"whole days", 2, 5, 0},   {"whole days after held rows", 2, 3, 40},
                 {"one teacher", 2, 1, 30}, {"fuzzy dates", 4, 2, 20},
                 {"every kind", 7, 5, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(7);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto make = [&](int k) {
            DateTime riqi = pick(2) ? kDay1 : kDay2;
            switch (pick(c.dateKinds)) {
            case 2: riqi = Plus(riqi, 0.3); break;
            case 3: riqi = Plus(riqi, -0.4); break;
            case 4: riqi = DateTime::MakeInvalid(); break;
            case 5: riqi = DateTime::MakeNull(); break;
            case 6: riqi = early; break;
            default: break;
            }
            jgDaike r = Dk(teachers[static_cast<std::size_t>(pick(c.teacherCount))],
                           teachers[static_cast<std::size_t>(pick(c.teacherCount))], riqi, 101 + pick(3));
            r.beizhu = std::to_string(k);
            return r;
        };
        DaikeIndex single, bulk;
        for (int k = 0; k < c.held; ++k) {
            const jgDaike r = make(k);
            single.Insert(r);
            bulk.Insert(r);
        }
        std::vector<jgDaike> recs;
        for (int k = 0; k < 120; ++k) recs.push_back(make(1000 + k));
        for (const jgDaike& r : recs) single.Insert(r);
        bulk.InsertMany(recs);
        ASSERT_EQ(bulk.GetCount(), single.GetCount());
        for (int i = 0; i < single.GetCount(); ++i) {
            EXPECT_EQ(bulk.GetAt(i).beizhu, single.GetAt(i).beizhu) << i;
            EXPECT_EQ(bulk.GetAtByDTeacher(i).beizhu, single.GetAtByDTeacher(i).beizhu) << i;
        }
        // A selection: the kept rows inserted one by one in the substitute order.
        const auto keep = [](const jgDaike& r) { return r.ts.GetCode() != 102; };
        const DaikeIndex selected = single.Select(keep);
        DaikeIndex expected;
        for (int i = 0; i < single.GetCount(); ++i)
            if (keep(single.GetAtByDTeacher(i))) expected.Insert(single.GetAtByDTeacher(i));
        ASSERT_EQ(selected.GetCount(), expected.GetCount());
        for (int i = 0; i < expected.GetCount(); ++i) {
            EXPECT_EQ(selected.GetAt(i).beizhu, expected.GetAt(i).beizhu) << i;
            EXPECT_EQ(selected.GetAtByDTeacher(i).beizhu, expected.GetAtByDTeacher(i).beizhu) << i;
        }
        // Rows picked in any order: as inserting them one by one in that order.
        std::vector<int> rows(static_cast<std::size_t>(single.GetCount()));
        for (int i = 0; i < single.GetCount(); ++i) rows[static_cast<std::size_t>(i)] = i;
        std::shuffle(rows.begin(), rows.end(), rng);
        rows.resize(rows.size() * 2 / 3);
        const DaikeIndex picked = single.Pick(rows);
        DaikeIndex inOrder;
        for (int i : rows) inOrder.Insert(single.GetAt(i));
        ASSERT_EQ(picked.GetCount(), inOrder.GetCount());
        for (int i = 0; i < inOrder.GetCount(); ++i) {
            EXPECT_EQ(picked.GetAt(i).beizhu, inOrder.GetAt(i).beizhu) << i;
            EXPECT_EQ(picked.GetAtByDTeacher(i).beizhu, inOrder.GetAtByDTeacher(i).beizhu) << i;
        }
    }
}

// DeleteMany takes out the rows that Delete on each record in turn takes out: keys held
// twice and taken twice, records of no row, dates 0.3 s apart, and invalid dates, which no
// search finds.
TEST(DaikeIndex, DeleteManyIsDeleteOfEachInTurn) {
    std::mt19937 rng(11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto make = [&](int k) {
        DateTime riqi = pick(2) ? kDay1 : kDay2;
        switch (pick(6)) {
        case 0: riqi = Plus(riqi, 0.3); break;
        case 1: riqi = Plus(riqi, -0.3); break;
        case 2: riqi = pick(2) ? DateTime::MakeInvalid() : DateTime::MakeNull(); break;
        default: break;
        }
        jgDaike r = Dk("T" + std::to_string(pick(3)), "S" + std::to_string(pick(3)), riqi, 101 + pick(3));
        r.beizhu = std::to_string(k);
        if (k >= 0) r.rowId = k + 1;
        return r;
    };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        std::vector<jgDaike> held;
        for (int k = 0; k < 60; ++k) held.push_back(make(k));
        DaikeIndex one;
        DaikeIndex many;
        one.InsertMany(held);
        many.InsertMany(held);
        std::vector<jgDaike> recs;
        // Records of rows held, by their numbers or without one (the first row of the key),
        // and records that may stand for no row: another key, or another row's number.
        for (int k = 0; k < 40; ++k) {
            jgDaike r = held[static_cast<std::size_t>(pick(60))];
            switch (pick(6)) {
            case 0: r.rowId.reset(); break;
            case 1: r = make(-1); break;
            case 2: r = make(-1), r.rowId = 1 + pick(60); break;
            default: break;
            }
            recs.push_back(r);
        }
        int removed = 0;
        for (const jgDaike& r : recs) removed += one.Delete(r) >= 0 ? 1 : 0;
        EXPECT_EQ(many.DeleteMany(recs), removed);
        ASSERT_EQ(many.GetCount(), one.GetCount());
        for (int i = 0; i < one.GetCount(); ++i) {
            EXPECT_EQ(many.GetAt(i).beizhu, one.GetAt(i).beizhu) << i;
            EXPECT_EQ(many.GetAtByDTeacher(i).beizhu, one.GetAtByDTeacher(i).beizhu) << i;
        }
    }
}

// A row whose stored date is no date is found by its number alone; without a number, a
// search for such a date finds nothing.
TEST(DaikeIndex, ARowWithoutAValidDateIsFoundByItsNumber) {
    DaikeIndex t;
    for (int n = 1; n <= 3; ++n) {
        jgDaike r = Dk("王", "李", n == 3 ? kDay1 : DateTime::MakeInvalid(), 101);
        r.rowId = n;
        t.Insert(r);
    }
    jgDaike second = Dk("王", "李", DateTime::MakeInvalid(), 101);
    EXPECT_EQ(t.FindRow(second), -1);
    second.rowId = 2;
    const int at = t.FindRow(second);
    ASSERT_GE(at, 0);
    EXPECT_EQ(t.GetAt(at).rowId, 2);
    EXPECT_EQ(t.RowsStandingFor({second}), std::vector<int>{at});
    EXPECT_GE(t.Delete(second), 0);
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.FindRow(second), -1);
}

// Fresh numbers go up from the greatest number either range has had, or, with no room
// left there, down from the least; both ranges count either way.
TEST(RowIdRange, FreshNumbersAreNoneEitherRangeHasHad) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    const auto range = [](std::initializer_list<std::int64_t> ids) {
        RowIdRange r;
        for (std::int64_t id : ids) r.Note(id);
        return r;
    };
    struct Case {
        const char* name;
        RowIdRange a, b;
        std::vector<std::int64_t> fresh;
    } const cases[] = {
        {"none had", {}, {}, {1, 2}},
        {"upward past both", range({1, 5}), range({7}), {8, 9}},
        {"upward past the first", range({3, 9}), range({4}), {10, 11}},
        {"downward from the first", range({5, kMost}), {}, {4, 3}},
        {"downward from the second", range({5, kMost}), range({3, 4}), {2, 1}},
        {"downward from the first past the second", range({2, kMost - 1}), range({6, kMost}), {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowIdRange::Fresh(c.a, c.b, c.fresh.size()), c.fresh);
    }
    EXPECT_THROW(RowIdRange::Fresh(range({kLeast, kMost}), {}, 1), InvalidArgException);
    EXPECT_THROW(RowIdRange::Fresh(range({kLeast + 1, kMost - 1}), {}, 2), InvalidArgException);
}

jgFangjia Fj(const DateTime& riqi, int code, const std::string& banji) {
    jgFangjia r;
    r.riqi = riqi;
    r.ts.SetCode(code);
    r.banji = banji;
    return r;
}

TEST(FangjiaIndex, OrdersSearchesAndRemoval) {
    FangjiaIndex t;
    t.Insert(Fj(kDay1, 101, "002"));
    t.Insert(Fj(kDay1, 101, "001"));
    t.Insert(Fj(kDay2, 101, "001"));
    t.Insert(Fj(kDay1, 102, "002"));
    // Date order: day 1 slot 101 classes 001, 002; day 1 slot 102; day 2.
    EXPECT_EQ(t.GetAt(0).banji, "001");
    EXPECT_EQ(t.GetAt(1).banji, "002");
    EXPECT_EQ(t.GetAt(2).ts.GetCode(), 102);
    EXPECT_TRUE(t.GetAt(3).riqi == kDay2);
    // Class order: every holiday of 001 before any of 002, by date then slot.
    EXPECT_EQ(t.GetAtByBanji(0).banji, "001");
    EXPECT_TRUE(t.GetAtByBanji(1).riqi == kDay2);
    EXPECT_EQ(t.GetAtByBanji(2).ts.GetCode(), 101);
    EXPECT_EQ(t.GetAtByBanji(3).ts.GetCode(), 102);
    EXPECT_EQ(t.FindFirstByBanji("002"), 2);
    EXPECT_EQ(t.FindLastByBanji("002"), 3);

    EXPECT_EQ(t.Find(Fj(Plus(kDay1, 0.3), 102, "002")), 2);
    EXPECT_EQ(t.Find(Fj(kDay1, 101, "002")), 1);
    EXPECT_EQ(t.Find(Fj(Plus(kDay1, 0.6), 102, "002")), -1);
    EXPECT_EQ(t.Find(Fj(kDay1, 103, "002")), -1);
    EXPECT_EQ(t.Find(Fj(kDay2, 101, "002")), -1);
    EXPECT_EQ(t.FindByBanji(Fj(kDay1, 102, "002")), 3);
    EXPECT_EQ(t.FindByBanji(Fj(kDay2, 101, "001")), 1);
    EXPECT_EQ(t.FindByBanji(Fj(kDay2, 101, "002")), -1);

    // The document's delete: both indexes first, then one removal per order.
    const jgFangjia gone = Fj(kDay1, 101, "001");
    const int a = t.Find(gone);
    const int b = t.FindByBanji(gone);
    t.RemoveAt(FangjiaIndex::ByDate, a);
    t.RemoveAt(FangjiaIndex::ByBanji, b);
    EXPECT_EQ(t.GetCount(), 3);
    EXPECT_EQ(t.Find(gone), -1);
    EXPECT_EQ(t.FindByBanji(gone), -1);
    EXPECT_THROW(t.RemoveAt(FangjiaIndex::ByBanji, 3), InvalidArgException);
    EXPECT_THROW(t.RemoveAt(2, 0), InvalidArgException);
    EXPECT_EQ(t.GetCount(), 3);
}

// Two records on both sides of a midnight, each within half a second of it, in one slot of
// two classes or in two slots of one class: each is found by its own date and by the
// midnight, whichever came first, in every order of both tables.
TEST(DateSearches, TwoRecordsNearAMidnightAreEachFound) {
    const DateTime midnight = DateTime::FromFields(2024, 3, 4);
    const double offsets[] = {0, 0.3, -0.3, 0.49, -0.49};
    struct Pair {
        const char* name;
        int code[2];
        const char* who[2];  // class, absent teacher
    } const pairs[] = {{"one slot of two classes", {213, 213}, {"00101", "00102"}},
                       {"two slots of one class", {213, 212}, {"00101", "00101"}}};
    for (const Pair& p : pairs)
        for (double a : offsets)
            for (double b : offsets)
                for (bool swapped : {false, true}) {
                    SCOPED_TRACE(testing::Message() << std::setprecision(2) << p.name << ", " << a << " s and " << b
                                                    << " s" << (swapped ? ", second first" : ""));
                    const DateTime at[2] = {Plus(midnight, a), Plus(midnight, b)};
                    FangjiaIndex holidays;
                    DaikeIndex lessons;
                    for (int k : {0, 1}) {
                        const int r = swapped ? 1 - k : k;
                        holidays.Insert(Fj(at[r], p.code[r], p.who[r]));
                        lessons.Insert(Dk(p.who[r], p.who[0], at[r], p.code[r]));
                    }
                    for (int r : {0, 1})
                        for (const DateTime& by : {at[r], midnight}) {
                            const jgFangjia f = Fj(by, p.code[r], p.who[r]);
                            const int i = holidays.Find(f);
                            ASSERT_GE(i, 0) << "date order, record " << r;
                            EXPECT_EQ(holidays.GetAt(i).ts.GetCode(), p.code[r]);
                            EXPECT_EQ(holidays.GetAt(i).banji, p.who[r]);
                            const int j = holidays.FindByBanji(f);
                            ASSERT_GE(j, 0) << "class order, record " << r;
                            EXPECT_EQ(holidays.GetAtByBanji(j).ts.GetCode(), p.code[r]);
                            Timeslice ts;
                            ts.SetCode(p.code[r]);
                            const int d = lessons.Find(p.who[r], by, ts);
                            ASSERT_GE(d, 0) << "absent-teacher order, record " << r;
                            EXPECT_EQ(lessons.GetAt(d).ts.GetCode(), p.code[r]);
                            EXPECT_EQ(lessons.HasDTeacherAt(p.who[0], by, ts), 1);
                        }
                }
}

// Dates as files hold them, days to six decimals: within a second of a whole second (a
// midnight, an afternoon, a day before 1899-12-30), a holiday is found by that second
// exactly when its date equals it; over every such date of a whole day, the order's key
// ties a date with each whole second beside it exactly when the two are equal.
TEST(DateSearches, StoredDatesAreFoundByTheWholeSecondsTheyEqual) {
    for (const DateTime& whole : {DateTime::FromFields(2024, 3, 4), DateTime::FromFields(2010, 3, 28, 13, 28, 0),
                                  DateTime::FromFields(1850, 6, 1, 8, 0, 0)}) {
        for (int k = -12; k <= 12; ++k) {
            const DateTime stored = DateTime::FromDays(std::round((whole.GetDays() + k * 1e-6) * 1e6) / 1e6);
            SCOPED_TRACE(testing::Message() << whole.Format("%Y-%m-%d %H:%M:%S") << " + " << k << " x 0.0864 s");
            FangjiaIndex t;
            t.Insert(Fj(stored, 101, "00101"));
            EXPECT_EQ(t.Find(Fj(whole, 101, "00101")) >= 0, stored == whole);
            EXPECT_EQ(t.Find(Fj(stored, 101, "00101")), 0);
        }
    }
    const double day = DateTime::FromFields(2024, 3, 4).GetDays();
    int mismatches = 0;
    for (int m = 0; m < 1000000; ++m) {
        const DateTime stored = DateTime::FromDays(std::round((day + m / 1e6) * 1e6) / 1e6);
        const int second = static_cast<int>(m * 0.0864);
        for (int s : {second, second + 1}) {
            const DateTime whole = s < 86400 ? DateTime::FromFields(2024, 3, 4, s / 3600, s / 60 % 60, s % 60)
                                             : DateTime::FromFields(2024, 3, 5);
            if ((CompareKey(stored, whole) == 0) != (stored == whole)) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

jgZuoxiShijian Zx(int wubie, int xuhao, const std::string& name) {
    jgZuoxiShijian r;
    r.wubie = wubie;
    r.xuhao = xuhao;
    r.xiangmu = name;
    return r;
}

TEST(ZuoxiShijianIndex, OrderRunsAndUpdate) {
    ZuoxiShijianIndex t;
    EXPECT_EQ(t.Find(Zx(1, 0, "")), -1);
    EXPECT_EQ(t.FindFirstByWubie(1), -1);
    t.InsertSorted(Zx(2, 0, "第五节"));
    t.InsertSorted(Zx(1, 1, "第二节"));
    t.InsertSorted(Zx(1, 0, "第一节"));
    t.InsertSorted(Zx(3, 0, "晚自习"));
    const int expected[][2] = {{1, 0}, {1, 1}, {2, 0}, {3, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.GetAt(i).wubie, expected[i][0]);
        EXPECT_EQ(t.GetAt(i).xuhao, expected[i][1]);
    }
    EXPECT_EQ(t.Find(Zx(1, 1, "anything")), 1);
    EXPECT_EQ(t.FindFirstByWubie(1), 0);
    EXPECT_EQ(t.FindLastByWubie(1), 1);
    t.Remove(Zx(2, 0, ""));
    EXPECT_EQ(t.FindFirstByWubie(2), -1);
    EXPECT_EQ(t.FindLastByWubie(2), -1);
    EXPECT_EQ(t.FindFirstByWubie(3), 2);
    t.Remove(Zx(2, 0, ""));
    EXPECT_EQ(t.GetCount(), 3);
    t.Update(Zx(1, 1, "课间操"));
    EXPECT_EQ(t.GetCount(), 3);
    EXPECT_EQ(t.GetAt(1).xiangmu, "课间操");
    t.Update(Zx(2, 0, "午休"));
    EXPECT_EQ(t.GetCount(), 4);
    // Equal places: by the code units of the names ("B" before "a"), a repeat in front.
    t.InsertSorted(Zx(3, 1, "a"));
    t.InsertSorted(Zx(3, 1, "B"));
    jgZuoxiShijian again = Zx(3, 1, "B");
    again.dt_start = kDay2;
    t.InsertSorted(again);
    EXPECT_TRUE(t.GetAt(4).dt_start == kDay2);
    EXPECT_EQ(t.GetAt(5).xiangmu, "B");
    EXPECT_EQ(t.GetAt(6).xiangmu, "a");
}

// Randomized: holidays inserted and deleted as the document does it (indexes first, then
// one removal per order) keep both orders holding the same rows.
TEST(FangjiaIndex, RandomizedArraysStayInStep) {
    std::mt19937 rng(4111);
    auto rnd = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    FangjiaIndex t;
    InsertionModel<jgFangjia> model;
    DaikeIndex d;
    InsertionModel<jgDaike> dm;
    for (int step = 0; step < 500; ++step) {
        const DateTime day = kDay1.AddDays(rnd(4));
        const jgFangjia f = Fj(day, 100 + 10 * (1 + rnd(2)) + rnd(3), "00" + std::to_string(rnd(3)));
        const int a = t.Find(f);
        if (a < 0) {
            t.Insert(f);
            model.Insert(f);
        } else {
            const int b = t.FindByBanji(f);
            ASSERT_GE(b, 0);
            t.RemoveAt(FangjiaIndex::ByDate, a);
            t.RemoveAt(FangjiaIndex::ByBanji, b);
            model.Remove([&](const jgFangjia& r) { return r.riqi == f.riqi && r.ts == f.ts && r.banji == f.banji; });
        }
        const jgDaike k = Dk("T" + std::to_string(rnd(3)), "S" + std::to_string(rnd(3)), day, 101 + rnd(3));
        if (d.Contains(k) == 0) {
            d.Insert(k);
            dm.Insert(k);
        } else {
            d.Delete(k);
            dm.Remove([&](const jgDaike& r) { return r.qTeacher == k.qTeacher && r.riqi == k.riqi && r.ts == k.ts; });
        }
    }
    auto sameF = [](const jgFangjia& a, const jgFangjia& b) {
        return a.riqi == b.riqi && a.ts == b.ts && a.banji == b.banji;
    };
    // Whole days apart, so the date comparison is a strict order here.
    auto cmpDate = [](const DateTime& a, const DateTime& b) { return a == b ? 0 : (a < b ? -1 : 1); };
    auto byDate = [&](const jgFangjia& a, const jgFangjia& b) {
        if (int c = cmpDate(a.riqi, b.riqi)) return c;
        if (int c = CompareKey(a.ts, b.ts)) return c;
        return CompareKey(a.banji, b.banji);
    };
    auto byBanji = [&](const jgFangjia& a, const jgFangjia& b) {
        if (int c = CompareKey(a.banji, b.banji)) return c;
        if (int c = cmpDate(a.riqi, b.riqi)) return c;
        return CompareKey(a.ts, b.ts);
    };
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAt(i); },
                             ExpectedOrder(model.Rows(), byDate, TieRule::BeforeEqual), sameF));
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAtByBanji(i); },
                             ExpectedOrder(model.Rows(), byBanji, TieRule::BeforeEqual), sameF));
    auto sameD = [](const jgDaike& a, const jgDaike& b) {
        return a.qTeacher == b.qTeacher && a.DTeacher == b.DTeacher && a.riqi == b.riqi && a.ts == b.ts;
    };
    auto byQ = [&](const jgDaike& a, const jgDaike& b) {
        if (int c = CompareKey(a.qTeacher, b.qTeacher)) return c;
        if (int c = cmpDate(a.riqi, b.riqi)) return c;
        return CompareKey(a.ts, b.ts);
    };
    auto byD = [&](const jgDaike& a, const jgDaike& b) {
        if (int c = CompareKey(a.DTeacher, b.DTeacher)) return c;
        if (int c = cmpDate(a.riqi, b.riqi)) return c;
        return CompareKey(a.ts, b.ts);
    };
    EXPECT_TRUE(ArrayMatches(d.GetCount(), [&](int i) { return d.GetAt(i); },
                             ExpectedOrder(dm.Rows(), byQ, TieRule::BeforeEqual), sameD));
    EXPECT_TRUE(ArrayMatches(d.GetCount(), [&](int i) { return d.GetAtByDTeacher(i); },
                             ExpectedOrder(dm.Rows(), byD, TieRule::BeforeEqual), sameD));
}

}  // namespace
