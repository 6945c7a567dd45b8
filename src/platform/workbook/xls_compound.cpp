#include "platform/workbook/xls_compound.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/workbook/xls_bytes.h"

namespace {

using xls::Le16;
using xls::Le32;

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kMiniSector = 64;
constexpr std::uint32_t kSmallStreamCutOff = 4096;  // a stream below it lies in the small-stream container
constexpr std::size_t kEntrySize = 128;
constexpr unsigned char kStreamEntry = 2;
constexpr unsigned char kRootEntry = 5;

class CompoundFile {
public:
    explicit CompoundFile(std::string_view file)
        : file_(reinterpret_cast<const unsigned char*>(file.data())), size_(file.size()) {}

    XlsStream Read() {
        if (ReadHeader() && ReadAllocationTable() && ReadDirectory() && ReadWorkbook())
            result_.outcome = XlsStream::Outcome::Found;
        return std::move(result_);
    }

    XlsStream Read(std::u16string_view name) {
        if (ReadHeader() && ReadAllocationTable() && ReadDirectory()) {
            const unsigned char* entry = TopLevelStream(name);
            if (!entry) Fail(XlsStream::Outcome::NotWorkbook);
            else if (ReadStream(entry)) result_.outcome = XlsStream::Outcome::Found;
        }
        return std::move(result_);
    }

private:
    bool Fail(XlsStream::Outcome outcome, std::string reason = {}) {
        result_.outcome = outcome;
        result_.reason = std::move(reason);
        return false;
    }
    bool Damaged(std::string reason) { return Fail(XlsStream::Outcome::Damaged, std::move(reason)); }

    std::size_t SectorAt(std::uint32_t id) const { return (static_cast<std::size_t>(id) + 1) * sectorSize_; }
    // A whole sector's bytes.
    const unsigned char* Sector(std::uint32_t id) const { return file_ + SectorAt(id); }

    // The sector sizes and the small-stream cut-off are the ones the format allows: every
    // writer writes them, and under another cut-off readers disagree on where a stream lies.
    bool ReadHeader() {
        if (size_ < 512) return Damaged("复合文档的文件头不完整");
        const std::uint16_t shift = Le16(file_ + 30);
        if ((shift != 9 && shift != 12) || Le16(file_ + 32) != 6) return Damaged("复合文档的扇区大小无效");
        if (Le32(file_ + 56) != kSmallStreamCutOff) return Damaged("复合文档的小数据流界限无效");
        sectorSize_ = std::size_t{1} << shift;
        if (size_ < 2 * sectorSize_) return Damaged("复合文档中没有数据扇区");
        wholeSectors_ = static_cast<std::uint32_t>(size_ / sectorSize_ - 1);
        sectors_ = static_cast<std::uint32_t>((size_ - 1) / sectorSize_);
        return true;
    }

    // The allocation table: its sectors are listed in the header, then in a chain of index
    // sectors. A writer may list more than the file needs (spare ones, free), but no more than
    // the file has sectors: the table is never larger than the file.
    bool ReadAllocationTable() {
        const std::size_t perSector = sectorSize_ / 4;
        std::vector<std::uint32_t> tableSectors;
        auto add = [&](std::uint32_t id) {
            if (id == kFreeSector) return true;
            if (id >= wholeSectors_) return Damaged("分配表扇区超出文件末尾(文件不完整)");
            if (tableSectors.size() == wholeSectors_) return Damaged("复合文档的分配表过大");
            tableSectors.push_back(id);
            return true;
        };
        for (std::size_t i = 0; i < 109; ++i)
            if (!add(Le32(file_ + 76 + 4 * i))) return false;
        const std::uint32_t indexSectors = Le32(file_ + 72);
        if (indexSectors > sectors_) return Damaged("复合文档的分配表索引过长");
        std::uint32_t next = Le32(file_ + 68);
        for (std::uint32_t n = 0; n < indexSectors; ++n) {
            if (next >= wholeSectors_) return Damaged("分配表索引扇区超出文件末尾(文件不完整)");
            const unsigned char* s = Sector(next);
            for (std::size_t i = 0; i + 1 < perSector; ++i)
                if (!add(Le32(s + 4 * i))) return false;
            next = Le32(s + 4 * (perSector - 1));
        }
        fat_.reserve(tableSectors.size() * perSector);
        for (std::uint32_t id : tableSectors)
            for (std::size_t i = 0; i < perSector; ++i) fat_.push_back(Le32(Sector(id) + 4 * i));
        return true;
    }

