// Written workbooks read back by our reader and by an independent one (openpyxl).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"
#include "support/comma_locale.h"
#include "support/openpyxl_check.h"
#include "support/temp_dir.h"

namespace {

// One workbook exercising every operation.
Workbook SampleWorkbook() {
    Workbook wb = Workbook::create();
    // The leading blanks and the CRLF pairs must come back byte for byte from both readers, and
    // openpyxl must also see wrap_text set on B1.
    wb.setText(1, 1, "          星期\r\n课节");
    wb.setText(1, 2, "早\r\n\r\n读");
    // A literal "_x000D_" typed by the user must read back as those seven characters. In B4 of the
    // other-program test, openpyxl stores the same sequence as written, and our reader turns it
    // into a carriage return.
    wb.setText(1, 3, "a_b _x000D_ 课_程");
    // This value is above the 32-bit integer range, yet it must read back as an exact double, and
    // openpyxl must see it as the integer 13800000000.
    wb.setNumber(2, 1, 13800000000.0);
    wb.setNumber(2, 2, 0.125);
    wb.setNumber(2, 3, -2.5);
    // D2 is a value cell, so the used range reaches column 4 even though the merge over A5:D5
    // leaves D5 empty.
    wb.setNumber(2, 4, 1);
    // Date serial with a date format: 2024-03-05 13:45:30.
    wb.setNumber(3, 1, 45356.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0);
    // The number is set before its format. The format alone makes our reader return a DateTime
    // rather than a double.
    wb.setNumberFormat(CellRange(3, 1), "yyyy-mm-dd");
    // The "@" text format goes on before the value, so "0012" stays text and keeps its leading
    // zeros in both readers.
    wb.setNumberFormat(CellRange(3, 2), "@");
    wb.setText(3, 2, "0012");

    // Merge with a value later written into a covered cell.
    wb.setText(5, 1, "午 间 休 息");
    wb.merge(CellRange(5, 1, 5, 4));
    // B5 is written after the merge covers it. Our reader still returns "covered", while openpyxl
    // only checks the merge range and A5.
    wb.setText(5, 2, "covered");

    // Whole-cell font before the value.
    wb.setFont(CellRange(6, 1), FontSpec{"黑体", 20.0, true});
    wb.setText(6, 1, "标题");

    // Rich runs on CJK text: "语文" bold 14 in "语文(张三)".
    wb.setFont(CellRange(7, 1), FontSpec{"宋体", 10.0, {}});
    wb.setText(7, 1, "语文\r\n(张三)");
    // Start and length count characters: 1 and 2 select "语文", which is six UTF-8 bytes. openpyxl
    // must then find two runs, both with rFont 宋体 from the cell font, and the carriage return must
    // be stored as "_x000D_" in the second run.
    wb.setCharactersFont(7, 1, 1, 2, FontSpec{{}, 14.0, true});

    // Borders in three colours, the diagonal.
    wb.setBorders(CellRange(8, 1, 9, 2), XlColor::FromExcel(11141120));
    wb.setBorders(CellRange(8, 3), XlColor::FromExcel(0));
    wb.setBorders(CellRange(8, 4), XlColor::Automatic());
    // Only the down diagonal is set, so openpyxl must report diagonalDown true, diagonalUp false
    // and a thin diagonal style.
    wb.setDiagonalDown(CellRange(10, 1));

    wb.setHorizontalAlignment(CellRange(11, 1, 11, 3), HAlign::Center);
    wb.setVerticalAlignment(CellRange(11, 1, 11, 3), VAlign::Top);
    // Shrink-to-fit covers only A11, while the alignment covers A11:C11.
    wb.setShrinkToFit(CellRange(11, 1), true);

    // Widths are given in characters. openpyxl reads them back padded: 12.5 becomes 13.29, and 20
    // on column C becomes 20.71.
    wb.setColumnWidth(1, 12.5);
    wb.setColumnWidth(CellRange(1, 2, 1, 3), 20);
    wb.setRowHeight(1, 15);
    // The second height on row 1 replaces the first, so openpyxl must read 33.
    wb.setRowHeight(1, 33);
    // A height of 0 hides the row rather than writing a zero height.
    wb.setRowHeight(4, 0);
    return wb;
}

// Returning a marker instead of calling Get on a non-text value turns a wrong type into a readable
// EXPECT_EQ failure.
std::string Text(const CellValue& v) { return v.Is<std::string>() ? v.Get<std::string>() : "<not text>"; }

}  // namespace

