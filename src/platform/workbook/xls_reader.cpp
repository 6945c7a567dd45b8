// The workbook's own records come first: the list of sheets, the date system, the cell
// formats and the shared strings. The first worksheet's records follow from the offset the
// list gives, up to their end; charts embedded in the sheet are passed over, a formula cell
// reads as the value it last computed, and merged blocks are kept. Work and memory follow
// what the file holds: each record is read once, and nothing is sized by what a record
// declares; the cells go to the SheetBuilder, which holds the bounds of every workbook read.
// A workbook that Excel encrypted under its built-in password is decrypted in place at its
// FILEPASS record, in one pass over the records after it; any other password refuses the file.
#include "platform/workbook/xls_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/workbook/xls_bytes.h"
#include "platform/workbook/sheet_builder.h"
#include "platform/workbook/xls_compound.h"
#include "platform/workbook/xls_decrypt.h"
#include "platform/workbook/xls_strings.h"

namespace {

using xls::Le16;
using xls::Le32;
using xls::LeDouble;

constexpr std::size_t kMaxRecordData = 8224;  // BIFF8's longest record
constexpr std::uint32_t kMaxSharedStrings = 1024 * 1024;
constexpr std::size_t kMaxCellFormats = 8192;
constexpr std::size_t kMaxSheets = 1024;
constexpr std::uint32_t kSheetColumns = 256;  // a record names any of the 65536 rows
constexpr std::uint16_t kBiff8 = 0x0600;

enum RecordType : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kDateMode = 0x0022,
    kSheet = 0x0085,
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
    kFormula = 0x0006,
    kFormula3 = 0x0206,  // the numbers BIFF3 and BIFF4 gave the record, which some writers kept
    kFormula4 = 0x0406,
    kString = 0x0207,
    kMergedCells = 0x00E5,
};

// What a BOF record's substream holds.
enum SubstreamKind : std::uint16_t { kGlobals = 0x0005, kWorksheet = 0x0010, kChart = 0x0020 };

const char* const kOldExcel = "不支持Excel 95及更早版本的.xls格式,请在Excel或WPS中另存为.xlsx后再导入";
const char* const kCutShort = "工作簿数据意外结束(文件不完整或已损坏)";
const char* const kNoTextResult = "公式单元格缺少文字结果";
const char* const kTooLong = "工作簿的记录长度无效";

// The workbook's own records that the reader reads.
bool IsGlobalsRecord(std::uint16_t type) {
    return type == kDateMode || type == kSheet || type == kXf || type == kFormat || type == kSst;
}

// Records that give a cell its value or format.
bool IsCellRecord(std::uint16_t type) {
    switch (type) {
    case kLabel:
    case kLabelSst:
    case kNumber:
    case kRk:
    case kMulRk:
    case kBoolErr:
    case kBlank:
    case kMulBlank:
    case kFormula:
    case kFormula3:
    case kFormula4: return true;
    default: return false;
    }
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

const char* ErrorCode(unsigned char code) {
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    default: return "#N/A";
    }
}

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(data.data()); }
    std::size_t size() const { return data.size(); }
};

class BiffReader {
public:
    explicit BiffReader(std::string& stream) : stream_(stream) {}

    // The first worksheet, or nothing with `encrypted` or a reason set.
    std::optional<WorkbookSheet> Read() {
        if (!ReadGlobals() || !ReadFirstWorksheet()) return std::nullopt;
        return sheet_.Build();
    }

    bool encrypted = false;
    std::string reason;  // in Chinese

private:
    bool Damaged(std::string why) {
        reason = std::move(why);
        return false;
    }

    // The record at `pos`, when the stream holds it whole.
    bool Peek(std::size_t pos, Record& r) const {
        if (pos > stream_.size() || stream_.size() - pos < 4) return false;
        const auto* head = reinterpret_cast<const unsigned char*>(stream_.data()) + pos;
        const std::size_t size = Le16(head + 2);
        if (stream_.size() - pos - 4 < size) return false;
        r = Record{Le16(head), std::string_view(stream_).substr(pos + 4, size)};
        return true;
    }

    // The record at `pos`; false with the reason for one cut short.
    bool Next(std::size_t pos, Record& r) { return Peek(pos, r) || Damaged(kCutShort); }

    // A record the reader reads is no longer than BIFF8 allows: a longer one is damaged, its
    // length swallowing the records after it. One that is passed over may be longer.
    static bool TooLong(const Record& r, bool read) { return read && r.size() > kMaxRecordData; }

