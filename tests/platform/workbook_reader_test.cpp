// The first-sheet reader on small hand-written packages and on hostile files.
#include <dlfcn.h>
#include <expat.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/xml_parser.h"
#include "support/child_process.h"
#include "support/encrypted_package.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/non_regular_files.h"
#include "support/process_memory.h"
#include "support/temp_dir.h"
#include "support/workbook_outcome.h"
#include "support/xls_file_builder.h"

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

namespace {

const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

using Parts = std::map<std::string, std::string>;

void WriteZip(const std::string& path, const Parts& parts) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        ASSERT_GE(idx, 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1);
    }
    ASSERT_EQ(zip_close(z), 0);
}

std::string Rels(const std::string& body) {
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           body + "</Relationships>";
}

std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + std::string(kRelNs) + "/" + type + "\" Target=\"" + target +
           "\"/>";
}

std::string Sheet(const std::string& data) {
    return std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kMainNs + "\"><sheetData>" + data +
           "</sheetData></worksheet>";
}

// A package with one worksheet "xl/worksheets/sheet1.xml" and the given extras.
Parts Package(const std::string& sheetXml, const std::string& sharedStrings = "", const std::string& styles = "",
              const std::string& workbookPr = "") {
    Parts p;
    p["_rels/.rels"] = Rels(
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/>");
    p["xl/workbook.xml"] = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" +
                           kRelNs + "\">" + workbookPr +
                           "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    std::string rels = Rel("rId1", "worksheet", "worksheets/sheet1.xml");
    if (!sharedStrings.empty()) {
        rels += Rel("rId2", "sharedStrings", "sharedStrings.xml");
        p["xl/sharedStrings.xml"] = std::string("<sst xmlns=\"") + kMainNs + "\">" + sharedStrings + "</sst>";
    }
    if (!styles.empty()) {
        rels += Rel("rId3", "styles", "/xl/styles.xml");
        p["xl/styles.xml"] = std::string("<styleSheet xmlns=\"") + kMainNs + "\">" + styles + "</styleSheet>";
    }
    p["xl/_rels/workbook.xml.rels"] = Rels(rels);
    p["xl/worksheets/sheet1.xml"] = sheetXml;
    return p;
}

class WorkbookReader : public testing::Test {
protected:
    std::optional<WorkbookSheet> Read(const Parts& parts) {
        WriteZip(path_, parts);
        return ReadFirstSheet(path_, &error_);
    }
    // Reads a package that must fail; returns the error's system text.
    std::string Fails(const Parts& parts) {
        auto sheet = Read(parts);
        EXPECT_FALSE(sheet);
        EXPECT_EQ(error_.source, "读取工作簿");
        EXPECT_EQ(error_.refusal, WorkbookRefusal::None);
        return error_.systemText;
    }
    std::string Text(const WorkbookSheet& s, int r, int c) {
        const CellValue v = s.at(r, c);
        return v.Is<std::string>() ? v.Get<std::string>() : "<not text>";
    }

    TempDir dir_;
    std::string path_ = (dir_ / "in.xlsx").string();
    WorkbookError error_;
};

}  // namespace

TEST_F(WorkbookReader, CellKindsAndStrings) {
    const std::string sst =
        "<si><t>plain</t></si>"
        "<si><r><t>语</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">文 </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>ゴ</t></rPh></si>"
        "<si><t>a_x000D_\nb _x005F_x000D_ _xD800_ _x12G4_ _xD83D__xDE00_</t></si>";
    auto s = Read(Package(Sheet("<row r=\"1\">"
                                "<c r=\"A1\" t=\"s\"><v>0</v></c>"
                                "<c r=\"B1\" t=\"s\"><v>1</v></c>"
                                "<c r=\"C1\" t=\"s\"><v>2</v></c>"
                                "<c r=\"D1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
                                "<c r=\"E1\" t=\"str\"><f>A1</f><v>formula</v></c>"
                                "<c r=\"F1\" t=\"b\"><v>1</v></c>"
                                "<c r=\"G1\" t=\"e\"><v>#N/A</v></c>"
                                "<c r=\"H1\"><f>1+1</f></c>"
                                "<c r=\"I1\"><v> 12.5 </v></c>"
                                "<c r=\"J1\" t=\"d\"><v>2024-03-05T08:30:00</v></c>"
                                "<c r=\"K1\" t=\"d\"><v>soon</v></c>"
                                "</row>"
                                "<row><c><v>1</v></c><c/><c><v>3</v></c></row>"),
                          sst));
    ASSERT_TRUE(s) << WorkbookErrorText(error_);
    EXPECT_EQ(s->rowCount(), 2);
    EXPECT_EQ(s->colCount(), 11);
    EXPECT_EQ(Text(*s, 1, 1), "plain");
    EXPECT_EQ(Text(*s, 1, 2), "语文 ");
    EXPECT_EQ(Text(*s, 1, 3), "a\r\nb _x000D_ \uFFFD _x12G4_ 😀");
    EXPECT_EQ(Text(*s, 1, 4), "inline");
    EXPECT_EQ(Text(*s, 1, 5), "formula");
    EXPECT_EQ(s->at(1, 6).Get<bool>(), true);
    EXPECT_EQ(s->at(1, 7).Get<CellValue::Error>().code, "#N/A");
    EXPECT_TRUE(s->at(1, 8).IsNull());
    EXPECT_EQ(s->at(1, 9).Get<double>(), 12.5);
    EXPECT_EQ(s->at(1, 10).Get<DateTime>(), DateTime::FromFields(2024, 3, 5, 8, 30, 0));
    EXPECT_EQ(Text(*s, 1, 11), "soon");
    // Cells without r follow on from the row before and the cell before.
    EXPECT_EQ(s->at(2, 1).Get<double>(), 1.0);
    EXPECT_TRUE(s->at(2, 2).IsNull());
    EXPECT_EQ(s->at(2, 3).Get<double>(), 3.0);
    EXPECT_TRUE(s->at(0, 1).IsNull());
    EXPECT_TRUE(s->at(3, 1).IsNull());
}

