/*
 * Checks the shared sorted-array helpers. BisectFind is checked for its probe sequence and its
 * result on a hit, a miss and an empty input. BisectFirst and BisectLast are checked for widening
 * to the ends of a run of equal rows. InsertPlaceAfterEqual and InsertPlaceBeforeEqual are checked
 * against a linear-scan reference, and the matching insert functions for the order they give equal
 * keys. CheckedAt and EraseAtChecked must raise InvalidArgException outside the rows. Each
 * comparator compares a row against the sought key, and the helpers see rows only through it.
 */
#include "model/table_common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/text.h"

namespace {

// Captures key by value, so the returned comparator stays usable after the argument is gone.
auto CmpTo(const std::string& key) {
    return [key](const std::string& row) { return utf16_compare(row, key); };
}

// Over 4 rows the probe takes the middle, rounding down. For "004" it tries 1, then 2, then 3. For
// "005" it makes the same three probes, finds the range empty and returns -1. An empty vector
// gives -1.
TEST(TableCommon, BisectionProbesAndResult) {
    const std::vector<std::string> ids{"001", "002", "003", "004"};
    std::vector<int> probes;
    auto probe = [&](const std::string& key) {
        probes.clear();
        return BisectFind(4, [&](int i) {
            probes.push_back(i);
            return utf16_compare(ids[i], key);
        });
    };
    EXPECT_EQ(probe("004"), 3);
    EXPECT_EQ(probes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(probe("005"), -1);
    EXPECT_EQ(probes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(BisectFind(std::vector<std::string>{}, CmpTo("001")), -1);
}

TEST(TableCommon, BisectionReturnsTheEqualRowMetFirst) {
    // Rows 1..3 equal: the first probe (1) is the answer, not the first of the run.
    const std::vector<std::string> rows{"a", "b", "b", "b"};
    EXPECT_EQ(BisectFind(rows, CmpTo("b")), 1);
    EXPECT_EQ(BisectFirst(rows, CmpTo("b")), 1);
    EXPECT_EQ(BisectLast(rows, CmpTo("b")), 3);
    const std::vector<std::string> rows2{"b", "b", "b", "c", "d"};
    // With five rows the first probe is index 2, which already matches, so Find returns 2 although
    // the run starts at 0.
    EXPECT_EQ(BisectFind(rows2, CmpTo("b")), 2);
    EXPECT_EQ(BisectFirst(rows2, CmpTo("b")), 0);
    EXPECT_EQ(BisectLast(rows2, CmpTo("b")), 2);
    // "bb" sorts between "b" and "c", so no row matches it.
    EXPECT_EQ(BisectFirst(rows2, CmpTo("bb")), -1);
    EXPECT_EQ(BisectLast(rows2, CmpTo("e")), -1);
}

// Sorted lists of 0 to 11 keys from 0 to 4 are searched for a key from -1 to 4. This covers empty
// lists, keys below or above every row, and keys inside or between runs. The reference counts the
// rows at or below the key for after-equal, and the rows strictly below it for before-equal.
TEST(TableCommon, InsertPlacesEqualTheWalkFromTheFront) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> keys;
        const int n = static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i) keys.push_back(static_cast<int>(rng() % 5));
        std::sort(keys.begin(), keys.end());
        const int key = static_cast<int>(rng() % 6) - 1;
        auto cmp = [&](const int& row) { return CompareInt(row, key); };
        int after = 0;
        while (after < n && keys[after] <= key) ++after;
        int before = 0;
        while (before < n && keys[before] < key) ++before;
        EXPECT_EQ(InsertPlaceAfterEqual(keys, cmp), after);
        EXPECT_EQ(InsertPlaceBeforeEqual(keys, cmp), before);
    }
}

TEST(TableCommon, InsertRulesOrderEqualKeys) {
    struct Row {
        int key;
        int seq;
    };
    std::vector<Row> after;
    std::vector<Row> before;
    int seq = 0;
    // Keys 2, 1, 2, 2, 0 get seq 0 to 4. After-equal keeps the three 2s in arrival order 0, 2, 3;
    // before-equal reverses them to 3, 2, 0.
    for (int key : {2, 1, 2, 2, 0}) {
        Row r{key, seq++};
        auto cmp = [&](const Row& x) { return CompareInt(x.key, r.key); };
        InsertAfterEqual(after, r, cmp);
        InsertBeforeEqual(before, r, cmp);
    }
    std::vector<int> a;
    std::vector<int> b;
    for (const Row& r : after) a.push_back(r.seq);
    for (const Row& r : before) b.push_back(r.seq);
    EXPECT_EQ(a, (std::vector<int>{4, 1, 0, 2, 3}));
    EXPECT_EQ(b, (std::vector<int>{4, 1, 3, 2, 0}));
}

TEST(TableCommon, CheckedAccessRaisesOutsideTheRows) {
    std::vector<int> rows{5, 6};
    EXPECT_EQ(CheckedAt(rows, 1), 6);
    EXPECT_THROW(CheckedAt(rows, 2), InvalidArgException);
    EXPECT_THROW(CheckedAt(rows, -1), InvalidArgException);
    // A failed erase leaves the vector at both of its elements.
    EXPECT_THROW(EraseAtChecked(rows, -1), InvalidArgException);
    EXPECT_EQ(rows.size(), 2u);
    EraseAtChecked(rows, 0);
    EXPECT_EQ(rows, (std::vector<int>{6}));
}

}  // namespace
