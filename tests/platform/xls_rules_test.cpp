// The .xls reader's rules, one hand-patched workbook each: the reason the reader must give,
// or the cells it must read, so that a rule taken out fails its row. Every read runs in a
// bounded child process: a bound taken out fails its row instead of hanging the test or
// exhausting its memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/date_time.h"
#include "platform/format.h"
#include "platform/workbook/xls_decrypt.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/openpyxl_check.h"
#include "support/temp_dir.h"
#include "support/workbook_outcome.h"
#include "support/xls_file_builder.h"

// Named, so that its helpers stay apart from the other .xls tests' in a batched build.
namespace xls_rules {

using Records = std::vector<BiffRecord>;

enum : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kSheet = 0x0085,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kLabel = 0x0204,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kRk = 0x027E,
    kMulRk = 0x00BD,
    kMulBlank = 0x00BE,
    kBlank = 0x0201,
    kDateMode = 0x0022,
    kFormat = 0x041E,
    kDimension = 0x0200,
    kWriteAccess = 0x005C,
    kFormula = 0x0006,
    kSharedFormula = 0x04BC,
    kString = 0x0207,
    kDrawing = 0x00EC,
    kFilePass = 0x002F,
    kFormula3 = 0x0206,  // BIFF3's and BIFF4's numbers of the formula record
    kFormula4 = 0x0406,
    kMergedCells = 0x00E5,
};

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;  // of a sector chain

const std::filesystem::path kData = std::filesystem::path(QH_TEST_SOURCE_DIR) / "platform" / "data";

std::size_t IndexOf(const Records& records, std::uint16_t type, int nth = 0) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].type == type && nth-- == 0) return i;
    ADD_FAILURE() << "no record " << type;
    return 0;
}

// The cell record at (row, col), counted from 0.
std::size_t CellIndex(const Records& records, unsigned row, unsigned col) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if ((records[i].type == kLabelSst || records[i].type == kRk || records[i].type == kNumber) &&
            Get16(records[i].data, 0) == row && Get16(records[i].data, 2) == col)
            return i;
    ADD_FAILURE() << "no cell " << row << "," << col;
    return 0;
}

// The FORMAT record of the number format ("m/d") of the date at (1, 1).
std::size_t DateFormatIndex(const Records& records) {
    const unsigned xf = Get16(records[CellIndex(records, 1, 1)].data, 4);
    const unsigned format = Get16(records[IndexOf(records, kXf, static_cast<int>(xf))].data, 2);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].type == kFormat && Get16(records[i].data, 0) == format) return i;
    ADD_FAILURE() << "no number format " << format;
    return 0;
}

BiffRecord Cell(std::uint16_t type, unsigned row, unsigned col, unsigned xf, const std::string& value) {
    return {type, Le16Bytes(row) + Le16Bytes(col) + Le16Bytes(xf) + value};
}

// Formatted blank cells in one record: `count` of them from (row, col), counted from 0.
BiffRecord MulBlank(unsigned row, unsigned col, unsigned count) {
    std::string data = Le16Bytes(row) + Le16Bytes(col);
    for (unsigned i = 0; i < count; ++i) data += Le16Bytes(15);
    return {kMulBlank, data + Le16Bytes(col + count - 1)};
}

// Cells of numbers, one record a row: `rows` rows of 256 but the last, of `last`; each cell's
// number is its column, counted from 0.
Records NumberRows(unsigned rows, unsigned last) {
    Records out;
    for (unsigned row = 0; row < rows; ++row) {
        const unsigned count = row + 1 == rows ? last : 256;
        std::string numbers = Le16Bytes(row) + Le16Bytes(0);
        for (unsigned col = 0; col < count; ++col) numbers += Le16Bytes(15) + Le32Bytes(col << 2 | 2);
        out.push_back({kMulRk, numbers + Le16Bytes(count - 1)});
    }
    return out;
}

std::string DoubleBytes(double v) {
    std::string b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

// A formula cell with the result `value` (8 bytes) and an empty expression.
BiffRecord Formula(unsigned row, unsigned col, const std::string& value, unsigned xf = 15) {
    return Cell(kFormula, row, col, xf, value + std::string(8, '\0'));
}

// A formula's result that is no number: text (0), boolean (1), error (2) or empty text (3).
std::string ResultOfType(unsigned type) {
    std::string v(8, '\0');
    v[0] = static_cast<char>(type);
    v[6] = v[7] = '\xFF';
    return v;
}

// A BIFF8 string's character count and option flags; its characters.
std::string Head(unsigned chars, unsigned flags) { return Le16Bytes(chars) + static_cast<char>(flags); }
std::string Utf16(const std::u16string& s) {
    std::string b;
    for (char16_t u : s) b += Le16Bytes(u);
    return b;
}

// The shared-string table as an SST record of `count` strings and CONTINUE records: the
// first part after the SST's counts, then one part per CONTINUE record.
Records SharedStrings(std::uint32_t count, const std::vector<std::string>& parts) {
    Records out = {{kSst, Le32Bytes(count) + Le32Bytes(count) + parts[0]}};
    for (std::size_t i = 1; i < parts.size(); ++i) out.push_back({kContinue, parts[i]});
    return out;
}

// Replaces the SST record and the CONTINUE records after it.
void ReplaceSharedStrings(Records& records, const Records& table) {
    const std::size_t at = IndexOf(records, kSst);
    std::size_t end = at + 1;
    while (end < records.size() && records[end].type == kContinue) ++end;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(at),
                  records.begin() + static_cast<std::ptrdiff_t>(end));
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), table.begin(), table.end());
}

// Where the first sheet's records end (its EOF record).
std::size_t FirstSheetEnd(const Records& records) { return IndexOf(records, kEof, 1); }

// Adds records at the end of the first sheet.
void AppendToFirstSheet(Records& records, const Records& more) {
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(FirstSheetEnd(records)), more.begin(), more.end());
}

// Replaces the first sheet's records from its first cell on.
void ReplaceFirstSheetCells(Records& records, const Records& cells) {
    const auto first = records.begin() + static_cast<std::ptrdiff_t>(CellIndex(records, 0, 0));
    const auto at = records.erase(first, records.begin() + static_cast<std::ptrdiff_t>(FirstSheetEnd(records)));
    records.insert(at, cells.begin(), cells.end());
}

// Where the parts of a workbook kept in the small-stream container lie (LibreOffice keeps a
// small workbook there): the directory entries of the root (which holds the container) and
// of the workbook, the container's first sector and the small-stream table's first sector.
// The workbook's entry is looked for among the root's in the directory's first sector; a
// file without it fails the row instead of being read past.
struct SmallStreamParts {
    std::size_t root = 0;
    std::size_t workbook = 0;
    std::size_t container = 0;
    std::size_t table = 0;
};
SmallStreamParts SmallStreamPartsOf(const std::string& b) {
    SmallStreamParts p;
    const std::size_t dir = (Get32(b, 48) + 1) * 512;
    p.root = dir;
    p.container = (Get32(b, dir + 116) + 1) * 512;
    p.table = (Get32(b, 60) + 1) * 512;
    p.workbook = dir + 128;
    while (p.workbook < dir + 512 && Get16(b, p.workbook) != u'W') p.workbook += 128;
    if (p.workbook == dir + 512) ADD_FAILURE() << "no workbook entry in the directory's first sector";
    EXPECT_EQ(Get32(b, p.workbook + 116), 0u);  // the workbook from the container's first piece on
    return p;
}

