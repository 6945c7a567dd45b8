// The first-sheet reader on small hand-written packages: cells of each kind, the used range,
// merged blocks, number and date formats, and the layouts a package may take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/workbook/workbook_reader.h"
#include "platform/workbook_reader_fixtures.h"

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
