#include "platform/rollback_journal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/db_commit.h"
#include "platform/file_head.h"
#include "platform/format.h"

namespace {

// A journal as SQLite writes it: headers of 28 bytes, each padded to the sector size the
// first one gives, each followed by its count of records (page number, page, checksum); after
// the last record, where one is named, the name of a super-journal.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t kJournalHeaderSize = 28;
// A record count that lets the journal's size give it.
constexpr std::uint32_t kJournalCountBySize = 0xffffffff;
// SQLite's lock bytes lie at 1 GiB; their page is never journaled.
constexpr std::uint64_t kLockBytesOffset = 0x40000000;
// The sector a connection takes the first header to fill until that header gives its own:
// the default VFS's on a file that may be overwritten safely, as it takes every file.
constexpr std::uint64_t kConnectionSectorSize = 512;
// The super-journal's name: its length, checksum and SQLite's magic after it.
constexpr std::uint64_t kSuperJournalTrailerSize = 16;
// A database file's header, at the start of page 1; the identity in it (its user version).
constexpr std::size_t kDbHeaderSize = 100;
constexpr std::size_t kIdentityOffset = 60;

bool PowerOfTwoWithin(std::uint32_t v, std::uint32_t least, std::uint32_t most) {
    return v >= least && v <= most && (v & (v - 1)) == 0;
}

// SQLite's checksum of a journal record's page: its header's nonce and every 200th byte of
// the page, counted from its end.
std::uint32_t PageChecksum(std::uint32_t nonce, const unsigned char* page, std::uint32_t pageSize) {
    std::uint32_t sum = nonce;
    for (std::int64_t i = std::int64_t{pageSize} - 200; i > 0; i -= 200) sum += page[i];
    return sum;
}

// Reads all of `size` bytes at `at`; false when the file ends before them or the read fails.
bool ReadWhole(const std::filesystem::path& file, int fd, unsigned char* into, std::size_t size, std::uint64_t at) {
    return ReadFileFully(file, fd, into, size, static_cast<std::int64_t>(at)) == static_cast<ssize_t>(size);
}

// The super-journal the journal names at its end, as SQLite reads it: empty where it names
// none or the name's checksum fails. False where a read fails.
bool ReadSuperJournalName(const std::filesystem::path& journal, int fd, std::uint64_t size, std::string& name) {
    name.clear();
    if (size < kSuperJournalTrailerSize) return true;
    unsigned char trailer[kSuperJournalTrailerSize];
    if (!ReadWhole(journal, fd, trailer, sizeof trailer, size - sizeof trailer)) return false;
    const std::uint32_t length = BigEndian32(trailer);
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::uint64_t most = vfs ? static_cast<std::uint64_t>(vfs->mxPathname) + 1 : 513;
    if (length == 0 || length >= most || length > size - sizeof trailer ||
        std::memcmp(trailer + 8, kJournalMagic, sizeof kJournalMagic) != 0)
        return true;
    std::string bytes(length, '\0');
    if (!ReadWhole(journal, fd, reinterpret_cast<unsigned char*>(bytes.data()), length, size - sizeof trailer - length))
        return false;
    std::uint32_t sum = BigEndian32(trailer + 4);
    for (const char c : bytes) sum -= static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(c)));
    if (sum == 0) name = bytes.c_str();
    return true;
}

// Whether SQLite takes the super-journal `name` for there: anything at the path but an
// empty regular file.
bool SuperJournalExists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0);
}

// The first page of the file, and its size; false where it holds no whole page.
bool ReadFirstPage(const std::filesystem::path& file, std::uint32_t pageSize, std::vector<unsigned char>& page,
                   std::uint64_t& fileSize) {
    UniqueFd fd = OpenRegularFile(file, O_RDONLY);
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return false;
    fileSize = static_cast<std::uint64_t>(st.st_size);
    page.assign(pageSize, 0);
    return ReadWhole(file, fd.get(), page.data(), pageSize, 0);
}