// The used range is the bounding box of the cells that hold a value. Cells without one (a
// formatted empty cell, which Gnumeric, openpyxl and Excel store out to the sheet's last row
// and column; a formula without its result) are read but leave it as it is.
TEST_F(WorkbookReader, UsedRangeIsTheBoundingBoxOfCellsWithValues) {
    auto s = Read(Package(Sheet(
        "<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"XFD1\" s=\"1\"/></row>"
        "<row r=\"3\"><c r=\"C3\"><v>1</v></c><c r=\"D3\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"E3\" s=\"1\"/></row>"
        "<row r=\"4\"><c r=\"B4\" t=\"inlineStr\"/><c r=\"D4\"><v>2</v></c><c r=\"F4\"><f>1+1</f></c></row>"
        "<row r=\"1048576\"><c r=\"A1048576\" s=\"1\"/><c r=\"XFD1048576\" s=\"1\"/></row>")));
    ASSERT_TRUE(s) << WorkbookErrorText(error_);
    EXPECT_EQ(s->originRow(), 3);
    EXPECT_EQ(s->originCol(), 3);
    EXPECT_EQ(s->rowCount(), 2);
    EXPECT_EQ(s->colCount(), 2);
    EXPECT_EQ(s->at(1, 1).Get<double>(), 1.0);
    EXPECT_EQ(Text(*s, 1, 2), "x");
    EXPECT_TRUE(s->at(2, 1).IsNull());
    EXPECT_EQ(s->at(2, 2).Get<double>(), 2.0);
    EXPECT_EQ(s->storedCells(), 3u);

    auto empty = Read(Package(Sheet("")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->originRow(), 1);
    EXPECT_EQ(empty->originCol(), 1);
    EXPECT_EQ(empty->rowCount(), 1);
    EXPECT_EQ(empty->colCount(), 1);
    EXPECT_TRUE(empty->at(1, 1).IsNull());
}

// A merged block is known by its top-left cell, where its value stands, as the last column it
// spans; one named amiss is passed over, since it holds no value.
TEST_F(WorkbookReader, AMergedBlockIsKnownWhereItsValueStands) {
    auto s = Read(Package(std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kMainNs +
                          "\"><sheetData><row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>标题</t></is></c></row>"
                          "<row r=\"3\"><c r=\"B3\"><v>1</v></c><c r=\"C3\"><v>2</v></c></row></sheetData>"
                          "<mergeCells count=\"5\"><mergeCell ref=\"B2:E2\"/><mergeCell ref=\"B3:B5\"/>"
                          "<mergeCell ref=\"C3\"/><mergeCell ref=\"C3:?\"/><mergeCell ref=\"G9:H9\"/></mergeCells>"
                          "</worksheet>"));
    ASSERT_TRUE(s) << WorkbookErrorText(error_);
    EXPECT_EQ(s->originRow(), 2);
    EXPECT_EQ(s->originCol(), 2);
    EXPECT_EQ(s->mergedTo(1, 1), 4);  // B2:E2
    EXPECT_EQ(s->mergedTo(2, 1), 1);  // rows only
    EXPECT_EQ(s->mergedTo(2, 2), 2);  // named amiss
    EXPECT_EQ(s->mergedTo(1, 2), 2);  // no block
    EXPECT_EQ(s->mergedTo(8, 6), 7);  // past the values
}

// The bounds are on what a sheet holds, not on the box around it: a few values far apart (a
// stray entry far below a table) are read, and walking the rows and columns that hold a value
// passes over the empty ones between them.
TEST_F(WorkbookReader, AFewValuesFarApartAreRead) {
    const auto cell = [](const std::string& ref, const std::string& value) {
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
    };
    std::string spread;  // 64 numbers from D10 on to DZ32770
    for (int i = 0; i < 64; ++i)
        spread += "<row r=\"" + std::to_string(10 + i * 520) + "\"><c r=\"" + CellName(10 + i * 520, 4 + i * 2) +
                  "\"><v>" + std::to_string(i) + "</v></c></row>";
    struct Case {
        const char* name;
        std::string sheet;
        int rows, cols;
        std::vector<std::pair<int, int>> held;  // in row order, then column order
    } cases[] = {
        {"A1 to IV65536",
         "<row r=\"1\">" + cell("A1", "a") + cell("B1", "b") + "</row><row r=\"65536\">" + cell("IU65536", "c") +
             cell("IV65536", "d") + "</row>",
         65536, 256, {{1, 1}, {1, 2}, {65536, 255}, {65536, 256}}},
        {"A1 to XFD1048576",
         "<row r=\"1\">" + cell("A1", "a") + "</row><row r=\"1048576\">" + cell("XFD1048576", "z") + "</row>", 1048576,
         16384, {{1, 1}, {1048576, 16384}}},
        {"64 numbers to row 32,770", spread, 32761, 127, {}},
    };
    for (int i = 0; i < 64; ++i) cases[2].held.emplace_back(1 + i * 520, 1 + i * 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WorkbookSheet> s = Read(Package(Sheet(c.sheet)));
        ASSERT_TRUE(s) << WorkbookErrorText(error_);
        EXPECT_EQ(s->rowCount(), c.rows);
        EXPECT_EQ(s->colCount(), c.cols);
        EXPECT_EQ(s->storedCells(), c.held.size());
        std::vector<std::pair<int, int>> walked;
        for (int r = s->nextRow(1); r <= s->rowCount(); r = s->nextRow(r + 1))
            for (int col = s->nextCol(r, 1); col <= s->colCount(); col = s->nextCol(r, col + 1)) {
                walked.emplace_back(r, col);
                EXPECT_FALSE(s->at(r, col).IsNull());
            }
        EXPECT_EQ(walked, c.held);
        // Past the range, never a row or column before the one asked for: a walk always moves on.
        EXPECT_EQ(s->nextRow(c.rows + 1), c.rows + 1);
        EXPECT_EQ(s->nextRow(c.rows + 5), c.rows + 5);
        EXPECT_EQ(s->nextCol(2, 1), c.cols + 1);  // row 2 holds nothing
        EXPECT_EQ(s->nextCol(1, c.cols + 5), c.cols + 5);
        EXPECT_EQ(s->nextCol(c.rows + 5, c.cols + 5), c.cols + 5);
    }
}

TEST_F(WorkbookReader, DateFormats) {
    const std::string styles =
        "<numFmts count=\"5\">"
        "<numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"0.00&quot;d&quot;\"/>"
        "<numFmt numFmtId=\"167\" formatCode=\"[Red]#,##0\"/>"
        "<numFmt numFmtId=\"168\" formatCode=\"@\"/>"
        "</numFmts>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs>"
        "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"31\"/><xf numFmtId=\"164\"/>"
        "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/><xf numFmtId=\"168\"/>"
        "<xf numFmtId=\"2\"/>"
        "</cellXfs>";
    std::string row = "<row r=\"1\">";
    const char* values[] = {"45356", "45356.5", "45356", "45356", "1.25", "2", "3", "4", "5", "60", "59"};
    const int styleOf[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 1};
    for (int i = 0; i < 11; ++i)
        row += "<c s=\"" + std::to_string(styleOf[i]) + "\"><v>" + values[i] + "</v></c>";
    row += "</row>";
    auto s = Read(Package(Sheet(row), "", styles));
    ASSERT_TRUE(s) << WorkbookErrorText(error_);
    EXPECT_EQ(s->at(1, 1).Get<double>(), 45356.0);
    EXPECT_EQ(s->at(1, 2).Get<DateTime>(), DateTime::FromFields(2024, 3, 5, 12, 0, 0));
    EXPECT_EQ(s->at(1, 3).Get<DateTime>(), DateTime::FromFields(2024, 3, 5));
    EXPECT_EQ(s->at(1, 4).Get<DateTime>(), DateTime::FromFields(2024, 3, 5));
    EXPECT_TRUE(s->at(1, 5).Is<DateTime>());  // elapsed hours
    for (int c = 6; c <= 9; ++c) EXPECT_TRUE(s->at(1, c).Is<double>()) << c;
    EXPECT_EQ(s->at(1, 10).Get<DateTime>(), DateTime::FromFields(1900, 2, 28));
    EXPECT_EQ(s->at(1, 11).Get<DateTime>(), DateTime::FromFields(1900, 2, 28));

    auto s1904 = Read(Package(Sheet("<row r=\"1\"><c s=\"1\"><v>0</v></c></row>"), "", styles,
                              "<workbookPr date1904=\"1\"/>"));
    ASSERT_TRUE(s1904);
    EXPECT_EQ(s1904->at(1, 1).Get<DateTime>(), DateTime::FromFields(1904, 1, 1));

    EXPECT_FALSE(IsDateFormatCode("General"));
    EXPECT_FALSE(IsDateFormatCode("\\d0"));
    EXPECT_TRUE(IsDateFormatCode("[$-804]hh:mm AM/PM"));
    EXPECT_TRUE(IsDateFormatCode("[ss]"));
}

// The date system is the one the SpreadsheetML workbook properties give (transitional or
// strict): Excel 2013 and later write x15:workbookPr into nearly every workbook, Mac Excel
// x14:workbookPr, each among the extensions after the sheets and neither with a date system.
TEST_F(WorkbookReader, TheDateSystemIsTheWorkbookPropertiesOwn) {
    const std::string x14 =
        "<extLst><ext uri=\"{7523E5D3-25F3-A5E0-1632-64F254C22452}\" "
        "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\">"
        "<x14:workbookPr defaultImageDpi=\"220\"/></ext></extLst>";
    const std::string x15 =
        "<extLst><ext uri=\"{140A7094-0E35-4892-8432-C4D2E57EDEB5}\" "
        "xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\">"
        "<x15:workbookPr chartTrackingRefBase=\"1\"/></ext></extLst>";
    const DateTime in1900 = DateTime::FromFields(2024, 9, 1);
    const DateTime in1904 = DateTime::FromFields(2028, 9, 2);
    struct Case {
        const char* name;
        std::string properties;
        std::string extension;
        bool strict;
        DateTime date;
    } cases[] = {
        {"1900", "", "", false, in1900},
        {"1900, x14", "<workbookPr/>", x14, false, in1900},
        {"1900, x15", "<workbookPr date1904=\"0\"/>", x15, false, in1900},
        {"1904", "<workbookPr date1904=\"1\"/>", "", false, in1904},
        {"1904, x14", "<workbookPr date1904=\"1\"/>", x14, false, in1904},
        {"1904, x15", "<workbookPr date1904=\"true\"/>", x15, false, in1904},
        {"1904, strict, x15", "<workbookPr date1904=\"1\"/>", x15, true, in1904},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts p = Package(Sheet("<row><c r=\"A1\" s=\"1\"><v>45536</v></c></row>"), "",
                          "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>", c.properties);
        std::string& workbook = p["xl/workbook.xml"];
        workbook.insert(workbook.rfind("</workbook>"), c.extension);
        if (c.strict)
            workbook.replace(workbook.find(kMainNs), std::strlen(kMainNs), "http://purl.oclc.org/ooxml/spreadsheetml/main");
        const std::optional<WorkbookSheet> s = Read(p);
        ASSERT_TRUE(s) << WorkbookErrorText(error_);
        EXPECT_EQ(s->at(1, 1).Get<DateTime>(), c.date);
    }
}

// A cell without a style, or with an empty one (some writers write s=""), has style 0, here a
// date's; a style that is no index is refused with its cell.
TEST_F(WorkbookReader, ACellWithoutAStyleOrWithAnEmptyOneHasStyleZero) {
    const std::string styles = "<cellXfs><xf numFmtId=\"14\"/><xf numFmtId=\"0\"/></cellXfs>";
    const std::string date = "date";
    struct Case {
        const char* style;
        std::string outcome;  // "date", "number" or the reason
    } cases[] = {
        {"", date},
        {" s=\"\"", date},
        {" s=\"0\"", date},
        {" s=\"1\"", "number"},
        {" s=\"x\"", "单元格A1的格式无效: x"},
        {" s=\"-1\"", "单元格A1的格式无效: -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const std::optional<WorkbookSheet> s =
            Read(Package(Sheet(std::string("<row><c r=\"A1\"") + c.style + "><v>45536</v></c></row>"), "", styles));
        const std::string got = !s                           ? error_.systemText.substr(error_.systemText.find("单元格"))
                                : s->at(1, 1).Is<DateTime>() ? date
                                                             : "number";
        EXPECT_EQ(got, c.outcome);
    }
}

// A number format defined twice is its later definition; a conditional format's number format
// (in its dxf, after the cells' formats) defines none of the cells'.
TEST_F(WorkbookReader, ANumberFormatIsItsLaterDefinition) {
    const std::string styles =
        "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
        "<numFmt numFmtId=\"164\" formatCode=\"0.00\"/><numFmt numFmtId=\"165\" formatCode=\"0.00\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs>"
        "<dxfs><dxf><numFmt numFmtId=\"165\" formatCode=\"0.00\"/></dxf></dxfs>";
    const std::optional<WorkbookSheet> s =
        Read(Package(Sheet("<row><c s=\"1\"><v>45536</v></c><c s=\"2\"><v>45536</v></c></row>"), "", styles));
    ASSERT_TRUE(s) << WorkbookErrorText(error_);
    EXPECT_TRUE(s->at(1, 1).Is<double>());
    EXPECT_TRUE(s->at(1, 2).Is<DateTime>());
}

TEST_F(WorkbookReader, PackageVariants) {
    // A prefixed main namespace.
    auto prefixed = Read(Package(std::string("<x:worksheet xmlns:x=\"") + kMainNs +
                                 "\"><x:sheetData><x:row r=\"2\"><x:c r=\"B2\" t=\"inlineStr\"><x:is><x:t>p</x:t>"
                                 "</x:is></x:c></x:row></x:sheetData></x:worksheet>"));
    ASSERT_TRUE(prefixed) << WorkbookErrorText(error_);
    EXPECT_EQ(prefixed->originRow(), 2);
    EXPECT_EQ(Text(*prefixed, 1, 1), "p");

    // A chart sheet first, then the worksheet under another part name with an absolute target.
    Parts p = Package(Sheet(""));
    p.erase("xl/worksheets/sheet1.xml");
    p["xl/workbook.xml"] = std::string("<workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs +
                           "\"><sheets><sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId9\"/>"
                           "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId4\"/></sheets></workbook>";
    p["xl/_rels/workbook.xml.rels"] =
        Rels(Rel("rId9", "chartsheet", "chartsheets/sheet1.xml") + Rel("rId4", "worksheet", "/xl/data/grid7.xml"));
    p["xl/chartsheets/sheet1.xml"] = "<chartsheet/>";
    p["xl/data/grid7.xml"] = Sheet("<row r=\"1\"><c r=\"A1\"><v>42</v></c></row>");
    auto moved = Read(p);
    ASSERT_TRUE(moved) << WorkbookErrorText(error_);
    EXPECT_EQ(moved->at(1, 1).Get<double>(), 42.0);
}

// Some Windows tools name entries with `\` for `/` ("xl\workbook.xml"): such a name is the
// part's. Of two entries that name one part, in whatever form and case, the first is read.
TEST_F(WorkbookReader, AnEntryNamedWithBackslashesIsThePart) {
    const auto withBackslashes = [](std::string name) {
        std::replace(name.begin(), name.end(), '/', '\\');
        return name;
    };
    const std::string first = Sheet("<row><c r=\"A1\"><v>1</v></c></row>");
    const std::string second = Sheet("<row><c r=\"A1\"><v>2</v></c></row>");
    const std::string sheetPart = "xl/worksheets/sheet1.xml";
    struct Case {
        const char* name;
        std::function<void(Parts&)> rename;
        double read;
    } cases[] = {
        {"every name",
         [&](Parts& p) {
             Parts renamed;
             for (auto& [name, data] : p) renamed[withBackslashes(name)] = std::move(data);
             p = std::move(renamed);
         },
         1},
        {"the sheet's name", [&](Parts& p) { p[withBackslashes(sheetPart)] = p.extract(sheetPart).mapped(); }, 1},
        {"the sheet's, after the sheet", [&](Parts& p) { p[withBackslashes(sheetPart)] = second; }, 1},
        {"the sheet's, before the sheet", [&](Parts& p) { p["XL\\worksheets\\sheet1.xml"] = second; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts p = Package(first);
        c.rename(p);
        const std::optional<WorkbookSheet> s = Read(p);
        ASSERT_TRUE(s) << WorkbookErrorText(error_);
        EXPECT_EQ(s->at(1, 1).Get<double>(), c.read);
    }
}

TEST_F(WorkbookReader, DamagedPackagesEndInAnError) {
    struct Case {
        const char* name;
        std::string sheet;
        const char* expect;  // part of the system text
    } cases[] = {
        {"bad shared index", "<row><c t=\"s\"><v>1</v></c></row>", "共享字符串索引无效"},
        {"negative shared index", "<row><c t=\"s\"><v>-1</v></c></row>", "共享字符串索引无效"},
        {"text shared index", "<row><c t=\"s\"><v>x</v></c></row>", "共享字符串索引无效"},
        {"malformed ref", "<row><c r=\"1A\"><v>1</v></c></row>", "单元格引用无效"},
        {"column past XFD", "<row><c r=\"XFE1\"><v>1</v></c></row>", "单元格引用无效"},
        {"row past the last", "<row><c r=\"A1048577\"><v>1</v></c></row>", "单元格引用无效"},
        {"row zero", "<row><c r=\"A0\"><v>1</v></c></row>", "单元格引用无效"},
        {"bad number", "<row><c><v>1,5</v></c></row>", "数值无效"},
        {"unclosed", "<row><c><v>1</v></row>", "sheet1.xml 第1行"},
        {"entity bomb",
         "</sheetData></worksheet>",  // replaced below
         "DOCTYPE"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xml = Sheet(c.sheet);
        if (std::string(c.name) == "entity bomb")
            xml = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
                  "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><worksheet><sheetData><row><c t=\"inlineStr\">"
                  "<is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
        EXPECT_NE(Fails(Package(xml, "<si><t>only</t></si>")).find(c.expect), std::string::npos)
            << error_.systemText;
    }

    // The relationship names a sheet part that is not there.
    Parts missing = Package(Sheet(""));
    missing.erase("xl/worksheets/sheet1.xml");
    Fails(missing);
    EXPECT_NE(error_.description.find("xl/worksheets/sheet1.xml"), std::string::npos);
}

// A reason quotes a value taken from the file by its first characters only, after the cell
// it stands in where there is one: a value of a megabyte quoted whole gives a message of a
// megabyte, and laying that out freezes the window for minutes.
TEST_F(WorkbookReader, AReasonQuotesTheFirstCharactersOfAValueOnly) {
    std::string value;
    for (int i = 0; i < (1 << 20) / 3; ++i) value += "值";  // cut anywhere but at a character, it is no UTF-8
    const std::string quoted = Utf8Left(value, kReasonQuoteChars) + "…";
    struct Case {
        const char* sheet;  // "V" stands for the value
        const char* says;
    } cases[] = {
        {"<row r=\"V\"/>", "行号无效: "},
        {"<row><c r=\"V\"><v>1</v></c></row>", "单元格引用无效: "},
        {"<row><c r=\"B2\" s=\"V\"><v>1</v></c></row>", "单元格B2的格式无效: "},
        {"<row><c r=\"B2\" t=\"V\"><v>1</v></c></row>", "单元格B2的类型无效: "},
        {"<row><c r=\"B2\" t=\"s\"><v>V</v></c></row>", "单元格B2的共享字符串索引无效: "},
        {"<row><c r=\"B2\" t=\"b\"><v>V</v></c></row>", "单元格B2的逻辑值无效: "},
        {"<row><c r=\"B2\"><v>V</v></c></row>", "单元格B2的数值无效: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        std::string sheet = c.sheet;
        sheet.replace(sheet.find('V'), 1, value);
        EXPECT_TRUE(Fails(Package(Sheet(sheet))).ends_with(c.says + quoted)) << Utf8Left(error_.systemText, 200);
        EXPECT_LT(Utf8Length(WorkbookErrorText(error_)), Utf8Length(path_) + 160);
    }

    // A relationship that names a part the package does not hold.
    Parts p = Package(Sheet(""));
    p["xl/_rels/workbook.xml.rels"] = Rels(Rel("rId1", "worksheet", value));
    Fails(p);
    EXPECT_TRUE(error_.description.starts_with("找不到部件 " + Utf8Left("xl/" + value, kReasonQuoteChars) + "…:"))
        << Utf8Left(error_.description, 200);
    EXPECT_LT(Utf8Length(WorkbookErrorText(error_)), Utf8Length(path_) + 160);

    // A part of a name as long as a zip holds, whose XML is broken.
    const std::string name = "xl/" + std::string(60'000, 'y');
    p = Package(Sheet(""));
    p["xl/_rels/workbook.xml.rels"] = Rels(Rel("rId1", "worksheet", "/" + name));
    p[name] = "<worksheet";
    EXPECT_TRUE(Fails(p).starts_with(Utf8Left(name, kReasonQuoteChars) + "… 第1行")) << Utf8Left(error_.systemText, 200);
    EXPECT_LT(Utf8Length(WorkbookErrorText(error_)), Utf8Length(path_) + 160);
}

// Excel saves some workbooks encrypted under its built-in password and opens them without
// asking: such a package reads as its clear twin, in each scheme (a package of several of the
// Agile scheme's segments, the last one short); under any other password it is refused as
// encrypted.
TEST_F(WorkbookReader, APackageUnderExcelsBuiltInPasswordReadsAsItsClearTwin) {
    Parts p = Package(Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>2.5</v></c></row>"
                            "<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>乙</t></is></c></row>"),
                      "<si><t>甲</t></si>");
    p["xl/media/noise.bin"] = NoiseBytes(10'000, 1);  // stored as it is, whatever the compression
    WriteZip(path_, p);
    const std::string clearBytes = ReadFileBytes(path_);
    ASSERT_GT(clearBytes.size(), 2u * 4096);
    const std::vector<std::string> clear = ReadOutcomeInChild(path_);
    ASSERT_EQ(clear, (std::vector<std::string>{"origin 1,1 size 3x3", "1,1 s:甲", "1,2 n:2.500000", "3,3 s:乙"}));
    for (const PackageEncryption how : {PackageEncryption::Standard128, PackageEncryption::Standard256,
                                        PackageEncryption::AgileSha512, PackageEncryption::AgileSha1}) {
        SCOPED_TRACE(static_cast<int>(how));
        WriteFileBytes(path_, EncryptedPackageFileOf(EncryptPackage(clearBytes, how, kXlsBuiltInPassword)).bytes);
        EXPECT_EQ(ReadOutcomeInChild(path_), clear);
        WriteFileBytes(path_, EncryptedPackageFileOf(EncryptPackage(clearBytes, how, u"another")).bytes);
        EXPECT_EQ(ReadOutcomeInChild(path_), Refused(kWorkbookEncryptedText));
    }
}

// The package of an encrypted compound file decrypted in a bounded child: "the clear bytes",
// "the clear bytes and N more", the first byte where it differs from `clear`, or the refusal.
std::string DecryptedInChild(const std::string& file, const std::string& clear) {
    return RunInChild([&] {
        WorkbookError error;
        const std::optional<std::string> package = DecryptedPackageOf(file, "in.xlsx", error);
        if (!package) return "refused: " + WorkbookErrorText(error);
        const auto [got, wanted] = std::mismatch(package->begin(), package->end(), clear.begin(), clear.end());
        if (wanted == clear.end())
            return got == package->end() ? std::string("the clear bytes")
                                         : "the clear bytes and " + FormatInt(package->end() - got) + " more";
        return "byte " + FormatInt(got - package->begin()) + " differs, of " + FormatInt(package->size());
    });
}

// A package decrypts to its clear bytes, byte for byte, in each scheme: one of three whole
// segments of the Agile scheme and a short fourth, of no whole block, so that each segment's
// IV and length count; one so small that it lies in the small-stream container, as the key's
// description always does. The package's declared size may reach its last block's end, not
// past it; a package key shorter than the key is refused.
TEST_F(WorkbookReader, AnEncryptedPackageDecryptsToItsClearBytes) {
    const std::string segments = NoiseBytes(3 * 4096 + 1005, 17);
    const std::string small = NoiseBytes(1000, 19);
    const auto sized = [](std::uint32_t more) {
        return [more](EncryptedPackageStreams& s) { Put32(s.package, 0, Get32(s.package, 0) + more); };
    };
    const std::string cutShort = "refused: ADO访问出错:读取工作簿 文件内容无效:in.xlsx\n加密的工作簿数据不完整(文件不完整或已损坏)";
    struct Row {
        const char* name;
        PackageEncryption how;
        const std::string& clear;
        std::function<void(EncryptedPackageStreams&)> change;
        std::string outcome;
    };
    const std::vector<Row> rows = {
        {"Standard, 128 bits", PackageEncryption::Standard128, segments, nullptr, "the clear bytes"},
        {"Standard, 256 bits", PackageEncryption::Standard256, segments, nullptr, "the clear bytes"},
        {"Agile, SHA-512", PackageEncryption::AgileSha512, segments, nullptr, "the clear bytes"},
        {"Agile, SHA-1", PackageEncryption::AgileSha1, segments, nullptr, "the clear bytes"},
        {"Standard, in the small-stream container", PackageEncryption::Standard128, small, nullptr, "the clear bytes"},
        {"Agile, in the small-stream container", PackageEncryption::AgileSha512, small, nullptr, "the clear bytes"},
        // 13,293 bytes: three bytes short of their last block's end.
        {"Agile, a size to its last block's end", PackageEncryption::AgileSha512, segments, sized(3),
         "the clear bytes and 3 more"},
        {"Agile, a size that needs a block more than its bytes", PackageEncryption::AgileSha512, segments, sized(4),
         cutShort},
        {"Agile, a size a segment past its bytes", PackageEncryption::AgileSha1, segments, sized(4096), cutShort},
        {"Standard, a size that needs a block more than its bytes", PackageEncryption::Standard256, segments, sized(4),
         cutShort},
        {"Agile, a package key one block shorter than the key", PackageEncryption::AgileSha512, segments,
         [](EncryptedPackageStreams& s) {
             const std::size_t at = s.info.find("encryptedKeyValue=\"") + 19;
             s.info.replace(at, s.info.find('"', at) - at, "AAAAAAAAAAAAAAAAAAAAAA==");
         },
         "refused: ADO访问出错:读取工作簿 文件内容无效:in.xlsx\n工作簿的加密信息无效(文件已损坏)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EncryptedPackageStreams streams = EncryptPackage(row.clear, row.how, kXlsBuiltInPassword);
        ASSERT_EQ(streams.package.size(), 8 + (row.clear.size() + 15) / 16 * 16);
        if (row.change) row.change(streams);
        const XlsCompound file = EncryptedPackageFileOf(streams);
        ASSERT_NE(Get32(file.bytes, 64), 0u);  // a table of small pieces, for the key's description
        EXPECT_EQ(DecryptedInChild(file.bytes, row.clear), row.outcome);
    }
}

// What an encrypted package's streams give is checked before anything is made from it: one
// damaged or crafted is refused with what is wrong, never read past its bytes or without
// bound; a scheme that is not read is refused as encrypted, and so is a package under another
// password, whatever its own stream holds.
TEST_F(WorkbookReader, AnEncryptedPackageIsCheckedBeforeItIsDecrypted) {
    WriteZip(path_, Package(Sheet("<row><c r=\"A1\"><v>1</v></c></row>")));
    const std::string clearBytes = ReadFileBytes(path_);
    const auto replaced = [](std::string& info, const std::string& from, const std::string& to) {
        for (std::size_t at = 0; (at = info.find(from, at)) != std::string::npos; at += to.size())
            info.replace(at, from.size(), to);
    };
    const std::vector<std::string> damaged = Refused("工作簿的加密信息无效(文件已损坏)");
    const std::vector<std::string> encrypted = Refused(kWorkbookEncryptedText);
    // The sector chain of a package of many sectors (its bytes no workbook) ended after its second.
    const std::string manySectors = NoiseBytes(10'000, 2);
    const auto chainCut = [](XlsCompound& c) { Put32(c.bytes, c.FatEntryAt(1), 0xFFFFFFFE); };
    // The package's directory entry (the first after the root) under another name.
    const auto packageRenamed = [](XlsCompound& c) { Put16(c.bytes, c.SectorAt(c.directorySector) + 128, u'X'); };
    struct Row {
        const char* name;
        PackageEncryption how;
        std::function<void(EncryptedPackageStreams&)> change;
        std::vector<std::string> outcome;
        std::u16string_view password = kXlsBuiltInPassword;
        std::function<void(XlsCompound&)> inFile = nullptr;  // on a package of many sectors
    } rows[] = {
        {"a header longer than its stream", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.info, 8, 0xFFFFFFF0); }, damaged},
        {"a header shorter than its fields", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.info, 8, 31); }, damaged},
        {"a verifier cut short", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { s.info.resize(s.info.size() - 1); }, damaged},
        {"a salt of another size", PackageEncryption::Standard256,
         [](EncryptedPackageStreams& s) { Put32(s.info, 12 + Get32(s.info, 8), 32); }, damaged},
        {"RC4, not AES", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.info, 4, 0x04); }, encrypted},
        {"a key held outside the file", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.info, 4, 0x34); }, encrypted},
        {"a key size that is not the algorithm's", PackageEncryption::Standard256,
         [](EncryptedPackageStreams& s) { Put32(s.info, 12 + 16, 192); }, encrypted},
        {"extensible encryption", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put16(s.info, 2, 3); }, encrypted},
        {"a package larger than a workbook may be", PackageEncryption::Standard128,
         [](EncryptedPackageStreams& s) { Put32(s.package, 4, 1); },
         {"refused", "named 文件内容过大:" + path_, "EncryptedPackage 解密后超过上限"}},
        {"a package longer than its stream", PackageEncryption::AgileSha512,
         [](EncryptedPackageStreams& s) { Put32(s.package, 0, static_cast<std::uint32_t>(kWorkbookMaxXlsBytes)); },
         Refused("加密的工作簿数据不完整(文件不完整或已损坏)")},
        {"a spin count past the bound", PackageEncryption::AgileSha1,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "spinCount=\"100000\"", "spinCount=\"4294967295\""); },
         damaged},
        {"no spin count", PackageEncryption::AgileSha1,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "spinCount=\"100000\"", ""); }, damaged},
        {"a salt that is no base64", PackageEncryption::AgileSha1,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "saltValue=\"", "saltValue=\"*"); }, damaged},
        {"a key value of no whole block", PackageEncryption::AgileSha1,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "encryptedKeyValue=\"", "encryptedKeyValue=\"AAAA"); },
         damaged},
        {"a verifier's hash shorter than the hash", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) {
             const std::size_t at = s.info.find("encryptedVerifierHashValue=\"") + 28;
             s.info.erase(at, s.info.find('"', at) - at);
             s.info.insert(at, "AAAAAAAAAAAAAAAAAAAAAA==");
         },
         damaged},
        {"a key of a size AES does not take", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "keyBits=\"256\"", "keyBits=\"512\""); }, encrypted},
        {"cipher feedback", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "ChainingModeCBC", "ChainingModeCFB"); }, encrypted},
        {"a hash that is not read", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "SHA512", "MD5"); }, encrypted},
        {"a descriptor with a document type", PackageEncryption::AgileSha512,
         [&](EncryptedPackageStreams& s) { replaced(s.info, "?>\r\n", "?><!DOCTYPE encryption>"); },
         Refused("EncryptionInfo 第1行第76列: 不支持文档类型声明 (DOCTYPE)")},
        {"a package whose sector chain ends before its length", PackageEncryption::AgileSha512,
         [](EncryptedPackageStreams&) {}, Refused("工作簿数据的扇区链无效(文件不完整或已损坏)"), kXlsBuiltInPassword,
         chainCut},
        {"under another password, a package whose sector chain ends before its length",
         PackageEncryption::AgileSha512, [](EncryptedPackageStreams&) {}, encrypted, u"another", chainCut},
        {"under another password, a package of Standard encryption whose sector chain ends before its length",
         PackageEncryption::Standard128, [](EncryptedPackageStreams&) {}, encrypted, u"another", chainCut},
        {"no package beside its key's description", PackageEncryption::AgileSha512, [](EncryptedPackageStreams&) {},
         Refused("加密的工作簿数据不完整(文件不完整或已损坏)"), kXlsBuiltInPassword, packageRenamed},
        {"under another password, no package beside its key's description", PackageEncryption::AgileSha512,
         [](EncryptedPackageStreams&) {}, encrypted, u"another", packageRenamed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EncryptedPackageStreams streams = EncryptPackage(row.inFile ? manySectors : clearBytes, row.how, row.password);
        row.change(streams);
        XlsCompound file = EncryptedPackageFileOf(streams);
        if (row.inFile) row.inFile(file);
        WriteFileBytes(path_, file.bytes);
        EXPECT_EQ(ReadOutcomeInChild(path_), row.outcome);
    }
}