    static std::size_t After(std::size_t pos, const Record& r) { return pos + 4 + r.size(); }

    bool ReadGlobals() {
        Record r;
        if (!Peek(0, r) || r.type != kBof || r.size() < 4) return Damaged("不是Excel工作簿数据");
        if (Le16(r.bytes()) != kBiff8)
            return Damaged(kOldExcel);
        if (Le16(r.bytes() + 2) != kGlobals) return Damaged("不是Excel工作簿数据");
        std::unordered_set<std::uint32_t> sheetOffsets;
        std::vector<std::string_view> sharedStrings;  // the SST record's data, then its CONTINUE records'
        bool inSharedStrings = false;
        for (std::size_t pos = After(0, r);; pos = After(pos, r)) {
            if (!Next(pos, r)) return false;
            if (inSharedStrings && r.type != kContinue) {
                inSharedStrings = false;
                if (!xls::DecodeSharedStrings(sharedStrings, kMaxSharedStrings, strings_, reason)) return false;
            }
            if (TooLong(r, r.type == kContinue ? inSharedStrings : IsGlobalsRecord(r.type))) return Damaged(kTooLong);
            switch (r.type) {
            case kEof: return true;
            case kBof: return Damaged("工作簿的记录结构无效");
            case kFilePass:
                if (decrypted_) return Damaged("工作簿的记录结构无效");
                if (!DecryptXlsWithBuiltInPassword(stream_, After(pos, r), r.data)) {
                    encrypted = true;
                    return false;
                }
                decrypted_ = true;
                break;
            case kDateMode:
                if (r.size() < 2) return Damaged("日期系统记录不完整");
                date1904_ = Le16(r.bytes()) != 0;
                break;
            case kSheet: {
                if (r.size() < 8) return Damaged("工作表记录不完整");
                if (sheetOffsets.size() == kMaxSheets) return Damaged("工作表过多");
                const std::uint32_t offset = Le32(r.bytes());
                if (!sheetOffsets.insert(offset).second) return Damaged("工作表记录重复");
                // Chart, macro and module sheets are passed over.
                if (!firstSheet_ && r.bytes()[5] == 0) firstSheet_ = offset;
                break;
            }
            case kFormat:
                // A code whose count is off, as older writers wrote some, is read from the
                // characters its record holds; one not there at all shows no date.
                if (r.size() >= 2) dateFormats_[Le16(r.bytes())] = IsDateFormatCode(xls::ReadHeldString(r.data, 2));
                break;
            case kXf:
                if (r.size() < 4) return Damaged("单元格格式记录不完整");
                if (cellFormats_.size() == kMaxCellFormats) return Damaged("单元格格式过多");
                cellFormats_.push_back(Le16(r.bytes() + 2));
                break;
            case kSst:
                if (!sharedStrings.empty()) return Damaged("共享字符串表重复");
                sharedStrings.push_back(r.data);
                inSharedStrings = true;
                break;
            case kContinue:
                if (inSharedStrings) sharedStrings.push_back(r.data);
                break;
            default: break;
            }
        }
    }

    bool ReadFirstWorksheet() {
        if (!firstSheet_) return Damaged("工作簿中没有工作表");
        Record r;
        if (!Peek(*firstSheet_, r) || r.type != kBof || r.size() < 4 || Le16(r.bytes()) != kBiff8 ||
            Le16(r.bytes() + 2) != kWorksheet)
            return Damaged("工作表的位置无效");
        std::size_t embedded = 0;  // charts open inside the sheet
        for (std::size_t pos = After(*firstSheet_, r);; pos = After(pos, r)) {
            if (!Next(pos, r)) return false;
            const bool read = r.type == kContinue ? !textResult_.empty()
                                                  : IsCellRecord(r.type) || r.type == kMergedCells ||
                                                        (r.type == kString && textCell_);
            if (TooLong(r, embedded == 0 && read)) return Damaged(kTooLong);
            // A formula's text runs on over the CONTINUE records right after its STRING record.
            if (!textResult_.empty()) {
                if (r.type == kContinue) {
                    textResult_.push_back(r.data);
                    continue;
                }
                if (!PutTextResult()) return false;
            }
            if (r.type == kBof) {
                if (r.size() < 4 || Le16(r.bytes() + 2) != kChart) return Damaged("工作簿的记录结构无效");
                ++embedded;
            } else if (r.type == kEof) {
                if (embedded == 0) return !textCell_ || Damaged(kNoTextResult);
                --embedded;
            } else if (embedded == 0 && !Cell(r)) {
                return false;
            }
        }
    }