// Whether the journal, with its record of page 1 (`record`, null where it holds none) and
// `records` records in all, belongs to `file` (its first page `page`, `pages` pages in all),
// whose size before the write it gives as `sizeBefore` pages. Only what a write leaves whole
// tells: the file's first 16 bytes (SQLite's name, or our signature) and the bytes of page 1
// past its header, which a torn write may have garbled, are not read.
// - The file's identity: every write of ours gives page 1 its first record, holding the
//   identity; where that record holds none, the file was made before identities. Beside a
//   file that has one, that is only the journal of the commit that gave it (one record, of
//   page 1, the header's other fields as they were but the change counter, the file of the
//   size it gives before that commit). `identityCommit` tells such a journal.
// - No record of page 1: the journal of another program's write, or of one before
//   identities that had not reached page 1 (its pages spilled into the file): the file's
//   header gives no more than that size, where SQLite takes it as valid.
// - The same change counter: the write has not reached page 1's header, which the file
//   holds as the record does.
// - The counter one higher, as SQLite sets it whenever it writes page 1: its header holds the
//   same fields but those a write changes (change counter, size, free-page list, schema
//   cookie, SQLite's version, and an identity first given).
// - Page 1's size field, where valid, is no more than the size the journal gives: SQLite's pager
//   gives the file's length in pages as the write begins, its b-tree the header's count, which a
//   file longer than its header (another tool's chunk size, a VACUUM cut short, bytes appended)
//   exceeds.
// Whatever the write did, the file is no shorter than the smaller of its sizes before and
// after it.
bool BelongsTo(const std::vector<unsigned char>& page, std::uint64_t pages, const unsigned char* record,
               std::uint32_t sizeBefore, std::uint64_t records, bool& identityCommit) {
    const std::uint32_t counter = BigEndian32(page.data() + 24);
    const std::uint32_t identity = BigEndian32(page.data() + kIdentityOffset);
    // The size the header gives, where SQLite takes it as valid.
    const std::uint64_t headerSize = BigEndian32(page.data() + 92) == counter ? BigEndian32(page.data() + 28) : pages;
    if (!record) return (identity == 0 || records == 0) && headerSize <= sizeBefore && pages >= sizeBefore;
    const std::uint32_t identityBefore = BigEndian32(record + kIdentityOffset);
    if (identityBefore != 0 && identity != identityBefore) return false;
    const std::uint32_t counterBefore = BigEndian32(record + 24);
    // The journal gives the file's length in pages as the write began; page 1's size field, where
    // valid, the pages the b-tree uses, which a file may outrun but never fall short of. A journal
    // that gives less is not the file's (SQLite's rollback would cut committed pages away).
    if (BigEndian32(record + 92) == counterBefore && BigEndian32(record + 28) > sizeBefore) return false;
    // The header's fields a write leaves as they were, but its sizes, free-page list and
    // schema cookie (bytes 28-43), which `fieldsThatMove` lets differ.
    const auto sameFields = [&](bool fieldsThatMove) {
        return std::memcmp(page.data() + 16, record + 16, 24 - 16) == 0 &&
               (fieldsThatMove || std::memcmp(page.data() + 28, record + 28, 44 - 28) == 0) &&
               std::memcmp(page.data() + 44, record + 44, kIdentityOffset - 44) == 0 &&
               std::memcmp(page.data() + kIdentityOffset + 4, record + kIdentityOffset + 4, 92 - kIdentityOffset - 4) ==
                   0;
    };
    // The identity's commit, which writes page 1 alone and keeps the file's size: page 1 written
    // (the identity in the file), or not yet (the file's header the record's).
    const bool ofIdentity = identityBefore == 0 && records == 1;
    if (identityBefore == 0 && identity != 0) {
        identityCommit = ofIdentity;
        return ofIdentity && counter == counterBefore + 1 && sameFields(false) && pages == sizeBefore;
    }
    if (counter == counterBefore) {
        identityCommit = ofIdentity;
        // That commit never changes the file's size, which SQLite's rollback would cut to the one given.
        const bool size = ofIdentity ? pages == sizeBefore : pages >= sizeBefore;
        return std::memcmp(page.data() + 16, record + 16, kDbHeaderSize - 16) == 0 && size;
    }
    if (counter != counterBefore + 1 || !sameFields(true)) return false;
    return pages >= std::min<std::uint64_t>(sizeBefore, headerSize);
}

