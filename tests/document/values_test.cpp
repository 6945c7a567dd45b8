/*
 * Checks how one CellValue converts to an int, to display text and to a DateTime, by running a
 * table of values through VariantToInt, VariantToString and VariantToDate and comparing each
 * result with the expected column. Further tables compare typed text dates (CellToDate) with
 * stored ones (VariantToDate), check that serial days snap to whole seconds and that text dates
 * read back, and cover course type names, RoundToInt, a default user record and independence from
 * the locale. DateText turns every DateTime into one comparable string, with invalid dates folded
 * into a single marker.
 */
#include "document/values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "document/user_info.h"
#include "platform/format.h"
#include "support/comma_locale.h"

namespace {

// Serves both as what DateText returns for an invalid date and as the expected value in the
// tables, so a date column equal to it means no date was read.
const char* const kInvalid = "invalid";

std::string DateText(const DateTime& dt) {
    // Only the Invalid status becomes the marker; every other DateTime is formatted down to the
    // second, so times are compared to the second.
    if (dt.GetStatus() == DateTime::Status::Invalid) return kInvalid;
    return dt.Format("%Y-%m-%d %H:%M:%S");
}

// One row of the conversion table: a value and what VariantToInt, VariantToString and DateText of
// VariantToDate must give for it.
struct Case {
    CellValue value;
    int asInt;
    std::string asString;
    std::string asDate;
};

TEST(Values, ConversionTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Serial days count from 1899-12-30, so 42 is 1900-02-10 (two days reach 1900-01-01, forty
    // more reach February 10). Negative serials take the whole-day part toward zero and add the
    // fraction's size as time, so -2.7 is 1899-12-28 plus 0.7 × 24 h = 16.8 h, 16:48. The double
    // rows' integers fit truncating x + 0.5, so 2.5 gives 3 and -3.0 gives -2; 2^32 + 5 keeps only
    // its low 32 bits, 5. Text gives the int of its leading digits, as 12ab gives 12.
    const Case cases[] = {
        {CellValue(), 0, "", kInvalid},
        {CellValue(std::int64_t{42}), 42, "42", "1900-02-10 00:00:00"},
        {CellValue(std::int64_t{-1}), -1, "-1", "1899-12-29 00:00:00"},
        {CellValue(std::int64_t{40265}), 40265, "40265", "2010-03-28 00:00:00"},
        {CellValue(std::int64_t{0x100000005}), 5, "5", kInvalid},
        {CellValue(2.5), 3, "2.50000000", "1900-01-01 12:00:00"},
        {CellValue(1.5), 2, "1.50000000", "1899-12-31 12:00:00"},
        {CellValue(-2.7), -2, "-2.70000000", "1899-12-28 16:48:00"},
        {CellValue(-0.4), 0, "-0.40000000", "1899-12-30 09:36:00"},
        {CellValue(-1.7), -1, "-1.70000000", "1899-12-29 16:48:00"},
        {CellValue(1.0), 1, "1", "1899-12-31 00:00:00"},
        {CellValue(0.0), 0, "0", "1899-12-30 00:00:00"},
        {CellValue(-3.0), -2, "-3", "1899-12-27 00:00:00"},
        {CellValue(13800000000.0), INT_MAX, "13800000000", kInvalid},
        {CellValue(-13800000000.0), INT_MIN, "-13800000000", kInvalid},
        {CellValue(nan), 0, "nan", kInvalid},
        {CellValue(0.333333), 0, "0.33333300", "1899-12-30 08:00:00"},
        {CellValue(40265.561111), 40266, "40265.56111100", "2010-03-28 13:28:00"},
        {CellValue(40265.5000001), 40266, "40265.50000010", "2010-03-28 12:00:00"},
        {CellValue(" 42"), 42, " 42", kInvalid},
        {CellValue("12ab"), 12, "12ab", kInvalid},
        {CellValue("-7"), -7, "-7", kInvalid},
        // Full-width digits, as WPS users type them, are digits.
        {CellValue("\xEF\xBC\x96"), 6, "\xEF\xBC\x96", kInvalid},
        {CellValue(" \xEF\xBC\x91\xEF\xBC\x92" "ab"), 12, " \xEF\xBC\x91\xEF\xBC\x92" "ab", kInvalid},
        {CellValue("\uFF0D\uFF17"), -7, "\uFF0D\uFF17", kInvalid},  // and signs
        {CellValue("\u3000\uFF13"), 3, "\u3000\uFF13", kInvalid},  // and the full-width space bar's blank
        {CellValue(""), 0, "", kInvalid},
        {CellValue("abc"), 0, "abc", kInvalid},
        {CellValue("2010-03-28"), 2010, "2010-03-28", "2010-03-28 00:00:00"},
        {CellValue("2010/3/8 8:05"), 2010, "2010/3/8 8:05", "2010-03-08 08:05:00"},
        {CellValue("2010-03-28    13:28:07"), 2010, "2010-03-28    13:28:07", "2010-03-28 13:28:07"},
        {CellValue(" 13:28 "), 13, " 13:28 ", "1899-12-30 13:28:00"},
        // A stored text date before 1900 reads as written (a workbook cell's does not).
        {CellValue("1800-01-01 06:00"), 1800, "1800-01-01 06:00", "1800-01-01 06:00:00"},
        {CellValue("1899-12-30 00:00:00"), 1899, "1899-12-30 00:00:00", "1899-12-30 00:00:00"},
        {CellValue("2012-02-29"), 2012, "2012-02-29", "2012-02-29 00:00:00"},
        {CellValue("2010-02-30"), 2010, "2010-02-30", kInvalid},
        {CellValue("2010-03-28 25:00"), 2010, "2010-03-28 25:00", kInvalid},
        {CellValue("2010-03/28"), 2010, "2010-03/28", kInvalid},
        {CellValue("2010-03-28x"), 2010, "2010-03-28x", kInvalid},
        {CellValue("2010-03-28 13"), 2010, "2010-03-28 13", kInvalid},
        {CellValue(true), -1, "TRUE", kInvalid},
        {CellValue(false), 0, "FALSE", kInvalid},
        {CellValue(DateTime::FromFields(2010, 3, 28, 13, 28, 0)), 0, "2010-03-28    13:28:00", "2010-03-28 13:28:00"},
        {CellValue(DateTime::MakeInvalid()), 0, "Invalid DateTime", kInvalid},
        {CellValue(DateTime::MakeNull()), 0, "", kInvalid},
        {CellValue(CellValue::Blob{1, 2, 3}), 0, "[BLOB]", kInvalid},
        {CellValue(CellValue::Error{"#N/A"}), 0, "UN_KNOW", kInvalid},
    };
    // Each row checks all three conversions, and the int and date messages name the row by its
    // expected text.
    for (const Case& c : cases) {
        const std::string shown = VariantToString(c.value);
        EXPECT_EQ(VariantToInt(c.value), c.asInt) << "int of \"" << c.asString << "\"";
        EXPECT_EQ(shown, c.asString);
        EXPECT_EQ(DateText(VariantToDate(c.value)), c.asDate) << "date of \"" << c.asString << "\"";
    }
}

// Text dates typed into a workbook cell as other programs write them: year first, with "-", "/",
// "." or 年月日, with or without leading zeros, a time after them or not. Anything else reads as
// no date. A stored text date is read alike, but for the year, which may be any of up to four
// digits there.
TEST(Values, TextDatesInTheYearFirstSpellings) {
    // Each row gives the text, its DateText through CellToDate (typed) and, only where it differs,
    // through VariantToDate (stored); a null stored entry means the stored reading must equal the
    // typed one.
    const struct {
        const char* text;
        const char* typed;
        const char* stored = nullptr;  // where it differs
    } cases[] = {
        {"2024-10-15", "2024-10-15 00:00:00"},
        {"2024/10/15", "2024-10-15 00:00:00"},
        {"2024.10.15", "2024-10-15 00:00:00"},
        {"2024年10月15日", "2024-10-15 00:00:00"},
        {"2024-9-3", "2024-09-03 00:00:00"},
        {"2024/09/03", "2024-09-03 00:00:00"},
        {"2024.9.03", "2024-09-03 00:00:00"},
        {"2024年9月3日", "2024-09-03 00:00:00"},
        {"2024年09月03日", "2024-09-03 00:00:00"},
        {" 2024.11.05 ", "2024-11-05 00:00:00"},
        {"2024.11.05 8:30", "2024-11-05 08:30:00"},
        {"2024年10月15日 14:05:09", "2024-10-15 14:05:09"},
        {"3/1/2025", kInvalid},
        {"15.10.2024", kInvalid},
        {"2024.10/15", kInvalid},
        {"2024年10月15", kInvalid},
        {"2024年10-15日", kInvalid},
        {"2024.13.01", kInvalid},
        {"2024.10.15.", kInvalid},
        {"明天", kInvalid},
        {"2024年", kInvalid},
        // A typed year has four digits and is 1900 or later, as a date cell's.
        {"1900.1.1", "1900-01-01 00:00:00"},
        {"1900-1-1 8:00", "1900-01-01 08:00:00"},
        {"9999/12/31", "9999-12-31 00:00:00"},
        {"1899.12.31", kInvalid, "1899-12-31 00:00:00"},
        {"1899年12月31日", kInvalid, "1899-12-31 00:00:00"},
        {"1899-12-30 00:00:00", kInvalid, "1899-12-30 00:00:00"},
        {"120.3.5", kInvalid, "120-03-05 00:00:00"},
        {"0120.3.5", kInvalid, "120-03-05 00:00:00"},
        {"2.1.3", kInvalid},
        {"24/10/15", kInvalid},
        {"20240.1.1", kInvalid},
        // Full-width digits and signs, as WPS users type them.
        {"\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x95年\xEF\xBC\x99月\xEF\xBC\x91日", "2025-09-01 00:00:00"},
        {"\uFF12\uFF10\uFF12\uFF14\uFF0D\uFF11\uFF10\uFF0D\uFF11\uFF15", "2024-10-15 00:00:00"},
        {"\uFF12\uFF10\uFF12\uFF14\uFF0E\uFF11\uFF10\uFF0E\uFF11\uFF15", "2024-10-15 00:00:00"},
        {"\uFF12\uFF10\uFF12\uFF14\uFF0F\uFF11\uFF10\uFF0F\uFF11\uFF15 \uFF18\uFF1A\uFF10\uFF10",
         "2024-10-15 08:00:00"},
        {"\uFF18\uFF1A\uFF10\uFF10", "1899-12-30 08:00:00"},
        // The space bar of a full-width input mode types U+3000, a blank here as any other.
        {"\uFF12\uFF10\uFF12\uFF14\uFF0D\uFF11\uFF10\uFF0D\uFF11\uFF15\u3000\uFF18\uFF1A\uFF10\uFF10",
         "2024-10-15 08:00:00"},
        {"2024-10-15\u30008:00", "2024-10-15 08:00:00"},
        {"\u30002024-10-15", "2024-10-15 00:00:00"},
        {"2024-10-15\u3000", "2024-10-15 00:00:00"},
        {"2024-10-15\u3000\u3000", "2024-10-15 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateText(CellToDate(CellValue(c.text))), c.typed) << c.text;
        // The stored rows show a three- or four-digit year, 120 or 0120, read as year 120, while
        // one or two digits (2.1.3, 24/10/15) read as no date either way.
        EXPECT_EQ(DateText(VariantToDate(CellValue(c.text))), c.stored ? c.stored : c.typed) << c.text;
    }
}

// 0.561111 day is 48479.99 s and rounds to 48480 s, which is 13:28:00; 0.333333 day is 28799.97 s
// and rounds to 28800 s, 08:00:00.
TEST(Values, DatesAreRebuiltFromWholeSeconds) {
    // Six-decimal numbers as the store writes them come back on the exact second.
    EXPECT_EQ(VariantToDate(CellValue(40265.561111)).GetDays(),
              DateTime::FromFields(2010, 3, 28, 13, 28, 0).GetDays());
    // 0.0000001 day is under a hundredth of a second, so rounding to whole seconds leaves exactly
    // half a day.
    EXPECT_EQ(VariantToDate(CellValue(40265.5000001)).GetDays(), 40265.5);
    EXPECT_EQ(VariantToDate(CellValue(0.333333)).GetDays(), DateTime::FromFields(1899, 12, 30, 8, 0, 0).GetDays());
    // The text form of a date reads back to the same date.
    const DateTime dt = DateTime::FromFields(2024, 2, 29, 23, 59, 58);
    // The text form puts four spaces between date and time, as the conversion table shows, and
    // reading it back accepts that run of blanks.
    EXPECT_TRUE(VariantToDate(CellValue(VariantToString(CellValue(dt)))) == dt);
}

// Only types 1 to 4 have a name; 0, 5 and -1 give the empty string.
TEST(Values, CourseTypeNames) {
    const struct { int type; const char* name; } cases[] = {
        {1, "正课"}, {2, "早读"}, {3, "晚自习"}, {4, "自习"}, {0, ""}, {5, ""}, {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetCourseTypeName(c.type), c.name) << c.type;
}

TEST(Values, RoundToIntMovesHalfAUnitTowardZero) {
    const struct { double x; int result; } cases[] = {
        {2.6, 2},  {2.4, 1},   {1.0, 0},  {0.3, 0},  {0.5, 0},  {1.5, 1},         {-2.7, -2},
        {-1.0, 0}, {-1.6, -1}, {0.0, 0},  {1e12, INT_MAX}, {-1e12, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.x), c.result) << c.x;
}

TEST(Values, NewUserRecordIsEmpty) {
    // A default jgUserInfo has an empty name and Parword and type 0.
    const jgUserInfo user;
    EXPECT_TRUE(user.name.empty());
    EXPECT_EQ(user.type, 0);
    EXPECT_TRUE(user.Parword.empty());
}

// A Qt program runs under the user's locale; numbers must not follow it.
TEST(Values, CommaDecimalLocaleDoesNotLeakIntoNumbers) {
    const ScopedCommaLocale comma;
    // When no comma-decimal locale could be set up, active() is false and the test is skipped,
    // since the checks below would prove nothing.
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(FormatFixed(1.5, 8), "1.50000000");
    EXPECT_EQ(FormatFixed(40265.561111, 6), "40265.561111");
    double parsed = 0;
    EXPECT_TRUE(ParseDoublePrefix("2.5", parsed));
    EXPECT_EQ(parsed, 2.5);
    EXPECT_TRUE(ParseDoublePrefix(" -0.75x", parsed));
    EXPECT_EQ(parsed, -0.75);
    EXPECT_EQ(VariantToString(CellValue(1.5)), "1.50000000");
    EXPECT_EQ(VariantToString(CellValue(13800000000.0)), "13800000000");
    // Parsing stops at the comma, because only the dot is read as a decimal separator, so 3,7
    // gives 3.
    EXPECT_EQ(VariantToInt(CellValue("3,7")), 3);
    EXPECT_EQ(DateText(VariantToDate(CellValue("2010-03-28 13:28"))), "2010-03-28 13:28:00");
}

}  // namespace