TEST(WorkbookRoundTrip, OurReaderGetsTheSameValues) {
    TempDir dir;
    // The file name holds CJK characters, so the save and read paths must handle non-ASCII paths.
    const std::string path = (dir / "课程表.xlsx").string();
    ASSERT_FALSE(SampleWorkbook().save(path));

    WorkbookError err;
    auto sheet = ReadFirstSheet(path, &err);
    ASSERT_TRUE(sheet) << WorkbookErrorText(err);
    EXPECT_EQ(sheet->originRow(), 1);
    EXPECT_EQ(sheet->originCol(), 1);
    // Rows 1 to 7 hold values, so row 12 further down is out of range and reads as null.
    EXPECT_EQ(sheet->rowCount(), 7);  // rows 8 to 11 hold formats, no value
    EXPECT_EQ(sheet->colCount(), 4);

    EXPECT_EQ(Text(sheet->at(1, 1)), "          星期\r\n课节");
    EXPECT_EQ(Text(sheet->at(1, 2)), "早\r\n\r\n读");
    EXPECT_EQ(Text(sheet->at(1, 3)), "a_b _x000D_ 课_程");
    EXPECT_EQ(sheet->at(2, 1).Get<double>(), 13800000000.0);
    EXPECT_EQ(sheet->at(2, 2).Get<double>(), 0.125);
    EXPECT_EQ(sheet->at(2, 3).Get<double>(), -2.5);
    ASSERT_TRUE(sheet->at(3, 1).Is<DateTime>());
    EXPECT_EQ(sheet->at(3, 1).Get<DateTime>(), DateTime::FromFields(2024, 3, 5, 13, 45, 30));
    EXPECT_EQ(Text(sheet->at(3, 2)), "0012");
    EXPECT_EQ(Text(sheet->at(5, 1)), "午 间 休 息");
    EXPECT_EQ(Text(sheet->at(5, 2)), "covered");
    EXPECT_EQ(Text(sheet->at(6, 1)), "标题");
    EXPECT_EQ(Text(sheet->at(7, 1)), "语文\r\n(张三)");
    // Row 4 is hidden and empty but inside the used range, so it reads null rather than out of
    // range.
    EXPECT_TRUE(sheet->at(4, 1).IsNull());
    EXPECT_TRUE(sheet->at(12, 1).IsNull());  // outside the used range
}

TEST(WorkbookRoundTrip, IndependentReaderSeesLayoutAndStyles) {
    TempDir dir;
    const std::string path = (dir / "sample.xlsx").string();
    ASSERT_FALSE(SampleWorkbook().save(path));
    const std::string checks = R"PY(
check("title", ws.title, "Sheet1")
check("A1", text("A1"), "          星期\r\n课节")
check("B1", text("B1"), "早\r\n\r\n读")
check("B1 wrap", ws["B1"].alignment.wrap_text, True)
check("A2", ws["A2"].value, 13800000000)
check("B2", ws["B2"].value, 0.125)
check("A3 format", ws["A3"].number_format, "yyyy-mm-dd")
check("A3 is date", ws["A3"].is_date, True)
check("B3 format", ws["B3"].number_format, "@")
check("B3", ws["B3"].value, "0012")
check("merges", sorted(str(r) for r in ws.merged_cells.ranges), ["A5:D5"])
check("A5", ws["A5"].value, "午 间 休 息")
check("freeze", ws.freeze_panes, "B2")
# The file stores Excel's character width plus its padding.
check("width A", round(ws.column_dimensions["A"].width, 2), 13.29)
check("width C", round(ws.column_dimensions["C"].width, 2), 20.71)
check("height 1", ws.row_dimensions[1].height, 33)
check("row 4 hidden", ws.row_dimensions[4].hidden, True)
check("A6 font", (ws["A6"].font.name, ws["A6"].font.sz, ws["A6"].font.b), ("黑体", 20, True))
check("A7", text("A7"), "语文\r\n(张三)")
import re, zipfile
sst = zipfile.ZipFile(sys.argv[1]).read("xl/sharedStrings.xml").decode()
runs = re.findall(r"<r><rPr>(.*?)</rPr><t[^>]*>(.*?)</t></r>", sst, re.S)
check("A7 runs", [("<b/>" in p, 'sz val="14"' in p, 'rFont val="宋体"' in p, t) for p, t in runs],
      [(True, True, True, "语文"), (False, False, True, "_x000D_\n(张三)")])
def side_colors(cell):
    b = ws[cell].border
    return [s.color.rgb if s.color is not None and s.color.type == "rgb" else None for s in (b.left, b.right, b.top, b.bottom)]
def side_styles(cell):
    b = ws[cell].border
    return [s.style for s in (b.left, b.right, b.top, b.bottom)]
check("A8 colours", side_colors("A8"), ["FF0000AA"] * 4)
check("B9 colours", side_colors("B9"), ["FF0000AA"] * 4)
check("A8 styles", side_styles("B9"), ["thin"] * 4)
check("C8 colours", side_colors("C8"), ["FF000000"] * 4)
check("D8 colours", side_colors("D8"), [None] * 4)
check("D8 styles", side_styles("D8"), ["thin"] * 4)
check("A10 diagonal", (ws["A10"].border.diagonalDown, ws["A10"].border.diagonalUp, ws["A10"].border.diagonal.style), (True, False, "thin"))
check("A11 align", (ws["A11"].alignment.horizontal, ws["A11"].alignment.vertical, ws["A11"].alignment.shrink_to_fit), ("center", "top", True))
)PY";
    // Each call overwrites the same file with the sample frozen at (row, col) and runs every
    // check. freezeAt takes the row first, so freezeAt(4, 2) must give the pane "B4".
    auto withFreeze = [&](int row, int col, const char* want) {
        Workbook wb = SampleWorkbook();
        wb.freezeAt(row, col);
        ASSERT_FALSE(wb.save(path));
        const PythonRun run = RunOpenpyxlCheck(dir.path(), path, checks);
        // Only B2 matches the script's expectation. For every other pane the script must fail and
        // report the pane it actually read, which shows the freeze check can tell panes apart.
        if (std::string(want) == "B2") {
            EXPECT_EQ(run.rc, 0) << run.output;
        } else {
            EXPECT_NE(run.output.find(std::string("freeze: got '") + want + "'"), std::string::npos) << run.output;
        }
    };
    withFreeze(2, 2, "B2");
    withFreeze(2, 1, "A2");
    withFreeze(2, 4, "D2");
    withFreeze(4, 2, "B4");
}

