#pragma once
// One row of a SQLite table as it lies in the database file, read page by page without SQLite:
// a look at a row that costs a few reads of the file, where a connection costs the reading of
// its whole schema.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The row of the largest rowid of a table b-tree (the last cell of its right-most leaf), and
// where it lies in the file.
struct TableRowInFile {
    std::int64_t at = 0;         // the cell's offset in the file
    std::string cell;            // its bytes: the record's size and the rowid (varints), the record
    std::size_t recordAt = 0;    // where the record starts in `cell`
    std::int64_t rowid = 0;
};
// Reads `size` bytes of the database file at `at` into `into`: false where the read fails or
// the file ends before them. (A connection's own reads, Db::ReadMainFile, keep its locks.)
using DatabaseFileReader = std::function<bool(std::int64_t at, std::size_t size, unsigned char* into)>;
// Read through `read`, from a file of `fileSize` bytes: its header and the pages from the root
// `root` down the right-most child of every interior page. Nothing where a read fails, a page on
// the way is no table b-tree page or lies past the file's end, the leaf holds no cell, its cell
// leaves the page or its record spills onto overflow pages, or the way runs longer than the file
// has pages.
std::optional<TableRowInFile> ReadLastTableRow(const DatabaseFileReader& read, std::int64_t fileSize,
                                               std::uint32_t root);

// The integer that column `column` (from 0) of the SQLite record `record` holds; nothing where
// the record is cut short or lacks that column, or the column holds no integer.
std::optional<std::int64_t> RecordInteger(std::string_view record, std::size_t column);