// Files that are no workbook are refused as such; a damaged one gets a Chinese reason,
// with the library's English at most in brackets after it.
TEST_F(WorkbookReader, NonWorkbookAndDamagedFiles) {
    const auto write = [&](const std::string& bytes) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    };
    for (const std::string& bytes : {std::string("name,phone\n张三,13800000000\n"), std::string(), std::string("PK")}) {
        write(bytes);
        EXPECT_FALSE(ReadFirstSheet(path_, &error_));
        EXPECT_EQ(WorkbookErrorText(error_), kWorkbookNotWorkbookText) << bytes;
    }

    WriteZip(path_, Package(Sheet("<row><c><v>1</v></c></row>")));
    std::filesystem::resize_file(path_, std::filesystem::file_size(path_) / 2);
    EXPECT_FALSE(ReadFirstSheet(path_, &error_));
    EXPECT_EQ(error_.source, "读取工作簿");
    EXPECT_EQ(error_.systemText.rfind("找不到压缩包的目录,文件不完整或已损坏 (", 0), 0u) << error_.systemText;

    // A compound file cut short after its signature.
    write(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12));
    EXPECT_FALSE(ReadFirstSheet(path_, &error_));
    EXPECT_EQ(WorkbookErrorText(error_), "ADO访问出错:读取工作簿 文件内容无效:" + path_ + "\n复合文档的文件头不完整");

    EXPECT_FALSE(ReadFirstSheet((dir_ / "absent.xlsx").string(), &error_));
    EXPECT_EQ(WorkbookErrorText(error_), "ADO访问出错:读取工作簿 " + (dir_ / "absent.xlsx").string() + "\n文件不存在");
}

