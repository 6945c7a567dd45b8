#include "model/multi_order_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string a;
    int b = 0;
    int c = 0;
    int tag = 0;
};

const OrderKeys<Row, 2> kKeys{{
    {{ByField<&Row::a>, ByField<&Row::b>, ByField<&Row::c>}, InsertRule::BeforeEqual},
    {{ByField<&Row::c>, ByField<&Row::a>}, InsertRule::AfterEqual},
}};

// The search as a plain walk: bisection on the first field, then one row at a time.
int WalkFind(const MultiOrderTable<Row, 2>& t, int order, const Row& probe, int n) {
    const OrderKey<Row>& key = t.Key(order);
    const std::vector<Row>& rows = t.Rows(order);
    int i = BisectFind(rows, [&](const Row& r) { return key.Field(0, r, probe); });
    if (i < 0) return -1;
    for (int k = 1; k < n; ++k) {
        const int c = key.Field(k, rows[static_cast<std::size_t>(i)], probe);
        if (c == 0) continue;
        const int step = c < 0 ? 1 : -1;
        for (;;) {
            i += step;
            if (i < 0 || i >= static_cast<int>(rows.size())) return -1;
            if (key.Compare(rows[static_cast<std::size_t>(i)], probe, k) != 0) return -1;
            if (key.Field(k, rows[static_cast<std::size_t>(i)], probe) == 0) break;
        }
    }
    return i;
}

// Duplicates and long runs included: the search lands where the row-by-row walk lands.
TEST(MultiOrderTable, FindLandsWhereTheWalkLands) {
    std::mt19937 rng(20);
    auto rnd = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int round = 0; round < 40; ++round) {
        MultiOrderTable<Row, 2> t(kKeys);
        const int rows = rnd(60);
        for (int r = 0; r < rows; ++r) t.Insert(Row{std::to_string(rnd(3)), rnd(4), rnd(5), r});
        for (int q = 0; q < 200; ++q) {
            const Row probe{std::to_string(rnd(4)), rnd(5), rnd(6), 0};
            for (int n = 1; n <= 3; ++n) ASSERT_EQ(t.Find(0, probe, n), WalkFind(t, 0, probe, n));
            for (int n = 1; n <= 2; ++n) ASSERT_EQ(t.Find(1, probe, n), WalkFind(t, 1, probe, n));
        }
    }
}

TEST(MultiOrderTable, RunsRemovalAndRules) {
    MultiOrderTable<Row, 2> t(kKeys);
    t.Insert(Row{"x", 1, 1, 1});
    t.Insert(Row{"x", 1, 1, 2});
    t.Insert(Row{"y", 0, 1, 3});
    EXPECT_EQ(t.At(0, 0).tag, 2);  // before equal keys
    EXPECT_EQ(t.At(1, 0).tag, 1);  // after equal keys
    EXPECT_EQ(t.FindFirst(0, Row{"x", 1, 0, 0}, 2), 0);
    EXPECT_EQ(t.FindLast(0, Row{"x", 1, 0, 0}, 2), 1);
    EXPECT_EQ(t.FindInRun(0, Row{"x", 0, 0, 0}, 1, [](const Row& r) { return r.tag == 1; }), 1);
    EXPECT_FALSE(t.Remove(Row{"x", 2, 1, 0}));
    EXPECT_TRUE(t.Remove(Row{"y", 0, 1, 0}));
    EXPECT_EQ(t.Count(0), 2);
    EXPECT_EQ(t.Count(1), 2);
    EXPECT_THROW(t.RemoveAt(2, 0), InvalidArgException);
    EXPECT_THROW(t.At(1, 2), InvalidArgException);
}

}  // namespace

// A bulk insert leaves every array as inserting the records one by one does: equal keys
// in front of older ones (BeforeEqual) or behind them (AfterEqual), into empty and
// filled tables alike.
TEST(MultiOrderTable, InsertManyMatchesOneByOne) {
    std::mt19937 rng(37);
    auto rnd = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int round = 0; round < 60; ++round) {
        MultiOrderTable<Row, 2> one(kKeys), bulk(kKeys);
        const int held = round % 3 == 0 ? 0 : rnd(30);
        for (int r = 0; r < held; ++r) {
            const Row row{std::to_string(rnd(3)), rnd(3), rnd(3), r};
            one.Insert(row);
            bulk.Insert(row);
        }
        std::vector<Row> added;
        const int count = rnd(50);
        for (int r = 0; r < count; ++r) added.push_back(Row{std::to_string(rnd(3)), rnd(3), rnd(3), 100 + r});
        for (const Row& row : added) one.Insert(row);
        bulk.InsertMany(added);
        for (int order = 0; order < 2; ++order) {
            ASSERT_EQ(bulk.Count(order), one.Count(order));
            for (int i = 0; i < one.Count(order); ++i) ASSERT_EQ(bulk.At(order, i).tag, one.At(order, i).tag) << round;
        }
    }
}

// A bulk delete of rows with distinct keys leaves every array as the table of the rows
// left, inserted in their order, holds them: probes without a row and probes given twice are
// passed over, and each row goes from every array (an order keyed on fewer fields, where
// Remove of a probe would take whichever row of the run its search meets, included).
TEST(MultiOrderTable, DeleteManyLeavesTheRowsLeftInStep) {
    std::mt19937 rng(53);
    auto rnd = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int round = 0; round < 60; ++round) {
        MultiOrderTable<Row, 2> bulk(kKeys);
        std::vector<Row> held;
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 4; ++b)
                for (int c = 0; c < 3; ++c)
                    if (rnd(2)) held.push_back(Row{std::to_string(a), b, c, static_cast<int>(held.size())});
        for (const Row& row : held) bulk.Insert(row);
        std::vector<Row> probes;
        for (int k = rnd(40); k > 0; --k) probes.push_back(Row{std::to_string(rnd(4)), rnd(4), rnd(3), -1});
        const auto probed = [&](const Row& r) {
            return std::any_of(probes.begin(), probes.end(),
                               [&](const Row& p) { return p.a == r.a && p.b == r.b && p.c == r.c; });
        };
        MultiOrderTable<Row, 2> left(kKeys);
        int removed = 0;
        for (const Row& row : held) {
            if (probed(row)) ++removed;
            else left.Insert(row);
        }
        EXPECT_EQ(bulk.DeleteMany(probes), removed);
        for (int order = 0; order < 2; ++order) {
            ASSERT_EQ(bulk.Count(order), left.Count(order));
            for (int i = 0; i < left.Count(order); ++i) ASSERT_EQ(bulk.At(order, i).tag, left.At(order, i).tag) << round;
        }
    }
}

// Where a key stands twice, a probe takes one of its rows from every array; RemoveIf takes
// every row it holds for.
TEST(MultiOrderTable, DeleteManyOfAKeyHeldTwiceAndRemoveIf) {
    MultiOrderTable<Row, 2> t(kKeys);
    for (int tag : {1, 2, 3}) t.Insert(Row{"x", 1, tag == 3 ? 2 : 1, tag});
    EXPECT_EQ(t.DeleteMany({Row{"x", 1, 1, 0}}), 1);
    EXPECT_EQ(t.Count(0), 2);
    EXPECT_EQ(t.Count(1), 2);
    EXPECT_EQ(t.FindLast(0, Row{"x", 1, 1, 0}) - t.FindFirst(0, Row{"x", 1, 1, 0}), 0);
    EXPECT_EQ(t.RemoveIf([](const Row& r) { return r.c == 2; }), 1);
    EXPECT_EQ(t.Count(1), 1);
    EXPECT_EQ(t.At(1, 0).c, 1);
}
