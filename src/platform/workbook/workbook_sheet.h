#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/cell_value.h"

// The used range of a workbook's first worksheet, read in full before it is returned.
// Cells are kept sparsely, in row order; at() is 1-based and relative to the range's top-left
// cell, and gives an empty value outside it. Memory and walking follow the cells that hold a
// value, however far apart they lie: a walk over the range takes its rows from nextRow and
// the columns of a row from nextCol, so that it passes over the empty ones between. Neither
// ever gives a row or column before the one asked for, so a walk that asks from one past
// where it stands moves on, whatever bound it walks to.
class WorkbookSheet {
public:
    int originRow() const { return originRow_; }
    int originCol() const { return originCol_; }
    int rowCount() const { return rowCount_; }
    int colCount() const { return colCount_; }

    // Null, double, DateTime, std::string, bool or CellValue::Error.
    CellValue at(int row, int col) const;
    // The first row from `row` on that holds a value; where none does, rowCount() + 1, or
    // `row` itself past that.
    int nextRow(int row) const;
    // The first column from `col` on in which `row` holds a value; where none does,
    // colCount() + 1, or `col` itself past that.
    int nextCol(int row, int col) const;
    // The last column of the merged block whose top-left cell, where its value stands, is
    // (row, col); `col` where no block starts there.
    int mergedTo(int row, int col) const;
    std::size_t storedCells() const { return cells_.size(); }

private:
    friend class SheetBuilder;
    using Cell = std::pair<std::uint64_t, CellValue>;  // UsedBox::Key of the absolute cell, value
    // The first cell at or after the absolute (row, col) in row order.
    std::vector<Cell>::const_iterator From(int row, int col) const;

    int originRow_ = 1;
    int originCol_ = 1;
    int rowCount_ = 1;
    int colCount_ = 1;
    std::vector<Cell> cells_;  // in key order: by row, then by column
    // UsedBox::Key of each merged block's absolute top-left cell, and its absolute last column;
    // in key order.
    std::vector<std::pair<std::uint64_t, int>> merges_;
};
