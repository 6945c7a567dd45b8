/*
 * Tests the in-memory Workbook model: bounds checks on coordinates, range normalisation, merge
 * rules, how values interact with styles and rich-text runs, Excel colour conversion, and column
 * widths, row heights and freezing. Each test builds a fresh Workbook with create(), calls setters
 * and reads back through the matching getters. Invalid input throws InvalidArgException and must
 * leave the workbook unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/exception.h"
#include "platform/workbook/workbook.h"

TEST(WorkbookModel, RefusesCoordinatesOutsideTheSheetBeforeChanging) {
    Workbook wb = Workbook::create();
    struct Case {
        int row, col;
    } bad[] = {{0, 1}, {1, 0}, {-1, 1}, {1048577, 1}, {1, 16385}};
    for (const Case& c : bad) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        EXPECT_THROW(wb.setText(c.row, c.col, "x"), InvalidArgException);
        EXPECT_THROW(wb.setNumber(c.row, c.col, 1), InvalidArgException);
        EXPECT_THROW(CellRange(c.row, c.col, 2, 2), InvalidArgException);
        EXPECT_THROW(CellRange(2, 2, c.row, c.col), InvalidArgException);
        EXPECT_THROW(wb.freezeAt(c.row, c.col), InvalidArgException);
        EXPECT_THROW(wb.setCharactersFont(c.row, c.col, 1, 1, FontSpec{{}, 10.0, {}}), InvalidArgException);
    }
    EXPECT_THROW(wb.setColumnWidth(0, 5), InvalidArgException);
    EXPECT_THROW(wb.setRowHeight(0, 5), InvalidArgException);
    EXPECT_THROW(wb.setRowHeight(1, -1), InvalidArgException);
    // NaN is refused even at a valid cell.
    EXPECT_THROW(wb.setNumber(1, 1, std::nan("")), InvalidArgException);
    // After every throw, no cell, width or freeze has been recorded, so the checks run before
    // anything changes.
    EXPECT_TRUE(wb.cells().empty());
    EXPECT_FALSE(wb.columnWidth(1));
    EXPECT_FALSE(wb.freeze());

    wb.setText(1048576, 16384, "corner");
    EXPECT_EQ(wb.value(1048576, 16384).Get<std::string>(), "corner");
}

TEST(WorkbookModel, RangeIsNormalised) {
    // The shrink block (4,1)..(3,last column) of an empty table is inverted.
    CellRange r(4, 1, 3, 9);
    // The rows swap to 3..4 while the columns stay 1..9, so first holds the smaller row and the
    // smaller column.
    EXPECT_EQ(r.first, (CellPos{3, 1}));
    EXPECT_EQ(r.last, (CellPos{4, 9}));
    EXPECT_TRUE(CellRange(5, 5, 1, 1) == CellRange(1, 1, 5, 5));
}

TEST(WorkbookModel, MergeRules) {
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "top-left");
    wb.setText(1, 2, "dropped");
    wb.setNumber(2, 1, 7);

    wb.merge(CellRange(3, 3));  // single cell: nothing
    EXPECT_TRUE(wb.merges().empty());

    // The reversed corners are normalised first. The merge keeps only the top-left value and
    // clears the other cells.
    wb.merge(CellRange(2, 2, 1, 1));
    ASSERT_EQ(wb.merges().size(), 1u);
    EXPECT_EQ(wb.value(1, 1).Get<std::string>(), "top-left");
    EXPECT_TRUE(wb.value(1, 2).IsNull());
    EXPECT_TRUE(wb.value(2, 1).IsNull());

    wb.merge(CellRange(1, 1, 2, 2));  // same range again: nothing
    EXPECT_EQ(wb.merges().size(), 1u);

    // Each of these ranges overlaps the existing merge of (1,1)..(2,2) without matching it, so
    // both throw and the count stays 1.
    EXPECT_THROW(wb.merge(CellRange(2, 2, 3, 3)), InvalidArgException);
    EXPECT_THROW(wb.merge(CellRange(1, 1, 1, 5)), InvalidArgException);
    EXPECT_EQ(wb.merges().size(), 1u);

    // A value written into a covered cell afterwards is kept.
    wb.setText(1, 2, "午 间 休 息");
    EXPECT_EQ(wb.value(1, 2).Get<std::string>(), "午 间 休 息");
}

TEST(WorkbookModel, ValuesKeepStyleAndDropRuns) {
    Workbook wb = Workbook::create();
    wb.setFont(CellRange(1, 1), FontSpec{"黑体", 20.0, true});
    wb.setBorders(CellRange(1, 1));
    wb.setText(1, 1, "课程表");
    wb.setCharactersFont(1, 1, 1, 1, FontSpec{{}, 9.0, {}});
    EXPECT_EQ(wb.runs(1, 1).size(), 1u);
    // The number replaces the text and its runs, but the font and border were set on the cell and
    // stay.
    wb.setNumber(1, 1, 3);
    EXPECT_TRUE(wb.runs(1, 1).empty());
    const CellStyle s = wb.style(1, 1);
    EXPECT_EQ(s.font.name, "黑体");
    EXPECT_EQ(s.font.size, 20.0);
    EXPECT_TRUE(s.border);

    // Unset font properties keep what the cell has.
    wb.setFont(CellRange(1, 1), FontSpec{{}, 12.0, {}});
    EXPECT_EQ(wb.style(1, 1).font.name, "黑体");
    EXPECT_EQ(wb.style(1, 1).font.size, 12.0);

    // A line feed turns wrapping on.
    wb.setText(2, 1, "早\r\n\r\n读");
    // The CRLF in the text turns wrapping on, while cell (1,1) never had a line break and stays
    // unwrapped.
    EXPECT_TRUE(wb.style(2, 1).wrap);
    EXPECT_FALSE(wb.style(1, 1).wrap);
}

TEST(WorkbookModel, RichRunsAreClampedToTheText) {
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "语文𝄞ab");  // 5 characters, 6 UTF-16 units
    EXPECT_EQ(WorkbookTextLength("语文𝄞ab"), 6u);
    const FontSpec bold{{}, {}, true};
    // Positions are 1-based UTF-16 units. A zero length, a start past unit 6, or a FontSpec naming
    // no property each adds no run.
    wb.setCharactersFont(1, 1, 1, 0, bold);   // length 0
    wb.setCharactersFont(1, 1, 7, 2, bold);   // past the end
    wb.setCharactersFont(1, 1, 1, 1, FontSpec{});  // names nothing
    EXPECT_TRUE(wb.runs(1, 1).empty());
    // Start 5 with length 100 is clamped to units 5 and 6, which hold "ab", giving a length of 2.
    wb.setCharactersFont(1, 1, 5, 100, bold);
    ASSERT_EQ(wb.runs(1, 1).size(), 1u);
    EXPECT_EQ(wb.runs(1, 1)[0].start, 5);
    EXPECT_EQ(wb.runs(1, 1)[0].length, 2);

    // Whole-cell font without positions, also on an empty text.
    wb.setText(2, 1, "");
    wb.setCharactersFont(2, 1, FontSpec{"黑体", 20.0, {}});
    EXPECT_EQ(wb.style(2, 1).font.name, "黑体");
    EXPECT_TRUE(wb.runs(2, 1).empty());
}

TEST(WorkbookModel, ExcelColoursAreBgr) {
    // 11141120 is 0xAA0000, with blue in the high byte, so its RGB value is 0x0000AA. Likewise 255
    // has red in the low byte and becomes 0xFF0000.
    EXPECT_EQ(XlColor::FromExcel(11141120).Rgb(), 0x0000AAu);
    EXPECT_EQ(XlColor::FromExcel(255).Rgb(), 0xFF0000u);
    EXPECT_EQ(XlColor::FromExcel(0).Rgb(), 0u);
    // Black from FromExcel(0) is a real colour, distinct from automatic.
    EXPECT_FALSE(XlColor::FromExcel(0).automatic);
    EXPECT_TRUE(XlColor::Automatic().automatic);
    EXPECT_TRUE(XlColor::FromColorIndex(kXlColorIndexAutomatic).automatic);
    // An ordinary colour index such as 3 throws, while the automatic index is accepted.
    EXPECT_THROW(XlColor::FromColorIndex(3), InvalidArgException);
}

TEST(WorkbookModel, WidthsHeightsAndFreeze) {
    Workbook wb = Workbook::create();
    // The width applies to each column from 2 to 4, and column 5 stays unset.
    wb.setColumnWidth(CellRange(1, 2, 1, 4), 12.5);
    EXPECT_EQ(wb.columnWidth(2), 12.5);
    EXPECT_EQ(wb.columnWidth(4), 12.5);
    EXPECT_FALSE(wb.columnWidth(5));
    wb.setRowHeight(1, 15);
    // A second height for the same row replaces the first.
    wb.setRowHeight(1, 33);
    EXPECT_EQ(wb.rowHeight(1), 33.0);
    wb.freezeAt(2, 2);
    EXPECT_EQ(wb.freeze(), (CellPos{2, 2}));
}
