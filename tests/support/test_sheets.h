#pragma once
// Workbooks of the import tests: built on the model, saved and read back whole.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cell_value.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_dir.h"

inline WorkbookSheet SaveAndRead(const Workbook& wb, const TempDir& dir, const std::string& name) {
    const std::string path = (dir / name).string();
    EXPECT_FALSE(wb.save(path));
    WorkbookError error;
    std::optional<WorkbookSheet> sheet = ReadFirstSheet(path, &error);
    EXPECT_TRUE(sheet.has_value()) << path;
    return sheet ? *sheet : WorkbookSheet();
}

// The text of a model cell, "<not text>" for anything else.
inline std::string TextAt(const Workbook& wb, int r, int c) {
    const CellValue v = wb.value(r, c);
    return v.Is<std::string>() ? v.Get<std::string>() : "<not text>";
}

// A cell of a test sheet: text, number or nothing.
struct SheetCell {
    int row, col;
    CellValue value;
};
inline Workbook SheetOf(const std::vector<SheetCell>& cells) {
    Workbook wb = Workbook::create();
    for (const SheetCell& c : cells) {
        if (c.value.Is<std::string>())
            wb.setText(c.row, c.col, c.value.Get<std::string>());
        else if (c.value.Is<double>())
            wb.setNumber(c.row, c.col, c.value.Get<double>());
    }
    return wb;
}

// A sheet given row by row from A1; an empty text or no value leaves the cell empty.
inline Workbook GridOf(const std::vector<std::vector<CellValue>>& rows) {
    std::vector<SheetCell> cells;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const CellValue& v = rows[r][c];
            if (v.IsNull() || (v.Is<std::string>() && v.Get<std::string>().empty())) continue;
            cells.push_back({static_cast<int>(r) + 1, static_cast<int>(c) + 1, v});
        }
    return SheetOf(cells);
}
