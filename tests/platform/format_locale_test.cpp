#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/format.h"

namespace {

// Under a locale with a decimal comma (as QApplication sets from the environment), the
// formatting and parsing functions keep the point.
TEST(FormatUnderCommaLocale, KeepsThePoint) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            comma = name;
            break;
        }
    }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    EXPECT_EQ(FormatFixed(1.5, 8), "1.50000000");
    EXPECT_EQ(FormatFixed(40265.561111, 6), "40265.561111");
    EXPECT_EQ(FormatInt(-1234567), "-1234567");
    EXPECT_EQ(FormatZeroPadded(42, 5), "00042");
    double v = 0;
    EXPECT_TRUE(ParseDoublePrefix("  40265.5x", v));
    EXPECT_DOUBLE_EQ(v, 40265.5);
    EXPECT_EQ(ParseIntPrefix(" -12,5"), -12);
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
