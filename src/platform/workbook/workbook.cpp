/*
 * Implements the in-memory workbook and its helpers: colour conversion, range normalisation,
 * user-facing error text and the import entry point. Cells live in a map keyed by Key (row << 16 |
 * col), so iteration runs by row, then column. at creates a default cell on demand; find never
 * creates one. Value setters check the cell and drop its rich runs, and range formatters go
 * through forEach. Because of this, formatting a range leaves a map entry for every cell in it,
 * even an empty one.
 */
#include "platform/workbook/workbook.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/exception.h"
#include "platform/format.h"
#include "platform/host.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"

namespace {

void CheckCell(int row, int col) {
    if (row < 1 || row > kWorkbookMaxRow || col < 1 || col > kWorkbookMaxCol)
        throw InvalidArgException("workbook cell out of range");
}

void CheckRow(int row) {
    if (row < 1 || row > kWorkbookMaxRow) throw InvalidArgException("workbook row out of range");
}

void CheckCol(int col) {
    if (col < 1 || col > kWorkbookMaxCol) throw InvalidArgException("workbook column out of range");
}

}  // namespace

std::uint32_t XlColor::Rgb() const {
    // The byte order is swapped: Excel's long 255 (pure red, 0x0000FF) becomes 0xFF0000.
    const std::uint32_t v = static_cast<std::uint32_t>(bgr) & 0xFFFFFFu;
    return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

XlColor XlColor::FromColorIndex(int index) {
    if (index != kXlColorIndexAutomatic) throw InvalidArgException("unsupported colour index");
    return Automatic();
}

void FontSpec::MergeFrom(const FontSpec& over) {
    // Only properties that `over` holds replace these, and a held false counts: bold = false
    // clears an earlier bold.
    if (over.name) name = over.name;
    if (over.size) size = over.size;
    if (over.bold) bold = over.bold;
}

bool CellStyle::operator==(const CellStyle& o) const {
    // The border colour is compared only when a border is on, so borderless styles with different
    // leftover colours are equal.
    return hAlign == o.hAlign && vAlign == o.vAlign && wrap == o.wrap && shrink == o.shrink &&
           numberFormat == o.numberFormat && font == o.font && border == o.border &&
           (!border || borderColor == o.borderColor) && diagonalDown == o.diagonalDown;
}

CellRange::CellRange(int row, int col) : CellRange(row, col, row, col) {}

// Both corners are checked before normalising. For example, (5,3,2,7) becomes first (2,3) and last
// (5,7).
CellRange::CellRange(int row1, int col1, int row2, int col2) {
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    first = {std::min(row1, row2), std::min(col1, col2)};
    last = {std::max(row1, row2), std::max(col1, col2)};
}

bool CellRange::Contains(int row, int col) const {
    return row >= first.row && row <= last.row && col >= first.col && col <= last.col;
}

bool CellRange::Overlaps(const CellRange& o) const {
    // Bounds are inclusive on both axes, so two blocks that share a single corner cell overlap.
    return first.row <= o.last.row && o.first.row <= last.row && first.col <= o.last.col &&
           o.first.col <= last.col;
}

std::size_t WorkbookTextLength(std::string_view utf8) { return Utf16Length(utf8); }

Workbook::Cell& Workbook::at(int row, int col) { return cells_[Key(row, col)]; }

const Workbook::Cell* Workbook::find(int row, int col) const {
    auto it = cells_.find(Key(row, col));
    return it == cells_.end() ? nullptr : &it->second;
}

// at inserts a default cell wherever none exists, so every position in the range gets an entry.
template <class F> void Workbook::forEach(const CellRange& r, F f) {
    for (int row = r.first.row; row <= r.last.row; ++row)
        for (int col = r.first.col; col <= r.last.col; ++col) f(at(row, col));
}

void Workbook::setText(int row, int col, std::string_view text) {
    CheckCell(row, col);
    Cell& c = at(row, col);
    c.value = CellValue(std::string(text));
    c.runs.clear();
    // Wrapping is only switched on here, never off: a later text without a line feed leaves it on.
    if (text.find('\n') != std::string_view::npos) c.style.wrap = true;
}

void Workbook::setNumber(int row, int col, double value) {
    CheckCell(row, col);
    // A NaN or infinity is refused before at creates the cell, so a refused call leaves the map
    // unchanged.
    if (!std::isfinite(value)) throw InvalidArgException("workbook number not finite");
    Cell& c = at(row, col);
    c.value = CellValue(value);
    c.runs.clear();
}

void Workbook::setHorizontalAlignment(const CellRange& r, HAlign a) {
    forEach(r, [a](Cell& c) { c.style.hAlign = a; });
}

void Workbook::setVerticalAlignment(const CellRange& r, VAlign a) {
    forEach(r, [a](Cell& c) { c.style.vAlign = a; });
}

void Workbook::setWrapText(const CellRange& r, bool on) {
    forEach(r, [on](Cell& c) { c.style.wrap = on; });
}

void Workbook::setShrinkToFit(const CellRange& r, bool on) {
    forEach(r, [on](Cell& c) { c.style.shrink = on; });
}

void Workbook::setNumberFormat(const CellRange& r, std::string_view format) {
    std::string f(format);
    // Both the English and the Chinese name of General are stored as the empty string, which
    // CellStyle treats as General.
    if (f == "General" || f == "G/通用格式") f.clear();
    forEach(r, [&f](Cell& c) { c.style.numberFormat = f; });
}

void Workbook::setFont(const CellRange& r, const FontSpec& font) {
    forEach(r, [&font](Cell& c) { c.style.font.MergeFrom(font); });
}

void Workbook::setBorders(const CellRange& r, XlColor color) {
    forEach(r, [color](Cell& c) {
        c.style.border = true;
        c.style.borderColor = color;
    });
}

void Workbook::setDiagonalDown(const CellRange& r) {
    forEach(r, [](Cell& c) { c.style.diagonalDown = true; });
}

void Workbook::setCharactersFont(int row, int col, const FontSpec& font) {
    CheckCell(row, col);
    at(row, col).style.font.MergeFrom(font);
}

void Workbook::setCharactersFont(int row, int col, int start, int length, const FontSpec& font) {
    CheckCell(row, col);
    // find never creates a cell, so a run on an absent cell is dropped rather than making an empty
    // entry.
    Cell* c = const_cast<Cell*>(find(row, col));
    if (!c || !c->value.Is<std::string>() || length <= 0 || font.Empty()) return;
    const long long textLen = static_cast<long long>(Utf16Length(c->value.Get<std::string>()));
    long long s = std::max(1, start);
    // long long keeps start + length from overflowing int. Worked example for a 5-unit text: start
    // 4, length 10 gives e = 14, clamped to 6, so the run is (4,2). Start 0, length 3 gives s = 1
    // and e = 3, so the run is (1,2). Start 7 gives s > 5, and nothing is added.
    long long e = static_cast<long long>(start) + length;  // one past the end, 1-based
    e = std::min(e, textLen + 1);
    if (s > textLen || e <= s) return;
    c->runs.push_back({static_cast<int>(s), static_cast<int>(e - s), font});
}

void Workbook::setColumnWidth(int col, double width) {
    CheckCol(col);
    // A NaN fails !(width >= 0.0), so it is refused too.
    if (!(width >= 0.0) || width > 255.0) throw InvalidArgException("column width out of range");
    columnWidths_[col] = width;
}

void Workbook::setColumnWidth(const CellRange& r, double width) {
    if (!(width >= 0.0) || width > 255.0) throw InvalidArgException("column width out of range");
    // The columns need no CheckCol here, because the CellRange constructor has already checked
    // them.
    for (int col = r.first.col; col <= r.last.col; ++col) columnWidths_[col] = width;
}

void Workbook::setRowHeight(int row, double height) {
    CheckRow(row);
    if (!(height >= 0.0) || height > 409.0) throw InvalidArgException("row height out of range");
    rowHeights_[row] = height;
}

void Workbook::setRowHeight(const CellRange& r, double height) {
    if (!(height >= 0.0) || height > 409.0) throw InvalidArgException("row height out of range");
    for (int row = r.first.row; row <= r.last.row; ++row) rowHeights_[row] = height;
}

void Workbook::merge(const CellRange& r) {
    if (r.IsSingleCell()) return;
    for (const CellRange& m : merges_) {
        // The exact range of an existing merge is accepted quietly before the overlap test, which
        // would otherwise refuse it for overlapping itself.
        if (m == r) return;
        if (m.Overlaps(r)) throw InvalidArgException("merge overlaps an existing merge");
    }
    for (int row = r.first.row; row <= r.last.row; ++row)
        for (int col = r.first.col; col <= r.last.col; ++col) {
            // The top-left cell keeps its value. The other cells lose their value and runs but
            // keep their style and their map entries.
            if (row == r.first.row && col == r.first.col) continue;
            auto it = cells_.find(Key(row, col));
            if (it != cells_.end()) {
                it->second.value = CellValue();
                it->second.runs.clear();
            }
        }
    merges_.push_back(r);
}

void Workbook::freezeAt(int row, int col) {
    CheckCell(row, col);
    freeze_ = CellPos{row, col};
}

CellValue Workbook::value(int row, int col) const {
    CheckCell(row, col);
    const Cell* c = find(row, col);
    return c ? c->value : CellValue();
}

CellStyle Workbook::style(int row, int col) const {
    CheckCell(row, col);
    const Cell* c = find(row, col);
    return c ? c->style : CellStyle();
}

std::vector<RichRun> Workbook::runs(int row, int col) const {
    CheckCell(row, col);
    const Cell* c = find(row, col);
    return c ? c->runs : std::vector<RichRun>();
}

std::optional<double> Workbook::columnWidth(int col) const {
    auto it = columnWidths_.find(col);
    if (it == columnWidths_.end()) return std::nullopt;
    return it->second;
}

std::optional<double> Workbook::rowHeight(int row) const {
    auto it = rowHeights_.find(row);
    if (it == rowHeights_.end()) return std::nullopt;
    return it->second;
}

std::string ReasonQuote(std::string_view value) { return Utf8Abbreviated(value, kReasonQuoteChars); }

std::string ColumnName(int col) {
    std::string name;
    // Bijective base 26. For col 28: (27 % 26) gives 'B', then c = 27 / 26 = 1 gives 'A', so the
    // result is "AB". A col of 0 or less yields "".
    for (int c = col; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

std::string CellName(int row, int col) { return ColumnName(col) + FormatInt(row); }

std::string WorkbookErrorText(const WorkbookError& e) {
    // A refusal's own text takes precedence over every other field.
    if (e.refusal == WorkbookRefusal::NotWorkbook) return kWorkbookNotWorkbookText;
    if (e.refusal == WorkbookRefusal::Encrypted) return kWorkbookEncryptedText;
    if (e.notWritten) return e.description + kWorkbookNotWrittenText + e.systemText;
    return "ADO访问出错:" + e.source + " " + e.description + "\n" + e.systemText;
}

void ShowWorkbookError(const WorkbookError& e) {
    HostMessage(WorkbookErrorText(e), kWorkbookErrorCaption, MsgButtons::Ok, MsgIcon::Exclamation,
                MsgOwner::None);
}

std::optional<WorkbookSheet> ReadSheetToImport(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes an unreadable path report as missing instead of throwing.
    if (!std::filesystem::exists(std::filesystem::path(path), ec)) {
        HostMessage(path + " 不存在!");
        return std::nullopt;
    }
    WorkbookError error;
    std::optional<WorkbookSheet> sheet;
    {
        // The wait cursor is held only for the read, so it is gone before any message box appears.
        const WaitCursorGuard wait;
        sheet = ReadFirstSheet(path, &error);
    }
    if (!sheet) ShowWorkbookError(error);
    return sheet;
}