    bool IsDate(std::uint16_t xf) const {
        if (xf >= cellFormats_.size()) return false;
        const std::uint16_t format = cellFormats_[xf];
        const auto defined = dateFormats_.find(format);
        return defined != dateFormats_.end() ? defined->second : IsBuiltinDateFormat(format);
    }

    bool Cell(const Record& r) {
        if (textCell_ && IsCellRecord(r.type)) return Damaged(kNoTextResult);
        const unsigned char* d = r.bytes();
        const std::uint32_t row = r.size() >= 4 ? Le16(d) : 0;
        const std::uint32_t col = r.size() >= 4 ? Le16(d + 2) : 0;
        switch (r.type) {
        case kLabel: {
            std::string text;
            if (r.size() < 6 || !xls::ReadRecordString(r.data, 6, text)) return Damaged("文字单元格记录不完整");
            return Put(row, col, CellValue(std::move(text)));
        }
        case kLabelSst: {
            if (r.size() < 10) return Damaged("单元格记录不完整");
            const std::uint32_t index = Le32(d + 6);
            if (index >= strings_.size()) return Damaged("共享字符串的序号无效");
            return InSheet(col) && (sheet_.PutText(Row(row), Col(col), strings_[index]) || Damaged(sheet_.reason));
        }
        case kNumber:
            if (r.size() < 14) return Damaged("单元格记录不完整");
            return Number(row, col, Le16(d + 4), LeDouble(d + 6));
        case kRk:
            if (r.size() < 10) return Damaged("单元格记录不完整");
            return Number(row, col, Le16(d + 4), RkValue(Le32(d + 6)));
        case kMulRk:
            // Format and number of each cell, then the last column.
            if (r.size() < 6 || (r.size() - 6) % 6 != 0) return Damaged("单元格记录不完整");
            for (std::size_t i = 0, at = 4; at + 6 < r.size(); ++i, at += 6)
                if (!Number(row, col + static_cast<std::uint32_t>(i), Le16(d + at), RkValue(Le32(d + at + 2))))
                    return false;
            return true;
        case kFormula:
        case kFormula3:
        case kFormula4: return Formula(row, col, r);
        case kMergedCells: return Merged(r);
        case kString:
            // The text of the formula before it; one that no formula awaits is passed over.
            if (textCell_) textResult_.push_back(r.data);
            return true;
        case kBoolErr:
            if (r.size() < 8) return Damaged("单元格记录不完整");
            return Put(row, col, d[7] ? CellValue(CellValue::Error{ErrorCode(d[6])}) : CellValue(d[6] != 0));
        case kBlank:
        case kMulBlank: {
            // Formatted blank cells: no value, and the used range is the values' (a writer may
            // store them out to the sheet's last row and column).
            if (r.size() < 6 || (r.type == kMulBlank && r.size() % 2 != 0)) return Damaged("单元格记录不完整");
            const std::uint32_t count = r.type == kBlank ? 1 : static_cast<std::uint32_t>((r.size() - 6) / 2);
            return count == 0 || InSheet(col + count - 1);
        }
        default: return true;
        }
    }