std::string Day(int y, int m, int d) { return FormatFixed(DateTime::FromFields(y, m, d).GetDays(), 8); }

class XlsRules : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveXlwt(dir_.path())) GTEST_SKIP() << "python3-xlwt is missing (scripts/common.sh installs it)";
        // The first sheet: shared strings, a number where the second sheet has a date, a
        // date in an "m/d" format and a number in the built-in format 17 ("mmm-yy").
        const std::string path = (dir_ / "base.xls").string();
        const PythonRun run = RunPython(dir_.path(), R"PY(
import datetime, sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("教师")
ws.write(0, 0, "甲")
ws.write(0, 1, 2.5)
ws.write(1, 0, "乙")
ws.write(1, 1, datetime.date(2024, 3, 5), xlwt.easyxf(num_format_str="m/d"))
ws.write(2, 1, 45000, xlwt.easyxf(num_format_str="0.0"))
other = wb.add_sheet("二")
other.write(0, 0, "丙")
other.write(0, 1, datetime.date(2024, 1, 1), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
wb.save(sys.argv[1])
)PY",
                                        {path});
        ASSERT_EQ(run.rc, 0) << run.output;
        xlwt_ = ReadFileBytes(path);
        const std::string stream = XlsWorkbookStreamOf(xlwt_);
        ASSERT_TRUE(SameBytes(xlwt_.substr(512, stream.size()), stream));  // from the first sector on
        base_ = BiffRecordsOf(stream);
        ASSERT_GT(base_.size(), 20u);
        const unsigned xf = Get16(base_[CellIndex(base_, 2, 1)].data, 4);
        Put16(base_[IndexOf(base_, kXf, static_cast<int>(xf))].data, 2, 17);
        Put16(xlwt_, 512 + BiffRecordAt(stream, kXf, static_cast<int>(xf)) + 4 + 2, 17);
    }

    std::string File(const Records& records) const { return CompoundFileOf(BiffStreamOf(records)).bytes; }

    std::vector<std::string> Outcome(const std::string& bytes) {
        const std::string path = (dir_ / "in.xls").string();
        WriteFileBytes(path, bytes);
        return ReadOutcomeInChild(path);
    }

    TempDir dir_;
    std::string xlwt_;
    Records base_;
    const std::vector<std::string> baseCells_ = {"origin 1,1 size 3x2",      "1,1 s:甲",
                                                 "1,2 n:2.500000",           "2,1 s:乙",
                                                 "2,2 d:" + Day(2024, 3, 5), "3,2 d:45000.00000000"};
};

