/*
 * Collects one sheet's cells and merged blocks as a reader meets them, refusing any that would
 * pass the stored-cell or text bounds, then hands them over as a WorkbookSheet. Put and PutText
 * both go through Admit and then Store. Store keeps cells_ in first-put order, and index_ maps
 * each key to its slot, so a repeated cell is replaced in place. Build sorts cells by UsedBox::Key
 * (row, then column) and drops duplicate merges. It moves the vectors out, so it is called once,
 * last.
 */
#include "platform/workbook/sheet_builder.h"

#include <algorithm>

bool SheetBuilder::Admit(int row, int col, std::size_t textBytes) {
    // A cell already stored only has its value replaced, so it never counts against the cell
    // bound, even when the sheet is full.
    if (cells_.size() >= kWorkbookMaxStoredCells && !index_.contains(UsedBox::Key(row, col))) {
        reason = "单元格过多";
        return false;
    }
    // Bytes are added before the check and never taken back, not even for a refused or replaced
    // text. Once the text bound is passed, every later Admit fails, even for a value without text.
    textBytes_ += textBytes;
    if (textBytes_ > kWorkbookMaxCellTextBytes) {
        reason = "单元格中的文字过多";
        return false;
    }
    return true;
}

void SheetBuilder::Store(int row, int col, CellValue value) {
    const std::uint64_t key = UsedBox::Key(row, col);
    // For an existing key, try_emplace leaves the map as it is and returns the old slot, so the
    // value is overwritten there and the cell keeps its first-put position.
    const auto [at, added] = index_.try_emplace(key, cells_.size());
    if (added) cells_.emplace_back(key, std::move(value));
    else cells_[at->second].second = std::move(value);
    used_.Add(row, col);
}

bool SheetBuilder::Put(int row, int col, CellValue value) {
    // Only a text value counts toward the text bound; numbers, booleans, dates and errors count 0
    // bytes.
    if (!Admit(row, col, value.Is<std::string>() ? value.Get<std::string>().size() : 0)) return false;
    Store(row, col, std::move(value));
    return true;
}

bool SheetBuilder::PutText(int row, int col, const std::string& text) {
    if (!Admit(row, col, text.size())) return false;
    Store(row, col, CellValue(text));
    return true;
}

bool SheetBuilder::Merge(int row1, int col1, int row2, int col2) {
    // Only a block over several columns tells anything (where a title spans a table's columns).
    if (col1 == col2) return true;
    if (merges_.size() >= kWorkbookMaxStoredCells) {
        reason = "合并单元格过多";
        return false;
    }
    // Only the top-left key and the last column are kept; the bottom row is dropped. For example,
    // Merge(3,5,2,2) stores Key(2,2) with 5.
    merges_.emplace_back(UsedBox::Key(std::min(row1, row2), std::min(col1, col2)), std::max(col1, col2));
    return true;
}

WorkbookSheet SheetBuilder::Build() {
    WorkbookSheet s;
    if (!used_.empty()) {
        s.originRow_ = used_.firstRow;
        s.originCol_ = used_.firstCol;
        s.rowCount_ = used_.lastRow - used_.firstRow + 1;
        s.colCount_ = used_.lastCol - used_.firstCol + 1;
    }
    // The positions in index_ stop being valid once cells_ is sorted and moved, so the map is
    // emptied here.
    index_ = {};
    std::sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    s.cells_ = std::move(cells_);
    // Blocks do not overlap; of two from one cell in a damaged file, the first met.
    std::stable_sort(merges_.begin(), merges_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    merges_.erase(std::unique(merges_.begin(), merges_.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  merges_.end());
    s.merges_ = std::move(merges_);
    return s;
}
