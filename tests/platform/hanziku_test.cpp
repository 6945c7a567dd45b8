/*
 * Tests a binary table that maps characters to pinyin syllables and is loaded into the global
 * g_HanziKu, along with FindHanzi, HanziToYinjie and StringToYinjie, which read from it. The
 * fixture writes generated bytes to a file in a temporary folder and clears the table after each
 * test. ScriptedHost records any message boxes once installed, so an empty message list means the
 * load reported nothing. The cases cover small generated tables, the table the build writes, and
 * damaged or truncated files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hanziku.h"
#include "support/file_bytes.h"
#include "support/hanziku_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<HanziKuRecord> kSmall = {
    {u'A', u"Ax"},           // a Latin letter with its own entry
    {u'一', u"Yi1 \r\n"},     // digits, blanks and line breaks dropped, case kept
    {u'班', u"ban"},
    {u'高', u"g\u0101o"},      // a tone mark dropped
};

class HanziKuTest : public ::testing::Test {
protected:
    // The table is process-global, so clearing it here keeps one test's load from leaking into the
    // next.
    void TearDown() override { g_HanziKu.clear(); }
    // Every call uses the same file name, so each write replaces the file before it.
    fs::path Write(const std::string& bytes) {
        const fs::path p = dir_ / "HanziKu.dat";
        WriteBinaryFile(p, bytes);
        return p;
    }
    TempDir dir_;
    ScriptedHost host_;
};

TEST_F(HanziKuTest, LoadsAndSpells) {
    host_.Install();
    ASSERT_TRUE(LoadHanziKu(Write(HanziKuBytes(kSmall))));
    ASSERT_EQ(g_HanziKu.size(), 4u);
    EXPECT_EQ(g_HanziKu[1].hanzi, u'一');
    // Traced from kSmall: "Yi1 \r\n" keeps "Yi" with its capital and loses the digit, blank and
    // line break, and "gāo" loses its marked vowel to give "go".
    EXPECT_EQ(g_HanziKu[1].yinjie, "Yi");
    EXPECT_EQ(g_HanziKu[3].yinjie, "go");

    EXPECT_EQ(FindHanzi(u'A'), 0);
    EXPECT_EQ(FindHanzi(u'高'), 3);
    EXPECT_EQ(FindHanzi(u'B'), -1);
    // FindHanzi returns the entry's index, or -1 when the character has no entry.
    EXPECT_EQ(FindHanzi(u'\xFFFF'), -1);
    EXPECT_EQ(HanziToYinjie(u'班'), "ban");
    // A character without an entry spells as itself.
    EXPECT_EQ(HanziToYinjie(u'张'), "张");

    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"高一(1)班", "goYi(1)ban"},
        {"AB 9", "AxB 9"},
        {"班\xF0\xA0\x80\x80班", "ban\xF0\xA0\x80\x80" "ban"},  // a supplementary character stands for itself
        {"班\xFF\xE4\xB8", "ban\xFF\xE4\xB8"},                      // so do invalid bytes
    };
    // In "AB 9", A has its own entry "Ax", B has none and stays, and the blank and digit pass
    // through.
    for (const auto& c : cases) EXPECT_EQ(StringToYinjie(c.text), c.expected) << c.text;
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(HanziKuTest, WithoutTableSpellingIsIdentity) {
    EXPECT_FALSE(LoadHanziKu(dir_ / "missing.dat"));
    EXPECT_FALSE(LoadHanziKu(dir_.path()));  // a folder
    EXPECT_EQ(FindHanzi(u'高'), -1);
    EXPECT_EQ(StringToYinjie("高一(1)班"), "高一(1)班");
}

// A successful load holds exactly the records of the file, whatever the count announces.
TEST_F(HanziKuTest, HeaderOnlyGivesAnEmptyTable) {
    host_.Install();
    // The second argument to HanziKuBytes sets the count the header announces, independent of the
    // records actually written.
    ASSERT_TRUE(LoadHanziKu(Write(HanziKuBytes({}, 3))));
    EXPECT_TRUE(g_HanziKu.empty());
    // Fewer records than the count: only those read.
    ASSERT_TRUE(LoadHanziKu(Write(HanziKuBytes({{u'班', u"ban"}}, 2))));
    ASSERT_EQ(g_HanziKu.size(), 1u);
    EXPECT_EQ(g_HanziKu[0].yinjie, "ban");
    EXPECT_TRUE(host_.messages.empty());
}

// The shipped table with its count raised still spells: no empty entries in the search.
TEST_F(HanziKuTest, ACountAboveTheRecordsStillSpells) {
    host_.Install();
    const fs::path shipped = fs::path(QH_PROGRAM_DIR) / "HanziKu.dat";
    ASSERT_TRUE(LoadHanziKu(shipped));
    const std::size_t records = g_HanziKu.size();
    const std::string bytes = ReadFileBytes(shipped);
    for (int extra : {1, 1000}) {
        SCOPED_TRACE(extra);
        std::string raised = bytes;
        const std::uint32_t count = static_cast<std::uint32_t>(records) + static_cast<std::uint32_t>(extra);
        // Writes the raised count into the four bytes from offset 11, lowest byte first, and
        // leaves the records as they are.
        for (int b = 0; b < 4; ++b) raised[11 + b] = static_cast<char>((count >> (8 * b)) & 0xFF);
        ASSERT_TRUE(LoadHanziKu(Write(raised)));
        EXPECT_EQ(g_HanziKu.size(), records);
        // The spelling still comes out right, so the lookup only searches the records that were
        // read.
        EXPECT_EQ(StringToYinjie("张三"), "zhangsan");
    }
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(HanziKuTest, RefusesDamagedFiles) {
    host_.Install();
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t keptEntries;  // size of the table after the failed load
    };
    const std::string good = HanziKuBytes(kSmall);
    const Case cases[] = {
        {"shorter than the header", good.substr(0, 14), 0},
        {"negative count", HanziKuBytes(kSmall, -1), 0},
        {"count above 65536", HanziKuBytes(kSmall, 65537), 0},
        {"huge count", HanziKuBytes(kSmall, 0x7FFFFFFF), 0},
        {"more records than the count", HanziKuBytes(kSmall, 2), 2},
        {"zero character after the last record", good + std::string(2, '\0'), 4},
    };
    for (const auto& c : cases) {
        // Pre-filling the table with 7 empty entries shows what each failed load leaves: nothing
        // after a header fault, or the records read before a bad one.
        g_HanziKu.assign(7, {});
        EXPECT_FALSE(LoadHanziKu(Write(c.bytes))) << c.name;
        EXPECT_EQ(g_HanziKu.size(), c.keptEntries) << c.name;
        if (c.keptEntries == 2) {
            EXPECT_EQ(g_HanziKu[1].hanzi, u'一') << "entries read before the failure stay";
        }
    }
    EXPECT_TRUE(host_.messages.empty());

    // The count cap itself still loads, with the records the file has.
    EXPECT_TRUE(LoadHanziKu(Write(HanziKuBytes(kSmall, 65536))));
    EXPECT_EQ(g_HanziKu.size(), 4u);
}

TEST_F(HanziKuTest, CutRecordIsReported) {
    host_.Install();
    const std::string good = HanziKuBytes(kSmall);
    // Each variant ends the file partway through a record.
    for (const std::string& bytes : {good.substr(0, good.size() - 2),   // ";" missing
                                     good.substr(0, good.size() - 1),   // half a unit at the end
                                     good + std::string("\x60\x9A", 2),  // a character without pinyin
                                     good + std::string(1, 'x')}) {
        host_.Clear();
        EXPECT_FALSE(LoadHanziKu(Write(bytes)));
        // Each cut record raises exactly one message, with fixed text and caption, an Ok button,
        // and no icon or owner.
        ASSERT_EQ(host_.messages.size(), 1u);
        const auto& m = host_.messages[0];
        EXPECT_EQ(m.text, "出现错误,一般是到达文件尾部了还没遇上=");
        EXPECT_EQ(m.caption, "文件有错误!");
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
        EXPECT_EQ(m.icon, MsgIcon::None);
        EXPECT_EQ(m.owner, MsgOwner::None);
    }
}

// The table the build writes into the program directory.
TEST_F(HanziKuTest, GeneratedTable) {
    host_.Install();
    const fs::path generated = fs::path(QH_PROGRAM_DIR) / "HanziKu.dat";
    ASSERT_TRUE(LoadHanziKu(generated));
    ASSERT_GT(g_HanziKu.size(), 20000u);
    for (std::size_t i = 1; i < g_HanziKu.size(); ++i)
        ASSERT_LT(g_HanziKu[i - 1].hanzi, g_HanziKu[i].hanzi) << "entries ascend strictly, all filled, at " << i;
    EXPECT_NE(g_HanziKu.front().hanzi, 0);
    for (const auto& e : g_HanziKu) {
        ASSERT_FALSE(e.yinjie.empty());
        // Every syllable is non-empty and uses only lowercase letters, which is why "Yi" and "go"
        // from kSmall cannot occur here.
        for (char c : e.yinjie) ASSERT_TRUE(c >= 'a' && c <= 'z') << e.yinjie;
    }

    struct Case {
        std::string text, expected;
    };
    // The expected spellings write the umlauted u as v ("nv", "lv"), and full-width parentheses
    // pass through unchanged.
    const Case cases[] = {
        {"高一(1)班", "gaoyi(1)ban"},
        {"张三", "zhangsan"},
        {"女", "nv"},
        {"吕", "lv"},
        {"Abc 123", "Abc 123"},
        {"\xF0\xA0\x80\x80", "\xF0\xA0\x80\x80"},
        {"（一）", "（yi）"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringToYinjie(c.text), c.expected) << c.text;
    EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
