/*
 * Tests DateTime, which holds a moment as a day number counted from 1899-12-30, with separate Null
 * and Invalid states. The tests cover building values from fields and from day numbers, the valid
 * years 100 to 9999, equality within half a second, and ordering between valid values only. They
 * also cover snapping to whole seconds, formatting, day spans and steps, and Now through a
 * replaceable clock. Most checks compare the string from Full, so every field is checked at once.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace {

// One second as a fraction of a day, so 0.4 * kSecond is a 0.4 second offset.
constexpr double kSecond = 1.0 / 86400.0;

// Renders all six fields, so a single string comparison checks the whole value.
std::string Full(const DateTime& dt) { return dt.Format("%Y-%m-%d %H:%M:%S"); }

// Made before main, as another file's constants are.
const DateTime kMadeAtStartUp = DateTime::FromFields(2024, 5, 6, 8, 0, 0);
// Day 45418 is 2024-05-06, and the quarter day adds 06:00.
const DateTime kDayMadeAtStartUp = DateTime::FromDays(45418.25);

TEST(DateTime, DatesMadeBeforeMainAreRight) {
    EXPECT_EQ(Full(kMadeAtStartUp), "2024-05-06 08:00:00");
    EXPECT_EQ(Full(kDayMadeAtStartUp), "2024-05-06 06:00:00");
}

// A difference of 0.4 s compares equal and 0.6 s does not. Null equals Null, but Invalid equals
// nothing, not even itself, and both read back as day 0.
TEST(DateTime, EqualityWithinHalfASecond) {
    const DateTime a = DateTime::FromDays(40000.5);
    EXPECT_TRUE(a == DateTime::FromDays(40000.5 + 0.4 * kSecond));
    EXPECT_TRUE(a == DateTime::FromDays(40000.5 - 0.4 * kSecond));
    EXPECT_FALSE(a == DateTime::FromDays(40000.5 + 0.6 * kSecond));
    EXPECT_TRUE(a != DateTime::FromDays(40000.5 - 0.6 * kSecond));
    EXPECT_TRUE(DateTime::MakeNull() == DateTime::MakeNull());
    EXPECT_FALSE(DateTime::MakeInvalid() == DateTime::MakeInvalid());
    EXPECT_FALSE(DateTime::MakeNull() == a);
    EXPECT_FALSE(DateTime::MakeInvalid() == DateTime::MakeNull());
    const DateTime invalid = DateTime::MakeInvalid();
    EXPECT_FALSE(invalid == invalid);
    EXPECT_EQ(invalid.GetDays(), 0.0);
    EXPECT_EQ(DateTime::MakeNull().GetDays(), 0.0);
}

// Any comparison with Null or Invalid is false in both directions, so neither state sorts before
// or after a valid date.
TEST(DateTime, OrderOnlyBetweenValidValues) {
    const DateTime a = DateTime::FromDays(100.0);
    const DateTime b = DateTime::FromDays(100.25);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= a);
    for (const DateTime& odd : {DateTime::MakeInvalid(), DateTime::MakeNull()}) {
        EXPECT_FALSE(odd < a);
        EXPECT_FALSE(a < odd);
        EXPECT_FALSE(odd > a);
        EXPECT_FALSE(a > odd);
    }
    // Before 1899-12-30 the fraction counts forward: -1.25 is 06:00 of the day -1.0 starts.
    EXPECT_TRUE(DateTime::FromDays(-1.0) < DateTime::FromDays(-1.25));
    // -1.25 is 1899-12-29 06:00, which is later than -1.0 (midnight of that day) and earlier than
    // 0.0, even though it is the smallest number.
    EXPECT_TRUE(DateTime::FromDays(-1.25) < DateTime::FromDays(0.0));
    // Both numbers mean 06:00 on 1899-12-30: day 0 plus a quarter counted forward.
    EXPECT_TRUE(DateTime::FromDays(-0.25) == DateTime::FromDays(0.25));
}

TEST(DateTime, FieldValidity) {
    // Covers month 0, day 0, 30 February, 1900 (a century year that is not a leap year), 2000
    // (which is), out-of-range hours, minutes and seconds, and the year limits 99/100 and
    // 9999/10000.
    const struct { int y, mo, d, h, mi, s; bool valid; } cases[] = {
        {2010, 3, 28, 13, 28, 0, true}, {2010, 0, 1, 0, 0, 0, false}, {2010, 1, 0, 0, 0, 0, false},
        {2010, 2, 30, 0, 0, 0, false},  {2011, 2, 29, 0, 0, 0, false}, {2012, 2, 29, 0, 0, 0, true},
        {1900, 2, 29, 0, 0, 0, false},  {2000, 2, 29, 0, 0, 0, true},  {2010, 13, 1, 0, 0, 0, false},
        {2010, 4, 31, 0, 0, 0, false},  {2010, 1, 1, 24, 0, 0, false}, {2010, 1, 1, 0, 60, 0, false},
        {2010, 1, 1, 0, 0, 60, false},  {2010, 1, 1, -1, 0, 0, false}, {99, 12, 31, 0, 0, 0, false},
        {100, 1, 1, 0, 0, 0, true},     {9999, 12, 31, 23, 59, 59, true}, {10000, 1, 1, 0, 0, 0, false},
        {0, 0, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const DateTime dt = DateTime::FromFields(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(dt.IsValid(), c.valid) << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
        if (c.valid) {
            EXPECT_EQ(dt.GetYear(), c.y);
            EXPECT_EQ(dt.GetMonth(), c.mo);
            EXPECT_EQ(dt.GetDay(), c.d);
            EXPECT_EQ(dt.GetHour(), c.h);
            EXPECT_EQ(dt.GetMinute(), c.mi);
            EXPECT_EQ(dt.GetSecond(), c.s);
        } else {
            // Bad fields give Invalid, never Null.
            EXPECT_EQ(dt.GetStatus(), DateTime::Status::Invalid);
        }
    }
}

TEST(DateTime, AutomationDateNumbers) {
    EXPECT_EQ(DateTime::FromFields(1899, 12, 30).GetDays(), 0.0);
    // 1899-12-29 is day -1, and 06:00 is a quarter counted forward, stored as -1.25.
    EXPECT_EQ(DateTime::FromFields(1899, 12, 29, 6, 0, 0).GetDays(), -1.25);
    EXPECT_EQ(DateTime::FromFields(1900, 1, 1, 12, 0, 0).GetDays(), 2.5);
    // 13:28 is 808 of 1440 minutes, so 40265 + 0.561111.
    EXPECT_NEAR(DateTime::FromFields(2010, 3, 28, 13, 28, 0).GetDays(), 40265.561111, 1e-6);
    EXPECT_EQ(Full(DateTime::FromDays(-1.25)), "1899-12-29 06:00:00");
    EXPECT_EQ(Full(DateTime::FromDays(-0.75)), "1899-12-30 18:00:00");
    EXPECT_FALSE(DateTime::FromDays(std::numeric_limits<double>::quiet_NaN()).IsValid());
    EXPECT_FALSE(DateTime::FromDays(std::numeric_limits<double>::infinity()).IsValid());
    EXPECT_FALSE(DateTime::FromDays(2958466.0).IsValid());   // 10000-01-01
    EXPECT_FALSE(DateTime::FromDays(-657435.0).IsValid());   // 0099-12-31
    EXPECT_TRUE(DateTime::FromDays(-657434.5).IsValid());    // 0100-01-01 12:00
    // Weekdays run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(DateTime::FromFields(2010, 3, 28).GetDayOfWeek(), 1);   // Sunday
    EXPECT_EQ(DateTime::FromFields(1899, 12, 30).GetDayOfWeek(), 7);  // Saturday
    EXPECT_EQ(DateTime::FromFields(1899, 12, 25).GetDayOfWeek(), 2);  // Monday
}

// Covers dates before and after day 0. 23:59 puts the fraction near the end of the day, and
// rebuilding from the read fields must give the exact same day number.
TEST(DateTime, FieldsRoundTripAcrossZero) {
    for (int y : {100, 1600, 1800, 1899, 1900, 2000, 2024, 9999}) {
        for (int mo : {1, 2, 12}) {
            for (int s : {0, 1, 59}) {
                // Day 28 for February and 31 otherwise, which are valid in every year tested.
                const DateTime dt = DateTime::FromFields(y, mo, mo == 2 ? 28 : 31, 23, 59, s);
                ASSERT_TRUE(dt.IsValid());
                EXPECT_EQ(DateTime::FromFields(dt.GetYear(), dt.GetMonth(), dt.GetDay(), dt.GetHour(),
                                               dt.GetMinute(), dt.GetSecond())
                              .GetDays(),
                          dt.GetDays());
                EXPECT_EQ(dt.GetSecond(), s);
            }
        }
    }
}

// Splitting into fields rounds up to the next second only when within a small margin of it (0.96 s
// snaps, 0.9 s is cut). For example, 0.333333 days is 28799.9712 s, 0.0288 s short of 08:00:00, so
// it snaps.
TEST(DateTime, SplitSnapsNearWholeSeconds) {
    const struct { double days; const char* text; } cases[] = {
        {0.333333, "1899-12-30 08:00:00"},                       // written with six decimals
        {40265.561111, "2010-03-28 13:28:00"},
        {(8 * 3600 + 0.7) * kSecond, "1899-12-30 08:00:00"},    // cut
        {(8 * 3600 + 0.4) * kSecond, "1899-12-30 08:00:00"},
        {(8 * 3600 + 0.96) * kSecond, "1899-12-30 08:00:01"},   // snapped
        {(8 * 3600 + 0.9) * kSecond, "1899-12-30 08:00:00"},
        {40265.5000001, "2010-03-28 12:00:00"},
        {1.0 - 0.02 * kSecond, "1899-12-31 00:00:00"},          // carries into the next day
        {-1.333333, "1899-12-29 08:00:00"},
        {2958466.0 - 0.02 * kSecond, "9999-12-31 23:59:59"},   // no carry out of range
    };
    for (const auto& c : cases) {
        const DateTime dt = DateTime::FromDays(c.days);
        EXPECT_EQ(Full(dt), c.text) << c.days;
        EXPECT_EQ(Full(dt.Normalized()), c.text);
    }
    // Normalized rebuilds the day number from the snapped fields, dropping the stray 0.0000001.
    EXPECT_EQ(DateTime::FromDays(40265.5000001).Normalized().GetDays(), 40265.5);
    EXPECT_FALSE(DateTime::MakeInvalid().Normalized().IsValid());
    EXPECT_TRUE(DateTime::MakeNull().Normalized().IsNull());
}

// Only the field codes are replaced. "%%" gives "%", a lone "%" at the end is kept, and other
// bytes, including UTF-8 text, pass through unchanged.
TEST(DateTime, FormatTexts) {
    const DateTime dt = DateTime::FromFields(2010, 3, 28, 13, 28, 5);
    EXPECT_EQ(dt.Format("%Y-%m-%d"), "2010-03-28");
    EXPECT_EQ(dt.Format("%H:%M"), "13:28");
    EXPECT_EQ(dt.Format("%H:%M:%S"), "13:28:05");
    EXPECT_EQ(dt.Format("%Y-%m-%d    %H:%M:%S"), "2010-03-28    13:28:05");
    EXPECT_EQ(dt.Format("%Y年%m月%d日 起执行"), "2010年03月28日 起执行");
    EXPECT_EQ(dt.Format("100%% %"), "100% %");
    EXPECT_EQ(DateTime::MakeInvalid().Format("%Y-%m-%d"), "Invalid DateTime");
    EXPECT_EQ(DateTime::MakeNull().Format("%Y-%m-%d"), "");
}

// Spans count real time, with the half-second tolerance applied before truncating toward zero. For
// example, 10 minus (8 + 0.4 s) counts as 2, but 0.6 s short gives 1.
TEST(DateTime, SpansAndCalendarSteps) {
    const DateTime ten = DateTime::FromDays(10.0);
    EXPECT_EQ(ten.WholeDaysSince(DateTime::FromDays(8.0 + 0.4 * kSecond)), 2);
    EXPECT_EQ(ten.WholeDaysSince(DateTime::FromDays(8.0 + 0.6 * kSecond)), 1);
    EXPECT_EQ(DateTime::FromDays(8.0 + 0.4 * kSecond).WholeDaysSince(ten), -2);
    EXPECT_EQ(DateTime::FromDays(8.0 - 0.6 * kSecond).WholeDaysSince(DateTime::FromDays(9.0)), -1);
    // These are stored as -2.5 and 2.5. The raw numbers differ by 5, but the real span is 4 days,
    // because the fraction counts forward before day 0.
    EXPECT_EQ(DateTime::FromFields(1899, 12, 28, 12).WholeDaysSince(DateTime::FromFields(1900, 1, 1, 12)), -4);
    EXPECT_EQ(DateTime::FromFields(2012, 3, 1).WholeDaysSince(DateTime::FromFields(2012, 2, 28)), 2);

    EXPECT_EQ(Full(DateTime::FromFields(2012, 2, 28, 7).AddDays(1)), "2012-02-29 07:00:00");
    // 1899-12-30 06:00 is 0.25. One day back is 1899-12-29 06:00, which is -1.25, not -0.75.
    EXPECT_EQ(DateTime::FromFields(1899, 12, 30, 6).AddDays(-1).GetDays(), -1.25);
    EXPECT_EQ(Full(DateTime::FromFields(1899, 12, 29, 6).AddDays(2)), "1899-12-31 06:00:00");
    EXPECT_EQ(Full(DateTime::FromFields(2010, 3, 28, 13, 28, 0).DatePart()), "2010-03-28 00:00:00");
    // -1.75 is 1899-12-29 18:00, and DatePart keeps only midnight of that day.
    EXPECT_EQ(Full(DateTime::FromDays(-1.75).DatePart()), "1899-12-29 00:00:00");
    EXPECT_FALSE(DateTime::MakeInvalid().AddDays(1).IsValid());
}

// The test clock returns seconds since the Unix epoch. Passing nullptr restores the default clock,
// and the final Now call checks that it still gives a valid value.
TEST(DateTime, NowReadsTheReplaceableClock) {
    const long long fixed = 1700000000;  // a moment in November 2023
    DateTime::SetClockForTesting([fixed] { return fixed; });
    const DateTime now = DateTime::Now();
    DateTime::SetClockForTesting(nullptr);
    std::time_t t = static_cast<std::time_t>(fixed);
    std::tm tm{};
    // The expected fields come from localtime_r, so the check holds in any time zone.
    ASSERT_NE(localtime_r(&t, &tm), nullptr);
    EXPECT_TRUE(now == DateTime::FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                            tm.tm_sec));
    EXPECT_TRUE(DateTime::Now().IsValid());
}

}  // namespace