// Whole where the journal (as BelongsTo takes it) belongs to `file` and brings back every
// page past the file's end up to its size before the write (`restored`: the pages its records
// bring back, sorted); Damaged where it belongs but gives a size past the file's end whose
// pages there no record brings back (SQLite would grow the file to it with pages of zeros);
// NotOwn otherwise.
RollbackJournal OwnershipOf(const std::filesystem::path& file, const unsigned char* record, std::uint32_t pageSize,
                            std::uint32_t sizeBefore, std::uint64_t records,
                            const std::vector<std::uint32_t>& restored, bool& identityCommit) {
    std::vector<unsigned char> page;
    std::uint64_t fileSize = 0;
    if (sizeBefore == 0 || !ReadFirstPage(file, pageSize, page, fileSize) || SqlitePageSize(page.data()) != pageSize)
        return RollbackJournal::NotOwn;
    const std::uint64_t pages = fileSize / pageSize;
    if (!BelongsTo(page, pages, record, sizeBefore, records, identityCommit)) return RollbackJournal::NotOwn;
    if (sizeBefore > pages) {
        if (sizeBefore - pages > restored.size()) return RollbackJournal::Damaged;
        for (std::uint64_t p = pages + 1; p <= sizeBefore; ++p)
            if (!std::binary_search(restored.begin(), restored.end(), static_cast<std::uint32_t>(p)))
                return RollbackJournal::Damaged;
    }
    return RollbackJournal::Whole;
}

// A journal whose first header lacks SQLite's magic: SQLite plays nothing. The magic is
// written once the journal is synced, before any page of the file: a header torn then leaves
// the file whole. But where the header's other fields still read and records after it pass
// their checks, a page of the file that differs from its record shows the magic lost after
// pages were written (Damaged). None otherwise.
RollbackJournal JudgeJournalWithoutMagic(const std::filesystem::path& file, const std::filesystem::path& journal,
                                         int fd, std::uint64_t size) {
    unsigned char head[kJournalHeaderSize];
    if (size < kJournalHeaderSize || !ReadWhole(journal, fd, head, sizeof head, 0)) return RollbackJournal::None;
    const std::uint32_t nonce = BigEndian32(head + 12);
    const std::uint32_t sizeBefore = BigEndian32(head + 16);
    const std::uint32_t sector = BigEndian32(head + 20);
    const std::uint32_t pageSize = BigEndian32(head + 24);
    if (!PowerOfTwoWithin(sector, 32, 65536) || !PowerOfTwoWithin(pageSize, 512, 65536)) return RollbackJournal::None;
    UniqueFd in = OpenRegularFile(file, O_RDONLY);
    if (!in.valid()) return RollbackJournal::None;
    const std::uint64_t recordSize = std::uint64_t{pageSize} + 8;
    const std::uint64_t lockPage = kLockBytesOffset / pageSize + 1;
    std::vector<unsigned char> record(recordSize), page(pageSize);
    for (std::uint64_t at = sector; at + recordSize <= size; at += recordSize) {
        if (!ReadWhole(journal, fd, record.data(), record.size(), at)) return RollbackJournal::None;
        const std::uint32_t number = BigEndian32(record.data());
        if (number == 0 || number == lockPage || number > sizeBefore ||
            PageChecksum(nonce, record.data() + 4, pageSize) != BigEndian32(record.data() + 4 + pageSize))
            break;
        const std::uint64_t offset = std::uint64_t{number - 1} * pageSize;
        if (!ReadWhole(file, in.get(), page.data(), pageSize, offset)) continue;  // past the file's end
        const std::size_t from = number == 1 ? 16 : 0;
        if (std::memcmp(page.data() + from, record.data() + 4 + from, pageSize - from) != 0)
            return RollbackJournal::Damaged;
    }
    return RollbackJournal::None;
}

}  // namespace

std::filesystem::path RollbackJournalPath(const std::filesystem::path& file) {
    // SQLite names the journal after the file the links lead to, every link on the way.
    std::error_code ec;
    std::filesystem::path journal = std::filesystem::canonical(file, ec);
    if (ec) journal = file;
    journal += "-journal";
    return journal;
}