    // The whole sectors of a chain of unknown length, to its end; false for one that leaves
    // the file or the table, or runs longer than the file has sectors (it loops).
    bool Chain(std::uint32_t start, std::vector<std::uint32_t>& out) const {
        out.clear();
        for (std::uint32_t id = start; id != kEndOfChain; id = fat_[id]) {
            if (id >= wholeSectors_ || id >= fat_.size() || out.size() >= sectors_) return false;
            out.push_back(id);
        }
        return true;
    }

    // Whether the file has sectors enough for a stream of `length` bytes.
    bool Holds(std::uint32_t length) const {
        return (static_cast<std::size_t>(length) + sectorSize_ - 1) / sectorSize_ <= sectors_;
    }

    // The `length` bytes of the chain from `start`, read by the length: a chain that runs on
    // past them is followed no further, and the file's last sector may end after the bytes
    // it holds. False for a chain that ends early, leaves the file or the table, or comes
    // back to a sector of its own. With `toFileEnd`, the file's last sector may also end
    // before them: the bytes end there, fewer than `length`.
    bool Gather(std::uint32_t start, std::uint32_t length, std::string& out, bool toFileEnd = false) const {
        if (!Holds(length)) return false;
        out.clear();
        out.reserve(length);
        std::vector<bool> seen(sectors_);
        std::uint32_t id = start;
        for (std::size_t left = length; left > 0; id = fat_[id]) {
            if (id >= sectors_ || id >= fat_.size() || seen[id]) return false;
            seen[id] = true;
            const std::size_t held = size_ - SectorAt(id);
            const std::size_t take = std::min(left, sectorSize_);
            if (held < take) {
                if (!toFileEnd) return false;
                out.append(reinterpret_cast<const char*>(file_ + SectorAt(id)), held);
                return true;
            }
            out.append(reinterpret_cast<const char*>(file_ + SectorAt(id)), take);
            left -= take;
        }
        return true;
    }

    const unsigned char* Entry(std::uint32_t index) const {
        const std::size_t perSector = sectorSize_ / kEntrySize;
        return Sector(directory_[index / perSector]) + kEntrySize * (index % perSector);
    }

    // An entry's name is `name`, letters in either case.
    static bool NameIs(const unsigned char* entry, std::u16string_view name) {
        if (Le16(entry + 64) != 2 * name.size() + 2) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            std::uint16_t unit = Le16(entry + 2 * i);
            if (unit >= 'a' && unit <= 'z') unit = static_cast<std::uint16_t>(unit - 'a' + 'A');
            char16_t want = name[i];
            if (want >= 'a' && want <= 'z') want = static_cast<char16_t>(want - 'a' + 'A');
            if (unit != want) return false;
        }
        return true;
    }

    // The directory's top level: the root entry's children, a tree of siblings.
    bool ReadDirectory() {
        const std::uint32_t start = Le32(file_ + 48);
        if (!Chain(start, directory_) || directory_.empty()) return Damaged("复合文档的目录无效(文件不完整或已损坏)");
        const std::size_t entries = directory_.size() * (sectorSize_ / kEntrySize);
        root_ = Entry(0);
        if (root_[66] != kRootEntry) return Damaged("复合文档的目录无效(文件不完整或已损坏)");
        std::vector<bool> seen(entries);
        std::vector<std::uint32_t> pending = {Le32(root_ + 76)};
        while (!pending.empty()) {
            const std::uint32_t index = pending.back();
            pending.pop_back();
            if (index == kNoEntry) continue;
            if (index >= entries || seen[index]) return Damaged("复合文档的目录无效(文件不完整或已损坏)");
            seen[index] = true;
            const unsigned char* entry = Entry(index);
            if (Le16(entry + 64) > 64) return Damaged("复合文档的目录项无效");
            topLevel_.push_back(entry);
            pending.push_back(Le32(entry + 68));
            pending.push_back(Le32(entry + 72));
        }
        return true;
    }

