#include "platform/workbook/xls_scan.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/workbook/workbook_reader.h"

namespace {

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::size_t kMaxRecord = 8224;      // FreeXL's record buffer
constexpr std::size_t kMaxMiniRecord = 8192;  // FreeXL stops there in a workbook kept as a small stream
constexpr std::size_t kMaxXf = 8192;          // FreeXL's table of cell formats
constexpr std::size_t kMaxDateFormats = 2048;  // FreeXL's table of date formats
constexpr std::uint32_t kMaxSharedStrings = 1024 * 1024;
// FreeXL looks a sheet up by walking its list of them, for each sheet.
constexpr std::size_t kMaxSheets = 1024;
// FreeXL turns a date into text by stepping from 1900-01-01 one day at a time: the steps
// of all dates of a file together (about two seconds).
constexpr std::uint64_t kDateStepBudget = 1'500'000'000;

enum RecordType : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kDateMode = 0x0022,
    kSheet = 0x0085,
    kDimension = 0x0200,
    kXf = 0x00E0,
    kFormat = 0x041E,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kLabel = 0x0204,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kRk = 0x027E,
    kMulRk = 0x00BD,
    kBoolErr = 0x0205,
    kBlank = 0x0201,
    kMulBlank = 0x00BE,
};

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

double F64(const unsigned char* p) {
    const std::uint64_t bits = U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// An RK number: a 30-bit integer or the top 30 bits of a double, either maybe divided by 100.
double RkValue(std::uint32_t rk) {
    double v;
    if (rk & 0x02) {
        v = static_cast<double>(static_cast<std::int32_t>(rk & 0xFFFFFFFCu) / 4);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// An RK number that FreeXL keeps as an integer.
bool RkIsInteger(std::uint32_t rk) { return (rk & 0x03) == 0x02; }

const char* BoolErrCode(unsigned char code) {
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#N/A";
    }
}

struct Record {
    std::size_t offset;  // in the workbook stream
    std::uint16_t type;
    const unsigned char* data;
    std::size_t size;
};

// The records of the workbook stream as far as FreeXL reads them. `f` returns false to stop.
template <class F> void EachRecord(std::string_view stream, bool small, F&& f) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.data());
    for (std::size_t pos = 0; pos + 4 <= stream.size();) {
        const std::uint16_t type = U16(bytes + pos);
        const std::size_t size = U16(bytes + pos + 2);
        if (!small && type == 0 && size == 0) return;
        if (size > (small ? kMaxMiniRecord - 1 : kMaxRecord) || pos + 4 + size > stream.size()) return;
        if (!f(Record{pos, type, bytes + pos + 4, size})) return;
        pos += 4 + size;
    }
}

// A BIFF8 string's header at `at` (character count, option flags, run count, phonetic
// size): where its characters start, their width, and the bytes that follow them.
struct StringHead {
    std::size_t chars = 0;
    std::size_t width = 1;
    std::size_t textAt = 0;
    std::size_t trailing = 0;
};

bool ReadStringHead(const Record& r, std::size_t at, StringHead& h) {
    if (at + 3 > r.size) return false;
    h.chars = U16(r.data + at);
    const unsigned char flags = r.data[at + 2];
    h.width = (flags & 0x01) ? 2 : 1;
    std::size_t p = at + 3;
    std::size_t runs = 0;
    std::size_t phonetic = 0;
    if (flags & 0x08) {
        if (p + 2 > r.size) return false;
        runs = U16(r.data + p);
        p += 2;
    }
    if (flags & 0x04) {
        if (p + 4 > r.size) return false;
        phonetic = U32(r.data + p);
        p += 4;
    }
    h.textAt = p;
    h.trailing = runs * 4 + phonetic;
    return true;
}

// A whole string inside the record.
bool StringFits(const Record& r, std::size_t at, StringHead& h) {
    return ReadStringHead(r, at, h) && h.textAt + h.chars * h.width <= r.size;
}

// How FreeXL sorts number formats: by the letters y, m, d, h and s anywhere in the code.
enum class DateKind { None, Date, DateTime, Time };

