// The tests' comparison of whole files: a difference told in a few lines, however large the files.
#include <gtest/gtest.h>

#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

// Each case pairs two inputs with the exact failure message, or an empty one when they must match.
// The window starts 4 bytes before the first difference (not before byte 0) and shows at most 16
// bytes, cut at each input's end: a difference at 20 is shown from 16, one at 6 from 2.
TEST(SameBytes, TellsTheSizesAndTheBytesAboutTheFirstDifference) {
    const std::string forty(40, 'a');
    std::string fortyOther = forty;
    fortyOther[20] = 'b';
    const struct {
        const char* what;
        std::string actual, expected;
        const char* says;  // the message of a failure; empty: the same bytes
    } cases[] = {
        {"equal", "abc", "abc", ""},
        {"both empty", "", "", ""},
        {"at the start", "xbc", "abc",
         "actual holds 3 bytes, expected 3; they first differ at byte 0. From byte 0:\n"
         "  actual:   78 62 63\n  expected: 61 62 63"},
        {"in the middle", forty, fortyOther,
         "actual holds 40 bytes, expected 40; they first differ at byte 20. From byte 16:\n"
         "  actual:   61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61\n"
         "  expected: 61 61 61 61 62 61 61 61 61 61 61 61 61 61 61 61"},
        {"at the last byte, high bits set", std::string("\x01\x02\x03\x04\xff", 5), std::string("\x01\x02\x03\x04\x80", 5),
         "actual holds 5 bytes, expected 5; they first differ at byte 4. From byte 0:\n"
         "  actual:   01 02 03 04 ff\n  expected: 01 02 03 04 80"},
        {"actual a prefix", "abcdef", "abcdefgh",
         "actual holds 6 bytes, expected 8; they first differ at byte 6. From byte 2:\n"
         "  actual:   63 64 65 66\n  expected: 63 64 65 66 67 68"},
        {"expected a prefix", "abcdefgh", "abcdef",
         "actual holds 8 bytes, expected 6; they first differ at byte 6. From byte 2:\n"
         "  actual:   63 64 65 66 67 68\n  expected: 63 64 65 66"},
        {"one empty", "", std::string(1, '\0'),
         "actual holds 0 bytes, expected 1; they first differ at byte 0. From byte 0:\n"
         "  actual:   (nothing)\n  expected: 00"},
    };
    // SCOPED_TRACE names the case in any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ::testing::AssertionResult same = SameBytes(c.actual, c.expected);
        // Only an empty expected message means the inputs must count as the same.
        EXPECT_EQ(static_cast<bool>(same), std::string(c.says).empty());
        if (!same) {
            EXPECT_EQ(same.message(), std::string(c.says));
        }
    }
}

// Differences at the first, middle and last of 1 MiB bytes must each give a short message that
// still names the exact byte.
TEST(SameBytes, SaysLittleOfLargeInputs) {
    const std::string large(1 << 20, 'q');
    for (const std::size_t at : {std::size_t{0}, std::size_t{1} << 19, (std::size_t{1} << 20) - 1}) {
        std::string other = large;
        other[at] = 'r';
        const ::testing::AssertionResult same = SameBytes(large, other);
        EXPECT_FALSE(same);
        EXPECT_LT(std::string(same.message()).size(), 300u) << same.message();
        EXPECT_NE(std::string(same.message()).find("first differ at byte " + std::to_string(at) + "."), std::string::npos)
            << same.message();
    }
    const ::testing::AssertionResult same = SameBytes(large, large);
    EXPECT_TRUE(same);
    // Even a match reports its size, 1048576 bytes here.
    EXPECT_EQ(std::string(same.message()), "both hold the same 1048576 bytes");
    // Unequal sizes with one input a prefix of the other must also keep the message short.
    EXPECT_LT(std::string(SameBytes(large, large + large).message()).size(), 300u);
}

// FileHolds puts the path and a colon in front of SameBytes' message.
TEST(FileHolds, NamesTheFileAndFailsWhereItCannotBeRead) {
    TempDir dir;
    WriteFileBytes(dir / "a.qh", "QH a");
    EXPECT_TRUE(FileHolds(dir / "a.qh", "QH a"));
    const ::testing::AssertionResult other = FileHolds(dir / "a.qh", "QH b");
    EXPECT_FALSE(other);
    EXPECT_EQ(std::string(other.message()), (dir / "a.qh").string() +
                                                ": actual holds 4 bytes, expected 4; they first differ at byte 3. From "
                                                "byte 0:\n  actual:   51 48 20 61\n  expected: 51 48 20 62");
    // The file is never written, so the read fails; the non-ASCII name checks that such a path
    // still prints in the message.
    const ::testing::AssertionResult missing = FileHolds(dir / "无.qh", "");
    EXPECT_FALSE(missing);
    EXPECT_EQ(std::string(missing.message()), "cannot read " + (dir / "无.qh").string());
}

}  // namespace
