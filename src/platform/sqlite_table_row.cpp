#include "platform/sqlite_table_row.h"

#include <vector>

#include "platform/file_head.h"

namespace {

// A database file's header, at the start of page 1, and the fields read here.
constexpr std::size_t kSqliteHeaderSize = 100;
constexpr std::size_t kReservedBytesField = 20;
// b-tree page types: a table's interior and leaf pages.
constexpr unsigned char kInteriorTablePage = 0x05;
constexpr unsigned char kLeafTablePage = 0x0D;
constexpr std::size_t kLeafHeaderSize = 8;

// The SQLite varint at `p` (one to nine bytes, big-endian, seven bits of each but the ninth,
// which gives eight) into `value`: its length, 0 where it would run to `end`.
std::size_t ReadVarint(const unsigned char* p, const unsigned char* end, std::uint64_t& value) {
    value = 0;
    for (std::size_t i = 0; i < 9 && p + i < end; ++i) {
        if (i == 8) {
            value = (value << 8) | p[i];
            return 9;
        }
        value = (value << 7) | (p[i] & 0x7f);
        if ((p[i] & 0x80) == 0) return i + 1;
    }
    return 0;
}

// The length of a value of the serial type `type` in a record's body; nothing for the types
// SQLite keeps for itself (10, 11).
std::optional<std::uint64_t> SerialTypeLength(std::uint64_t type) {
    static constexpr std::uint64_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) return kFixed[type];
    if (type < 12) return std::nullopt;
    return (type - 12) / 2;
}

}  // namespace

std::optional<TableRowInFile> ReadLastTableRow(const DatabaseFileReader& read, std::int64_t fileSize,
                                               std::uint32_t root) {
    unsigned char header[kSqliteHeaderSize];
    if (fileSize < 0 || !read(0, sizeof header, header)) return std::nullopt;
    const std::uint32_t pageSize = SqlitePageSize(header);
    if (pageSize == 0 || header[kReservedBytesField] > pageSize - 480) return std::nullopt;
    const std::size_t usable = pageSize - header[kReservedBytesField];
    const std::uint64_t pages = static_cast<std::uint64_t>(fileSize) / pageSize;
    std::vector<unsigned char> page(pageSize);
    std::uint32_t number = root;
    // Each step goes one level down: no tree is deeper than the file has pages.
    for (std::uint64_t depth = 0; depth < pages; ++depth) {
        if (number == 0 || number > pages) return std::nullopt;
        const std::int64_t start = std::int64_t{number - 1} * pageSize;
        if (!read(start, pageSize, page.data())) return std::nullopt;
        const std::size_t head = number == 1 ? kSqliteHeaderSize : 0;
        if (page[head] == kInteriorTablePage) {
            number = BigEndian32(page.data() + head + 8);
            continue;
        }
        if (page[head] != kLeafTablePage) return std::nullopt;
        const std::size_t cells = (std::size_t{page[head + 3]} << 8) | page[head + 4];
        if (cells == 0) return std::nullopt;
        const std::size_t pointer = head + kLeafHeaderSize + 2 * (cells - 1);
        if (pointer + 2 > usable) return std::nullopt;
        // The cells lie past the array of their offsets.
        const std::size_t at = (std::size_t{page[pointer]} << 8) | page[pointer + 1];
        if (at < pointer + 2 || at >= usable) return std::nullopt;
        const unsigned char* cell = page.data() + at;
        const unsigned char* end = page.data() + usable;
        std::uint64_t payload = 0, rowid = 0;
        const std::size_t sizeLength = ReadVarint(cell, end, payload);
        const std::size_t rowidLength = sizeLength ? ReadVarint(cell + sizeLength, end, rowid) : 0;
        // A record longer than a leaf keeps on its page goes on overflow pages.
        if (rowidLength == 0 || payload > usable - 35 ||
            payload > static_cast<std::uint64_t>(end - cell) - sizeLength - rowidLength)
            return std::nullopt;
        TableRowInFile row;
        row.at = start + static_cast<std::int64_t>(at);
        row.recordAt = sizeLength + rowidLength;
        row.cell.assign(reinterpret_cast<const char*>(cell), row.recordAt + payload);
        row.rowid = static_cast<std::int64_t>(rowid);
        return row;
    }
    return std::nullopt;
}

std::optional<std::int64_t> RecordInteger(std::string_view record, std::size_t column) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
    const unsigned char* end = bytes + record.size();
    std::uint64_t headerSize = 0;
    std::size_t typeAt = ReadVarint(bytes, end, headerSize);
    if (typeAt == 0 || headerSize < typeAt || headerSize > record.size()) return std::nullopt;
    std::uint64_t valueAt = headerSize;
    // Each column's serial type takes at least a byte of the header.
    for (std::size_t c = 0; typeAt < headerSize; ++c) {
        std::uint64_t type = 0;
        const std::size_t length = ReadVarint(bytes + typeAt, bytes + headerSize, type);
        const std::optional<std::uint64_t> valueLength = SerialTypeLength(type);
        if (length == 0 || !valueLength) return std::nullopt;
        typeAt += length;
        if (c < column) {
            valueAt += *valueLength;
            continue;
        }
        if (type == 8 || type == 9) return static_cast<std::int64_t>(type - 8);
        if (type < 1 || type > 6 || valueAt + *valueLength > record.size()) return std::nullopt;
        // Big-endian two's complement of 1 to 8 bytes.
        std::uint64_t value = bytes[valueAt] & 0x80 ? ~std::uint64_t{0} : 0;
        for (std::uint64_t i = 0; i < *valueLength; ++i) value = (value << 8) | bytes[valueAt + i];
        return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}
