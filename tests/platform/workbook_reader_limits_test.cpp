// The first-sheet reader's bounds on hostile packages: inflated size, cells' text, nesting,
// long names and markup, the work expat is given, and number formats judged once.
#include <dlfcn.h>
#include <expat.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/xml_parser.h"
#include "platform/workbook_reader_fixtures.h"
#include "support/child_process.h"
#include "support/process_memory.h"
#include "support/workbook_outcome.h"

// What the reader hands expat, counted on its way there. libexpat scans a token it has not
// seen the end of again from its start at each call (releases with reparse deferral have it
// turned off by the reader), so that the bytes a parser has been handed up to a call, summed
// over its calls, bound what it scans; for a part of one long token that bound is what it scans.
namespace {

struct ExpatFeed {
    bool counting = false;
    std::map<XML_Parser, std::uint64_t> live;  // bytes handed to each parser not yet freed
    std::uint64_t handed = 0;                  // to parsers freed
    std::uint64_t scanned = 0;                 // the bound, summed over every call
    std::set<XML_Parser> deferralOff;          // by the test's own switch (SwitchDeferral)
    int freed = 0;
    int callsDeferring = 0;  // that handed bytes to a parser the test's switch had not turned off

    void Parse(XML_Parser parser, int len) {
        if (!counting) return;
        scanned += live[parser] += static_cast<std::uint64_t>(std::max(len, 0));
        if (!deferralOff.contains(parser)) ++callsDeferring;
    }
    void Free(XML_Parser parser) {
        deferralOff.erase(parser);
        const auto it = live.find(parser);
        if (it == live.end()) return;
        handed += it->second;
        live.erase(it);
        ++freed;
    }
} g_expatFeed;

// A reparse deferral switch of the test's own, in place of the library's.
XML_Bool XMLCALL SwitchDeferral(XML_Parser parser, XML_Bool enabled) {
    if (enabled) g_expatFeed.deferralOff.erase(parser);
    else g_expatFeed.deferralOff.insert(parser);
    return XML_TRUE;
}

thread_local bool t_insideExpat = false;  // XML_Parse hands its bytes on to XML_ParseBuffer

template <typename Fn>
Fn RealExpat(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" XMLPARSEAPI(enum XML_Status) XML_Parse(XML_Parser parser, const char* s, int len, int isFinal) {
    static const auto real = RealExpat<enum XML_Status (*)(XML_Parser, const char*, int, int)>("XML_Parse");
    const bool outer = !t_insideExpat;
    if (outer) g_expatFeed.Parse(parser, len);
    t_insideExpat = true;
    const enum XML_Status status = real(parser, s, len, isFinal);
    t_insideExpat = !outer;
    return status;
}

extern "C" XMLPARSEAPI(enum XML_Status) XML_ParseBuffer(XML_Parser parser, int len, int isFinal) {
    static const auto real = RealExpat<enum XML_Status (*)(XML_Parser, int, int)>("XML_ParseBuffer");
    if (!t_insideExpat) g_expatFeed.Parse(parser, len);
    return real(parser, len, isFinal);
}

extern "C" XMLPARSEAPI(void) XML_ParserFree(XML_Parser parser) {
    static const auto real = RealExpat<void (*)(XML_Parser)>("XML_ParserFree");
    g_expatFeed.Free(parser);
    real(parser);
}

TEST_F(WorkbookReader, PartInflatingPastTheCapIsRefused) {
    std::string sheet = Sheet("");
    sheet.insert(sheet.find("<sheetData>"), std::string(kWorkbookPartInflateCap + 1024, ' '));
    EXPECT_NE(Fails(Package(sheet)).find("超过上限"), std::string::npos) << error_.systemText;
}

// A shared string counts in every cell that shows it: 200 cells showing one string of 20 MB
// (a file of a few KB) would hold 4 GB of text, and are refused by the bound on all cells'
// text. Read in a bounded child, so that a reader that copies without counting fails the
// test instead of exhausting its memory.
TEST_F(WorkbookReader, OneLongSharedStringCountsInEveryCellThatShowsIt) {
    std::string rows;
    for (int r = 1; r <= 200; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>0</v></c></row>";
    }
    WriteZip(path_, Package(Sheet(rows), "<si><t>" + std::string(std::size_t{20} << 20, 'a') + "</t></si>"));
    EXPECT_LT(std::filesystem::file_size(path_), std::uintmax_t{100} << 10);
    const std::vector<std::string> outcome = ReadOutcomeInChild(path_);
    ASSERT_EQ(outcome.size(), 2u) << testing::PrintToString(outcome);
    EXPECT_EQ(outcome[0], "refused");
    EXPECT_TRUE(outcome[1].ends_with(": 单元格中的文字过多")) << outcome[1];  // after the part, line and column
}

// Elements nested past a small depth end the parse of any part: thirty million in a sheet
// (90 MB inflated, under the bound of a part) took expat's stack of open elements to 4.4 GB.
// That sheet is read in a bounded child, so that a reader without the bound fails the test
// instead of exhausting it.
TEST_F(WorkbookReader, ElementsNestedTooDeeplyAreRefused) {
    const auto nest = [](std::size_t depth, bool closed) {
        std::string xml;
        xml.reserve(depth * (closed ? 7 : 3));
        for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
        for (std::size_t i = 0; closed && i < depth; ++i) xml += "</a>";
        return xml;
    };
    for (const char* part : {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                             "xl/styles.xml", "xl/worksheets/sheet1.xml"}) {
        SCOPED_TRACE(part);
        Parts p = Package(Sheet("<row><c><v>1</v></c></row>"), "<si><t>s</t></si>", "<cellXfs><xf/></cellXfs>");
        p[part].insert(p[part].rfind("</"), nest(1000, true));
        EXPECT_TRUE(Fails(p).ends_with(": 元素嵌套过深")) << error_.systemText;
    }

    std::string sheet = Sheet("");
    sheet.insert(sheet.find("<sheetData>"), nest(30'000'000, false));
    WriteZip(path_, Package(sheet));
    EXPECT_LT(std::filesystem::file_size(path_), std::uintmax_t{1} << 20);
    const std::vector<std::string> outcome = ReadOutcomeInChild(path_);
    ASSERT_EQ(outcome.size(), 2u) << testing::PrintToString(outcome);
    EXPECT_EQ(outcome[0], "refused");
    EXPECT_TRUE(outcome[1].ends_with(": 元素嵌套过深")) << outcome[1];
}

// A relationship's target is taken as far as the longest name a zip holds (65,535 bytes) and
// one byte past, and not copied whole on the way to a reason: a package of a 64 MB target
// took 340 MB. A target as long as markup may be takes, beyond what the same package takes
// with that value in an attribute the reader passes over, no more than a few such names.
TEST_F(WorkbookReader, ALongRelationshipTargetIsCutAtTheLongestName) {
    if (!kChildMemoryBounded) GTEST_SKIP() << "AddressSanitizer's shadow memory counts as resident";
    const std::string value(kWorkbookMaxXmlMarkupBytes - 1024, 'x');
    // The read's peak, above what the bounded child held when it began, in KiB.
    const auto grew = [&](const std::string& relationship) {
        Parts p = Package(Sheet(""));
        p["xl/_rels/workbook.xml.rels"] = Rels(relationship);
        WriteZip(path_, p);
        return std::stoll(RunInChild([&] {
            // Large blocks mapped and unmapped whatever the parent's allocations did before,
            // so that the peak is what the read holds at once.
            mallopt(M_MMAP_THRESHOLD, 1 << 17);
            ResetPeakMemory();
            const double before = StatusMb("VmRSS:");
            WorkbookError error;
            ReadFirstSheet(path_, &error);
            return FormatInt(static_cast<long long>((PeakMemoryMb() - before) * 1024));
        }));
    };
    const long long passedOver = grew("<Relationship Id=\"rId1\" Type=\"" + std::string(kRelNs) +
                                      "/worksheet\" Target=\"worksheets/sheet1.xml\" Note=\"" + value + "\"/>");
    const long long target = grew(Rel("rId1", "worksheet", value));
    EXPECT_LT(target - passedOver, 1024) << target << " KiB against " << passedOver << " KiB";
}

// A part's markup (a tag with its attributes, a comment) costs expat work in proportion to its
// size: handed in pieces of 64 KiB, an attribute's 3 MB were scanned again at each, 25 times
// its size in all (a 99 MB one, 73 s). Markup as long as kWorkbookMaxXmlMarkupBytes is read;
// longer markup is refused as soon as expat holds that many of its bytes, before the rest of
// its part is inflated.
TEST_F(WorkbookReader, LongMarkupIsScannedAFewTimesAndRefusedPastItsBound) {
    // A sheet whose data follow markup of `length` bytes: the root's start tag, or a comment.
    const auto withMarkup = [](bool comment, std::size_t length) {
        const std::string root = std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kMainNs + "\"";
        const std::string data = "<sheetData><row><c r=\"A1\"><v>7</v></c></row></sheetData></worksheet>";
        if (comment) return root + "><!--" + std::string(length - 7, 'x') + "-->" + data;
        const std::size_t tag = root.size() - root.find("<worksheet");
        return root + " long=\"" + std::string(length - tag - 9, 'x') + "\">" + data;
    };
    const auto read = [&](const std::string& sheet) {
        WriteZip(path_, Package(sheet));
        g_expatFeed = ExpatFeed{};
        g_expatFeed.counting = true;
        std::optional<WorkbookSheet> s = ReadFirstSheet(path_, &error_);
        const ExpatFeed feed = std::exchange(g_expatFeed, ExpatFeed{});
        EXPECT_TRUE(feed.live.empty());
        return std::pair{std::move(s), feed};
    };
    for (const bool comment : {false, true}) {
        SCOPED_TRACE(comment ? "a comment" : "a start tag");
        const std::string longest = withMarkup(comment, kWorkbookMaxXmlMarkupBytes);
        const auto [sheet, feed] = read(longest);
        ASSERT_TRUE(sheet) << WorkbookErrorText(error_);
        EXPECT_EQ(sheet->at(1, 1).Get<double>(), 7.0);
        EXPECT_GE(feed.handed, longest.size());
        EXPECT_LT(feed.scanned, 5 * feed.handed);

        for (const std::uint64_t length : {kWorkbookMaxXmlMarkupBytes + 1, std::uint64_t{64} << 20}) {
            SCOPED_TRACE(length);
            const auto [refused, fed] = read(withMarkup(comment, length));
            EXPECT_FALSE(refused);
            EXPECT_TRUE(error_.systemText.ends_with(": 标记过长")) << Utf8Left(error_.systemText, 200);
            // The other parts, what stands before the markup and the bound's worth of it.
            EXPECT_LT(fed.handed, kWorkbookMaxXmlMarkupBytes + 4096);
        }
    }
}

namespace {

// Whether `parser` (freed here) holds back a start tag whose end it was handed: expat's
// reparse deferral. The tag comes in two pieces, the second of two bytes.
bool HoldsBackATagsEnd(XML_Parser parser) {
    bool started = false;
    XML_SetUserData(parser, &started);
    XML_SetStartElementHandler(parser, [](void* ud, const XML_Char*, const XML_Char**) {
        *static_cast<bool*>(ud) = true;
    });
    const std::string head = "<r a='" + std::string(4096, 'x');
    for (const std::string_view piece : {std::string_view(head), std::string_view("'>")}) {
        void* buffer = XML_GetBuffer(parser, static_cast<int>(piece.size()));
        EXPECT_NE(buffer, nullptr);
        if (!buffer) break;
        std::memcpy(buffer, piece.data(), piece.size());
        EXPECT_EQ(XML_ParseBuffer(parser, static_cast<int>(piece.size()), XML_FALSE), XML_STATUS_OK);
    }
    XML_ParserFree(parser);
    return !started;
}

}  // namespace

// Whether expat defers is told by the library the program runs with, not the one it was built
// against (Debian 12 backported the deferral into its 2.5.0, so no version number tells), and
// every parser of a read has it turned off before its first piece. Both ways of the reader are
// taken on any machine, with a switch of the test's own in place of the library's and with none.
TEST_F(WorkbookReader, ReparseDeferralIsTurnedOffWhereTheLoadedExpatHasIt) {
    const bool has = dlsym(RTLD_DEFAULT, "XML_SetReparseDeferralEnabled") != nullptr;
    EXPECT_EQ(ExpatHasReparseDeferral(), has);
    EXPECT_EQ(HoldsBackATagsEnd(XML_ParserCreate(nullptr)), has);
    EXPECT_FALSE(HoldsBackATagsEnd(CreateXmlParserNS('\x01')));

    WriteZip(path_,
             Package(Sheet("<row><c t=\"s\"><v>0</v></c></row>"), "<si><t>语文</t></si>", "<cellXfs><xf/></cellXfs>"));
    for (const ReparseDeferralSwitch off : {&SwitchDeferral, ReparseDeferralSwitch(nullptr)}) {
        SCOPED_TRACE(off ? "a switch" : "none");
        g_expatFeed = ExpatFeed{};
        g_expatFeed.counting = true;
        SetReparseDeferralSwitchForTesting(off);
        const std::optional<WorkbookSheet> sheet = ReadFirstSheet(path_, &error_);
        SetReparseDeferralSwitchForTesting(std::nullopt);
        const ExpatFeed feed = std::exchange(g_expatFeed, ExpatFeed{});
        ASSERT_TRUE(sheet) << WorkbookErrorText(error_);
        EXPECT_EQ(Text(*sheet, 1, 1), "语文");
        EXPECT_GT(feed.freed, 1) << "a parser for each part";
        EXPECT_EQ(feed.callsDeferring == 0, off != nullptr) << feed.callsDeferring;
    }
}

// One long number format named by a million cell formats (the most a workbook may have) is
// judged once, over its whole code: judged for each cell format, a code of 10 KiB took 20 s.
// A date part past the code's 255th character (LibreOffice and openpyxl write such codes)
// makes it a date's.
TEST_F(WorkbookReader, EachNumberFormatIsJudgedOnce) {
    std::string styles = "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd" +
                         std::string(10 << 10, '0') + "\"/><numFmt numFmtId=\"165\" formatCode=\"" +
                         std::string(10 << 10, '0') + "yyyy\"/></numFmts><cellXfs><xf numFmtId=\"165\"/>";
    for (int i = 1; i < 1'000'000; ++i) styles += "<xf numFmtId=\"164\"/>";
    styles += "</cellXfs>";
    std::size_t judged = 0, longest = 0;
    SetFormatJudgedHookForTesting([&](std::string_view code) {
        ++judged;
        longest = std::max(longest, Utf8Length(code));
    });
    const std::optional<WorkbookSheet> read = Read(Package(
        Sheet("<row><c s=\"0\"><v>45356</v></c><c s=\"1\"><v>45356</v></c><c s=\"999999\"><v>45356</v></c></row>"),
        "", styles));
    SetFormatJudgedHookForTesting(nullptr);
    ASSERT_TRUE(read) << WorkbookErrorText(error_);
    EXPECT_EQ(judged, 2u);
    EXPECT_EQ(longest, (10u << 10) + 10);
    EXPECT_TRUE(read->at(1, 1).Is<DateTime>());  // its "yyyy" after 10 KiB
    EXPECT_TRUE(read->at(1, 2).Is<DateTime>());
    EXPECT_TRUE(read->at(1, 3).Is<DateTime>());
    if (read->at(1, 3).Is<DateTime>()) {
        EXPECT_EQ(read->at(1, 3).Get<DateTime>(), DateTime::FromFields(2024, 3, 5));
    }
}
