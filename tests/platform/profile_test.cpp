/*
 * Tests the profile reader and writer against real files in a temporary folder. GetProfileInt and
 * GetProfileString look up a key in a bracketed section, matching names without regard to ASCII
 * case, and WriteProfileString rewrites a file in place, adding missing sections or keys. Each
 * test writes its input with Write, calls the profile functions, then compares the returned values
 * or the file's exact bytes read back through Read. The cases cover integer and quote parsing,
 * truncation to a size, resolving a file name that differs only in case, refusing texts that would
 * break the line structure, and keeping the old file when a write fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/profile.h"
#include "support/read_only_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CRLF line ends as given, and trunc replaces earlier content, which the tests
// rely on when they reuse one path.
void Write(const fs::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

// Returns the raw bytes, so the expectations compare exact line endings and the spelling of each
// written line.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The section header comes after some leading bytes and must still be found; the lines use CRLF
// and include a duplicate Width, a comment line and a second section with its own Width.
constexpr const char* kSample =
    "\xEF\xBB\xBF"
    "[Print_canshu]\r\n"
    "Width = 42 \r\n"
    "Neg=-17\r\n"
    "Trail=12ab\r\n"
    "NoDigits=abc\r\n"
    "Empty=\r\n"
    "Quoted=\"  a b  \"\r\n"
    "Single='x'\r\n"
    "Unmatched=\"abc\r\n"
    "Name=  高一(1)班  \r\n"
    "Supp=a\xF0\xA0\x80\x80z\r\n"
    "Width=99\r\n"
    "; comment=1\r\n"
    "[Other]\r\n"
    "Width=7\r\n";

TEST(Profile, ReadsValues) {
    TempDir dir;
    const fs::path ini = dir / "Course.ini";
    Write(ini, kSample);

    // Each case gives a default and the expected result. For example, Trail=12ab reads its leading
    // digits as 12, and NoDigits=abc gives 0 rather than the default, while Empty= gives the
    // default.
    struct IntCase {
        const char* section;
        const char* key;
        int def;
        int expected;
    };
    const IntCase ints[] = {
        {"Print_canshu", "Width", 5, 42},   // first line of the key wins, blanks around
        {"print_canshu", "WIDTH", 5, 42},   // names ignore ASCII case
        {"Print_canshu", "Neg", 5, -17},
        {"Print_canshu", "Trail", 5, 12},
        {"Print_canshu", "NoDigits", 5, 0},
        {"Print_canshu", "Empty", 5, 5},    // empty value gives the default
        {"Print_canshu", "Missing", 5, 5},
        {"Missing", "Width", -3, -3},
        {"Other", "Width", 5, 7},
        {"Print_canshu", "; comment", 5, 5},
    };
    for (const auto& c : ints)
        EXPECT_EQ(GetProfileInt(ini, c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
    // A file that does not exist yields the default instead of failing.
    EXPECT_EQ(GetProfileInt(dir / "none.ini", "Print_canshu", "Width", 8), 8);

    // size acts as a buffer length that includes a terminator, counted in UTF-16 units. With Supp,
    // size 4 leaves room for 'a' plus the two-unit character, but size 3 leaves room only for 'a'.
    struct StrCase {
        const char* key;
        std::size_t size;
        std::string expected;
    };
    // Matching outer quotes are stripped and the blanks inside them kept, while an unmatched quote
    // stays part of the value. The default is truncated by size too, so "def" with size 3 gives
    // "de".
    const StrCase strs[] = {
        {"Width", 100, "42"},
        {"Empty", 100, ""},
        {"Quoted", 100, "  a b  "},
        {"Single", 100, "x"},
        {"Unmatched", 100, "\"abc"},
        {"Name", 100, "高一(1)班"},
        {"Name", 3, "高一"},           // size - 1 characters
        {"Name", 1, ""},
        {"Name", 0, ""},
        {"Supp", 3, "a"},              // the surrogate pair is never split
        {"Supp", 4, "a\xF0\xA0\x80\x80"},
        {"Missing", 100, "def"},
        {"Missing", 3, "de"},
    };
    // The section is passed in upper case, so every lookup here also checks case-insensitive
    // section matching.
    for (const auto& c : strs)
        EXPECT_EQ(GetProfileString(ini, "PRINT_CANSHU", c.key, "def", c.size), c.expected) << c.key << " " << c.size;
}

TEST(Profile, ResolvesTheFileNameIgnoringCase) {
    TempDir dir;
    Write(dir / "Course.ini", "[A]\nk=upper\n");
    EXPECT_EQ(GetProfileString(dir / "course.ini", "a", "K", ""), "upper");
    // Once a file with the exact name exists, it is read instead of the file whose name differs
    // only in case.
    Write(dir / "course.ini", "[A]\nk=lower\n");  // an exact match wins
    EXPECT_EQ(GetProfileString(dir / "course.ini", "a", "K", ""), "lower");
    // COURSE.INI matches neither file exactly, and the test expects Course.ini's value.
    EXPECT_EQ(GetProfileString(dir / "COURSE.INI", "a", "K", ""), "upper");

    TempDir other;
    Write(other / "Ado.ini", "[ADO]\nPath=x\n");
    // The write goes to the existing Ado.ini rather than creating ado.ini. The key line takes the
    // spelling passed in, while the section header keeps the file's spelling.
    ASSERT_TRUE(WriteProfileString(other / "ado.ini", "ado", "path", "y"));
    EXPECT_FALSE(fs::exists(other / "ado.ini"));
    EXPECT_EQ(Read(other / "Ado.ini"), "[ADO]\npath=y\n");
}

TEST(Profile, WritesInPlaceAndKeepsOtherLines) {
    TempDir dir;
    const fs::path ini = dir / "CourseSys.ini";
    // The comment line and the blank line are not touched by any write and must survive byte for
    // byte.
    Write(ini, "; colours\r\n[Zhuti]\r\nid=3\r\nname=blue\r\n\r\n[Btn]\r\ncolor=1\r\n");

    // ID replaces id on its own line with the new spelling. A new key in an existing section goes
    // after that section's last key and before the blank line, and a new section goes at the end
    // using the file's CRLF ends.
    ASSERT_TRUE(WriteProfileString(ini, "ZHUTI", "ID", "5"));
    ASSERT_TRUE(WriteProfileString(ini, "Zhuti", "size", ""));
    ASSERT_TRUE(WriteProfileString(ini, "Btn", "color", "-2"));
    ASSERT_TRUE(WriteProfileString(ini, "New", "k", "高一"));
    EXPECT_EQ(Read(ini),
              "; colours\r\n[Zhuti]\r\nID=5\r\nname=blue\r\nsize=\r\n\r\n[Btn]\r\ncolor=-2\r\n"
              "[New]\r\nk=高一\r\n");
    EXPECT_EQ(GetProfileInt(ini, "btn", "color", 0), -2);
    EXPECT_EQ(GetProfileString(ini, "Zhuti", "size", "d"), "");
    EXPECT_EQ(GetProfileString(ini, "new", "K", ""), "高一");
}

TEST(Profile, CreatesFilesAndHandlesLastLineWithoutEnd) {
    TempDir dir;
    const fs::path ini = dir / "Ado.ini";
    // A newly created file gets LF line ends, and the value is written as given, blanks and
    // multibyte text included.
    ASSERT_TRUE(WriteProfileString(ini, "ADO", "Path", "/home/a b/课程.qh"));
    ASSERT_TRUE(WriteProfileString(ini, "ADO", "Other", "1"));
    EXPECT_EQ(Read(ini), "[ADO]\nPath=/home/a b/课程.qh\nOther=1\n");

    // This last line has no line end. The append must end it first, or Path=x would be joined to
    // the new line.
    Write(ini, "[ADO]\nPath=x");
    ASSERT_TRUE(WriteProfileString(ini, "ADO", "More", "2"));
    EXPECT_EQ(Read(ini), "[ADO]\nPath=x\nMore=2\n");
    Write(ini, "[ADO]\nPath=x");
    ASSERT_TRUE(WriteProfileString(ini, "Z", "k", "v"));
    EXPECT_EQ(Read(ini), "[ADO]\nPath=x\n[Z]\nk=v\n");

    // Round trip of the int range.
    ASSERT_TRUE(WriteProfileString(ini, "N", "min", "-2147483648"));
    // This is the smallest int, so the parsed value must reach the lower bound without wrapping.
    EXPECT_EQ(GetProfileInt(ini, "N", "min", 0), INT32_MIN);
}

// Names are read trimmed, so a name written with outer blanks is the trimmed one: one
// line, the last value, readable under either spelling.
TEST(Profile, NamesWithOuterBlanksAreWrittenTrimmed) {
    TempDir dir;
    const fs::path ini = dir / "CourseSys.ini";
    // Both writes must land on the same trimmed line rather than adding a second k line.
    ASSERT_TRUE(WriteProfileString(ini, "s", " k", "1"));
    ASSERT_TRUE(WriteProfileString(ini, "s", " k", "2"));
    EXPECT_EQ(Read(ini), "[s]\nk=2\n");
    EXPECT_EQ(GetProfileString(ini, "s", " k", ""), "2");
    EXPECT_EQ(GetProfileString(ini, "s", "k", ""), "2");

    Write(ini, "");
    // The same holds for a section name: the header is written trimmed, and the second write finds
    // it.
    ASSERT_TRUE(WriteProfileString(ini, " s", "k", "1"));
    ASSERT_TRUE(WriteProfileString(ini, " s", "k", "2"));
    EXPECT_EQ(Read(ini), "[s]\nk=2\n");
    EXPECT_EQ(GetProfileString(ini, " s", "k", ""), "2");
    EXPECT_EQ(GetProfileString(ini, "s", "k", ""), "2");
}

// A last line ending in a lone CR keeps that CR in its value when a key is appended.
TEST(Profile, AppendingAfterALoneCrKeepsThePreviousValue) {
    TempDir dir;
    const fs::path ini = dir / "CourseSys.ini";
    Write(ini, "[s]\nx=1\r");
    // The expectation compares against the value read before the write, so it holds whatever the
    // reader makes of the trailing CR.
    const std::string before = GetProfileString(ini, "s", "x", "");
    ASSERT_TRUE(WriteProfileString(ini, "s", "y", "2"));
    EXPECT_EQ(GetProfileString(ini, "s", "x", ""), before);
    EXPECT_EQ(GetProfileString(ini, "s", "y", ""), "2");
    Write(ini, "[s]\nx=1\r");
    ASSERT_TRUE(WriteProfileString(ini, "t", "y", "2"));
    EXPECT_EQ(GetProfileString(ini, "s", "x", ""), before);
    EXPECT_EQ(GetProfileString(ini, "t", "y", ""), "2");
}

TEST(Profile, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    // No folder: nothing is created.
    EXPECT_FALSE(WriteProfileString(dir / "missing" / "a.ini", "S", "k", "v"));
    // A failed write must not create the missing folder either.
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // Texts that would break the line structure are refused.
    const fs::path ini = dir / "b.ini";
    Write(ini, "[S]\nk=old\n");
    // A value containing line breaks, a key containing '=' and a section containing ']' are each
    // refused, and the file keeps its old bytes.
    EXPECT_FALSE(WriteProfileString(ini, "S", "k", "a\r\n[T]\nx=1"));
    EXPECT_FALSE(WriteProfileString(ini, "S", "k=j", "v"));
    EXPECT_FALSE(WriteProfileString(ini, "S]", "k", "v"));
    EXPECT_EQ(Read(ini), "[S]\nk=old\n");
    // Only b.ini may remain in dir after the refused writes.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";

    // A file that cannot be written: the write fails, the file stays.
    const ReadOnlyCopy readOnly(ini, dir / "ro", "a.ini");
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    // The write is refused even though the text is valid, because the file itself cannot be
    // written.
    EXPECT_FALSE(WriteProfileString(readOnly.path(), "S", "k", "new"));
    EXPECT_EQ(Read(readOnly.path()), "[S]\nk=old\n");
}

}  // namespace
