/*
 * Makes SQLite rollback journals and inspects them for tests. CutWrite and RollBackAsSqliteDoes
 * each run SQLite in a forked child through RunInChild, so a killed or unclosed connection, or a
 * reconfigured log, never touches the test process. The child's result string carries either what
 * went wrong or, for the rollback, the count of played records. The byte helpers read and rewrite
 * journal headers and records at fixed big-endian offsets: record count at 8, nonce at 12, size
 * before the write at 16, sector size at 20 and page size at 24.
 */
#include "support/journal_fixtures.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/db.h"
#include "platform/rollback_journal.h"
#include "support/child_process.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"

namespace {

// The eight bytes that every journal header starts with; the readers stop at the first offset that
// lacks them.
constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

// Reads four bytes at `at` as a big-endian number; the caller must keep at + 4 within the string.
std::uint32_t Field(const std::string& bytes, std::uint64_t at) {
    const auto b = [&](std::uint64_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[at + i])}; };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The records SQLite's log says a rollback played.
void HearRollback(void* heard, int code, const char* message) {
    // Only rollback notices that start with this text count. Their N is added to the int passed as
    // the log's argument, so several notices add up.
    constexpr std::string_view kSaid = "recovered ";
    if (code != SQLITE_NOTICE_RECOVER_ROLLBACK || !message || std::strncmp(message, kSaid.data(), kSaid.size()) != 0)
        return;
    *static_cast<int*>(heard) += std::atoi(message + kSaid.size());
}

}  // namespace

std::string CutWrite(const std::filesystem::path& file, const std::string& sql, int killAtWrite) {
    const std::string ended = RunInChild([&]() -> std::string {
        std::unique_ptr<KilledAtWrite> kill;
        if (killAtWrite > 0) kill = std::make_unique<KilledAtWrite>(file, killAtWrite);
        // Never closed: the child ends with the transaction as it is.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return "cannot open";
        char* said = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &said) != SQLITE_OK) {
            std::string why = said ? said : "failed";
            sqlite3_free(said);
            return why;
        }
        return killAtWrite > 0 ? "not killed" : "";
    });
    // A kill passes only when the child ended abnormally. A child that got through its SQL returns
    // "not killed", which fails the cut.
    const std::string expected = killAtWrite > 0 ? " (the child ended abnormally)" : "";
    return ended == expected ? "" : "the write was not cut where asked:" + ended;
}

SqliteRollback RollBackAsSqliteDoes(const std::filesystem::path& file, const std::filesystem::path& scratch) {
    namespace fs = std::filesystem;
    fs::create_directories(scratch);
    // The journal copy is named like the database copy with "-journal" added, the name SQLite
    // looks for beside a database, so the first read finds the journal and rolls back.
    const fs::path copy = scratch / file.filename();
    fs::path journalCopy = copy;
    journalCopy += "-journal";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    fs::copy_file(RollbackJournalPath(file), journalCopy, fs::copy_options::overwrite_existing);
    SqliteRollback result;
    const std::string heard = RunInChild([&]() -> std::string {
        // The log is SQLite's to take before it starts.
        int records = 0;
        // SQLITE_CONFIG_LOG is accepted only while SQLite is not initialized, so SQLite is shut
        // down first.
        sqlite3_shutdown();
        if (sqlite3_config(SQLITE_CONFIG_LOG, HearRollback, &records) != SQLITE_OK || sqlite3_initialize() != SQLITE_OK)
            return "no log";
        sqlite3* db = nullptr;
        std::string error;
        // The first read of the schema is what makes SQLite look for the journal and play it.
        if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK)
            error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return error.empty() ? "played " + std::to_string(records) : "error " + error;
    });
    // The child reports either "played N" or an error; the number is parsed after the seven
    // characters of "played ".
    if (heard.rfind("played ", 0) == 0) {
        result.records = std::atoi(heard.c_str() + 7);
    } else {
        result.error = heard;
    }
    result.file = ReadFileBytes(copy);
    result.journalLeft = fs::exists(journalCopy);
    return result;
}