TEST(WorkbookRoundTrip, InvalidUtf8IsReplacedNotWrittenRaw) {
    TempDir dir;
    const std::string path = (dir / "bad.xlsx").string();
    Workbook wb = Workbook::create();
    // "\xff" never starts a UTF-8 sequence, and "\xe8\xaf" is a truncated three-byte one. Only the
    // first five bytes are checked: "ab" then U+FFFD, which is EF BF BD.
    wb.setText(1, 1, "ab\xff\xe8\xaf");
    // A control byte that is valid UTF-8 reads back unchanged.
    wb.setText(1, 2, "x\x01y");
    ASSERT_FALSE(wb.save(path));
    WorkbookError err;
    auto sheet = ReadFirstSheet(path, &err);
    ASSERT_TRUE(sheet) << WorkbookErrorText(err);
    EXPECT_EQ(Text(sheet->at(1, 1)).substr(0, 5), "ab\xEF\xBF\xBD");
    EXPECT_EQ(Text(sheet->at(1, 2)), "x\x01y");
}

TEST(WorkbookRoundTrip, LastCellOfTheSheet) {
    TempDir dir;
    const std::string path = (dir / "corner.xlsx").string();
    Workbook wb = Workbook::create();
    wb.setNumber(kWorkbookMaxRow, kWorkbookMaxCol, 5);
    ASSERT_FALSE(wb.save(path));
    // A null error pointer is accepted by ReadFirstSheet.
    auto sheet = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->originRow(), kWorkbookMaxRow);
    EXPECT_EQ(sheet->originCol(), kWorkbookMaxCol);
    // Cell coordinates are relative to the origin, so (1, 1) is the corner cell here.
    EXPECT_EQ(sheet->at(1, 1).Get<double>(), 5.0);
}

TEST(WorkbookRoundTrip, ReadsAWorkbookWrittenByAnotherProgram) {
    TempDir dir;
    const std::string path = (dir / "other.xlsx").string();
    const std::string script = (dir / "make.py").string();
    // The script puts "second" first in sheet order and makes "教师" the active sheet. The read
    // below must follow sheet order, not the active sheet.
    std::ofstream(script) << R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "教师"
ws["B2"] = "张三"
ws["C2"] = 13800000000
ws["D2"] = datetime.datetime(2024, 3, 5, 13, 45, 30)
ws["E2"] = True
ws["F2"] = "=1+1"
ws["B4"] = "line_x000D_\nbreak"
wb.create_sheet("second")["A1"] = "not read"
wb.move_sheet("second", offset=-1)
wb.active = 1
wb.save(sys.argv[1])
)PY";
    // Both paths are single-quoted for the shell, because the temporary paths may contain spaces.
    const std::string cmd = "/usr/bin/python3 '" + script + "' '" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // "second" now comes first in the workbook: it is the one read.
    WorkbookError err;
    auto first = ReadFirstSheet(path, &err);
    ASSERT_TRUE(first) << WorkbookErrorText(err);
    EXPECT_EQ(Text(first->at(1, 1)), "not read");

    // The reload moves "second" back behind "教师", so the next read gets the data sheet.
    std::ofstream(script) << R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