TEST_F(XlsRules, EachRuleHoldsItsRow) {
    struct Row {
        const char* rule;
        std::function<std::string()> file;
        std::vector<std::string> outcome;
    };
    const auto with = [&](const std::function<void(Records&)>& change) {
        return [this, change] {
            Records r = base_;
            change(r);
            return File(r);
        };
    };
    const auto inStream = [&](const std::function<void(std::string&)>& change) {
        return [this, change] {
            std::string stream = BiffStreamOf(base_);
            change(stream);
            return CompoundFileOf(stream).bytes;
        };
    };
    const auto inCompound = [&](const std::function<void(XlsCompound&)>& change) {
        return [this, change] {
            XlsCompound c = CompoundFileOf(BiffStreamOf(base_));
            change(c);
            return c.bytes;
        };
    };
    const auto baseWith = [&](std::vector<std::string> lines, std::size_t at, const std::string& line) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
        return lines;
    };
    const unsigned xf = Get16(base_[CellIndex(base_, 0, 1)].data, 4);
    const std::vector<std::string> secondSheet = {"origin 1,1 size 1x2", "1,1 s:丙", "1,2 d:" + Day(2024, 1, 1)};
    const std::string libreOffice = ReadFileBytes(kData / "teachers_libreoffice.xls");
    const std::vector<std::string> libreOfficeTwin = ReadOutcomeInChild((kData / "teachers.xlsx").string());
    const auto inSmallStream = [&](const std::function<void(std::string&, const SmallStreamParts&)>& change) {
        return [&libreOffice, change] {
            std::string b = libreOffice;
            change(b, SmallStreamPartsOf(b));
            return b;
        };
    };
    // The workbook's last sector moved to the end of the file and cut after the stream's
    // bytes, less `missing` of them.
    const auto lastSectorShort = [&](std::size_t missing) {
        return [this, missing] {
            const std::string stream = BiffStreamOf(base_);
            XlsCompound c = CompoundFileOf(stream);
            const auto length = static_cast<std::uint32_t>(stream.size());
            const std::uint32_t last = (length - 1) / 512;
            EXPECT_TRUE(last > 0 && length % 512 != 0) << length;
            const std::uint32_t moved = c.directorySector + 1;
            Put32(c.bytes, c.FatEntryAt(last - 1), moved);
            Put32(c.bytes, c.FatEntryAt(moved), kEndOfChain);
            Put32(c.bytes, c.SectorAt(c.directorySector) + 128 + 120, length);
            c.bytes += stream.substr(512 * last, length - 512 * last - missing);
            return c.bytes;
        };
    };
    // The small-stream container's sector that holds the workbook's last byte moved to the end
    // of the file and cut after the workbook's bytes, less `missing` of them; the container is
    // still declared whole.
    const auto containerShort = [&](std::size_t missing) {
        return inSmallStream([missing](std::string& b, const SmallStreamParts& p) {
            const std::size_t length = Get32(b, p.workbook + 120);
            const std::size_t fat = (Get32(b, 76) + 1) * 512;
            std::vector<std::uint32_t> chain = {Get32(b, p.root + 116)};
            while (chain.size() <= (length - 1) / 512) chain.push_back(Get32(b, fat + 4 * chain.back()));
            ASSERT_GE(chain.size(), 2u);
            ASSERT_EQ(b.size() % 512, 0u);
            const auto moved = static_cast<std::uint32_t>(b.size() / 512 - 1);
            Put32(b, fat + 4 * chain[chain.size() - 2], moved);
            Put32(b, fat + 4 * moved, kEndOfChain);
            b += b.substr((chain.back() + 1) * 512, (length - 1) % 512 + 1 - missing);
        });
    };
    // The FORMAT record of the date cell's number format ("m/d"), changed.
    const auto dateFormat = [&](const std::function<void(BiffRecord&)>& change) {
        return with([change](Records& r) {
            BiffRecord& format = r[DateFormatIndex(r)];
            ASSERT_EQ(format.data.substr(2), Head(3, 0) + "m/d");
            change(format);
        });
    };
    const std::vector<std::string> dateAsNumber = {"origin 1,1 size 3x2", "1,1 s:甲",
                                                   "1,2 n:2.500000",      "2,1 s:乙",
                                                   "2,2 n:45356.000000",  "3,2 d:45000.00000000"};
    // A bare stream of an older Excel: its BOF record (`type`, `bof`), a number, the end.
    const auto oldExcel = [](std::uint16_t type, const std::string& bof) {
        return [type, bof] {
            return BiffStreamOf({{type, bof}, Cell(kNumber, 0, 0, 0, DoubleBytes(1)), {kEof, ""}});
        };
    };
    // A string of three characters over an empty CONTINUE record, the record after it ending
    // with `end` after the second; then two more strings.
    const auto overAnEmptyRecord = [&](const std::string& end) {
        return with([end](Records& r) {
            ReplaceSharedStrings(r, SharedStrings(3, {Head(3, 1) + Utf16(u"甲"), "", "\x01" + Utf16(u"乙") + end,
                                                      "\x01" + Utf16(u"丙") + Head(1, 1) + Utf16(u"乙") + Head(1, 1) +
                                                          Utf16(u"丙")}));
        });
    };
    const std::vector<std::string> threeCharacters = {
        "origin 1,1 size 3x2", "1,1 s:甲乙丙", "1,2 n:2.500000", "2,1 s:乙", "2,2 d:" + Day(2024, 3, 5),
        "3,2 d:45000.00000000"};
    const std::vector<std::string> oldExcelRefused =
        Refused("不支持Excel 95及更早版本的.xls格式,请在Excel或WPS中另存为.xlsx后再导入");

    const std::vector<Row> rows = {
        // The first worksheet alone, whatever the other sheet holds at the same places; "m…d"
        // formats and the built-in format 17 show dates.
        {"a sound workbook", [&] { return xlwt_; }, baseCells_},
        {"the same records in a compound file of our own", with([](Records&) {}), baseCells_},

        // The compound file.
        {"spare allocation-table sectors listed past those the file needs",
         [&] { return CompoundFileOf(BiffStreamOf(base_), {.spareFatSectors = 3}).bytes; }, baseCells_},
        {"an encrypted .xlsx in a compound file with spare allocation-table sectors",
         [] {
             return CompoundFileOf(std::string(12000, 'x'), {.spareFatSectors = 2, .streamName = u"EncryptedPackage"})
                 .bytes;
         },
         Refused(kWorkbookEncryptedText)},
        {"more allocation-table sectors listed than the file has", inCompound([](XlsCompound& c) {
             ASSERT_LT(c.bytes.size() / 512, 109u);
             for (std::size_t i = 0; i < 109; ++i) Put32(c.bytes, 76 + 4 * i, 0);
         }),
         Refused("复合文档的分配表过大")},
        {"a chain that runs on past its stream: the stream's length read",
         inCompound([](XlsCompound& c) { Put32(c.bytes, c.FatEntryAt(c.streamSectors - 1), c.directorySector); }),
         baseCells_},
        {"a chain that ends before its stream's length",
         inCompound([](XlsCompound& c) { Put32(c.bytes, c.FatEntryAt(2), kEndOfChain); }),
         Refused("工作簿数据的扇区链无效(文件不完整或已损坏)")},
        {"a stream declared longer than the file", inCompound([](XlsCompound& c) {
             Put32(c.bytes, c.SectorAt(c.directorySector) + 128 + 120, 0xFFFFFFF0);
         }),
         Refused("工作簿数据的长度超出文件(文件不完整或已损坏)")},
        {"a last sector cut short after the stream's bytes", lastSectorShort(0), baseCells_},
        {"a last sector cut short inside the stream's bytes", lastSectorShort(1),
         Refused("工作簿数据的扇区链无效(文件不完整或已损坏)")},
        // The parts the reader needs whole in the file's last sector, cut short: read, they
        // would run past the file's end.
        {"an allocation-table sector that is the file's cut last sector", inCompound([](XlsCompound& c) {
             Put32(c.bytes, 76, static_cast<std::uint32_t>(c.bytes.size() / 512 - 1));
             c.bytes += c.bytes.substr(c.SectorAt(c.streamSectors), 256);
         }),
         Refused("分配表扇区超出文件末尾(文件不完整)")},
        {"an index sector of the allocation table that is the file's cut last sector",
         inCompound([](XlsCompound& c) {
             Put32(c.bytes, 68, static_cast<std::uint32_t>(c.bytes.size() / 512 - 1));
             Put32(c.bytes, 72, 1);
             c.bytes += std::string(256, '\xFF');
         }),
         Refused("分配表索引扇区超出文件末尾(文件不完整)")},
        {"a directory sector that is the file's cut last sector",
         inCompound([](XlsCompound& c) { c.bytes.resize(c.SectorAt(c.directorySector) + 256); }),
         Refused("复合文档的目录无效(文件不完整或已损坏)")},
        {"an Excel 95 workbook under its stream's own name", inCompound([](XlsCompound& c) {
             const std::size_t entry = c.SectorAt(c.directorySector) + 128;
             c.bytes.replace(entry, 64, std::string(64, '\0'));
             for (std::size_t i = 0; i < 4; ++i) Put16(c.bytes, entry + 2 * i, u"Book"[i]);
             Put16(c.bytes, entry + 64, 10);
             Put16(c.bytes, c.SectorAt(0) + 4, 0x0500);
         }),
         Refused("不支持Excel 95及更早版本的.xls格式,请在Excel或WPS中另存为.xlsx后再导入")},
        {"an allocation table listed on in index sectors (a workbook over 7 MB)",
         [&] {
             Records r = base_;
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(IndexOf(r, kWriteAccess)), 960,
                      BiffRecord{0x0099, std::string(8000, 'x')});
             const XlsCompound c = CompoundFileOf(BiffStreamOf(r));
             EXPECT_GT(c.fatSectors, 109u);
             return c.bytes;
         },
         baseCells_},
        {"a directory over two sectors of 4096 bytes",
         [&] { return CompoundFileOf(BiffStreamOf(base_), {.bigSectors = true, .workbookEntry = 40}).bytes; },
         baseCells_},
        {"directory entries that lead back to themselves",
         inCompound([](XlsCompound& c) { Put32(c.bytes, c.SectorAt(c.directorySector) + 128 + 68, 1); }),
         Refused("复合文档的目录无效(文件不完整或已损坏)")},
        {"a small-stream table longer than its container needs",
         [&] {
             std::string b = libreOffice;
             const std::size_t fat = (Get32(b, 76) + 1) * 512;
             Put32(b, fat + 4 * Get32(b, 60), Get32(b, 48));  // the table's sector leads on to the directory
             return b;
         },
         Refused("小数据流的分配表过大")},
        {"a small stream that starts anywhere, its pieces out of order",
         inSmallStream([](std::string& b, const SmallStreamParts& p) {
             EXPECT_EQ(Get32(b, p.table), 1u);
             const std::string first = b.substr(p.container, 64);
             b.replace(p.container, 64, b.substr(p.container + 64, 64));
             b.replace(p.container + 64, 64, first);
             Put32(b, p.workbook + 116, 1);
             Put32(b, p.table + 4, 0);
             Put32(b, p.table, 2);
         }),
         libreOfficeTwin},
        {"a small stream whose chain runs on past its length",
         inSmallStream([](std::string& b, const SmallStreamParts& p) {
             const std::uint32_t last = (Get32(b, p.workbook + 120) - 1) / 64;
             EXPECT_EQ(Get32(b, p.table + 4 * last), kEndOfChain);
             Put32(b, p.table + 4 * last, last + 1);
         }),
         libreOfficeTwin},
        {"a small stream whose chain ends before its length",
         inSmallStream([](std::string& b, const SmallStreamParts& p) { Put32(b, p.table + 4 * 10, kEndOfChain); }),
         Refused("工作簿数据的小扇区链无效(文件不完整或已损坏)")},
        {"a small stream whose chain comes back to a piece of its own",
         inSmallStream([](std::string& b, const SmallStreamParts& p) { Put32(b, p.table + 4 * 10, 3); }),
         Refused("工作簿数据的小扇区链无效(文件不完整或已损坏)")},
        {"a small stream longer than its container holds",
         inSmallStream([](std::string& b, const SmallStreamParts& p) {
             EXPECT_LT(Get32(b, (Get32(b, 48) + 1) * 512 + 120), 4095u - 64);  // the container's length
             Put32(b, p.workbook + 120, 4095);
         }),
         Refused("工作簿数据超出小数据流容器(文件不完整或已损坏)")},
        // The container cut to the workbook's pieces, and to one piece fewer; a chain that
        // leads to the piece just past the container.
        {"a small stream that fills its container to the last piece",
         inSmallStream([](std::string& b, const SmallStreamParts& p) {
             Put32(b, p.root + 120, (Get32(b, p.workbook + 120) + 63) / 64 * 64);
         }),
         libreOfficeTwin},
        {"a small stream one piece longer than its container holds",
         inSmallStream([](std::string& b, const SmallStreamParts& p) {
             Put32(b, p.root + 120, (Get32(b, p.workbook + 120) + 63) / 64 * 64 - 64);
         }),
         Refused("工作簿数据超出小数据流容器(文件不完整或已损坏)")},
        {"a small stream whose chain leads to the piece just past its container",
         inSmallStream([](std::string& b, const SmallStreamParts& p) {
             const std::uint32_t last = (Get32(b, p.workbook + 120) - 1) / 64;
             Put32(b, p.table + 4 * (last - 1), Get32(b, p.root + 120) / 64);
         }),
         Refused("工作簿数据的小扇区链无效(文件不完整或已损坏)")},
        // A file that ends right after the stream's bytes, inside the container's last sector.
        {"a small-stream container declared past the file's end, which ends after the stream's bytes",
         containerShort(0), libreOfficeTwin},
        {"a small-stream container declared past the file's end, which ends inside the stream's bytes",
         containerShort(1), Refused("工作簿数据超出文件末尾(文件不完整)")},
        // A small-stream cut-off other than 4096 (every writer writes 4096): a stream of any
        // length might be declared to lie in the container.
        {"a small stream of 256 MB whose one piece leads to itself, under a cut-off of 4 GB",
         inSmallStream([](std::string& b, const SmallStreamParts& p) {
             Put32(b, 56, 0xFFFFFFFF);
             Put32(b, p.workbook + 120, 256u << 20);
             Put32(b, p.table, 0);
         }),
         Refused("复合文档的小数据流界限无效")},
        {"a small stream of 4 GB whose chain ends at once, under a cut-off of 4 GB",
         inSmallStream([](std::string& b, const SmallStreamParts& p) {
             Put32(b, 56, 0xFFFFFFFF);
             Put32(b, p.workbook + 120, 0xFFFFFFFE);
             Put32(b, p.table, kEndOfChain);
         }),
         Refused("复合文档的小数据流界限无效")},

        // Records.
        {"records longer than BIFF8 allows that the reader passes over", with([](Records& r) {
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(IndexOf(r, kWriteAccess)),
                      BiffRecord{0x0099, std::string(8225, 'x')});
             AppendToFirstSheet(r, {{kDrawing, std::string(100, 'x')}, {kContinue, std::string(9000, 'x')}});
             // Inside a chart in the sheet, whatever their type.
             BiffRecord chart = r[0];
             Put16(chart.data, 2, 0x0020);
             AppendToFirstSheet(r, {chart, {kNumber, std::string(9000, '\0')}, {kEof, ""}});
         }),
         baseCells_},
        {"a cell record longer than BIFF8 allows", with([](Records& r) { r[CellIndex(r, 1, 0)].data.resize(8225); }),
         Refused("工作簿的记录长度无效")},
        {"a shared-string record longer than BIFF8 allows",
         with([](Records& r) { r.insert(r.begin() + static_cast<std::ptrdiff_t>(IndexOf(r, kSst)) + 1,
                                        BiffRecord{kContinue, std::string(8225, '\0')}); }),
         Refused("工作簿的记录长度无效")},
        {"a shared-string table whose own record is longer than BIFF8 allows",
         with([](Records& r) { r[IndexOf(r, kSst)].data.resize(8225); }), Refused("工作簿的记录长度无效")},
        {"an Excel 95 workbook", with([](Records& r) { Put16(r[0].data, 0, 0x0500); }), oldExcelRefused},
        // Excel 2.x to 4.0 saved a sheet as a bare stream, with no compound file.
        {"an Excel 2.x worksheet", oldExcel(0x0009, Le16Bytes(2) + Le16Bytes(0x0010)), oldExcelRefused},
        {"an Excel 3.0 chart", oldExcel(0x0209, Le16Bytes(0) + Le16Bytes(0x0020) + Le16Bytes(0)), oldExcelRefused},
        {"an Excel 4.0 worksheet", oldExcel(0x0409, Le16Bytes(0) + Le16Bytes(0x0010) + Le16Bytes(0)),
         oldExcelRefused},
        {"an Excel 4.0 workbook", oldExcel(0x0409, Le16Bytes(0) + Le16Bytes(0x0100) + Le16Bytes(0)),
         oldExcelRefused},
        // The older records under BIFF5's BOF of no version, as some of their writers number it;
        // a bare stream of BIFF8's is no workbook the reader knows.
        {"a bare worksheet stream under BIFF5's BOF of no version",
         oldExcel(kBof, Le16Bytes(0) + Le16Bytes(0x0010) + Le16Bytes(0) + Le16Bytes(0)), oldExcelRefused},
        {"a bare workbook stream under BIFF5's BOF of no version",
         oldExcel(kBof, Le16Bytes(0) + Le16Bytes(0x0005) + Le16Bytes(0) + Le16Bytes(0)), oldExcelRefused},
        {"a bare worksheet stream under BIFF8's BOF",
         oldExcel(kBof, Le16Bytes(0x0600) + Le16Bytes(0x0010) + std::string(12, '\0')),
         Refused(kWorkbookNotWorkbookText)},
        {"the workbook's records without their end",
         with([](Records& r) { r.erase(r.begin() + static_cast<std::ptrdiff_t>(IndexOf(r, kEof))); }),
         Refused("工作簿的记录结构无效")},
        {"a sheet that runs to the end of the stream", with([](Records& r) { r.resize(FirstSheetEnd(r)); }),
         Refused("工作簿数据意外结束(文件不完整或已损坏)")},

        // Shared strings.
        {"a string whose characters change width in the record that continues it", with([](Records& r) {
             ReplaceSharedStrings(
                 r, SharedStrings(3, {Head(3, 0) + "ab",
                                      "\x01" + Utf16(u"中") + Head(1, 1) + Utf16(u"乙") + Head(1, 1) + Utf16(u"丙")}));
         }),
         baseWith(
             {"origin 1,1 size 3x2", "1,2 n:2.500000", "2,1 s:乙", "2,2 d:" + Day(2024, 3, 5), "3,2 d:45000.00000000"},
             1, "1,1 s:ab中")},
        // Each record holds whole characters, after the flags that open it: an empty record
        // has none, and a byte short of a character at a record's end is no character.
        {"a string over an empty CONTINUE record, then one that ends a byte inside a character",
         overAnEmptyRecord("\x4E"), threeCharacters},
        {"a string over an empty CONTINUE record, then one that ends on a whole character", overAnEmptyRecord(""),
         threeCharacters},
        {"runs and phonetic data over two CONTINUE records", with([](Records& r) {
             const std::string runs(4 * 2100, '\0');
             const std::string phonetic(100, '\x07');
             ReplaceSharedStrings(
                 r, SharedStrings(
                        3, {Head(1, 0x0D) + Le16Bytes(2100) + Le32Bytes(100) + Utf16(u"甲") + runs.substr(0, 4000),
                            runs.substr(4000) + phonetic.substr(0, 50),
                            phonetic.substr(50) + Head(1, 1) + Utf16(u"乙") + Head(1, 1) + Utf16(u"丙")}));
         }),
         baseCells_},
        {"a table holding fewer strings than it declares",
         with([](Records& r) { Put32(r[IndexOf(r, kSst)].data, 4, 5); }), baseCells_},
        {"more shared strings than the bound",
         with([](Records& r) { Put32(r[IndexOf(r, kSst)].data, 4, 1024 * 1024 + 1); }), Refused("共享字符串过多")},
        {"a second shared-string table", with([](Records& r) {
             const std::size_t at = IndexOf(r, kSst);
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(at) + 1, BiffRecord(r[at]));
         }),
         Refused("共享字符串表重复")},
        {"a shared string past the table", with([](Records& r) { Put32(r[CellIndex(r, 1, 0)].data, 6, 3); }),
         Refused("共享字符串的序号无效")},
        {"a text kept in its cell record", with([](Records& r) {
             BiffRecord& cell = r[CellIndex(r, 1, 0)];
             cell = {kLabel, cell.data.substr(0, 6) + Head(1, 1) + Utf16(u"乙")};
         }),
         baseCells_},
        // An empty text, with or without its flags; a text of a character without them is cut short.
        {"an empty text kept in its cell record without its flags", with([](Records& r) {
             BiffRecord& cell = r[CellIndex(r, 1, 0)];
             cell = {kLabel, cell.data.substr(0, 6) + Le16Bytes(0)};
         }),
         baseWith({"origin 1,1 size 3x2", "1,1 s:甲", "1,2 n:2.500000", "2,2 d:" + Day(2024, 3, 5),
                   "3,2 d:45000.00000000"},
                  3, "2,1 s:")},
        {"an empty text kept in its cell record with its flags", with([](Records& r) {
             BiffRecord& cell = r[CellIndex(r, 1, 0)];
             cell = {kLabel, cell.data.substr(0, 6) + Head(0, 1)};
         }),
         baseWith({"origin 1,1 size 3x2", "1,1 s:甲", "1,2 n:2.500000", "2,2 d:" + Day(2024, 3, 5),
                   "3,2 d:45000.00000000"},
                  3, "2,1 s:")},
        {"a text of a character kept in its cell record without its flags", with([](Records& r) {
             BiffRecord& cell = r[CellIndex(r, 1, 0)];
             cell = {kLabel, cell.data.substr(0, 6) + Le16Bytes(1)};
         }),
         Refused("文字单元格记录不完整")},

        // Sheets.
        {"a chart sheet listed first", with([](Records& r) { r[IndexOf(r, kSheet)].data[5] = 2; }), secondSheet},
        {"no worksheet listed", with([](Records& r) {
             r[IndexOf(r, kSheet)].data[5] = 2;
             r[IndexOf(r, kSheet, 1)].data[5] = 1;
         }),
         Refused("工作簿中没有工作表")},
        {"the first worksheet listed at no BOF record", inStream([](std::string& s) {
             const std::size_t at = BiffRecordAt(s, kSheet);
             Put32(s, at + 4, Get32(s, at + 4) + 4);
         }),
         Refused("工作表的位置无效")},
        {"the first worksheet's BOF record of another BIFF version",
         with([](Records& r) { Put16(r[IndexOf(r, kBof, 1)].data, 0, 0x0500); }), Refused("工作表的位置无效")},
        {"two sheets at one offset", inStream([](std::string& s) {
             Put32(s, BiffRecordAt(s, kSheet, 1) + 4, Get32(s, BiffRecordAt(s, kSheet) + 4));
         }),
         Refused("工作表记录重复")},
        {"more sheets than the bound", with([](Records& r) {
             const std::size_t at = IndexOf(r, kSheet, 1);
             for (std::uint32_t i = 0; i < 1023; ++i) {
                 BiffRecord sheet = r[at];
                 Put32(sheet.data, 0, 0x1000000 + i);
                 r.insert(r.begin() + static_cast<std::ptrdiff_t>(at) + 1, sheet);
             }
         }),
         Refused("工作表过多")},
        {"a substream at no listed offset, not read", with([](Records& r) {
             r.push_back({kBof, r[0].data});
             Put16(r.back().data, 2, 0x0010);
             r.push_back(Cell(kNumber, 0, 0, 0, DoubleBytes(1)));
             r.push_back({kEof, ""});
         }),
         baseCells_},
        {"a chart inside the sheet, passed over", with([](Records& r) {
             BiffRecord chart = r[0];
             Put16(chart.data, 2, 0x0020);
             const Records inside = {
                 chart, Cell(kNumber, 0, 0, 0, DoubleBytes(99)), Cell(kLabelSst, 5, 5, 0, Le32Bytes(0)), {kEof, ""}};
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(FirstSheetEnd(r)), inside.begin(), inside.end());
         }),
         baseCells_},
        {"a worksheet inside the sheet", with([](Records& r) {
             BiffRecord sheet = r[0];
             Put16(sheet.data, 2, 0x0010);
             const Records inside = {sheet, {kEof, ""}};
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(FirstSheetEnd(r)), inside.begin(), inside.end());
         }),
         Refused("工作簿的记录结构无效")},
        {"no size record: the cells count, not what a sheet declares", with([](Records& r) {
             r.erase(r.begin() + static_cast<std::ptrdiff_t>(IndexOf(r, kDimension)));
             r.erase(r.begin() + static_cast<std::ptrdiff_t>(IndexOf(r, kDimension)));
         }),
         baseCells_},

        // Cells.
        {"a cell written twice: the later value", with([](Records& r) {
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(CellIndex(r, 0, 0)) + 1,
                      Cell(kNumber, 0, 0, 15, DoubleBytes(9)));
         }),
         baseWith({"origin 1,1 size 3x2", "1,2 n:2.500000", "2,1 s:乙", "2,2 d:" + Day(2024, 3, 5),
                   "3,2 d:45000.00000000"},
                  1, "1,1 n:9.000000")},
        {"a cell past the sheet's 256 columns", with([](Records& r) { Put16(r[CellIndex(r, 1, 0)].data, 2, 256); }),
         Refused("单元格超出工作表的范围")},
        {"formatted blank cells out to the sheet's last row and column: the values' range", with([](Records& r) {
             AppendToFirstSheet(r, {MulBlank(0, 2, 254), MulBlank(3, 0, 256), Cell(kBlank, 65535, 255, 15, "")});
         }),
         baseCells_},
        // Merged blocks, each its first and last row and column; a record holding fewer than it
        // counts is read as far as it holds them.
        {"merged blocks", with([](Records& r) {
             const auto block = [](unsigned r1, unsigned r2, unsigned c1, unsigned c2) {
                 return Le16Bytes(r1) + Le16Bytes(r2) + Le16Bytes(c1) + Le16Bytes(c2);
             };
             AppendToFirstSheet(r, {{kMergedCells, Le16Bytes(2) + block(0, 0, 0, 1) + block(1, 2, 1, 1)},
                                    {kMergedCells, Le16Bytes(3) + block(4, 4, 2, 3) + block(2, 2, 1, 9)}});
         }),
         {"origin 1,1 size 3x2", "1,1 s:甲 merged to 2", "1,2 n:2.500000", "2,1 s:乙", "2,2 d:" + Day(2024, 3, 5),
          "3,2 d:45000.00000000 merged to 10"}},
        {"formatted blank cells in one record past the sheet's 256 columns",
         with([](Records& r) { AppendToFirstSheet(r, {MulBlank(0, 250, 7)}); }), Refused("单元格超出工作表的范围")},
        {"several numbers in one record: exactly its cells", with([xf](Records& r) {
             r[CellIndex(r, 0, 1)] = {kMulRk, Le16Bytes(0) + Le16Bytes(1) + Le16Bytes(xf) + Le32Bytes(0x40040000) +
                                                  Le16Bytes(xf) + Le32Bytes(7 << 2 | 2) + Le16Bytes(2)};
         }),
         baseWith({"origin 1,1 size 3x3", "1,1 s:甲", "1,2 n:2.500000", "2,1 s:乙", "2,2 d:" + Day(2024, 3, 5),
                   "3,2 d:45000.00000000"},
                  3, "1,3 n:7.000000")},
        {"several numbers in one record that ends inside a cell", with([xf](Records& r) {
             r[CellIndex(r, 0, 1)] = {kMulRk, Le16Bytes(0) + Le16Bytes(1) + Le16Bytes(xf) + Le32Bytes(0x40040000) +
                                                  Le16Bytes(xf) + Le16Bytes(1)};
         }),
         Refused("单元格记录不完整")},
        {"a date's day count past the year 9999: the number",
         with([](Records& r) {
             BiffRecord& cell = r[CellIndex(r, 1, 1)];
             cell = {kNumber, cell.data.substr(0, 6) + DoubleBytes(2.0e9)};
         }),
         {"origin 1,1 size 3x2", "1,1 s:甲", "1,2 n:2.500000", "2,1 s:乙", "2,2 n:2000000000.000000",
          "3,2 d:45000.00000000"}},
        {"the 1904 date system", with([](Records& r) { Put16(r[IndexOf(r, kDateMode)].data, 0, 1); }),
         {"origin 1,1 size 3x2", "1,1 s:甲", "1,2 n:2.500000", "2,1 s:乙", "2,2 d:" + Day(2028, 3, 6),
          "3,2 d:46462.00000000"}},
        {"a number format defined twice: the later definition", with([](Records& r) {
             const std::size_t at = DateFormatIndex(r);
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      BiffRecord{kFormat, r[at].data.substr(0, 2) + Head(4, 0) + "0.00"});
         }),
         dateAsNumber},
        // A number format whose character count is off (older writers wrote such) is read from
        // the characters its record holds.
        {"a number format that declares a character more than it holds",
         dateFormat([](BiffRecord& f) { Put16(f.data, 2, 4); }), baseCells_},
        {"a number format that declares no character",
         dateFormat([](BiffRecord& f) { Put16(f.data, 2, 0); }), baseCells_},
        {"a number format without its characters' flags: no date",
         dateFormat([](BiffRecord& f) { f.data.resize(4); }), dateAsNumber},
        {"a number format cut inside its number: passed over",
         dateFormat([](BiffRecord& f) { f.data.resize(1); }), dateAsNumber},
        // Formulas: the value each last computed (the teacher list saved by LibreOffice holds
        // every kind); a text in the STRING record after the formula and its shared formula.
        {"a formula's text over a CONTINUE record", with([](Records& r) {
             AppendToFirstSheet(r, {Formula(0, 2, ResultOfType(0)),
                                    {kSharedFormula, std::string(10, '\0')},
                                    {kString, Head(3, 0) + "ab"},
                                    {kContinue, "\x01" + Utf16(u"中")}});
         }),
         {"origin 1,1 size 3x3", "1,1 s:甲", "1,2 n:2.500000", "1,3 s:ab中", "2,1 s:乙", "2,2 d:" + Day(2024, 3, 5),
          "3,2 d:45000.00000000"}},
        {"a formula's text missing before the next cell", with([](Records& r) {
             AppendToFirstSheet(r, {Formula(0, 2, ResultOfType(0)), Formula(0, 3, ResultOfType(0)),
                                    {kString, Head(2, 0) + "ab"}});
         }),
         Refused("公式单元格缺少文字结果")},
        {"a formula's text missing at the sheet's end",
         with([](Records& r) { AppendToFirstSheet(r, {Formula(0, 2, ResultOfType(0))}); }),
         Refused("公式单元格缺少文字结果")},
        {"a formula's text cut short", with([](Records& r) {
             AppendToFirstSheet(r, {Formula(0, 2, ResultOfType(0)), {kString, Head(5, 0) + "ab"}});
         }),
         Refused("公式的文字结果不完整")},
        {"a text no formula awaits, passed over",
         with([](Records& r) { AppendToFirstSheet(r, {{kString, Head(2, 0) + "ab"}}); }), baseCells_},
        {"a formula of no known result type",
         with([](Records& r) { AppendToFirstSheet(r, {Formula(0, 2, ResultOfType(4))}); }),
         Refused("公式单元格的结果无效")},
        {"a formula record cut short", with([](Records& r) {
             BiffRecord f = Formula(0, 2, DoubleBytes(1));
             f.data.resize(21);
             AppendToFirstSheet(r, {f});
         }),
         Refused("单元格记录不完整")},
        // Formula records under BIFF4's and BIFF3's numbers: a number whose fixed fields are
        // 18 bytes, as BIFF4 lays them out, then "=3"; a text; a date.
        {"formulas under the older record numbers", with([](Records& r) {
             const unsigned dateXf = Get16(r[CellIndex(r, 1, 1)].data, 4);
             BiffRecord number = Cell(kFormula4, 3, 0, 15, DoubleBytes(3) + Le16Bytes(0) + Le16Bytes(3) + "\x1E\x03");
             number.data += '\0';
             BiffRecord text = Formula(3, 1, ResultOfType(0));
             text.type = kFormula3;
             BiffRecord date = Formula(3, 2, DoubleBytes(39815), dateXf);
             date.type = kFormula4;
             AppendToFirstSheet(r, {number, text, {kString, Head(1, 0) + "2"}, date});
         }),
         {"origin 1,1 size 4x3", "1,1 s:甲", "1,2 n:2.500000", "2,1 s:乙", "2,2 d:" + Day(2024, 3, 5),
          "3,2 d:45000.00000000", "4,1 n:3.000000", "4,2 s:2", "4,3 d:" + Day(2009, 1, 2)}},
        {"a formula record under BIFF4's number cut short", with([](Records& r) {
             BiffRecord f = Cell(kFormula4, 0, 2, 15, DoubleBytes(1) + Le16Bytes(0) + Le16Bytes(0));
             f.data.resize(17);
             AppendToFirstSheet(r, {f});
         }),
         Refused("单元格记录不完整")},

        {"a date that is no number", with([](Records& r) {
             BiffRecord& cell = r[CellIndex(r, 1, 1)];
             cell = {kNumber, cell.data.substr(0, 6) + DoubleBytes(std::numeric_limits<double>::quiet_NaN())};
         }),
         Refused("数值无效")},
        {"a value at the sheet's last cell, far from the others", with([](Records& r) {
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(FirstSheetEnd(r)),
                      Cell(kLabelSst, 65535, 255, 0, Le32Bytes(0)));
         }),
         {"origin 1,1 size 65536x256", "1,1 s:甲", "1,2 n:2.500000", "2,1 s:乙", "2,2 d:" + Day(2024, 3, 5),
          "3,2 d:45000.00000000", "65536,256 s:甲"}},
        {"more cell formats than the bound", with([](Records& r) {
             const std::size_t at = IndexOf(r, kXf);
             const BiffRecord format = r[at];
             std::size_t count = 0;
             for (const BiffRecord& x : r) count += x.type == kXf;
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), 8193 - count, format);
         }),
         Refused("单元格格式过多")},
        {"more text in all cells than the bound", with([](Records& r) {
             // One string of 65,535 letters over eight records, shown in 2,100 cells.
             const std::string letters = Head(65535, 0) + std::string(65535, 'a');
             std::vector<std::string> parts = {letters.substr(0, 8216)};
             for (std::size_t at = 8216; at < letters.size(); at += 8223)
                 parts.push_back(std::string(1, '\0') + letters.substr(at, 8223));
             ReplaceSharedStrings(r, SharedStrings(1, parts));
             Records cells;
             for (unsigned row = 0; row < 2100; ++row) cells.push_back(Cell(kLabelSst, row, 0, 15, Le32Bytes(0)));
             ReplaceFirstSheetCells(r, cells);
         }),
         Refused("单元格中的文字过多")},
        {"more cells than the bound",
         [&] {
             // 7,813 rows of 256 numbers: 2,000,128 cells.
             Records r = base_;
             ReplaceFirstSheetCells(r, NumberRows(7813, 256));
             return CompoundFileOf(BiffStreamOf(r), {.bigSectors = true}).bytes;
         },
         Refused("单元格过多")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        EXPECT_EQ(Outcome(row.file()), row.outcome);
    }
}