// A workbook chosen for an import whose path names no regular file (a FIFO, which an open
// for reading waits on for ever; a socket; a device), whatever its name, is refused at once
// as no workbook, with one message. Run in a child with a bound, so that an open that
// waits fails the test instead of hanging it.
TEST_F(WorkbookReader, APathThatNamesNoRegularFileIsRefusedWithoutWaiting) {
    for (const char* suffix : {".xlsx", ".xls"}) {
        for (const NonRegularFile& p : MakeNonRegularFiles(dir_.path(), suffix)) {
            SCOPED_TRACE(p.what + suffix);
            EXPECT_EQ(RunInChild([&]() -> std::string {
                          ScriptedHost host;
                          host.Install();
                          if (ReadSheetToImport(p.path.string())) return "read";
                          std::string said;
                          for (const auto& m : host.messages) said += m.text + ";";
                          return said == std::string(kWorkbookNotWorkbookText) + ";" ? "" : "said " + said;
                      }),
                      "");
        }
    }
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

// An import reads its workbook under the wait cursor, which is gone again before the
// message about a file it cannot read.
TEST_F(WorkbookReader, AnImportReadsUnderTheWaitCursor) {
    using Event = ScriptedHost::Event;
    ScriptedHost host;
    host.Install();
    WriteZip(path_, Package(Sheet("<row><c r=\"A1\"><v>1</v></c></row>")));
    EXPECT_TRUE(ReadSheetToImport(path_));
    EXPECT_EQ(host.events, (std::vector<Event>{Event::BeginWait, Event::EndWait}));

    host.Clear();
    std::filesystem::resize_file(path_, std::filesystem::file_size(path_) / 2);
    EXPECT_FALSE(ReadSheetToImport(path_));
    EXPECT_EQ(host.events, (std::vector<Event>{Event::BeginWait, Event::EndWait, Event::Message}));
}