DateKind FormatKind(const Record& r, const StringHead& h) {
    int y = 0, m = 0, d = 0, hh = 0, s = 0;
    for (std::size_t i = 0; i < h.chars; ++i) {
        const unsigned unit = h.width == 2 ? U16(r.data + h.textAt + 2 * i) : r.data[h.textAt + i];
        switch (unit | 0x20) {
        case 'y': ++y; break;
        case 'm': ++m; break;
        case 'd': ++d; break;
        case 'h': ++hh; break;
        case 's': ++s; break;
        default: break;
        }
    }
    if (y && m && d && hh) return DateKind::DateTime;
    if ((y && m) || (m && d)) return DateKind::Date;
    if ((hh && m) || (m && s)) return DateKind::Time;
    return DateKind::None;
}

// The cell formats and the date number formats as FreeXL collects them.
struct FormatTables {
    std::vector<std::uint16_t> xfFormat;
    std::vector<std::pair<std::uint16_t, DateKind>> dateFormats;

    // Adds a cell format or number format record; false for a damaged one.
    bool Add(const Record& r) {
        if (r.type == kXf) {
            if (r.size < 4) return false;
            xfFormat.push_back(U16(r.data + 2));
        } else if (r.type == kFormat) {
            StringHead h;
            if (r.size < 2 || !StringFits(r, 2, h)) return false;
            const DateKind kind = FormatKind(r, h);
            if (kind != DateKind::None && dateFormats.size() < kMaxDateFormats)
                dateFormats.emplace_back(U16(r.data), kind);
        }
        return true;
    }

    DateKind KindOf(std::uint16_t xf) const {
        if (xf >= xfFormat.size()) return DateKind::None;
        const std::uint16_t format = xfFormat[xf];
        if (format >= 14 && format <= 17) return DateKind::Date;
        if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47)) return DateKind::Time;
        if (format == 22) return DateKind::DateTime;
        for (const auto& [index, kind] : dateFormats)
            if (index == format) return kind;
        return DateKind::None;
    }
};

// The shared-string table, string by string across its CONTINUE records, as FreeXL
// reads it: a string's header lies whole in one record, its characters (whole
// characters) may go on into the next record only, and so may its runs and phonetic data.
class SharedStrings {
public:
    // The SST record or one of its CONTINUE records; false with `why` when FreeXL could not
    // read it safely.
    bool Add(const Record& r, std::string& why) {
        std::size_t pos = 0;
        bool atSkip = false;  // FreeXL reads the next string's header after the skip, wherever it ends
        if (r.type == kSst) {
            if (seen_) return Bad(why, "共享字符串表重复");
            seen_ = true;
            if (r.size < 8) return Bad(why, "共享字符串表不完整");
            count_ = U32(r.data + 4);
            if (count_ > kMaxSharedStrings) return Bad(why, "共享字符串过多");
            pos = 8;
        } else if (pendingChars_ > 0) {
            // The rest of a string: its option flags again, then its remaining characters.
            if (r.size < 1) return Bad(why, "共享字符串不完整");
            pos = 1 + pendingChars_ * ((r.data[0] & 0x01) ? 2 : 1);
            if (pos > r.size) return Bad(why, "共享字符串跨越多个记录");
            if (pos + pendingTrailing_ > r.size) return Bad(why, "共享字符串的格式数据跨越多个记录");
            pos += pendingTrailing_;
            pendingChars_ = 0;
            pendingTrailing_ = 0;
        } else if (done_ < count_ && r.size > 0) {
            pos = skip_;
            skip_ = 0;
            atSkip = true;
        }
        for (; done_ < count_ && (pos < r.size || atSkip); atSkip = false) {
            StringHead h;
            if (!ReadStringHead(r, pos, h)) return Bad(why, "共享字符串的开头被记录截断");
            if (h.chars == 0) return Bad(why, "共享字符串长度为零");
            ++done_;
            const std::size_t room = r.size - h.textAt;
            if (h.chars * h.width > room) {
                if (room % h.width != 0) return Bad(why, "共享字符串的字符被记录截断");
                pendingChars_ = h.chars - room / h.width;
                pendingTrailing_ = h.trailing;
                break;
            }
            pos = h.textAt + h.chars * h.width + h.trailing;
            if (pos > r.size) {
                skip_ = pos - r.size;
                break;
            }
        }
        return true;
    }

private:
    static bool Bad(std::string& why, const char* text) {
        why = text;
        return false;
    }

    bool seen_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t done_ = 0;
    std::size_t pendingChars_ = 0;     // characters of a string still to come
    std::size_t pendingTrailing_ = 0;  // and its runs and phonetic data
    std::size_t skip_ = 0;             // runs and phonetic data of the last whole string, still to come
};

class Scanner {
public:
    explicit Scanner(std::string_view file)
        : file_(reinterpret_cast<const unsigned char*>(file.data())), size_(file.size()) {}