// A workbook that Excel saved encrypted under its built-in password (as it does for a workbook
// whose structure is protected) reads as its clear twin, in each scheme and key size; under
// any other password it is refused as encrypted, and a second FILEPASS record is refused.
// Records of filler carry the stream over several blocks of the key stream, with records
// across the blocks' boundaries.
TEST_F(XlsRules, AWorkbookUnderExcelsBuiltInPasswordReadsAsItsClearTwin) {
    Records r = base_;
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(IndexOf(r, kWriteAccess)), 5,
             BiffRecord{0x0099, std::string(1000, 'x')});
    const std::vector<std::string> clear = Outcome(File(r));
    EXPECT_EQ(clear, baseCells_);
    for (const XlsEncryption how : {XlsEncryption{}, XlsEncryption{XlsEncryption::CryptoApi, 40},
                                    XlsEncryption{XlsEncryption::CryptoApi, 56},
                                    XlsEncryption{XlsEncryption::CryptoApi, 128}}) {
        SCOPED_TRACE(how.scheme == XlsEncryption::Rc4 ? "RC4" : "CryptoAPI of " + FormatInt(how.keyBits) + " bits");
        const std::string stream = EncryptedBiffStreamOf(r, how, kXlsBuiltInPassword);
        EXPECT_GT(stream.size(), 4u * 1024);
        EXPECT_EQ(Outcome(CompoundFileOf(stream).bytes), clear);
        EXPECT_EQ(Outcome(CompoundFileOf(EncryptedBiffStreamOf(r, how, u"another")).bytes),
                  Refused(kWorkbookEncryptedText));
        // The same record again after the writer's name, which it verifies as the first does.
        Records twice = r;
        twice.insert(twice.begin() + static_cast<std::ptrdiff_t>(IndexOf(twice, kWriteAccess)) + 1,
                     BiffRecord{kFilePass, XlsFilePassOf(how, kXlsBuiltInPassword)});
        EXPECT_EQ(Outcome(CompoundFileOf(EncryptedBiffStreamOf(twice, how, kXlsBuiltInPassword)).bytes),
                  Refused("工作簿的记录结构无效"));
    }
}

