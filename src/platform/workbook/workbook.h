#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_value.h"
#include "platform/workbook/workbook_error.h"

// An .xlsx workbook built in memory, one worksheet ("Sheet1"), written by save().
// Rows and columns are 1-based (rows 1..1048576, columns 1..16384); anything else
// raises InvalidArgException before the sheet changes. Styles are kept per cell and
// resolved into the file's formats only when saving.

inline constexpr int kWorkbookMaxRow = 1048576;
inline constexpr int kWorkbookMaxCol = 16384;

// Excel's alignment constants, kept so callers can map their values directly.
enum class HAlign : int { Left = -4131, Center = -4108, Right = -4152 };
enum class VAlign : int { Top = -4160, Center = -4108, Bottom = -4107 };

// Excel's ColorIndex for the automatic colour.
inline constexpr int kXlColorIndexAutomatic = -4105;

// A colour as Excel's long (red + 256 * green + 65536 * blue), or automatic.
struct XlColor {
    bool automatic = true;
    long bgr = 0;

    static XlColor Automatic() { return {}; }
    static XlColor FromExcel(long bgr) { return {false, bgr & 0xFFFFFF}; }
    // Only kXlColorIndexAutomatic is known; any other index is refused.
    static XlColor FromColorIndex(int index);
    // 0xRRGGBB as the file stores it.
    std::uint32_t Rgb() const;
    bool operator==(const XlColor& o) const { return automatic == o.automatic && (automatic || bgr == o.bgr); }
};

// Font properties; unset ones keep what the cell (or the text around a run) has.
struct FontSpec {
    std::optional<std::string> name;
    std::optional<double> size;
    std::optional<bool> bold;

    // Properties of `over` replace these.
    void MergeFrom(const FontSpec& over);
    bool Empty() const { return !name && !size && !bold; }
    bool operator==(const FontSpec& o) const { return name == o.name && size == o.size && bold == o.bold; }
};

struct CellStyle {
    std::optional<HAlign> hAlign;
    std::optional<VAlign> vAlign;
    bool wrap = false;
    bool shrink = false;
    std::string numberFormat;  // empty: General
    FontSpec font;
    bool border = false;        // thin on all four sides
    XlColor borderColor;
    bool diagonalDown = false;  // thin, automatic colour

    bool operator==(const CellStyle& o) const;
};

// A font over part of a cell's text: start is 1-based, both count UTF-16 units.
struct RichRun {
    int start = 1;
    int length = 0;
    FontSpec font;
};

struct CellPos {
    int row = 1;
    int col = 1;
    bool operator==(const CellPos& o) const { return row == o.row && col == o.col; }
};

// A block between two cells, normalised to top-left / bottom-right. Refuses any
// row or column outside the sheet.
struct CellRange {
    CellPos first;
    CellPos last;

    CellRange(int row, int col);  // one cell
    CellRange(int row1, int col1, int row2, int col2);
    CellRange(CellPos a, CellPos b) : CellRange(a.row, a.col, b.row, b.col) {}

    bool Contains(int row, int col) const;
    bool Overlaps(const CellRange& o) const;
    bool IsSingleCell() const { return first == last; }
    bool operator==(const CellRange& o) const { return first == o.first && last == o.last; }
};

// Length of a UTF-8 text in UTF-16 code units, the unit of rich-run positions.
std::size_t WorkbookTextLength(std::string_view utf8);

class Workbook {
public:
    // A workbook with one empty worksheet named "Sheet1".
    static Workbook create() { return Workbook(); }

    // Values. Writing a value drops the cell's rich runs; its style stays. A text
    // holding a line feed switches wrapping on for that cell.
    void setText(int row, int col, std::string_view text);
    void setNumber(int row, int col, double value);

    // Formatting of every cell of a range.
    void setHorizontalAlignment(const CellRange& r, HAlign a);
    void setVerticalAlignment(const CellRange& r, VAlign a);
    void setWrapText(const CellRange& r, bool on);
    void setShrinkToFit(const CellRange& r, bool on);
    void setNumberFormat(const CellRange& r, std::string_view format);  // "@", "yyyy-mm-dd", ...
    void setFont(const CellRange& r, const FontSpec& font);
    // Thin lines on all sides of every cell (edges and inside lines).
    void setBorders(const CellRange& r, XlColor color = XlColor::Automatic());
    // Thin diagonal from top left to bottom right, automatic colour.
    void setDiagonalDown(const CellRange& r);

    // Characters(start, length).Font: a run over the cell's current text, clamped
    // to it; length 0 or a start past the end does nothing. Without positions it is
    // the whole-cell font.
    void setCharactersFont(int row, int col, int start, int length, const FontSpec& font);
    void setCharactersFont(int row, int col, const FontSpec& font);

    // Excel character units; a range sets every column it covers.
    void setColumnWidth(int col, double width);
    void setColumnWidth(const CellRange& r, double width);
    // Points; 0 hides the row. The last value set wins.
    void setRowHeight(int row, double height);
    void setRowHeight(const CellRange& r, double height);

    // Merges a block, keeping only the top-left value. A single cell or the exact
    // range of an existing merge does nothing; an overlapping merge is refused.
    void merge(const CellRange& r);

    // Rows above and columns left of the cell stay in view.
    void freezeAt(int row, int col);

    // Writes the file: a temporary file in the target folder, renamed over the
    // target. On failure nothing at `path` changes.
    std::optional<WorkbookError> save(const std::string& path) const;

    // Inspection.
    CellValue value(int row, int col) const;  // Null, double or text
    CellStyle style(int row, int col) const;
    std::vector<RichRun> runs(int row, int col) const;
    const std::vector<CellRange>& merges() const { return merges_; }
    std::optional<double> columnWidth(int col) const;
    std::optional<double> rowHeight(int row) const;
    std::optional<CellPos> freeze() const { return freeze_; }

    struct Cell {
        CellValue value;  // Null, double or std::string
        CellStyle style;
        std::vector<RichRun> runs;
    };
    static std::uint64_t Key(int row, int col) {
        return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(col);
    }
    const std::map<std::uint64_t, Cell>& cells() const { return cells_; }

private:
    Workbook() = default;
    Cell& at(int row, int col);
    const Cell* find(int row, int col) const;
    template <class F> void forEach(const CellRange& r, F f);

    std::map<std::uint64_t, Cell> cells_;
    std::vector<CellRange> merges_;
    std::map<int, double> columnWidths_;
    std::map<int, double> rowHeights_;
    std::optional<CellPos> freeze_;
};