    XlsScan Run() {
        std::string_view stream;
        bool small = false;
        if (OpenCompound() && FindWorkbook(stream, small) && CheckRecords(stream, small))
            scan_.verdict = XlsVerdict::Readable;
        return std::move(scan_);
    }

private:
    bool Fail(XlsVerdict verdict, std::string reason = {}) {
        failed_ = true;
        scan_.verdict = verdict;
        scan_.reason = std::move(reason);
        return false;
    }
    bool Damaged(std::string reason) { return Fail(XlsVerdict::Damaged, std::move(reason)); }

    const unsigned char* Sector(std::uint32_t id) const {
        return file_ + (static_cast<std::size_t>(id) + 1) * sectorSize_;
    }

    // The header and the sector allocation table, read as FreeXL reads them.
    bool OpenCompound() {
        if (size_ < 512) return Damaged("复合文档的文件头不完整");
        const std::uint16_t shift = U16(file_ + 30);
        if (shift != 9 && shift != 12) return Damaged("复合文档的扇区大小无效");
        sectorSize_ = std::size_t{1} << shift;
        if (size_ < 2 * sectorSize_) return Damaged("复合文档中没有数据扇区");
        sectors_ = static_cast<std::uint32_t>(size_ / sectorSize_ - 1);
        const std::size_t perSector = sectorSize_ / 4;

        // A file needs no more allocation sectors than it has sectors to describe.
        std::vector<std::uint32_t> fatSectors;
        auto addFatSector = [&](std::uint32_t id) {
            if (id >= sectors_) return Damaged("分配表扇区超出文件末尾(文件不完整)");
            if (fatSectors.size() > sectors_ / perSector + 1) return Damaged("复合文档的分配表过大");
            fatSectors.push_back(id);
            return true;
        };
        for (int i = 0; i < 109; ++i) {
            const std::uint32_t id = U32(file_ + 76 + 4 * i);
            if (id != kFreeSector && !addFatSector(id)) return false;
        }
        const std::uint32_t difatCount = U32(file_ + 72);
        if (difatCount > 0) {
            if (difatCount > sectors_) return Damaged("复合文档的分配表索引过长");
            std::uint32_t next = U32(file_ + 68);
            std::uint32_t blocks = 0;
            bool ended = false;
            while (!ended && blocks < difatCount) {
                if (next >= sectors_) return Damaged("分配表索引扇区超出文件末尾(文件不完整)");
                const unsigned char* s = Sector(next);
                ++blocks;
                for (std::size_t i = 0; i < perSector; ++i) {
                    const std::uint32_t v = U32(s + 4 * i);
                    if (v == kEndOfChain) {
                        ended = true;
                        break;
                    }
                    if (i == perSector - 1) next = v;
                    else if (v != kFreeSector && !addFatSector(v)) return false;
                }
            }
            if (blocks != difatCount) return Damaged("复合文档的分配表索引不完整");
        }
        fat_.reserve(fatSectors.size() * perSector);
        for (std::uint32_t id : fatSectors)
            for (std::size_t i = 0; i < perSector; ++i) fat_.push_back(U32(Sector(id) + 4 * i));
        return true;
    }

    // The sectors of a chain; false for one that leaves the file or the table, or loops.
    bool Chain(std::uint32_t start, std::vector<std::uint32_t>& out) const {
        out.clear();
        for (std::uint32_t id = start; id != kEndOfChain; id = fat_[id]) {
            if (id >= sectors_ || id >= fat_.size() || out.size() >= sectors_) return false;
            out.push_back(id);
        }
        return true;
    }

    // The first `length` bytes of a chain of exactly the sectors they need.
    bool ChainData(std::uint32_t start, std::uint32_t length, std::string_view& out) {
        std::vector<std::uint32_t> chain;
        if (!Chain(start, chain) || chain.size() != (length + sectorSize_ - 1) / sectorSize_) return false;
        std::string& data = buffers_.emplace_back();
        data.reserve(chain.size() * sectorSize_);
        for (std::uint32_t id : chain) data.append(reinterpret_cast<const char*>(Sector(id)), sectorSize_);
        out = std::string_view(data).substr(0, length);
        return true;
    }