// The key of each block as an independent implementation made it (checked against
// msoffcrypto-tool's): a FILEPASS record of RC4 CryptoAPI whose salt is A0..AF and whose
// verifier, "Known verifier!!", and its SHA-1 hash are sealed under the key of 40, 56 or 128
// bits; then a record whose data, "known answer", lie in the first block, and one whose data,
// "second block", open the second, with a record kept clear between them. A key of 40 bits is
// padded with zeros to 128; one of 56 bits is not.
TEST(XlsDecryption, KeysOfEachSizeDecryptKnownAnswers) {
    struct Row {
        unsigned bits;
        const char* sealed;  // the verifier and its hash
        const char* first;   // "known answer", encrypted
        const char* second;  // "second block", encrypted
    };
    const Row rows[] = {
        {40, "a958a365632284ee5d59f6b94087cb52e24f3e5dff27679f95f2d8ce0b3ddfc62ecd8b0a", "666c9dfc4110f1be56828f01",
         "35a3f6a64f3890e72398d447"},
        {56, "cebdddf0ae96c96bf692008f774bba8afca5ea6cc71a46d3dcf7f5a8e694550d116f5c34", "abd8d079eadb0788614efed9",
         "f25b0674bb879c7c89bae603"},
        {128, "24cb0f4859a5e390ee3f56aa40f4b346f37f91b1f0750dfd85550e35d281e063e537c781", "5cebfa82f27651ad56f1f715",
         "dde1b6b7a0e2b1a7f4f0a81e"},
    };
    const auto bytes = [](std::string_view hex) {
        std::string out;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
        return out;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits);
        std::string salt;
        for (int i = 0; i < 16; ++i) salt += static_cast<char>(0xA0 + i);
        const std::string header = Le32Bytes(0x04) + Le32Bytes(0) + Le32Bytes(0x6801) + Le32Bytes(0x8004) +
                                   Le32Bytes(row.bits) + Le32Bytes(1) + Le32Bytes(0) + Le32Bytes(0) + Le16Bytes(0);
        const std::string sealed = bytes(row.sealed);
        const std::string filePass = Le16Bytes(1) + Le16Bytes(4) + Le16Bytes(2) + Le32Bytes(0x04) +
                                     Le32Bytes(static_cast<std::uint32_t>(header.size())) + header + Le32Bytes(16) +
                                     salt + sealed.substr(0, 16) + Le32Bytes(20) + sealed.substr(16);
        // InterfaceHdr, a record kept clear, fills the first block up to the second record's header.
        std::string stream = BiffStreamOf({{0x0099, bytes(row.first)},
                                           {0x00E1, std::string(1024 - 16 - 8, 'x')},
                                           {0x0099, bytes(row.second)}});
        ASSERT_EQ(BiffRecordAt(stream, 0x0099, 1), 1020u);
        ASSERT_TRUE(DecryptXlsWithBuiltInPassword(stream, 0, filePass));
        EXPECT_EQ(BiffRecordsOf(stream)[0].data, "known answer");
        EXPECT_EQ(BiffRecordsOf(stream)[2].data, "second block");
    }
}