JournalNode JournalNodeOf(const std::filesystem::path& file) {
    struct stat st {};
    // One that cannot be looked at is left to its read.
    if (::lstat(RollbackJournalPath(file).c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? JournalNode::Nothing : JournalNode::File;
    if (S_ISREG(st.st_mode)) return JournalNode::File;
    if (S_ISDIR(st.st_mode)) return JournalNode::Folder;
    if (S_ISFIFO(st.st_mode)) return JournalNode::Fifo;
    if (S_ISSOCK(st.st_mode)) return JournalNode::Socket;
    if (S_ISLNK(st.st_mode)) return JournalNode::Link;
    return JournalNode::Device;
}

bool HasHotJournal(const std::filesystem::path& file) {
    if (JournalNodeOf(file) != JournalNode::File) return false;
    const std::filesystem::path journal = RollbackJournalPath(file);
    UniqueFd fd = OpenRegularFile(journal, O_RDONLY);
    if (!fd.valid()) return errno != ENOENT;
    unsigned char first = 0;
    ssize_t n;
    do {
        n = ReadFileAt(journal, fd.get(), &first, 1, 0);
    } while (n < 0 && errno == EINTR);
    return n < 0 || (n == 1 && first != 0);
}

JournalJudgement JudgeRollbackJournal(const std::filesystem::path& file) {
    JournalJudgement judged;
    const auto verdict = [&judged](RollbackJournal v) {
        judged.verdict = v;
        return judged;
    };
    switch (JournalNodeOf(file)) {
    case JournalNode::Nothing: return verdict(RollbackJournal::None);
    case JournalNode::File: break;
    default: return verdict(RollbackJournal::NotAFile);
    }
    const std::filesystem::path journal = RollbackJournalPath(file);
    UniqueFd fd = OpenRegularFile(journal, O_RDONLY);
    if (!fd.valid()) return verdict(errno == ENOENT ? RollbackJournal::None : RollbackJournal::Damaged);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return verdict(RollbackJournal::Damaged);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    unsigned char head[kJournalHeaderSize] = {};
    // Not hot: SQLite leaves it as it is.
    if (size == 0) return verdict(RollbackJournal::None);
    if (!ReadWhole(journal, fd.get(), head, 1, 0)) return verdict(RollbackJournal::Damaged);
    if (head[0] == 0) return verdict(RollbackJournal::None);
    // SQLite reads the super-journal's name first, and plays nothing where it names one that
    // is gone. Ours name none: one that names a file there is another program's, and SQLite
    // would delete that file once its rollback is done.
    std::string super;
    if (!ReadSuperJournalName(journal, fd.get(), size, super)) return verdict(RollbackJournal::Damaged);
    if (!super.empty()) return verdict(SuperJournalExists(super) ? RollbackJournal::NotOwn : RollbackJournal::None);
    if (size < sizeof kJournalMagic || !ReadWhole(journal, fd.get(), head, sizeof kJournalMagic, 0))
        return verdict(RollbackJournal::None);
    if (std::memcmp(head, kJournalMagic, sizeof kJournalMagic) != 0)
        return verdict(JudgeJournalWithoutMagic(file, journal, fd.get(), size));
    // Synced: pages of the file may be written. A header SQLite would not read makes it play
    // nothing, and leave them.
    if (size < kConnectionSectorSize || !ReadWhole(journal, fd.get(), head, kJournalHeaderSize, 0))
        return verdict(RollbackJournal::Damaged);
    const std::uint32_t sizeBefore = BigEndian32(head + 16);
    const std::uint32_t sector = BigEndian32(head + 20);
    std::uint32_t pageSize = BigEndian32(head + 24);
    if (pageSize == 0) {
        // Written by a SQLite before 3.5.8: the file's own page size.
        std::vector<unsigned char> first;
        std::uint64_t fileSize = 0;
        if (ReadFirstPage(file, 512, first, fileSize)) pageSize = SqlitePageSize(first.data());
    }
    if (!PowerOfTwoWithin(sector, 32, 65536) || !PowerOfTwoWithin(pageSize, 512, 65536))
        return verdict(RollbackJournal::Damaged);
    const std::uint64_t recordSize = std::uint64_t{pageSize} + 8;
    const std::uint64_t lockPage = kLockBytesOffset / pageSize + 1;
    std::vector<unsigned char> record(recordSize);
    std::vector<unsigned char> firstPage;
    std::vector<std::uint32_t> restored;  // the pages the records bring back
    std::uint32_t counted = BigEndian32(head + 8);
    std::uint32_t nonce = BigEndian32(head + 12);
    std::uint64_t offset = sector;
    // Each header lies at least a sector past the one before, each record further on: the
    // loops end with the file.
    for (bool first = true;; first = false) {
        if (!first) {
            const std::uint64_t at = (offset + sector - 1) / sector * sector;
            if (at + sector > size) break;
            if (!ReadWhole(journal, fd.get(), head, kJournalHeaderSize, at)) return verdict(RollbackJournal::Damaged);
            if (std::memcmp(head, kJournalMagic, sizeof kJournalMagic) != 0) break;  // no header: SQLite stops there
            counted = BigEndian32(head + 8);
            nonce = BigEndian32(head + 12);
            offset = at + sector;
        }
        // Counted by size, the records fill the journal from the end of the first header on.
        const std::uint64_t records = counted == kJournalCountBySize ? (size - sector) / recordSize : counted;
        for (std::uint64_t r = 0; r < records; ++r, offset += recordSize) {
            if (offset + 4 + pageSize > size ||
                !ReadWhole(journal, fd.get(), record.data(), 4 + std::size_t{pageSize}, offset))
                return verdict(RollbackJournal::Damaged);
            const std::uint32_t page = BigEndian32(record.data());
            if (page == 0 || page == lockPage) return verdict(RollbackJournal::Damaged);
            ++judged.records;
            // A page past the file's size before the write: not played, the file is cut there.
            if (page > sizeBefore) continue;
            if (offset + recordSize > size ||
                !ReadWhole(journal, fd.get(), record.data() + 4 + pageSize, 4, offset + 4 + pageSize) ||
                PageChecksum(nonce, record.data() + 4, pageSize) != BigEndian32(record.data() + 4 + pageSize))
                return verdict(RollbackJournal::Damaged);
            judged.restores = true;
            restored.push_back(page);
            if (page == 1 && firstPage.empty()) firstPage.assign(record.begin() + 4, record.begin() + 4 + pageSize);
        }
    }
    std::sort(restored.begin(), restored.end());
    bool identityCommit = false;
    const RollbackJournal owned = OwnershipOf(file, firstPage.empty() ? nullptr : firstPage.data(), pageSize,
                                              sizeBefore, judged.records, restored, identityCommit);
    if (owned != RollbackJournal::Whole) return verdict(owned);
    judged.identityCommit = identityCommit;
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    if (ec || fileSize != std::uintmax_t{sizeBefore} * pageSize) judged.restores = true;
    return verdict(RollbackJournal::Whole);
}

namespace {

// A random identity, never zero.
std::uint32_t NewIdentity() {
    std::uint32_t value = 0;
    sqlite3_randomness(sizeof value, &value);
    return value == 0 ? 1 : value;  // one draw in four billion
}

// The identity the database's header holds; 0 for none.
std::uint32_t StoredIdentity(Db& db) {
    DbStatement s = db.Prepare("PRAGMA user_version");
    return s.Step() ? static_cast<std::uint32_t>(s.Column(0).Get<std::int64_t>()) : 0;
}

void WriteIdentity(Db& db, std::uint32_t value) {
    // SQLite keeps the user version as a signed 32-bit number.
    db.Exec("PRAGMA user_version = " + FormatInt(static_cast<std::int32_t>(value)));
}

void RollbackIfOpen(Db& db) noexcept {
    if (sqlite3_get_autocommit(db.Handle())) return;
    try {
        db.Exec("ROLLBACK");
    } catch (...) {
        // The connection closes next; an open transaction rolls back with it.
    }
}

std::function<void()>& AfterIdentityCommitHook() {
    static std::function<void()> hook;
    return hook;
}

// In the write transaction open on `db`, begun at the change counter `counter`: the identity
// the write gives the file. A file without one is given it first in a commit of its own, which
// journals page 1 alone, and the transaction begun again (`counter` then its new beginning);
// nothing where another connection wrote the file in between (its counter is not the one that
// commit left, one past `counter`). A new one (New) goes into a copy not yet in place, whose
// journal never lies beside a timetable: it is written with the write.
std::optional<std::uint32_t> IdentityOfWrite(Db& db, FileIdentity identity, std::uint32_t& counter) {
    if (identity == FileIdentity::New) return NewIdentity();
    if (const std::uint32_t value = StoredIdentity(db)) return value;
    const std::uint32_t value = NewIdentity();
    WriteIdentity(db, value);
    CommitWrite(db, counter);
    if (AfterIdentityCommitHook()) AfterIdentityCommitHook()();
    db.Exec("BEGIN IMMEDIATE");
    const std::uint32_t committed = counter + 1;  // SQLite moves it once per transaction
    counter = db.FileChangeCounter();
    if (counter != committed) return std::nullopt;
    return value;
}

}  // namespace

void SetAfterIdentityCommitForTesting(std::function<void()> hook) { AfterIdentityCommitHook() = std::move(hook); }

std::optional<std::uint32_t> BeginFileWrite(Db& db, FileIdentity identity,
                                            std::optional<std::uint32_t> expectedCounter) {
    db.Exec("BEGIN IMMEDIATE");
    try {
        std::uint32_t counter = db.FileChangeCounter();
        if (expectedCounter && counter != *expectedCounter) {
            db.Exec("ROLLBACK");
            return std::nullopt;
        }
        const std::optional<std::uint32_t> value = IdentityOfWrite(db, identity, counter);
        if (!value) {
            db.Exec("ROLLBACK");
            return std::nullopt;
        }
        WriteIdentity(db, *value);
        return counter;
    } catch (...) {
        RollbackIfOpen(db);
        throw;
    }
}

void GiveFileIdentity(Db& db) {
    // Most files have one: no write lock for them.
    if (StoredIdentity(db) != 0) return;
    db.Exec("BEGIN IMMEDIATE");
    try {
        std::uint32_t counter = db.FileChangeCounter();
        IdentityOfWrite(db, FileIdentity::Keep, counter);  // looked at again under the lock
        db.Exec("ROLLBACK");  // nothing written since
    } catch (...) {
        RollbackIfOpen(db);
        throw;
    }
}

int GiveCopyNewIdentity(int fd) {
    unsigned char bytes[4];
    const std::uint32_t value = NewIdentity();
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
    ssize_t n;
    do {
        n = ::pwrite(fd, bytes, sizeof bytes, static_cast<off_t>(kIdentityOffset));
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof bytes)) return 0;
    return n < 0 && errno ? errno : EIO;
}

namespace {

// The identity the header bytes at `at` of `file` (open as `fd`) hold; 0 where unread.
std::uint32_t IdentityAt(const std::filesystem::path& file, int fd, std::uint64_t at) {
    unsigned char bytes[4] = {};
    return ReadWhole(file, fd, bytes, sizeof bytes, at + kIdentityOffset) ? BigEndian32(bytes) : 0;
}

// The identity the journal's first record holds where it is one of page 1, as every write
// of ours makes it; 0 otherwise.
std::uint32_t JournalIdentity(const std::filesystem::path& journal) {
    UniqueFd fd = OpenRegularFile(journal, O_RDONLY);
    unsigned char head[kJournalHeaderSize];
    if (!fd.valid() || !ReadWhole(journal, fd.get(), head, sizeof head, 0) ||
        std::memcmp(head, kJournalMagic, sizeof kJournalMagic) != 0)
        return 0;
    const std::uint32_t sector = BigEndian32(head + 20);
    unsigned char number[4] = {};
    if (!PowerOfTwoWithin(sector, 32, 65536) || !ReadWhole(journal, fd.get(), number, sizeof number, sector) ||
        BigEndian32(number) != 1)
        return 0;
    return IdentityAt(journal, fd.get(), std::uint64_t{sector} + 4);
}

}  // namespace

std::uint32_t FileIdentityOf(const std::filesystem::path& file) {
    UniqueFd fd = OpenRegularFile(file, O_RDONLY);
    return fd.valid() ? IdentityAt(file, fd.get(), 0) : 0;
}

bool JournalIsAnotherFiles(const std::filesystem::path& file) {
    const std::filesystem::path journal = RollbackJournalPath(file);
    const std::uint32_t own = FileIdentityOf(file), journaled = JournalIdentity(journal);
    // Both set, the identities tell: a save's own journal is older than the file it signed.
    if (own != 0 && journaled != 0) return own != journaled;
    struct stat j {}, f {};
    if (::lstat(journal.c_str(), &j) != 0 || ::stat(file.c_str(), &f) != 0) return false;
    return j.st_mtim.tv_sec < f.st_mtim.tv_sec ||
           (j.st_mtim.tv_sec == f.st_mtim.tv_sec && j.st_mtim.tv_nsec < f.st_mtim.tv_nsec);
}