    // Merged blocks: their count, then each one's first and last row and first and last column.
    // A record holding fewer than it counts is read as far as it holds them; a block past the
    // sheet's columns is passed over, as it holds no value.
    bool Merged(const Record& r) {
        const unsigned char* d = r.bytes();
        const std::size_t count = r.size() < 2 ? 0 : std::min<std::size_t>(Le16(d), (r.size() - 2) / 8);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* block = d + 2 + 8 * i;
            const std::uint32_t col1 = Le16(block + 4), col2 = Le16(block + 6);
            if (col1 < kSheetColumns && col2 < kSheetColumns &&
                !sheet_.Merge(Row(Le16(block)), Col(col1), Row(Le16(block + 2)), Col(col2)))
                return Damaged(sheet_.reason);
        }
        return true;
    }

    // The value a formula last computed: a number, or, where its top two bytes are 0xFFFF, a
    // text (in the STRING record after it), a boolean, an error or an empty text. The fixed
    // fields before the expression are 22 bytes, 18 under the older record numbers.
    bool Formula(std::uint32_t row, std::uint32_t col, const Record& r) {
        const unsigned char* d = r.bytes();
        if (r.size() < (r.type == kFormula ? 22u : 18u)) return Damaged("单元格记录不完整");
        if (Le16(d + 12) != 0xFFFF) return Number(row, col, Le16(d + 4), LeDouble(d + 6));
        switch (d[6]) {
        case 0: textCell_.emplace(row, col); return true;
        case 1: return Put(row, col, CellValue(d[8] != 0));
        case 2: return Put(row, col, CellValue(CellValue::Error{ErrorCode(d[8])}));
        case 3: return Put(row, col, CellValue(std::string()));
        default: return Damaged("公式单元格的结果无效");
        }
    }

    bool PutTextResult() {
        std::string text;
        if (!xls::ReadContinuedString(textResult_, text)) return Damaged("公式的文字结果不完整");
        textResult_.clear();
        const auto [row, col] = *textCell_;
        textCell_.reset();
        return Put(row, col, CellValue(std::move(text)));
    }

    bool Number(std::uint32_t row, std::uint32_t col, std::uint16_t xf, double v) {
        if (!std::isfinite(v)) return Damaged("数值无效");
        return Put(row, col, IsDate(xf) ? DateCellValue(v, date1904_) : CellValue(v));
    }

    // Rows and columns of records count from 0, a sheet's from 1.
    static int Row(std::uint32_t row) { return static_cast<int>(row) + 1; }
    static int Col(std::uint32_t col) { return static_cast<int>(col) + 1; }
    bool InSheet(std::uint32_t col) { return col < kSheetColumns || Damaged("单元格超出工作表的范围"); }

    // A later cell at the same place replaces an earlier one, as in an .xlsx workbook.
    bool Put(std::uint32_t row, std::uint32_t col, CellValue value) {
        return InSheet(col) && (sheet_.Put(Row(row), Col(col), std::move(value)) || Damaged(sheet_.reason));
    }

    std::string& stream_;  // decrypted in place: a record's data stay where they are
    bool decrypted_ = false;
    bool date1904_ = false;
    std::optional<std::uint32_t> firstSheet_;              // where the first worksheet's records start
    std::vector<std::uint16_t> cellFormats_;               // the number format of each cell format
    std::unordered_map<std::uint16_t, bool> dateFormats_;  // number formats the workbook defines
    std::vector<std::string> strings_;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> textCell_;  // a formula awaiting its text
    std::vector<std::string_view> textResult_;                       // its STRING and CONTINUE records
    SheetBuilder sheet_;
};

}  // namespace

bool IsOldExcelStream(std::string_view head) {
    if (head.size() < 8) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(head.data());
    const std::uint16_t type = Le16(h);
    const std::uint16_t size = Le16(h + 2);
    const std::uint16_t version = Le16(h + 4);
    const std::uint16_t substream = Le16(h + 6);
    // BOF records of BIFF2, 3 and 4, and BIFF5's of no version, as writers of the older records
    // numbered it; a worksheet, chart, macro sheet or (BIFF4) workbook, or BIFF5's workbook globals.
    const bool bof5 = type == kBof && version == 0;
    return (type == 0x0009 || type == 0x0209 || type == 0x0409 || bof5) && size >= 4 && size <= 20 &&
           (substream == 0x0010 || substream == 0x0020 || substream == 0x0040 || substream == 0x0100 ||
            (bof5 && substream == kGlobals));
}

std::optional<WorkbookSheet> ReadXlsFirstSheet(std::string_view file, const std::string& path, WorkbookError& error) {
    if (IsOldExcelStream(file)) {
        error = {kWorkbookReadSource, "文件内容无效:" + path, kOldExcel};
        return std::nullopt;
    }
    XlsStream stream = ReadXlsWorkbookStream(file);
    switch (stream.outcome) {
    case XlsStream::Outcome::Encrypted:
        error = {kWorkbookReadSource, path, "", WorkbookRefusal::Encrypted};
        return std::nullopt;
    case XlsStream::Outcome::NotWorkbook:
        error = {kWorkbookReadSource, path, "", WorkbookRefusal::NotWorkbook};
        return std::nullopt;
    case XlsStream::Outcome::Damaged:
        error = {kWorkbookReadSource, "文件内容无效:" + path, std::move(stream.reason)};
        return std::nullopt;
    case XlsStream::Outcome::Found: break;
    }
    BiffReader reader(stream.bytes);
    std::optional<WorkbookSheet> sheet = reader.Read();
    if (reader.encrypted)
        error = {kWorkbookReadSource, path, "", WorkbookRefusal::Encrypted};
    else if (!sheet)
        error = {kWorkbookReadSource, "文件内容无效:" + path, std::move(reader.reason)};
    return sheet;
}