std::vector<std::uint64_t> JournalHeaderOffsets(const std::string& journal) {
    std::vector<std::uint64_t> offsets;
    if (journal.size() < 28 || std::memcmp(journal.data(), kMagic, sizeof kMagic) != 0) return offsets;
    // Each record is a 4-byte page number, the page itself and a 4-byte checksum, so a record is
    // the page size plus 8.
    const std::uint64_t sector = Field(journal, 20), record = Field(journal, 24) + 8;
    for (std::uint64_t at = 0; at + sector <= journal.size() && std::memcmp(journal.data() + at, kMagic, 8) == 0;) {
        offsets.push_back(at);
        if (Field(journal, at + 8) == 0xffffffff) break;  // counted by size: the only header
        // Example: with sector 512, page size 4096 and 3 records, the records end at 512 + 3 *
        // 4104 = 12824, so the next header is looked for at 13312, the next multiple of 512.
        const std::uint64_t end = at + sector + Field(journal, at + 8) * record;
        at = (end + sector - 1) / sector * sector;
    }
    return offsets;
}

std::string WithSuperJournal(const std::string& journal, const std::string& name) {
    std::uint32_t sum = 0;
    // Each byte is added as a signed char, so bytes from 0x80 up subtract from the sum; "ab" sums
    // to 195.
    for (const char c : name) sum += static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(c)));
    return journal + name + BigEndian(static_cast<std::uint32_t>(name.size())) + BigEndian(sum) +
           std::string(reinterpret_cast<const char*>(kMagic), sizeof kMagic);
}

std::vector<std::uint32_t> JournalRecordPages(const std::string& journal) {
    std::vector<std::uint32_t> pages;
    const std::vector<std::uint64_t> headers = JournalHeaderOffsets(journal);
    if (headers.empty()) return pages;
    const std::uint64_t sector = Field(journal, 20), record = Field(journal, 24) + 8;
    for (const std::uint64_t at : headers) {
        const std::uint32_t counted = Field(journal, at + 8);
        // A count of 0xffffffff means the records fill the rest of the file after the header's
        // sector.
        const std::uint64_t records = counted == 0xffffffff ? (journal.size() - sector) / record : counted;
        // Reading stops early where a whole record no longer fits.
        for (std::uint64_t r = 0, offset = at + sector; r < records && offset + record <= journal.size();
             ++r, offset += record)
            pages.push_back(Field(journal, offset));
    }
    return pages;
}

std::string WithSizeBefore(std::string journal, std::uint64_t pages) {
    // Bytes 16 to 19 of the first header hold the size before the write.
    journal.replace(16, 4, BigEndian(static_cast<std::uint32_t>(pages)));
    return journal;
}

std::string WithPageOneRecordSize(std::string journal, std::uint64_t pages) {
    const std::uint64_t sector = Field(journal, 20), pageSize = Field(journal, 24);
    const std::uint64_t page = sector + 4;  // the first record's page
    // The journal is returned unchanged unless its first record is of page 1 and holds a whole
    // page and its checksum.
    if (Field(journal, sector) != 1 || journal.size() < page + pageSize + 4) return journal;
    // Offset 28 of page 1 holds the database size in pages in SQLite's file header.
    journal.replace(page + 28, 4, BigEndian(static_cast<std::uint32_t>(pages)));
    // SQLite's checksum: the header's nonce and every 200th byte of the page from its end.
    std::uint32_t sum = Field(journal, 12);
    // With page size 4096, this sums the bytes at 3896, 3696 and so on down to 96, which is 20
    // bytes.
    for (std::int64_t i = static_cast<std::int64_t>(pageSize) - 200; i > 0; i -= 200)
        sum += static_cast<unsigned char>(journal[page + static_cast<std::uint64_t>(i)]);
    journal.replace(page + pageSize, 4, BigEndian(sum));
    return journal;
}
