#pragma once
// Hand-made .xls files for the reader's tests: a workbook stream as its records, and a
// compound file around a stream, laid out so that a test knows where each part lies.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct BiffRecord {
    std::uint16_t type = 0;
    std::string data;
};

// Little-endian fields, read and written in place.
std::uint16_t Get16(const std::string& b, std::size_t at);
std::uint32_t Get32(const std::string& b, std::size_t at);
void Put16(std::string& b, std::size_t at, unsigned v);
void Put32(std::string& b, std::size_t at, std::uint32_t v);
std::string Le16Bytes(unsigned v);
std::string Le32Bytes(std::uint32_t v);
// UTF-16 code units, little-endian.
std::string Utf16Bytes(std::u16string_view text);

// The workbook stream of a compound file whose workbook lies in whole sectors (as xlwt
// writes it); "" when there is none.
std::string XlsWorkbookStreamOf(const std::string& file);
// The records of a stream, up to its end or the zeros that pad it.
std::vector<BiffRecord> BiffRecordsOf(const std::string& stream);
// The records as a stream. Each sheet record in turn is given the offset of the next BOF
// record after the workbook's own records that opens a sheet (not one inside a sheet).
std::string BiffStreamOf(const std::vector<BiffRecord>& records);
// Where the `nth` record of `type` starts in `stream` (its header); npos when there is none.
std::size_t BiffRecordAt(const std::string& stream, std::uint16_t type, int nth = 0);

// Where a compound file's writer puts what.
struct XlsLayout {
    bool bigSectors = false;            // sectors of 4096 bytes, else of 512
    std::uint32_t workbookEntry = 1;    // the stream's directory entry
    std::uint32_t spareFatSectors = 0;  // allocation-table sectors listed past those the file needs, free
    std::u16string streamName = u"Workbook";
    // Streams after it, each named, at its own length, in sectors of its own (one below 4096
    // bytes too: the file has no table of small pieces, so that readers take it from there).
    std::vector<std::pair<std::u16string, std::string>> moreStreams = {};
    // As Excel lays a file out: every stream at its own length, the first too, and each one
    // below 4096 bytes in pieces of 64 bytes in the small-stream container (the root entry's
    // stream, in sectors after the streams', then its table of small pieces).
    bool smallStreamsInContainer = false;
};

// A compound file holding `stream` under its layout's name, padded to 4096 bytes so that it
// needs no small-stream container (unless the layout puts small streams there): the stream's
// sectors from sector 0 on (then those of the layout's further streams, then the container's
// and its table's), then the allocation table's sectors, then its index sectors past
// the 109 the header lists (a stream over 7 MB in sectors of 512 bytes), then the directory's
// sectors (the root, the stream as entry `workbookEntry`, unused entries between, then the
// further streams, each the right sibling of the one before).
struct XlsCompound {
    std::string bytes;
    std::size_t sectorSize = 512;
    std::uint32_t streamSectors = 0;  // of the streams, the container and its table
    std::uint32_t fatSectors = 0;     // from sector streamSectors on
    std::uint32_t indexSectors = 0;  // of the allocation table, after its sectors
    std::uint32_t directorySector = 0;

    std::size_t SectorAt(std::uint32_t sector) const { return (static_cast<std::size_t>(sector) + 1) * sectorSize; }
    // Where the allocation table's entry for `sector` lies.
    std::size_t FatEntryAt(std::uint32_t sector) const {
        return SectorAt(static_cast<std::uint32_t>(streamSectors + sector / (sectorSize / 4))) +
               4 * (sector % (sectorSize / 4));
    }
};
XlsCompound CompoundFileOf(std::string stream, const XlsLayout& layout = {});

// How Excel encrypts a workbook: RC4 with a key made by MD5, or RC4 CryptoAPI with a key made
// by SHA-1 of `keyBits`: 40 (padded with zeros to 128 bits) to 128 in steps of 8 as Excel
// writes it, any other as a hostile file declares it.
struct XlsEncryption {
    enum Scheme { Rc4, CryptoApi } scheme = Rc4;
    unsigned keyBits = 40;  // of a CryptoAPI key
};
// The password Excel encrypts a workbook under when only its structure or windows are protected.
inline constexpr char16_t kXlsBuiltInPassword[] = u"VelvetSweatshop";
// The data of the FILEPASS record that encrypts under `password`: the scheme, a salt, and a
// verifier with its hash, encrypted together under the first block's key. For CryptoAPI, the
// record's flags, its header's size, the header (its algorithms, the key's bits and the
// provider's name), the salt's size and the hash's size come between them.
std::string XlsFilePassOf(const XlsEncryption& how, std::u16string_view password);
// The stream of `records` as Excel writes it encrypted under `password`: a FILEPASS record
// after the first record (the workbook's BOF), then the data of every record after it
// encrypted by its offset in the stream, in blocks of 1024 bytes each under a key of its own;
// the records Excel keeps clear and a sheet record's offset of its sheet stay clear.
std::string EncryptedBiffStreamOf(std::vector<BiffRecord> records, const XlsEncryption& how,
                                  std::u16string_view password);
