#include <gtest/gtest.h>

#include "platform/format.h"
#include "support/comma_locale.h"

namespace {

// Under a locale with a decimal comma (as QApplication sets from the environment), the
// formatting and parsing functions keep the point.
TEST(FormatUnderCommaLocale, KeepsThePoint) {
    const ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";

    EXPECT_EQ(FormatFixed(1.5, 8), "1.50000000");
    EXPECT_EQ(FormatFixed(40265.561111, 6), "40265.561111");
    EXPECT_EQ(FormatInt(-1234567), "-1234567");
    EXPECT_EQ(FormatZeroPadded(42, 5), "00042");
    double v = 0;
    EXPECT_TRUE(ParseDoublePrefix("  40265.5x", v));
    EXPECT_DOUBLE_EQ(v, 40265.5);
    EXPECT_EQ(ParseIntPrefix(" -12,5"), -12);
}

}  // namespace
