#include "platform/sqlite_table_row.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "platform/db.h"
#include "platform/file_head.h"
#include "platform/format.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The root page of the table or index `tree` of the database `db`; 0 for none.
std::uint32_t RootPage(Db& db, std::string_view tree) {
    DbStatement s = db.Prepare("SELECT rootpage FROM sqlite_master WHERE name=?");
    s.Bind(1, tree);
    return s.Step() ? static_cast<std::uint32_t>(s.Column(0).Get<std::int64_t>()) : 0;
}

// The last row of a table b-tree in a file of `bytes`.
std::optional<TableRowInFile> LastRowIn(const std::string& bytes, std::uint32_t root) {
    const auto read = [&bytes](std::int64_t at, std::size_t size, unsigned char* into) {
        if (at < 0 || static_cast<std::size_t>(at) > bytes.size() || size > bytes.size() - static_cast<std::size_t>(at))
            return false;
        std::memcpy(into, bytes.data() + at, size);
        return true;
    };
    return ReadLastTableRow(read, static_cast<std::int64_t>(bytes.size()), root);
}

class SqliteTableRowTest : public ::testing::Test {
protected:
    // The last row of `table` as read through a connection's own reads of the file.
    std::optional<TableRowInFile> LastRow(const fs::path& file, std::string_view table) {
        Db db(file, DbOpenMode::Inspect);
        return ReadLastTableRow(
            [&db](std::int64_t at, std::size_t size, unsigned char* into) { return db.ReadMainFile(at, into, size); },
            db.MainFileSize(), RootPage(db, table));
    }
    TempDir dir;
};

// The row of the largest rowid, from a table of one page and from one of many (interior pages
// above its leaves), at the offset where the file holds its cell; each integer's own width,
// as SQLite stores it, read back from the record.
TEST_F(SqliteTableRowTest, TheLastRowIsReadWhereTheFileHoldsIt) {
    const fs::path file = dir / "t.db";
    const std::int64_t values[] = {0,      1,       -1,         127,        -129,      40000,
                                   -8388608, 1LL << 31, -(1LL << 40), 1LL << 47, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()};
    {
        Db db(file, DbOpenMode::Create);
        db.Exec("CREATE TABLE small(n INTEGER PRIMARY KEY, v INTEGER NOT NULL)");
        db.Exec("CREATE TABLE big(n INTEGER PRIMARY KEY, t TEXT, v INTEGER)");
        db.Exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) "
                "INSERT INTO big SELECT i * 3, printf('%0100d', i), i FROM k");
    }
    int round = 0;
    for (const std::int64_t v : values) {
        SCOPED_TRACE(FormatInt(v));
        {
            Db db(file);
            DbStatement s = db.Prepare("INSERT INTO small(v) VALUES(?)");
            s.Bind(1, v);
            s.Run();
            DbStatement b = db.Prepare("INSERT INTO big(n, t, v) VALUES(?, 'x', ?)");
            b.Bind(1, 9000 + ++round);
            b.Bind(2, v);
            b.Run();
        }
        const std::string bytes = ReadFileBytes(file);
        for (const auto& [table, rowid, column] :
             {std::tuple{"small", std::int64_t{round}, 1}, std::tuple{"big", std::int64_t{9000 + round}, 2}}) {
            SCOPED_TRACE(table);
            const std::optional<TableRowInFile> row = LastRow(file, table);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->rowid, rowid);
            EXPECT_EQ(bytes.substr(static_cast<std::size_t>(row->at), row->cell.size()), row->cell);
            EXPECT_EQ(RecordInteger(std::string_view(row->cell).substr(row->recordAt), column), v);
        }
    }
    const std::optional<TableRowInFile> big = LastRow(file, "big");
    ASSERT_TRUE(big);
    const std::string_view record = std::string_view(big->cell).substr(big->recordAt);
    EXPECT_EQ(RecordInteger(record, 0), std::nullopt);  // the rowid's alias: NULL in the record
    EXPECT_EQ(RecordInteger(record, 1), std::nullopt);  // text
    EXPECT_EQ(RecordInteger(record, 3), std::nullopt);  // no such column
    EXPECT_EQ(RecordInteger(record.substr(0, record.size() - 1), 2), std::nullopt);
    EXPECT_EQ(RecordInteger("", 0), std::nullopt);
}

// Nothing where the way to the row is not a table b-tree's as SQLite writes it: an index's root,
// a page past the file's end, a record spilled onto overflow pages, an empty table, a page
// garbled, the file cut short.
TEST_F(SqliteTableRowTest, NothingWhereTheWayIsNotATablesBtree) {
    const fs::path file = dir / "t.db";
    {
        Db db(file, DbOpenMode::Create);
        db.Exec("CREATE TABLE empty(n INTEGER PRIMARY KEY)");
        db.Exec("CREATE TABLE spilled(n INTEGER PRIMARY KEY, t TEXT)");
        db.Exec("INSERT INTO spilled VALUES(1, printf('%020000d', 1))");
        db.Exec("CREATE TABLE rows(n INTEGER PRIMARY KEY, v INTEGER)");
        db.Exec("INSERT INTO rows VALUES(1, 7)");
        db.Exec("CREATE INDEX rows_v ON rows(v)");
    }
    const std::string bytes = ReadFileBytes(file);
    const std::uint32_t pageSize = SqlitePageSize(reinterpret_cast<const unsigned char*>(bytes.data()));
    ASSERT_TRUE(LastRow(file, "rows"));
    for (const char* refused : {"rows_v", "empty", "spilled"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(LastRow(file, refused));
    }
    EXPECT_FALSE(LastRowIn(bytes, static_cast<std::uint32_t>(bytes.size() / pageSize + 1)));
    EXPECT_FALSE(LastRowIn(bytes, 0));

    std::uint32_t root = 0;
    {
        Db db(file, DbOpenMode::Inspect);
        root = RootPage(db, "rows");
    }
    ASSERT_GT(root, 1u);
    ASSERT_TRUE(LastRowIn(bytes, root));
    const std::size_t page = std::size_t{root - 1} * pageSize;
    std::string garbled = bytes;
    garbled[page + 3] = static_cast<char>(0xFF);  // more cells than the page holds
    std::string aLoop = bytes;
    aLoop[page] = 0x05;  // an interior page whose right-most child is itself
    for (int i = 0; i < 4; ++i) aLoop[page + 8 + i] = static_cast<char>(root >> (24 - 8 * i));
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {{"garbled", garbled}, {"a loop", aLoop}, {"cut short", bytes.substr(0, page + pageSize / 2)}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        EXPECT_FALSE(LastRowIn(d.bytes, root));
    }
}

}  // namespace
