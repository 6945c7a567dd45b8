/*
 * Tests Timeslice and the free functions that keep a TimesliceList sorted by code. A Timeslice
 * packs day, wubie and period into one code as day*100 + wubie*10 + period. Brace initialisation
 * takes the fields as day, period, wubie, and the three-int list functions take (list, day,
 * period, wubie) in the same order. The tests build slots both ways and through SetCode, so both
 * orders are checked. Insert, find, contains, delete and GetAt are run on empty, duplicate, absent
 * and out-of-range input, and each failure is expected as InvalidArgException.
 */
#include "model/timeslice.h"

#include <gtest/gtest.h>

#include "platform/exception.h"

namespace {

// Flattening to codes lets a whole list be compared against one vector literal.
std::vector<int> Codes(const TimesliceList& list) {
    std::vector<int> codes;
    for (const auto& ts : list) codes.push_back(ts.GetCode());
    return codes;
}

// Building through SetCode makes every test that uses this helper also exercise the decoding.
Timeslice FromCode(int code) {
    Timeslice ts;
    ts.SetCode(code);
    return ts;
}

TEST(Timeslice, CodeRoundTrip) {
    // 322 splits into day 3, wubie 2 and period 2; 7 has no hundreds or tens digit, so its day and
    // wubie are both 0.
    Timeslice ts = FromCode(322);
    EXPECT_EQ(ts.day, 3);
    EXPECT_EQ(ts.wubie, 2);
    EXPECT_EQ(ts.period, 2);
    ts = FromCode(7);
    EXPECT_EQ(ts.day, 0);
    EXPECT_EQ(ts.wubie, 0);
    EXPECT_EQ(ts.period, 7);
    EXPECT_EQ(Timeslice{}.GetCode(), 0);
    EXPECT_EQ((Timeslice{3, 2, 2}.GetCode()), 322);
    // {1,2,3} is day 1, period 2, wubie 3, which gives 100+30+2 = 132, so it equals FromCode(132)
    // while {1,3,2} gives 123.
    EXPECT_TRUE((Timeslice{1, 2, 3} != Timeslice{1, 3, 2}));
    EXPECT_FALSE((Timeslice{1, 2, 3} != FromCode(132)));
}

TEST(Timeslice, Text) {
    // Days 2, 3 and 7 come out as words but days 0 and 8 come out as plain digits, and wubie 5
    // adds no segment between the day and the period.
    EXPECT_EQ((Timeslice{3, 2, 2}.GetText()), "星期三下午第2节");
    EXPECT_EQ((Timeslice{7, 1, 0}.GetText()), "星期日早读第1节");
    EXPECT_EQ((Timeslice{2, 3, 5}.GetText()), "星期二第3节");
    EXPECT_EQ((Timeslice{0, 1, 1}.GetText()), "星期0上午第1节");
    EXPECT_EQ((Timeslice{8, 4, 3}.GetText()), "星期8晚上第4节");
}

TEST(TimesliceList, InsertKeepsCodeOrderAndDuplicatesAfterEqual) {
    TimesliceList list;
    Timeslice first = FromCode(201);
    InsertTimesliceSorted(list, first);
    InsertTimesliceSorted(list, FromCode(101));
    InsertTimesliceSorted(list, 2, 1, 0);  // 201 again
    InsertTimesliceSorted(list, FromCode(111));
    EXPECT_EQ(Codes(list), (std::vector<int>{101, 111, 201, 201}));
    EXPECT_TRUE(ContainsTimeslice(list, 1, 1, 1));
    EXPECT_EQ(FindTimeslice(list, 1, 1, 0), 0);
    // (1,0,1) is day 1, period 0, wubie 1, so its code is 110, which the list does not hold.
    EXPECT_EQ(FindTimeslice(list, 1, 0, 1), -1);
    const int dup = FindTimeslice(list, 2, 1, 0);
    // With two equal codes the bisection may land on either one, so both indices pass.
    EXPECT_TRUE(dup == 2 || dup == 3);
}

TEST(TimesliceList, RefusesUncodableSlotsAndChangesNothing) {
    TimesliceList list;
    InsertTimesliceSorted(list, 1, 1, 1);
    // Period and wubie must each fit one decimal digit, 0 to 9, because a two-digit value would
    // overlap the next digit of the code.
    const struct { int period, wubie; bool ok; } cases[] = {
        {10, 1, false}, {-1, 1, false}, {1, 10, false}, {1, -1, false},
        {0, 0, true},   {9, 9, true},   {9, 0, true},
    };
    for (const auto& c : cases) {
        // A fresh copy per case keeps one case from affecting the next, and lets a refused insert
        // be compared against the untouched original.
        TimesliceList copy = list;
        if (c.ok) {
            EXPECT_NO_THROW(InsertTimesliceSorted(copy, 3, c.period, c.wubie));
            EXPECT_EQ(copy.size(), 2u);
        } else {
            EXPECT_THROW(InsertTimesliceSorted(copy, 3, c.period, c.wubie), InvalidArgException)
                << c.period << "/" << c.wubie;
            EXPECT_EQ(Codes(copy), Codes(list));
        }
        EXPECT_EQ((Timeslice{3, c.period, c.wubie}.HasCodableFields()), c.ok);
    }
}

TEST(TimesliceList, EmptyListSearches) {
    TimesliceList list;
    EXPECT_EQ(FindTimeslice(list, 1, 1, 1), -1);
    EXPECT_FALSE(ContainsTimeslice(list, 1, 1, 1));
    // Deleting an absent slot throws rather than doing nothing, even when the list is empty.
    EXPECT_THROW(DeleteTimesliceSorted(list, 1, 1, 1), InvalidArgException);
    EXPECT_THROW(GetAt(list, 0), InvalidArgException);
}

TEST(TimesliceList, DeleteAndCheckedAccess) {
    TimesliceList list;
    for (int code : {322, 101, 512, 111}) InsertTimesliceSorted(list, FromCode(code));
    // (3,1,2) is code 321, which is absent, so the delete throws and the order check below shows
    // the list was left as it was.
    EXPECT_THROW(DeleteTimesliceSorted(list, 3, 1, 2), InvalidArgException);
    EXPECT_EQ(Codes(list), (std::vector<int>{101, 111, 322, 512}));
    DeleteTimesliceSorted(list, 3, 2, 2);
    EXPECT_EQ(Codes(list), (std::vector<int>{101, 111, 512}));
    EXPECT_THROW(DeleteTimesliceSorted(list, FromCode(322)), InvalidArgException);
    EXPECT_TRUE(ContainsTimeslice(list, FromCode(111)));
    EXPECT_EQ(FindTimeslice(list, FromCode(512)), 2);
    EXPECT_EQ(GetAt(list, 2).GetCode(), 512);
    // GetAt accepts only indices 0 to size-1, and either side out of range throws.
    EXPECT_THROW(GetAt(list, 3), InvalidArgException);
    EXPECT_THROW(GetAt(list, -1), InvalidArgException);
    // Every listed slot is found by bisection.
    for (int i = 0; i < 3; ++i) {
        const Timeslice ts = GetAt(list, i);
        EXPECT_EQ(FindTimeslice(list, ts.day, ts.period, ts.wubie), i);
    }
}

}  // namespace
