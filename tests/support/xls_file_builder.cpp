/*
 * Builds and takes apart legacy spreadsheet files for tests. BiffStreamOf turns record lists into
 * a record stream, and CompoundFileOf wraps that stream in a compound file made of stream sectors,
 * an allocation table, optional index sectors and a directory. XlsWorkbookStreamOf and
 * BiffRecordsOf go the reverse way, from file bytes back to records. EncryptedBiffStreamOf inserts
 * a FILEPASS record built by XlsFilePassOf and XORs record data with an RC4 key stream whose key
 * changes every 1024 bytes; both take their keys from BlockKey. Every multi-byte field is
 * little-endian and goes through Get16/Get32 and Put16/Put32.
 */
#include "support/xls_file_builder.h"

#include <nettle/arcfour.h>
#include <nettle/nettle-meta.h>

#include <algorithm>
#include <cstddef>
#include <set>

namespace {

// Reserved allocation-table values, all above any sector number a file here reaches, so a chain
// walk ends when it meets one.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kIndexSector = 0xFFFFFFFC;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
// Record types handled specially: BOF and EOF delimit substreams, a sheet record holds its
// substream's stream offset in its first four data bytes, and FILEPASS marks encryption.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kSheet = 0x0085;
constexpr std::uint16_t kFilePass = 0x002F;

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The context is held in max_align_t units, rounded up, so the nettle context is aligned for any
// type; where max_align_t is 16 bytes, a 100-byte context takes 7 units, or 112 bytes.
std::string Hash(const nettle_hash& hash, const std::string& data) {
    std::vector<std::max_align_t> context((hash.context_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    hash.init(context.data());
    hash.update(context.data(), data.size(), Bytes(data));
    std::string digest(hash.digest_size, '\0');
    hash.digest(context.data(), hash.digest_size, reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}
std::string Md5(const std::string& data) { return Hash(nettle_md5, data); }
std::string Sha1(const std::string& data) { return Hash(nettle_sha1, data); }

// The first `length` bytes RC4 gives under `key`.
std::string Rc4KeyStream(const std::string& key, std::size_t length) {
    // Encrypting a zero-filled buffer in place leaves exactly the key stream, since RC4 XORs its
    // stream into the data.
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, key.size(), Bytes(key));
    std::string out(length, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    arcfour_crypt(&ctx, length, bytes, bytes);
    return out;
}

// keyStream must be at least as long as data; byte i is XORed with keyStream[i], so applying the
// same stream twice gives the data back.
std::string Xored(std::string data, const std::string& keyStream) {
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(data[i] ^ keyStream[i]);
    return data;
}

}  // namespace

// Each UTF-16 code unit becomes two little-endian bytes with no terminator, so u"ab" gives 61 00
// 62 00.
std::string Utf16Bytes(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) out += Le16Bytes(unit);
    return out;
}

namespace {

// The key of each block of the stream under `password`, as the format describes it.
class BlockKey {
public:
    // secret_ is the password as UTF-16LE bytes. The 16-byte salt is computed from i alone, so
    // keys and built files come out the same on every run.
    BlockKey(const XlsEncryption& how, std::u16string_view password) : how_(how), secret_(Utf16Bytes(password)) {
        for (int i = 0; i < 16; ++i) salt_ += static_cast<char>(0x35 + 11 * i);
    }

    const std::string& salt() const { return salt_; }

    // Gives the key for 1024-byte block number `block`; XlsFilePassOf also uses block 0 to seal
    // its verifier.
    std::string operator()(std::uint32_t block) const {
        if (how_.scheme == XlsEncryption::Rc4) {
            std::string spread;
            // RC4 scheme: sixteen copies of the first five bytes of MD5(password) plus the 16-byte
            // salt make a 336-byte input. The first five bytes of its MD5, followed by the block
            // number as four bytes, are hashed again into a 16-byte key.
            for (int i = 0; i < 16; ++i) spread += Md5(secret_).substr(0, 5) + salt_;
            return Md5(Md5(spread).substr(0, 5) + Le32Bytes(block));
        }
        // CryptoAPI scheme: SHA-1 of salt then password, then SHA-1 of that digest followed by the
        // block number, which gives 20 bytes.
        const std::string hash = Sha1(Sha1(salt_ + secret_) + Le32Bytes(block));
        // A 40-bit key keeps 5 bytes padded with 11 zeros to 16 bytes; other sizes keep keyBits/8
        // bytes, so 128 bits keeps the first 16 of the 20.
        return how_.keyBits == 40 ? hash.substr(0, 5) + std::string(11, '\0') : hash.substr(0, how_.keyBits / 8);
    }

private:
    XlsEncryption how_;
    std::string secret_;
    std::string salt_;
};

}  // namespace

// Reads without a bounds check, so callers must keep at+1 (at+3 for Get32) inside b. Bytes pass
// through unsigned char so that high bytes do not sign-extend.
std::uint16_t Get16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t Get32(const std::string& b, std::size_t at) {
    return Get16(b, at) | (static_cast<std::uint32_t>(Get16(b, at + 2)) << 16);
}

// Writes over existing bytes, so b must already reach at+1; bits above 16 are dropped.
void Put16(std::string& b, std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// Returns fresh 2-byte (and, below, 4-byte) strings for concatenating records and headers.
std::string Le16Bytes(unsigned v) {
    std::string b(2, '\0');
    Put16(b, 0, v);
    return b;
}

std::string Le32Bytes(std::uint32_t v) {
    std::string b(4, '\0');
    Put32(b, 0, v);
    return b;
}

// Returns the bytes of the stream named Workbook, or "" when the file is under 1024 bytes or has
// no such entry; it reads through regular sectors only.
std::string XlsWorkbookStreamOf(const std::string& file) {
    if (file.size() < 1024) return "";
    // The field at 30 is a power of two: 9 gives 512-byte sectors and 12 gives 4096, matching what
    // CompoundFileOf writes.
    const std::size_t sector = std::size_t{1} << Get16(file, 30);
    // Sector numbers start after the header: with 512-byte sectors, sector 0 begins at byte 512
    // and sector 3 at byte 2048.
    auto at = [&](std::uint32_t id) { return (static_cast<std::size_t>(id) + 1) * sector; };
    std::vector<std::uint32_t> fat;
    // The allocation table is the concatenation of the up to 109 sectors listed in the header from
    // offset 76. Free and out-of-file entries are skipped, and index sectors are not followed.
    for (std::size_t i = 0; i < 109; ++i) {
        const std::uint32_t id = Get32(file, 76 + 4 * i);
        if (id == kFree || at(id) + sector > file.size()) continue;
        for (std::size_t e = 0; e < sector / 4; ++e) fat.push_back(Get32(file, at(id) + 4 * e));
    }
    auto chain = [&](std::uint32_t id) {
        std::string out;
        // The walk appends whole sectors. It stops at an id past the table (every reserved marker
        // is one), at a sector beyond the file, or after as many steps as the table has entries,
        // so a looping chain still ends.
        for (std::size_t n = 0; id < fat.size() && at(id) + sector <= file.size() && n < fat.size(); ++n, id = fat[id])
            out += file.substr(at(id), sector);
        return out;
    };
    // The directory chain starts at the sector given in the header at 48.
    const std::string directory = chain(Get32(file, 48));
    static const std::u16string kName = u"Workbook";
    // Directory entries are 128 bytes each. A stream entry (type 2 at 66) matches when its name
    // length at 64 is 18, eight UTF-16 units plus a two-byte terminator, and every unit equals the
    // one in "Workbook".
    for (std::size_t e = 0; e + 128 <= directory.size(); e += 128) {
        if (Get16(directory, e + 64) != 2 * kName.size() + 2 || directory[e + 66] != 2) continue;
        bool same = true;
        for (std::size_t i = 0; i < kName.size(); ++i) same = same && Get16(directory, e + 2 * i) == kName[i];
        // The chain covers whole sectors, so it is cut to the size declared at 120; the start
        // sector is read from 116.
        if (same) return chain(Get32(directory, e + 116)).substr(0, Get32(directory, e + 120));
    }
    return "";
}

// Each record is a 2-byte type, a 2-byte length and that many data bytes. Parsing stops at a zero
// type with zero length, which is how zero padding after the last record reads, or at a record
// whose data would run past the end.
std::vector<BiffRecord> BiffRecordsOf(const std::string& stream) {
    std::vector<BiffRecord> out;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t type = Get16(stream, at);
        const std::uint16_t size = Get16(stream, at + 2);
        if ((type == 0 && size == 0) || at + 4 + size > stream.size()) break;
        out.push_back({type, stream.substr(at + 4, size)});
        at += 4 + size;
    }
    return out;
}

// Writes the records back to back, then patches each sheet record's first four data bytes with the
// stream offset of its worksheet's BOF. The nth sheet record is paired with the nth top-level BOF
// after the globals substream.
std::string BiffStreamOf(const std::vector<BiffRecord>& records) {
    std::string out;
    std::vector<std::size_t> sheetRecords;  // where each sheet record's data starts
    std::vector<std::uint32_t> sheetStarts;
    int depth = 0;
    bool globalsDone = false;
    for (const BiffRecord& r : records) {
        // depth counts nested BOF/EOF pairs, and only a BOF at depth 0 after the first substream
        // has closed starts a sheet. For BOF, SHEET, EOF, BOF ... EOF, the second BOF's offset
        // goes into the SHEET record.
        if (r.type == kBof && depth++ == 0 && globalsDone)
            sheetStarts.push_back(static_cast<std::uint32_t>(out.size()));
        if (r.type == kEof && depth > 0 && --depth == 0) globalsDone = true;
        if (r.type == kSheet) sheetRecords.push_back(out.size() + 4);
        out += Le16Bytes(r.type) + Le16Bytes(static_cast<unsigned>(r.data.size())) + r.data;
    }
    // Sheet records or substreams beyond the shorter of the two lists are left unpatched.
    for (std::size_t i = 0; i < std::min(sheetRecords.size(), sheetStarts.size()); ++i)
        Put32(out, sheetRecords[i], sheetStarts[i]);
    return out;
}

// Gives the offset of the header of the nth (0-based) record of `type`, or npos when there are
// fewer. nth only counts down on matches, so nth 1 finds the second match. The walk trusts each
// length field to lead to the next record.
std::size_t BiffRecordAt(const std::string& stream, std::uint16_t type, int nth) {
    for (std::size_t at = 0; at + 4 <= stream.size(); at += 4 + Get16(stream, at + 2))
        if (Get16(stream, at) == type && nth-- == 0) return at;
    return std::string::npos;
}

// The file's layout order is header, stream sectors (plus the 64-byte-piece container and its
// table), allocation table, index sectors, directory. Sector numbers count from the first sector
// after the header, so this order fixes every number computed below.
XlsCompound CompoundFileOf(std::string stream, const XlsLayout& layout) {
    const bool bigSectors = layout.bigSectors;
    const std::uint32_t workbookEntry = layout.workbookEntry;
    XlsCompound c;
    // Big sectors are 4096 bytes, otherwise 512; perSector is the number of 4-byte table entries
    // in a sector, 1024 or 128.
    c.sectorSize = bigSectors ? 4096 : 512;
    const std::size_t perSector = c.sectorSize / 4;
    const auto sectorsFor = [&](std::size_t bytes) {
        return static_cast<std::uint32_t>((bytes + c.sectorSize - 1) / c.sectorSize);
    };
    // Every stream in the directory's order, at the length its entry declares.
    std::vector<std::pair<std::u16string, std::string>> streams = {{layout.streamName, std::move(stream)}};
    streams.insert(streams.end(), layout.moreStreams.begin(), layout.moreStreams.end());
    // Without the container, the workbook stream is zero-padded to whole sectors and to at least
    // 4096 bytes: 3000 bytes with 512-byte sectors becomes max(3072, 4096) = 4096.
    if (!layout.smallStreamsInContainer)
        streams[0].second.resize(std::max<std::size_t>(sectorsFor(streams[0].second.size()) * c.sectorSize, 4096),
                                 '\0');
    // Only streams under 4096 bytes go into the container, and only when the layout asks for it;
    // in every other case a stream goes to sectors.
    const auto inContainer = [&](const std::string& bytes) {
        return layout.smallStreamsInContainer && bytes.size() < 4096;
    };
    // The sectors before the allocation table: each stream that lies in sectors, then the
    // small-stream container and its table.
    std::string sectors;
    // Appends at the next sector boundary and pads to a whole sector. Returns the first sector and
    // the sector count, which is 0 for empty bytes, so an empty stream gets kEndOfChain as its
    // start.
    const auto addSectors = [&](const std::string& bytes) {
        const auto first = static_cast<std::uint32_t>(sectors.size() / c.sectorSize);
        sectors += bytes;
        sectors.resize(sectorsFor(sectors.size()) * c.sectorSize, '\0');
        return std::pair{first, sectorsFor(bytes.size())};
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // of each sector chain: its first sector, its count
    std::vector<std::uint32_t> startOf(streams.size());         // each stream's first sector or small piece
    std::string container;
    std::vector<std::uint32_t> smallTable;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& bytes = streams[i].second;
        if (inContainer(bytes)) {
            // Small streams are cut into 64-byte pieces linked through smallTable: a 150-byte
            // stream starting at piece 0 takes pieces 0, 1 and 2, with links 1, 2 and end of
            // chain. The container is then padded to the next 64 bytes.
            const auto first = static_cast<std::uint32_t>(container.size() / 64);
            const auto pieces = static_cast<std::uint32_t>((bytes.size() + 63) / 64);
            for (std::uint32_t k = 0; k < pieces; ++k)
                smallTable.push_back(k + 1 == pieces ? kEndOfChain : first + k + 1);
            startOf[i] = pieces == 0 ? kEndOfChain : first;
            container += bytes;
            container.resize(container.size() + (64 - container.size() % 64) % 64, '\0');
        } else {
            runs.push_back(addSectors(bytes));
            startOf[i] = runs.back().second == 0 ? kEndOfChain : runs.back().first;
        }
    }
    std::uint32_t containerStart = kEndOfChain, smallTableStart = kEndOfChain, smallTableSectors = 0;
    // The container is itself a sector chain, and its start goes in the root entry. Its table is
    // padded with 0xFF (free) to whole sectors and stored as another chain.
    if (!container.empty()) {
        runs.push_back(addSectors(container));
        containerStart = runs.back().first;
        std::string table(smallTable.size() * 4, '\0');
        for (std::size_t k = 0; k < smallTable.size(); ++k) Put32(table, 4 * k, smallTable[k]);
        table.resize(sectorsFor(table.size()) * c.sectorSize, '\xFF');
        runs.push_back(addSectors(table));
        smallTableStart = runs.back().first;
        smallTableSectors = runs.back().second;
    }
    // Everything so far lies in sectors 0 to streamSectors-1; the table, the index and the
    // directory follow in that order.
    c.streamSectors = static_cast<std::uint32_t>(sectors.size() / c.sectorSize);
    const std::size_t lastEntry = workbookEntry + layout.moreStreams.size();
    // Entries 0 (root) to lastEntry take 128 bytes each, and integer division plus one gives the
    // sector count; with lastEntry 1 and 512-byte sectors, 256/512 + 1 = 1 sector.
    const auto directorySectors = static_cast<std::uint32_t>((lastEntry + 1) * 128 / c.sectorSize + 1);
    c.fatSectors = 1;
    // The header lists 109 table sectors, and each index sector lists perSector-1 more, its last
    // slot linking to the next. Adding perSector-2 rounds up: 200 table sectors of 512 bytes need
    // ceil(91/127) = 1 index sector.
    const auto indexSectorsFor = [&](std::uint32_t fatSectors) {
        return static_cast<std::uint32_t>(fatSectors <= 109 ? 0 : (fatSectors - 109 + perSector - 2) / (perSector - 1));
    };
    // The table needs an entry for every sector it maps: stream sectors, its own sectors, index
    // sectors and directory sectors. Growing the table can add an index sector, so the check is
    // repeated after each step and again after the spare sectors are added.
    const auto describes = [&] {
        return c.fatSectors * perSector >=
               c.streamSectors + c.fatSectors + indexSectorsFor(c.fatSectors) + directorySectors;
    };
    while (!describes()) ++c.fatSectors;
    c.fatSectors += layout.spareFatSectors;
    while (!describes()) ++c.fatSectors;
    c.indexSectors = indexSectorsFor(c.fatSectors);
    c.directorySector = c.streamSectors + c.fatSectors + c.indexSectors;

    // Header fields follow the layout: table sector count at 44, directory start at 48, small
    // table start and count at 60 and 64, first index sector and count at 68 and 72. From 76 come
    // the first 109 table sector numbers, free beyond fatSectors.
    std::string header(c.sectorSize, '\0');
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    header.replace(0, 8, reinterpret_cast<const char*>(kSignature), 8);
    Put16(header, 24, 0x3E);  // minor version
    Put16(header, 26, bigSectors ? 4 : 3);
    Put16(header, 28, 0xFFFE);
    // Sector size is stored as a shift, which XlsWorkbookStreamOf reads back as 1 << value.
    Put16(header, 30, bigSectors ? 12 : 9);
    Put16(header, 32, 6);
    Put32(header, 40, bigSectors ? directorySectors : 0);
    Put32(header, 44, c.fatSectors);
    Put32(header, 48, c.directorySector);
    Put32(header, 56, 4096);
    Put32(header, 60, smallTableStart);
    Put32(header, 64, smallTableSectors);
    // When there is an index chain, it starts right after the table sectors.
    Put32(header, 68, c.indexSectors > 0 ? c.streamSectors + c.fatSectors : kEndOfChain);
    Put32(header, 72, c.indexSectors);
    for (std::size_t i = 0; i < 109; ++i)
        Put32(header, 76 + 4 * i, i < c.fatSectors ? static_cast<std::uint32_t>(c.streamSectors + i) : kFree);

    // The index sectors list the table's sectors past the header's 109, each ending with the next.
    std::string index(c.indexSectors * c.sectorSize, '\xFF');
    // Table sector i goes into index sector (i-109)/(perSector-1) at slot (i-109)%(perSector-1);
    // with 512-byte sectors, table sector 236 lands in index sector 1, slot 0.
    for (std::uint32_t i = 109; i < c.fatSectors; ++i) {
        const std::size_t n = i - 109;
        Put32(index, (n / (perSector - 1)) * c.sectorSize + 4 * (n % (perSector - 1)), c.streamSectors + i);
    }
    // The last slot of each index sector holds the next index sector, or end of chain in the last
    // one.
    for (std::uint32_t s = 0; s < c.indexSectors; ++s)
        Put32(index, s * c.sectorSize + 4 * (perSector - 1),
              s + 1 == c.indexSectors ? kEndOfChain : c.streamSectors + c.fatSectors + s + 1);

    // Entries default to 0xFF bytes, the free value. Each run links sector to sector and ends with
    // end of chain: a run of 3 sectors starting at 4 gives 4→5, 5→6 and 6→end.
    std::string fat(c.fatSectors * c.sectorSize, '\xFF');
    for (const auto& [first, count] : runs)
        for (std::uint32_t s = first; s < first + count; ++s)
            Put32(fat, 4 * s, s + 1 == first + count ? kEndOfChain : s + 1);
    // The table's own sectors and the index sectors get their reserved markers instead of links.
    for (std::uint32_t s = 0; s < c.fatSectors; ++s) Put32(fat, 4 * (c.streamSectors + s), kFatSector);
    for (std::uint32_t s = 0; s < c.indexSectors; ++s)
        Put32(fat, 4 * (c.streamSectors + c.fatSectors + s), kIndexSector);
    // The directory is a single chain starting at directorySector.
    for (std::uint32_t s = 0; s < directorySectors; ++s)
        Put32(fat, 4 * (c.directorySector + s), s + 1 == directorySectors ? kEndOfChain : c.directorySector + s + 1);

    std::string directory(directorySectors * c.sectorSize, '\0');
    // Every entry's fields at 68, 72 and 76 start free (entry writes the right sibling at 72 and
    // the child at 76). Entries never written, including any between the root and workbookEntry,
    // therefore link nowhere.
    for (std::size_t e = 0; e < directory.size() / 128; ++e)
        for (std::size_t link = 68; link <= 76; link += 4) Put32(directory, 128 * e + link, kFree);
    // Writes one entry: the UTF-16 name, its byte length counting the two-byte terminator, the
    // type, the color, right sibling, child, start sector or piece, and size.
    auto entry = [&](std::size_t index, const std::u16string& name, unsigned char type, std::uint32_t child,
                     std::uint32_t start, std::uint32_t size, std::uint32_t right = kFree) {
        const std::size_t e = 128 * index;
        for (std::size_t i = 0; i < name.size(); ++i) Put16(directory, e + 2 * i, name[i]);
        Put16(directory, e + 64, static_cast<unsigned>(2 * name.size() + 2));
        directory[e + 66] = static_cast<char>(type);
        directory[e + 67] = 1;  // black
        Put32(directory, e + 72, right);
        Put32(directory, e + 76, child);
        Put32(directory, e + 116, start);
        Put32(directory, e + 120, size);
    };
    // Streams are linked as right siblings in directory order, each to the next index and the last
    // to free; the root's child is the first stream.
    const auto rightOf = [&](std::size_t index) {
        return index < lastEntry ? static_cast<std::uint32_t>(index + 1) : kFree;
    };
    // The root entry (type 5) points at the small-stream container, or has end of chain and size 0
    // when there is none.
    entry(0, u"Root Entry", 5, workbookEntry, containerStart, static_cast<std::uint32_t>(container.size()));
    for (std::size_t i = 0; i < streams.size(); ++i)
        entry(workbookEntry + i, streams[i].first, 2, kFree, startOf[i],
              static_cast<std::uint32_t>(streams[i].second.size()), rightOf(workbookEntry + i));
    // The concatenation order must match the sector numbering used above.
    c.bytes = header + sectors + fat + index + directory;
    return c;
}

// Builds the FILEPASS data. A fixed 16-byte verifier and its hash (MD5 in the RC4 scheme, SHA-1
// otherwise) are encrypted together with one RC4 stream under the block-0 key, so the hash's bytes
// continue the verifier's stream.
std::string XlsFilePassOf(const XlsEncryption& how, std::u16string_view password) {
    const BlockKey keyOf(how, password);
    const std::string verifier = "sixteen bytes!!!";
    const bool rc4 = how.scheme == XlsEncryption::Rc4;
    const std::string hash = rc4 ? Md5(verifier) : Sha1(verifier);
    const std::string sealed = Xored(verifier + hash, Rc4KeyStream(keyOf(0), verifier.size() + hash.size()));
    const std::string encryption = Le16Bytes(1);  // RC4, not XOR obfuscation
    // RC4 form: type, two 16-bit words of 1, the salt, then 16 encrypted verifier bytes and 16
    // encrypted hash bytes.
    if (rc4) return encryption + Le16Bytes(1) + Le16Bytes(1) + keyOf.salt() + sealed;
    // CryptoAPI, RC4, SHA-1, the key's bits, the provider.
    const bool base = how.keyBits == 40;
    const std::string header =
        Le32Bytes(0x04) + Le32Bytes(0) + Le32Bytes(0x6801) + Le32Bytes(0x8004) + Le32Bytes(how.keyBits) +
        Le32Bytes(1) + Le32Bytes(0) + Le32Bytes(0) +
        Utf16Bytes(base ? u"Microsoft Base Cryptographic Provider v1.0" : u"Microsoft Enhanced Cryptographic Provider v1.0") +
        Le16Bytes(0);
    // CryptoAPI form: type, two 16-bit words (4, 2), a 32-bit word, the header's length and bytes,
    // salt size and salt, the encrypted verifier, hash size 20 and the encrypted 20-byte hash.
    return encryption + Le16Bytes(4) + Le16Bytes(2) + Le32Bytes(0x04) +
           Le32Bytes(static_cast<std::uint32_t>(header.size())) + header + Le32Bytes(16) + keyOf.salt() +
           sealed.substr(0, 16) + Le32Bytes(20) + sealed.substr(16);
}

// records must not be empty: FILEPASS goes right after the first record, before serializing, so
// the patched sheet offsets include it.
std::string EncryptedBiffStreamOf(std::vector<BiffRecord> records, const XlsEncryption& how,
                                  std::u16string_view password) {
    const BlockKey keyOf(how, password);
    records.insert(records.begin() + 1, BiffRecord{kFilePass, XlsFilePassOf(how, password)});

    std::string stream = BiffStreamOf(records);
    std::string keyStream;
    // Key stream byte k comes from block k/1024 at position k%1024, so the stream is indexed by
    // stream offset; blocks are added until it covers the whole stream.
    for (std::uint32_t block = 0; keyStream.size() < stream.size(); ++block)
        keyStream += Rc4KeyStream(keyOf(block), 1024);
    // BOF, FILEPASS, UsrExcl, FileLock, InterfaceHdr, RRDInfo, RRDHead.
    static const std::set<std::uint16_t> kClear = {kBof, kFilePass, 0x0194, 0x0195, 0x00E1, 0x0196, 0x0138};
    // Walks the layout BiffStreamOf wrote, 4 header bytes and then data for each record. Headers
    // are never encrypted, the data of the listed types stays clear, and a sheet record keeps its
    // first four bytes (its BOF offset) clear. All other data bytes are XORed.
    std::size_t end = 0;
    for (const BiffRecord& r : records) {
        const std::size_t data = end + 4;
        end = data + r.data.size();
        if (kClear.count(r.type)) continue;
        for (std::size_t at = data + (r.type == kSheet ? 4 : 0); at < end; ++at)
            stream[at] = static_cast<char>(stream[at] ^ keyStream[at]);
    }
    return stream;
}
