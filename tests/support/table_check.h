#pragma once
// Invariant checks for the in-memory tables, for randomized tests.
//
// A test keeps a model of the live rows in the order of their insertion
// (InsertionModel: Insert appends, Remove drops a row, an update is Remove then
// Insert). The array a table keeps under a key must then equal the model stably
// sorted by that key: in insertion order among equal keys for "after equal keys",
// in reverse insertion order for "before equal keys".
//
//   InsertionModel<jgSubjectInfo> model;
//   ... apply the same seeded inserts/deletes/updates to the table and to the model ...
//   auto byName = [](const jgSubjectInfo& a, const jgSubjectInfo& b) {
//       return utf16_compare(a.quancheng, b.quancheng); };
//   EXPECT_TRUE(ArrayMatches(table.GetCount(), [&](int i) { return table.GetAtByQuancheng(i); },
//                            ExpectedOrder(model.Rows(), byName, TieRule::AfterEqual), SameId));
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <vector>

enum class TieRule { AfterEqual, BeforeEqual };

template <class Row>
class InsertionModel {
public:
    void Insert(const Row& row) { rows_.push_back(row); }
    // Removes the earliest inserted row that satisfies pred; false when none does.
    template <class Pred>
    bool Remove(Pred pred) {
        auto it = std::find_if(rows_.begin(), rows_.end(), pred);
        if (it == rows_.end()) return false;
        rows_.erase(it);
        return true;
    }
    const std::vector<Row>& Rows() const { return rows_; }
    std::size_t Size() const { return rows_.size(); }
    void Clear() { rows_.clear(); }

private:
    std::vector<Row> rows_;
};

// cmp(a, b) is three-way (-, 0, +) on the array's key.
template <class Row, class Cmp>
std::vector<Row> ExpectedOrder(std::vector<Row> insertionOrder, Cmp cmp, TieRule rule) {
    if (rule == TieRule::BeforeEqual) std::reverse(insertionOrder.begin(), insertionOrder.end());
    std::stable_sort(insertionOrder.begin(), insertionOrder.end(),
                     [&](const Row& a, const Row& b) { return cmp(a, b) < 0; });
    return insertionOrder;
}

// Compares an array, read through getAt(i) for i < count, with the expected rows.
template <class Row, class GetAt, class Same>
::testing::AssertionResult ArrayMatches(int count, GetAt getAt, const std::vector<Row>& expected, Same same) {
    if (count != static_cast<int>(expected.size()))
        return ::testing::AssertionFailure() << "count " << count << ", expected " << expected.size();
    for (int i = 0; i < count; ++i) {
        if (!same(getAt(i), expected[static_cast<std::size_t>(i)]))
            return ::testing::AssertionFailure() << "row " << i << " differs from the expected order";
    }
    return ::testing::AssertionSuccess();
}
