#pragma once
#include <algorithm>
#include <cstdint>

// The bounding box of a sheet's cells, 1-based: what the readers give as the used range.
struct UsedBox {
    int firstRow = 0;  // 0 while no cell is in it
    int firstCol = 0;
    int lastRow = 0;
    int lastCol = 0;

    bool empty() const { return firstRow == 0; }
    void Add(int row, int col) {
        if (empty()) {
            firstRow = lastRow = row;
            firstCol = lastCol = col;
            return;
        }
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstCol = std::min(firstCol, col);
        lastCol = std::max(lastCol, col);
    }
    // A cell's key in a sheet's cell map (columns stay below 65536): keys order cells by row,
    // then by column.
    static std::uint64_t Key(int row, int col) {
        return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(col);
    }
    static int RowOf(std::uint64_t key) { return static_cast<int>(key >> 16); }
    static int ColOf(std::uint64_t key) { return static_cast<int>(key & 0xFFFF); }
};