    // A directory entry's name (up to its first null, as FreeXL compares it) is `name`.
    static bool NameIs(const unsigned char* entry, std::u16string_view name) {
        const std::size_t units = std::min<std::size_t>(U16(entry + 64), 64) / 2;
        std::size_t n = 0;
        while (n < units && U16(entry + 2 * n) != 0) ++n;
        if (n != name.size()) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (U16(entry + 2 * i) != name[i]) return false;
        return true;
    }

    // The workbook stream as FreeXL finds and reads it: the first entry named "Workbook"
    // or "Book" in the first directory sector; a stream below the cut-off size is read from
    // the start of the small-stream container.
    bool FindWorkbook(std::string_view& stream, bool& small) {
        const std::uint32_t dirStart = U32(file_ + 48);
        if (dirStart >= sectors_) return Damaged("复合文档的目录超出文件末尾(文件不完整)");
        const unsigned char* dir = Sector(dirStart);
        const unsigned char* workbook = nullptr;
        const unsigned char* root = nullptr;
        for (std::size_t e = 0; e < sectorSize_ / 128 && !workbook; ++e) {
            const unsigned char* entry = dir + 128 * e;
            if (U16(entry + 64) > 64) return Damaged("复合文档的目录项无效");
            if (NameIs(entry, u"Root Entry")) root = entry;
            if ((NameIs(entry, u"Workbook") || NameIs(entry, u"Book")) && U32(entry + 116) != kFreeSector)
                workbook = entry;
        }
        if (!workbook) return NoWorkbook(dirStart);

        const std::uint32_t start = U32(workbook + 116);
        const std::uint32_t length = U32(workbook + 120);
        const std::uint32_t cutoff = U32(file_ + 64) > 0 ? U32(file_ + 56) : 0;
        small = length <= cutoff;
        if (!small) {
            if (!ChainData(start, length, stream)) return Damaged("工作簿数据的扇区链无效(文件不完整或已损坏)");
            return true;
        }
        // FreeXL reads a small workbook from the start of the container, so it must lie
        // there in one piece.
        std::string_view container;
        if (!root || U32(root + 120) == 0 || !ChainData(U32(root + 116), U32(root + 120), container))
            return Damaged("小数据流容器的扇区链无效(文件不完整或已损坏)");
        if (length > container.size()) return Damaged("工作簿数据超出小数据流容器");
        const std::uint32_t miniCount = U32(file_ + 64);
        if (miniCount > container.size() / 64 / (sectorSize_ / 4) + 1) return Damaged("小数据流的分配表过大");
        std::vector<std::uint32_t> miniSectors;
        if (!Chain(U32(file_ + 60), miniSectors)) return Damaged("小数据流的分配表无效(文件不完整或已损坏)");
        const std::size_t pieces = (length + 63) / 64;
        if (start != 0 || pieces > miniSectors.size() * (sectorSize_ / 4))
            return Damaged("工作簿数据在文件中的存放方式读不了,请在Excel或WPS中另存为.xlsx后再导入");
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::uint32_t next = U32(Sector(miniSectors[i / (sectorSize_ / 4)]) + 4 * (i % (sectorSize_ / 4)));
            if (next != (i + 1 == pieces ? kEndOfChain : i + 1))
                return Damaged("工作簿数据在文件中的存放方式读不了,请在Excel或WPS中另存为.xlsx后再导入");
        }
        stream = container.substr(0, length);
        return true;
    }

    // No workbook stream where FreeXL looks: an encrypted .xlsx, a workbook elsewhere in the
    // directory, or another kind of compound file (a Word document ...).
    bool NoWorkbook(std::uint32_t dirStart) {
        std::vector<std::uint32_t> chain;
        bool elsewhere = false;
        if (Chain(dirStart, chain)) {
            for (std::uint32_t id : chain)
                for (std::size_t e = 0; e < sectorSize_ / 128; ++e) {
                    const unsigned char* entry = Sector(id) + 128 * e;
                    if (NameIs(entry, u"EncryptedPackage") || NameIs(entry, u"EncryptionInfo"))
                        return Fail(XlsVerdict::Encrypted);
                    elsewhere = elsewhere || NameIs(entry, u"Workbook") || NameIs(entry, u"Book");
                }
        }
        if (elsewhere) return Damaged("工作簿数据在文件中的存放方式读不了,请在Excel或WPS中另存为.xlsx后再导入");
        return Fail(XlsVerdict::NotWorkbook);
    }

    // The sheet whose records are being read: FreeXL's grid of it, as its size record
    // declares it, and the cells already in it.
    struct Substream {
        bool sheet = false;       // a listed sheet's, not the workbook's own records
        bool first = false;       // the first worksheet's
        bool dimension = false;   // its size record read
        std::uint32_t rows = 0;
        std::uint32_t cols = 0;
        std::vector<bool> filled;  // by row * cols + col
    };

    bool CheckRecords(std::string_view stream, bool small) {
        FormatTables formats;
        SharedStrings strings;
        std::string why;
        std::uint64_t gridArea = 0;
        std::uint64_t dateSteps = 0;
        std::vector<std::uint32_t> sheetOffsets;
        std::size_t dimensioned = 0;
        std::optional<std::uint32_t> firstOffset;
        Substream sub;
        std::uint16_t lastNonContinue = 0;
        bool begun = false;
        bool open = false;  // between a BOF record and its EOF: FreeXL fails on anything else there
        bool sawFirst = false;

        // A cell FreeXL stores: inside its sheet's declared grid, and there only once (FreeXL
        // fails on a cell outside and loses the text it replaces).
        auto cell = [&](std::uint32_t row, std::uint32_t col) {
            if (!sub.sheet || !sub.dimension || row >= sub.rows || col >= sub.cols)
                return Damaged("单元格超出工作表的范围");
            auto slot = sub.filled.begin() + static_cast<std::ptrdiff_t>(row * sub.cols + col);
            if (*slot) return Damaged("单元格重复");
            *slot = true;
            if (sub.first) scan_.used.Add(static_cast<int>(row) + 1, static_cast<int>(col) + 1);
            return true;
        };
        // A number in a cell: FreeXL's steps for a date, and the exact value of a date cell.
        auto number = [&](std::uint32_t row, std::uint32_t col, std::uint16_t xf, double v, bool integer) {
            if (!cell(row, col)) return false;
            const DateKind kind = formats.KindOf(xf);
            if (kind == DateKind::None) return true;
            // FreeXL takes the whole days as a C int.
            if (!std::isfinite(v) || v >= 2147483647.0 || v < -2147483647.0) return Damaged("日期超出范围");
            const double days = integer ? v : std::floor(v);
            if (kind != DateKind::Time && days > 1) dateSteps += static_cast<std::uint64_t>(days) - 1;
            if (dateSteps > kDateStepBudget) return Damaged("工作簿中的日期过多或超出范围");
            if (sub.first)
                scan_.exact[UsedBox::Key(static_cast<int>(row) + 1, static_cast<int>(col) + 1)] = CellValue(v);
            return true;
        };

        EachRecord(stream, small, [&](const Record& r) {
            if (!begun) {
                begun = true;
                if (r.type != kBof || r.size < 4) return Damaged("不是Excel工作簿数据");
                if (U16(r.data) != 0x0600)
                    return Damaged("不支持Excel 95及更早版本的.xls格式,请在Excel或WPS中另存为.xlsx后再导入");
                open = true;
                return true;
            }
            // FreeXL takes a BOF inside a sheet as part of it, and its records for that sheet's.
            if (open == (r.type == kBof)) return Damaged("工作簿的记录结构无效(图表等嵌入对象不受支持)");
            if (r.type != kContinue) lastNonContinue = r.type;
            if (!formats.Add(r)) return Damaged("单元格格式记录不完整");
            if (formats.xfFormat.size() > kMaxXf) return Damaged("单元格格式过多");
            const std::uint32_t row = r.size >= 4 ? U16(r.data) : 0;
            const std::uint32_t col = r.size >= 4 ? U16(r.data + 2) : 0;
            switch (r.type) {
            case kFilePass: return Fail(XlsVerdict::Encrypted);
            case kDateMode:
                if (r.size < 2) return Damaged("日期系统记录不完整");
                scan_.date1904 = U16(r.data) != 0;
                return true;
            case kSheet: {
                if (r.size < 8) return Damaged("工作表记录不完整");
                const std::uint32_t offset = U32(r.data);
                for (std::uint32_t o : sheetOffsets)
                    if (o == offset) return Damaged("工作表记录重复");
                if (sheetOffsets.size() == kMaxSheets) return Damaged("工作表过多");
                if (!firstOffset && r.data[5] == 0) {
                    firstOffset = offset;
                    scan_.sheetIndex = static_cast<int>(sheetOffsets.size());
                }
                sheetOffsets.push_back(offset);
                return true;
            }
            case kBof: {
                sub = Substream();
                const std::uint32_t offset = static_cast<std::uint32_t>(r.offset);
                for (std::uint32_t o : sheetOffsets) sub.sheet = sub.sheet || o == offset;
                if (!sub.sheet) return Damaged("工作表的位置无效");
                sub.first = firstOffset && offset == *firstOffset;
                sawFirst = sawFirst || sub.first;
                open = true;
                return true;
            }
            case kEof:
                if (sub.sheet && !sub.dimension)
                    return Damaged("工作表缺少尺寸记录(图表等不受支持),请在Excel或WPS中另存为.xlsx后再导入");
                sub = Substream();
                open = false;
                return true;
            case kDimension: {
                if (!sub.sheet) return true;  // FreeXL passes over one outside a sheet
                if (r.size < 14) return Damaged("工作表尺寸记录不完整");
                if (sub.dimension) return Damaged("工作表尺寸记录重复");
                sub.dimension = true;
                sub.rows = U32(r.data + 4);
                sub.cols = U16(r.data + 10);
                gridArea += static_cast<std::uint64_t>(sub.rows) * sub.cols;
                if (gridArea > kWorkbookMaxUsedArea) return Damaged("工作表尺寸过大");
                sub.filled.assign(static_cast<std::size_t>(sub.rows) * sub.cols, false);
                ++dimensioned;
                return true;
            }
            case kSst: return strings.Add(r, why) || Damaged(why);
            case kContinue: return lastNonContinue != kSst || strings.Add(r, why) || Damaged(why);
            case kLabel: {
                StringHead h;
                if (!StringFits(r, 6, h)) return Damaged("文字单元格记录不完整");
                return cell(row, col);
            }
            case kLabelSst:
                if (r.size < 10) return Damaged("单元格记录不完整");
                return cell(row, col);
            case kNumber:
                if (r.size < 14) return Damaged("单元格记录不完整");
                return number(row, col, U16(r.data + 4), F64(r.data + 6), false);
            case kRk: {
                if (r.size < 10) return Damaged("单元格记录不完整");
                const std::uint32_t rk = U32(r.data + 6);
                return number(row, col, U16(r.data + 4), RkValue(rk), RkIsInteger(rk));
            }
            case kMulRk:
                if (r.size < 6) return Damaged("单元格记录不完整");
                for (std::size_t off = 4, c = col; off + 6 < r.size; off += 6, ++c) {
                    const std::uint32_t rk = U32(r.data + off + 2);
                    if (!number(row, static_cast<std::uint32_t>(c), U16(r.data + off), RkValue(rk), RkIsInteger(rk)))
                        return false;
                }
                return true;
            case kBoolErr:
                if (r.size < 8) return Damaged("单元格记录不完整");
                if (!cell(row, col)) return false;
                if (sub.first)
                    scan_.exact[UsedBox::Key(static_cast<int>(row) + 1, static_cast<int>(col) + 1)] =
                        r.data[7] ? CellValue(CellValue::Error{BoolErrCode(r.data[6])}) : CellValue(r.data[6] != 0);
                return true;
            case kBlank:
            case kMulBlank: {
                // Formatted blank cells: FreeXL passes over them; they widen the used range.
                if (r.size < 6) return Damaged("单元格记录不完整");
                const std::uint32_t last = r.type == kBlank ? col : U16(r.data + r.size - 2);
                if (sub.first && last >= col) {
                    scan_.used.Add(static_cast<int>(row) + 1, static_cast<int>(col) + 1);
                    scan_.used.Add(static_cast<int>(row) + 1, static_cast<int>(last) + 1);
                }
                return true;
            }
            default: return true;
            }
        });
        if (failed_) return false;
        if (!begun) return Damaged("不是Excel工作簿数据");
        if (!sawFirst) return Damaged("工作簿中没有工作表");
        // A sheet without its size record would make FreeXL guess a grid for the wrong sheet.
        if (dimensioned != sheetOffsets.size())
            return Damaged("工作表缺少尺寸记录(图表等不受支持),请在Excel或WPS中另存为.xlsx后再导入");
        if (scan_.used.Area() > kWorkbookMaxUsedArea) return Damaged("使用区域过大");
        return true;
    }

    const unsigned char* file_;
    std::size_t size_;
    std::size_t sectorSize_ = 512;
    std::uint32_t sectors_ = 0;
    std::vector<std::uint32_t> fat_;
    std::deque<std::string> buffers_;
    XlsScan scan_;
    bool failed_ = false;
};

}  // namespace

XlsScan ScanXls(std::string_view file) { return Scanner(file).Run(); }