wb.move_sheet("second", offset=1)
wb.save(sys.argv[1])
)PY";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto sheet = ReadFirstSheet(path, &err);
    ASSERT_TRUE(sheet) << WorkbookErrorText(err);
    // B2 is the top-left value, and the range runs from rows 2 to 4 and columns B to E. F2 holds
    // only a formula with no cached value, so it adds no column.
    EXPECT_EQ(sheet->originRow(), 2);
    EXPECT_EQ(sheet->originCol(), 2);
    EXPECT_EQ(sheet->rowCount(), 3);
    EXPECT_EQ(sheet->colCount(), 4);  // the formula in F2 has no value
    EXPECT_EQ(Text(sheet->at(1, 1)), "张三");
    EXPECT_EQ(sheet->at(1, 2).Get<double>(), 13800000000.0);
    ASSERT_TRUE(sheet->at(1, 3).Is<DateTime>());
    EXPECT_EQ(sheet->at(1, 3).Get<DateTime>(), DateTime::FromFields(2024, 3, 5, 13, 45, 30));
    // openpyxl stores True as a boolean cell, and our reader must return a bool, not a number.
    EXPECT_EQ(sheet->at(1, 4).Get<bool>(), true);
    EXPECT_TRUE(sheet->at(1, 5).IsNull());  // read empty
    EXPECT_EQ(Text(sheet->at(3, 1)), "line\r\nbreak");
}

// libxlsxwriter prints numbers with the thread's locale; a decimal comma there corrupts
// widths, heights, margins and values. Saved under a comma locale, the file is the one
// saved under C (but for the save time), and both readers take it.
TEST(WorkbookRoundTrip, TheFileDoesNotDependOnTheLocale) {
    TempDir dir;
    const std::string underC = (dir / "c.xlsx").string();
    const std::string underComma = (dir / "comma.xlsx").string();
    // The lambda builds an identical workbook for each save, so any difference between the two
    // files comes from the locale.
    auto sample = [] {
        Workbook wb = Workbook::create();
        wb.setNumber(1, 1, 2.5);
        wb.setNumber(1, 2, -0.125);
        wb.setColumnWidth(1, 12.75);
        wb.setRowHeight(1, 20.25);
        return wb;
    };
    // The C-locale save runs outside the block that sets the comma locale.
    ASSERT_FALSE(sample().save(underC));
    {
        const ScopedCommaLocale comma;
        // Skipping here ends the test before comma.xlsx exists.
        if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
        ASSERT_FALSE(sample().save(underComma));
    }

    const std::string script = (dir / "compare.py").string();
    // Every part must match except docProps/core.xml, which holds the save time. The width only
    // needs to be within 1, since the file stores the padded width.
    std::ofstream(script) << R"PY(
import sys, zipfile, openpyxl
a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
errors = []
if sorted(a.namelist()) != sorted(b.namelist()):
    errors.append("parts differ: %s / %s" % (a.namelist(), b.namelist()))
for name in a.namelist():
    if name != "docProps/core.xml" and name in b.namelist() and a.read(name) != b.read(name):
        errors.append("%s differs:\n%s\n%s" % (name, a.read(name)[:600], b.read(name)[:600]))
ws = openpyxl.load_workbook(sys.argv[2]).active
got = (ws["A1"].value, ws["B1"].value, ws.column_dimensions["A"].width, ws.row_dimensions[1].height)
if got[0] != 2.5 or got[1] != -0.125 or abs(got[2] - 12.75) > 1 or got[3] != 20.25:
    errors.append("openpyxl read %r" % (got,))
print("\n".join(errors))
sys.exit(1 if errors else 0)
)PY";
    const std::string out = (dir / "out.txt").string();
    // Both stdout and stderr go to out.txt, so the script's whole report appears in the failure
    // message.
    const std::string cmd = "/usr/bin/python3 '" + script + "' '" + underC + "' '" + underComma + "' > '" + out + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << report;

    WorkbookError err;
    auto sheet = ReadFirstSheet(underComma, &err);
    ASSERT_TRUE(sheet) << WorkbookErrorText(err);
    // Our reader must read the exact values back from the file saved under the comma locale.
    EXPECT_EQ(sheet->at(1, 1).Get<double>(), 2.5);
    EXPECT_EQ(sheet->at(1, 2).Get<double>(), -0.125);
}
