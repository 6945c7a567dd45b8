// Cells of every kind read back from a file and run through the value conversions.
#include <gtest/gtest.h>
#include <zip.h>

#include <climits>

#include "document/values.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_dir.h"

namespace {

// Adds bool and error cells to a written workbook's sheet part (the writer has no such values).
void AddBoolAndErrorCells(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), 0, &err);
    ASSERT_NE(z, nullptr);
    const zip_int64_t idx = zip_name_locate(z, "xl/worksheets/sheet1.xml", 0);
    ASSERT_GE(idx, 0);
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(idx), 0);
    ASSERT_NE(f, nullptr);
    std::string xml;
    char buf[4096];
    for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;) xml.append(buf, static_cast<std::size_t>(n));
    zip_fclose(f);
    const std::size_t end = xml.find("</sheetData>");
    ASSERT_NE(end, std::string::npos);
    xml.insert(end, "<row r=\"20\"><c r=\"A20\" t=\"b\"><v>1</v></c><c r=\"B20\" t=\"b\"><v>0</v></c>"
                    "<c r=\"C20\" t=\"e\"><v>#DIV/0!</v></c></row>");
    zip_source_t* src = zip_source_buffer(z, xml.data(), xml.size(), 0);
    ASSERT_GE(zip_file_replace(z, static_cast<zip_uint64_t>(idx), src, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

TEST(WorkbookValues, ReadCellsConvertAsImportsExpect) {
    TempDir dir;
    const std::string path = (dir / "import.xlsx").string();
    Workbook wb = Workbook::create();
    wb.setNumber(1, 1, 13800000000.0);  // a telephone typed as a number
    wb.setNumber(1, 2, 1);              // a header typed as the number 1
    wb.setNumber(1, 3, 101);
    wb.setNumber(1, 4, 12.5);
    wb.setNumber(1, 5, 45356.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0);
    wb.setNumberFormat(CellRange(1, 5), "yyyy-mm-dd");
    wb.setText(1, 6, "101");
    wb.setText(1, 7, "张三");
    wb.setNumber(1, 9, -3);
    ASSERT_FALSE(wb.save(path));
    AddBoolAndErrorCells(path);

    WorkbookError error;
    auto sheet = ReadFirstSheet(path, &error);
    ASSERT_TRUE(sheet) << WorkbookErrorText(error);

    struct Case {
        int row, col;
        const char* text;
        int number;
    } cases[] = {
        {1, 1, "13800000000", INT_MAX},
        {1, 2, "1", 1},
        {1, 3, "101", 101},
        {1, 4, "12.50000000", 13},
        {1, 5, "2024-03-05    13:45:30", 0},
        {1, 6, "101", 101},
        {1, 7, "张三", 0},
        {1, 8, "", 0},  // empty cell inside the used range
        {1, 9, "-3", -2},  // reals add 0.5 and cut toward zero
        {20, 1, "TRUE", -1},
        {20, 2, "FALSE", 0},
        {20, 3, "UN_KNOW", 0},
        {30, 30, "", 0},  // outside the used range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        const CellValue v = sheet->at(c.row, c.col);
        EXPECT_EQ(VariantToString(v), c.text);
        EXPECT_EQ(VariantToInt(v), c.number);
    }
    // The header "1" has no three-digit ID in its last three characters.
    EXPECT_EQ(VariantToString(sheet->at(1, 2)).size(), 1u);
    EXPECT_EQ(VariantToDate(sheet->at(1, 5)), DateTime::FromFields(2024, 3, 5, 13, 45, 30));
}
