/*
 * Looks up the cells and merged blocks that SheetBuilder stored, both sorted by key, using binary
 * search. Each lookup turns a 1-based position within the used range into an absolute one by
 * adding the origin minus one, searches, and turns what it finds back into a position within the
 * range.
 */
#include "platform/workbook/workbook_sheet.h"

#include <algorithm>

#include "platform/workbook/used_box.h"

// The search compares keys only, so the result is the cell itself if it is stored, else the next
// stored cell in row order, else end.
std::vector<WorkbookSheet::Cell>::const_iterator WorkbookSheet::From(int row, int col) const {
    const std::uint64_t key = UsedBox::Key(row, col);
    return std::lower_bound(cells_.begin(), cells_.end(), key,
                            [](const Cell& cell, std::uint64_t k) { return cell.first < k; });
}

CellValue WorkbookSheet::at(int row, int col) const {
    if (row < 1 || col < 1 || row > rowCount_ || col > colCount_) return CellValue();
    const int absRow = originRow_ + row - 1;
    const int absCol = originCol_ + col - 1;
    const auto it = From(absRow, absCol);
    return it != cells_.end() && it->first == UsedBox::Key(absRow, absCol) ? it->second : CellValue();
}

int WorkbookSheet::nextRow(int row) const {
    const int past = std::max(row, rowCount_ + 1);
    if (row > rowCount_) return past;
    // Searching from column 0 of the absolute row finds the first stored cell of this row or of
    // any later row. For example, with originRow_ 3 and row 2 the search starts at absolute row 4,
    // and a cell found on absolute row 6 gives 6 - 3 + 1 = 4.
    const auto it = From(originRow_ + std::max(row, 1) - 1, 0);
    return it == cells_.end() ? past : UsedBox::RowOf(it->first) - originRow_ + 1;
}

int WorkbookSheet::nextCol(int row, int col) const {
    const int past = std::max(col, colCount_ + 1);
    if (row < 1 || row > rowCount_ || col > colCount_) return past;
    const int absRow = originRow_ + row - 1;
    const auto it = From(absRow, originCol_ + std::max(col, 1) - 1);
    // A cell found on a later row means this row holds nothing from `col` on.
    return it == cells_.end() || UsedBox::RowOf(it->first) != absRow ? past
                                                                      : UsedBox::ColOf(it->first) - originCol_ + 1;
}

int WorkbookSheet::mergedTo(int row, int col) const {
    if (row < 1 || col < 1) return col;
    const std::uint64_t key = UsedBox::Key(originRow_ + row - 1, originCol_ + col - 1);
    const auto it = std::lower_bound(merges_.begin(), merges_.end(), key,
                                     [](const auto& block, std::uint64_t k) { return block.first < k; });
    // Only an exact key match counts: a block starting further along the row does not.
    return it != merges_.end() && it->first == key ? it->second - originCol_ + 1 : col;
}
