#pragma once
// The one place of the bounds every workbook is read within, whichever reader reads it: the
// cells stored (and as many merged blocks) and the text of all cells, not the box around them
// (a few values far apart take no more than a few close together). A text counts in every
// cell that shows it (each cell holds a copy, however many show one shared string), and a
// text that a later cell replaces still counts, so that the copying is bounded too.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cell_value.h"
#include "platform/workbook/used_box.h"
#include "platform/workbook/workbook_reader.h"

class SheetBuilder {
public:
    // The cell at (row, col), 1-based, holds `value`; a later value replaces an earlier one.
    // False, with `reason` set, once a bound is passed.
    bool Put(int row, int col, CellValue value);
    // As Put, for a text that many cells may show (a shared string): copied once counted.
    bool PutText(int row, int col, const std::string& text);
    // The block of rows row1..row2 and columns col1..col2 (1-based, either way round) is merged.
    // False, with `reason` set, once a bound is passed.
    bool Merge(int row1, int col1, int row2, int col2);
    // Once, at the end: the sheet of the cells put, in row order.
    WorkbookSheet Build();

    std::string reason;  // in Chinese

private:
    // Whether one more cell with `textBytes` of text stays within the bounds.
    bool Admit(int row, int col, std::size_t textBytes);
    void Store(int row, int col, CellValue value);

    UsedBox used_;
    std::vector<WorkbookSheet::Cell> cells_;               // in the order first put
    std::unordered_map<std::uint64_t, std::size_t> index_;  // of each cell in cells_, by UsedBox::Key
    std::vector<std::pair<std::uint64_t, int>> merges_;     // as WorkbookSheet keeps them, in the order met
    std::uint64_t textBytes_ = 0;
};
