#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(Utf16Compare, OrdersLikeUtf16CodeUnits) {
    struct Case {
        std::string a, b;
        int expected;
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"abc", "ab", 1},
        {"Z", "a", -1},
        {"10", "9", -1},
        {"高一", "高一", 0},
        {"\xF0\xA0\x80\x80", "\xEF\xBC\x88", -1},  // U+20000 before U+FF08
        {"\xEF\xBC\x88", "\xF0\xA0\x80\x80", 1},
        {"\xEE\x80\x80", "\xF0\x90\x80\x80", 1},   // U+E000 after U+10000
        {"\xE4\xB8\x80", "\xF0\x90\x80\x80", -1},  // U+4E00 before U+10000
        {"a\xFF", "a\xFE", 1},                     // invalid bytes still ordered
    };
    for (const auto& c : cases) EXPECT_EQ(Sign(utf16_compare(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
}

TEST(Utf8Helpers, CountsAndCutsCharacters) {
    EXPECT_EQ(Utf8Length("高一(1)班"), 6u);
    EXPECT_EQ(Utf8Left("高一(1)班", 3), "高一(");
    EXPECT_EQ(Utf8Mid("高一(1)班", 3), "1)班");
    EXPECT_EQ(Utf8Right("高一(1)班", 3), "1)班");
    EXPECT_EQ(Utf8Right("班", 3), "班");
    EXPECT_EQ(Utf8Abbreviated("高一(1)班", 3), "高一(…");
    EXPECT_EQ(Utf8Abbreviated("高一(1)班", 6), "高一(1)班");
    EXPECT_EQ(Utf8Abbreviated("a\xF0\xA0\x80\x80" "b", 2), "a\xF0\xA0\x80\x80…");
    EXPECT_EQ(Utf8Abbreviated("", 0), "");
    EXPECT_EQ(Utf16Length("a\xF0\xA0\x80\x80"), 3u);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("张三\xF0\xA0\x80\x80")), "张三\xF0\xA0\x80\x80");
    EXPECT_EQ(TrimBlanks("\xE3\x80\x80 语文 \xE3\x80\x80"), "语文");
}

TEST(RemoveBlanks, RemovesOnlyBlanksAndIdeographicSpaces) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" 语 文\u3000组 ", "语文组"},
        {"\u3000\u3000", ""},
        {"a\tb\u00a0c\u2003d", "a\tb\u00a0c\u2003d"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveBlanks(c.in), c.out) << c.in;
    EXPECT_EQ(RemoveBlanks(std::string(5000, ' ') + "x"), "x");
}

TEST(RemoveAsciiBlanksTest, KeepsIdeographicSpace) {
    EXPECT_EQ(RemoveAsciiBlanks(" 数 学\r\n 001 "), "数学\r\n001");
    EXPECT_EQ(RemoveAsciiBlanks("数\u3000学"), "数\u3000学");
}

TEST(HalfWidthAscii, TheFullWidthFormsOfAsciiAndTheIdeographicSpaceOnly) {
    EXPECT_EQ(HalfWidthAscii("\uFF10\uFF19 \uFF14\u8282"), "09 4\u8282");
    // The signs, letters and punctuation of U+FF01..U+FF5E, from the first to the last.
    EXPECT_EQ(HalfWidthAscii("\uFF01\uFF0D\uFF0E\uFF1A\uFF21\uFF3F\uFF40\uFF5A\uFF5E"), "!-.:A_`z~");
    // The space bar of a full-width input mode types U+3000: a blank, wherever it stands.
    EXPECT_EQ(HalfWidthAscii("\u3000\uFF12\uFF10\uFF12\uFF14\uFF0D\uFF11\uFF10\uFF0D\uFF11\uFF15\u3000\uFF18\uFF1A"
                             "\uFF10\uFF10\u3000"),
              " 2024-10-15 8:00 ");
    // Characters beside the range and beside U+3000, and sequences cut short, stay as they are.
    EXPECT_EQ(HalfWidthAscii("\uFF00\uFF5F\uFFE5\u3001\u2FFF\uFF60"), "\uFF00\uFF5F\uFFE5\u3001\u2FFF\uFF60");
    EXPECT_EQ(HalfWidthAscii("7\xEF\xBC"), "7\xEF\xBC");
    EXPECT_EQ(HalfWidthAscii("7\xEF\xBD"), "7\xEF\xBD");
    EXPECT_EQ(HalfWidthAscii("7\xE3\x80"), "7\xE3\x80");
}

}  // namespace