// A workbook that LibreOffice encrypted under Excel's built-in password, as it does for one
// whose structure is protected, with a stream of 375 KB: blocks of the key stream numbered past
// 255. Written by openpyxl, row i of 2,400 under a header: "教师" and i in four digits, "师"
// and i, the (i % 7)th of seven groups, "138" and i in eight digits, i / 2, and 2024-01-01
// plus i days as a date; then saved as .ods by LibreOffice, its structure protected there, and
// saved as .xls by LibreOffice (which msoffcrypto-tool decrypts and xlrd then reads as written).
TEST(XlsDecryption, ALargeWorkbookThatLibreOfficeProtectedReadsToItsLastCell) {
    const std::string path = (kData / "teachers_protected_libreoffice.xls").string();
    const std::vector<BiffRecord> records = BiffRecordsOf(XlsWorkbookStreamOf(ReadFileBytes(path)));
    ASSERT_GT(records.size(), 2u);
    EXPECT_EQ(records[1].type, kFilePass);
    std::size_t streamSize = 0;
    for (const BiffRecord& r : records) streamSize += 4 + r.data.size();
    EXPECT_GT(streamSize, 300u * 1024);

    std::vector<std::string> want = {"origin 1,1 size 2401x6", "1,1 s:教师全称", "1,2 s:简称", "1,3 s:教研组",
                                     "1,4 s:电话",            "1,5 s:课时",     "1,6 s:日期"};
    const char* const groups[] = {"语文组", "数学组", "英语组", "物理组", "化学组", "生物组", "政治组"};
    const double day = DateTime::FromFields(2024, 1, 1).GetDays();
    for (int i = 1; i <= 2400; ++i) {
        const std::string row = FormatInt(i + 1) + ",";
        const std::string number = FormatInt(i);
        want.push_back(row + "1 s:教师" + std::string(4 - number.size(), '0') + number);
        want.push_back(row + "2 s:师" + number);
        want.push_back(row + "3 s:" + groups[i % 7]);
        want.push_back(row + "4 s:138" + std::string(8 - number.size(), '0') + number);
        want.push_back(row + "5 n:" + FormatFixed(i * 0.5, 6));
        want.push_back(row + "6 d:" + FormatFixed(day + i, 8));
    }
    const std::vector<std::string> got = ReadOutcomeInChild(path);
    const auto [differs, wanted] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    EXPECT_TRUE(differs == got.end() && wanted == want.end())
        << "line " << (differs - got.begin()) << ": " << (differs == got.end() ? "(none)" : *differs) << ", not "
        << (wanted == want.end() ? "(none)" : *wanted);
}