    const unsigned char* TopLevelStream(std::u16string_view name) const {
        for (const unsigned char* entry : topLevel_)
            if (entry[66] == kStreamEntry && NameIs(entry, name)) return entry;
        return nullptr;
    }

    bool ReadWorkbook() {
        const unsigned char* workbook = TopLevelStream(u"Workbook");
        if (!workbook) workbook = TopLevelStream(u"Book");
        if (!workbook) {
            if (TopLevelStream(u"EncryptedPackage") || TopLevelStream(u"EncryptionInfo"))
                return Fail(XlsStream::Outcome::Encrypted);
            return Fail(XlsStream::Outcome::NotWorkbook);
        }
        return ReadStream(workbook);
    }

    bool ReadStream(const unsigned char* entry) {
        const std::uint32_t start = Le32(entry + 116);
        const std::uint32_t length = Le32(entry + 120);
        // A stream below the cut-off size lies in the small-stream container, when the file
        // has a table of small pieces at all.
        if (length >= kSmallStreamCutOff || Le32(file_ + 64) == 0) {
            if (!Holds(length)) return Damaged("工作簿数据的长度超出文件(文件不完整或已损坏)");
            if (!Gather(start, length, result_.bytes)) return Damaged("工作簿数据的扇区链无效(文件不完整或已损坏)");
            return true;
        }
        return ReadSmallStream(start, length);
    }

    // The container may be declared longer than the file holds (a writer that ends the file
    // right after the last stream in it): the stream's own bytes must be there.
    bool ReadSmallStream(std::uint32_t start, std::uint32_t length) {
        std::string container;
        const std::uint32_t declared = Le32(root_ + 120);
        if (!Gather(Le32(root_ + 116), declared, container, true))
            return Damaged("小数据流容器的扇区链无效(文件不完整或已损坏)");
        // The stream's pieces, counted before anything is followed or reserved.
        const std::size_t pieces = declared / kMiniSector;
        const std::size_t needed = (static_cast<std::size_t>(length) + kMiniSector - 1) / kMiniSector;
        if (needed > pieces) return Damaged("工作簿数据超出小数据流容器(文件不完整或已损坏)");
        const std::size_t perSector = sectorSize_ / 4;
        std::vector<std::uint32_t> tableSectors;
        if (!Chain(Le32(file_ + 60), tableSectors)) return Damaged("小数据流的分配表无效(文件不完整或已损坏)");
        if (tableSectors.size() > pieces / perSector + 1) return Damaged("小数据流的分配表过大");
        std::vector<std::uint32_t> miniFat;
        miniFat.reserve(tableSectors.size() * perSector);
        for (std::uint32_t id : tableSectors)
            for (std::size_t i = 0; i < perSector; ++i) miniFat.push_back(Le32(Sector(id) + 4 * i));

        // The pieces the stream needs, wherever they lie in the container, each once; a chain
        // that runs on past them is followed no further.
        std::string& out = result_.bytes;
        out.reserve(needed * kMiniSector);
        std::vector<bool> seen(pieces);
        std::uint32_t id = start;
        for (std::size_t i = 0; i < needed; ++i) {
            if (id >= pieces || id >= miniFat.size() || seen[id])
                return Damaged("工作簿数据的小扇区链无效(文件不完整或已损坏)");
            seen[id] = true;
            const std::size_t at = static_cast<std::size_t>(id) * kMiniSector;
            const std::size_t take = std::min(kMiniSector, length - i * kMiniSector);
            if (container.size() < at + take) return Damaged("工作簿数据超出文件末尾(文件不完整)");
            out.append(container, at, take);
            id = miniFat[id];
        }
        return true;
    }

    const unsigned char* file_;
    std::size_t size_;
    std::size_t sectorSize_ = 512;
    std::uint32_t sectors_ = 0;       // that start in the file, the last maybe cut short
    std::uint32_t wholeSectors_ = 0;  // that the file holds whole
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> directory_;  // its sectors
    const unsigned char* root_ = nullptr;
    std::vector<const unsigned char*> topLevel_;
    XlsStream result_;
};

}  // namespace

XlsStream ReadXlsWorkbookStream(std::string_view file) { return CompoundFile(file).Read(); }

XlsStream ReadXlsTopLevelStream(std::string_view file, std::u16string_view name) {
    return CompoundFile(file).Read(name);
}
