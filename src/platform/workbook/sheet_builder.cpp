#include "platform/workbook/sheet_builder.h"

#include "platform/format.h"

bool SheetBuilder::Admit(int row, int col, std::size_t textBytes) {
    if (cells_.size() >= kWorkbookMaxStoredCells && cells_.count(UsedBox::Key(row, col)) == 0) {
        reason = "单元格过多";
        return false;
    }
    textBytes_ += textBytes;
    if (textBytes_ > kWorkbookMaxCellTextBytes) {
        reason = "单元格中的文字过多";
        return false;
    }
    return true;
}

void SheetBuilder::Store(int row, int col, CellValue value) {
    cells_[UsedBox::Key(row, col)] = std::move(value);
    used_.Add(row, col);
}

bool SheetBuilder::Put(int row, int col, CellValue value) {
    if (!Admit(row, col, value.Is<std::string>() ? value.Get<std::string>().size() : 0)) return false;
    Store(row, col, std::move(value));
    return true;
}

bool SheetBuilder::PutText(int row, int col, const std::string& text) {
    if (!Admit(row, col, text.size())) return false;
    Store(row, col, CellValue(text));
    return true;
}

std::optional<WorkbookSheet> SheetBuilder::Build() {
    const std::uint64_t area = used_.Area();
    if (area > kWorkbookMaxUsedArea) {
        reason = "使用区域过大 (" + FormatInt(static_cast<long long>(area)) + " 个单元格)";
        return std::nullopt;
    }
    WorkbookSheet s;
    if (!used_.empty()) {
        s.originRow_ = used_.firstRow;
        s.originCol_ = used_.firstCol;
        s.rowCount_ = used_.lastRow - used_.firstRow + 1;
        s.colCount_ = used_.lastCol - used_.firstCol + 1;
    }
    s.cells_ = std::move(cells_);
    return s;
}
