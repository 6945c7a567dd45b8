/*
 * Tests the integer entry helpers as plain functions. IntegerEntryAcceptable says whether text may
 * stay in the box while typing. ParseIntegerEntry turns text into a value or none.
 * StepIntegerEntry moves a value one arrow step within a range, stopping or wrapping at the ends.
 */
#include <gtest/gtest.h>

#include "controls/core/integer_entry.h"

namespace {

TEST(IntegerEntry, TypingAndReading) {
    // A text can be acceptable and still read as no number, as "" and a lone "-" do when a sign is
    // allowed.
    const struct {
        const char* text;
        bool sign;
        bool acceptable;
        std::optional<int> value;
    } cases[] = {
        {"", false, true, std::nullopt},  // may stand while typing, reads as no number
        {"7", false, true, 7},
        {"120", false, true, 120},        // beyond the arrows' range: kept
        {"1000", false, false, std::nullopt},  // a fourth digit
        {"1a", false, false, std::nullopt},
        {" 5", false, false, std::nullopt},
        {"-5", false, false, std::nullopt},
        {"-5", true, true, -5},
        {"-999", true, true, -999},
        {"-", true, true, std::nullopt},
        {"--1", true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerEntryAcceptable(c.text, c.sign), c.acceptable) << c.text;
        EXPECT_EQ(ParseIntegerEntry(c.text, c.sign), c.value) << c.text;
    }
}

TEST(IntegerEntry, ArrowsStopOrWrapAtTheEnds) {
    // With the last argument false the value stops at either end; with true it wraps from 9 to 0
    // and from 0 to 9.
    EXPECT_EQ(StepIntegerEntry(8, 1, 0, 9, false), 9);
    EXPECT_EQ(StepIntegerEntry(9, 1, 0, 9, false), 9);
    EXPECT_EQ(StepIntegerEntry(0, -1, 0, 9, false), 0);
    EXPECT_EQ(StepIntegerEntry(9, 1, 0, 9, true), 0);
    EXPECT_EQ(StepIntegerEntry(0, -1, 0, 9, true), 9);
    // The result is 99, not 119 cut down to 100.
    EXPECT_EQ(StepIntegerEntry(120, -1, 0, 100, false), 99);  // typed above the range
}

}  // namespace