// Hostile FILEPASS records, each refused, the stream left as it was. Where bytes follow the
// record, they are those that complete it into one that verifies: read past its end, the
// record would be taken.
TEST(XlsDecryption, HostileFilePassRecordsAreRefusedWithinTheirRecord) {
    const std::string rc4 = XlsFilePassOf({}, kXlsBuiltInPassword);
    const std::string cryptoApi = XlsFilePassOf({XlsEncryption::CryptoApi, 128}, kXlsBuiltInPassword);
    const std::size_t header = Get32(cryptoApi, 10);  // its size; it starts at 14
    const std::size_t salt = 14 + header;             // the salt's size, then the salt
    const auto changed = [](std::string b, std::size_t at, std::uint32_t v) {
        Put32(b, at, v);
        return b;
    };
    struct Row {
        const char* name;
        std::string bytes;
        std::size_t record = std::string::npos;  // the record's length, of `bytes`; all of them by default
    };
    const std::string longerHeader = changed(cryptoApi.substr(0, salt), 10, static_cast<std::uint32_t>(header + 4)) +
                                     "head" + cryptoApi.substr(salt);
    const std::string shortHeader = changed(cryptoApi.substr(0, 14), 10, 20) + cryptoApi.substr(14, 20) +
                                    cryptoApi.substr(salt);
    const std::vector<Row> rows = {
        {"RC4, one byte short of its verifier's hash", rc4, rc4.size() - 1},
        {"CryptoAPI, one byte short of its verifier's hash", cryptoApi, cryptoApi.size() - 1},
        {"CryptoAPI, cut inside the size of its header", cryptoApi, 13},
        {"CryptoAPI, a header longer than the record", longerHeader, salt},
        {"CryptoAPI, a header shorter than its fixed fields", shortHeader},
        {"CryptoAPI, a key of 32 bits", XlsFilePassOf({XlsEncryption::CryptoApi, 32}, kXlsBuiltInPassword)},
        {"CryptoAPI, a key of 44 bits", XlsFilePassOf({XlsEncryption::CryptoApi, 44}, kXlsBuiltInPassword)},
        {"CryptoAPI, a key of 160 bits", XlsFilePassOf({XlsEncryption::CryptoApi, 160}, kXlsBuiltInPassword)},
        {"CryptoAPI, a salt of 20 bytes declared", changed(cryptoApi, salt, 20)},
        {"CryptoAPI, a verifier's hash of 16 bytes declared", changed(cryptoApi, salt + 36, 16)},
    };
    const std::string clear = BiffStreamOf({{0x0099, "clear text of a record"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t record = std::min(row.record, row.bytes.size());
        std::string stream = clear;
        EXPECT_FALSE(DecryptXlsWithBuiltInPassword(stream, 0, std::string_view(row.bytes).substr(0, record)));
        EXPECT_EQ(stream, clear);
        if (record < row.bytes.size()) {
            EXPECT_TRUE(DecryptXlsWithBuiltInPassword(stream, 0, row.bytes));
        }
    }
}

// Once the cells stored reach their bound, a cell written again takes the place of the earlier
// one, as below the bound: the bound counts the places, not the records.
TEST_F(XlsRules, ACellWrittenAgainAtTheBoundOfStoredCellsIsRead) {
    // 7,812 rows of 256 numbers and one of 128: 2,000,000 cells, the bound; then the first again.
    Records r = base_;
    Records cells = NumberRows(7813, 128);
    cells.push_back(Cell(kNumber, 0, 0, 15, DoubleBytes(9)));
    ReplaceFirstSheetCells(r, cells);
    const std::string path = (dir_ / "in.xls").string();
    WriteFileBytes(path, CompoundFileOf(BiffStreamOf(r), {.bigSectors = true}).bytes);
    // The sheet's size, its cells and the first and last of them, told by the child.
    EXPECT_EQ(RunInChild([&] {
                  WorkbookError error;
                  const std::optional<WorkbookSheet> s = ReadFirstSheet(path, &error);
                  if (!s) return "refused: " + WorkbookErrorText(error);
                  return FormatInt(s->rowCount()) + "x" + FormatInt(s->colCount()) + ", " +
                         FormatInt(static_cast<long long>(s->storedCells())) + " cells, " +
                         FormatFixed(s->at(1, 1).Get<double>(), 0) + " to " +
                         FormatFixed(s->at(7813, 128).Get<double>(), 0);
              }),
              "7813x256, 2000000 cells, 9 to 127");
}

// The rule rows' child is bounded in memory as well as in time: one that asks for twice its
// bound is refused the memory, so that no row can take the machine's memory.
TEST(XlsRulesChild, IsRefusedMemoryPastItsBound) {
    if (!kChildMemoryBounded) GTEST_SKIP() << "AddressSanitizer reserves its shadow memory as address space";
    EXPECT_EQ(RunInChild([] {
                  const std::unique_ptr<char[]> block(new char[2 * kChildMemoryBound]);
                  static_cast<volatile char*>(block.get())[0] = 1;  // kept, not elided
                  return std::string("given");
              }),
              "the child ran out of memory");
}

}  // namespace xls_rules
