// Workbook::save: resolves the per-cell styles into deduplicated formats and writes
// the sheet with libxlsxwriter into a part file that replaces the target.
#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/c_locale.h"
#include "platform/file_replace.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/rich_string_writer.h"
#include "platform/workbook/workbook.h"

namespace {

// The source named in every save error.
const char* const kSaveSource = "保存工作簿";

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A literal "_xHHHH_" would be read back as an escape: protect its underscore. Control
// characters (CR included) become escapes, which libxlsxwriter leaves out of rich text.
std::string ProtectEscapes(std::string_view s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // Only bytes below 0x80 are looked at one by one; longer UTF-8 sequences are copied whole.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto ch = static_cast<unsigned char>(s[i]);
        if (ch >= 0x80) {
            // Copy a whole sequence; an invalid byte becomes U+FFFD.
            std::size_t next = i;
            bool valid = true;
            Utf8Next(s, next, &valid);
            if (valid) out.append(s.substr(i, next - i));
            else Utf8Append(out, 0xFFFD);
            // The loop's ++i then lands on the byte after the sequence.
            i = next - 1;
            continue;
        }
        // Tab and newline stay literal. Any other control byte, 0x0D for example, becomes
        // "_x000D_".
        if (ch < 0x20 && ch != '\t' && ch != '\n') {
            out += "_x00";
            out += kHex[ch >> 4];
            out += kHex[ch & 0xF];
            out += '_';
            continue;
        }
        // All seven characters must be there. "_x0041_" becomes "_x005F_x0041_": only the
        // underscore is replaced, and the rest is copied on the following passes.
        if (s[i] == '_' && i + 6 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X') && IsHex(s[i + 2]) &&
            IsHex(s[i + 3]) && IsHex(s[i + 4]) && IsHex(s[i + 5]) && s[i + 6] == '_') {
            out += "_x005F_";
            continue;
        }
        out += s[i];
    }
    return out;
}

// The length prefix stops parts from running together: "ab" then "c" gives "2:ab;1:c;", but "a"
// then "bc" gives "1:a;2:bc;".
void AppendKey(std::string& key, std::string_view part) {
    key += FormatInt(static_cast<long long>(part.size()));
    key += ':';
    key += part;
    key += ';';
}

void AppendFontKey(std::string& key, const FontSpec& f) {
    // An unset field gives "0:;". The "n" prefix keeps an empty name apart from an unset one.
    AppendKey(key, f.name ? "n" + *f.name : std::string());
    AppendKey(key, f.size ? FormatFixed(*f.size, 4) : std::string());
    AppendKey(key, f.bold ? (*f.bold ? "b1" : "b0") : std::string());
}

bool IsDefault(const CellStyle& s) { return s == CellStyle(); }

// Turns cell styles into libxlsxwriter formats, one per distinct key in formats_, and writes text
// cells, split into rich-text pieces where runs change the font. Cell keys start with "c" and
// font-only keys with "f", so the two kinds never share a format.
class Writer {
public:
    Writer(lxw_workbook* wb, lxw_worksheet* ws) : wb_(wb), ws_(ws), rich_(ws) {}

    // The format of a cell, or nullptr for the default one.
    lxw_format* CellFormat(const CellStyle& s) {
        // nullptr lets libxlsxwriter use its default format.
        if (IsDefault(s)) return nullptr;
        std::string key = "c";
        AppendKey(key, s.hAlign ? FormatInt(static_cast<int>(*s.hAlign)) : std::string());
        AppendKey(key, s.vAlign ? FormatInt(static_cast<int>(*s.vAlign)) : std::string());
        AppendKey(key, s.wrap ? "w" : "");
        AppendKey(key, s.shrink ? "s" : "");
        AppendKey(key, s.numberFormat);
        AppendFontKey(key, s.font);
        AppendKey(key, s.border ? (s.borderColor.automatic ? "a" : FormatInt(s.borderColor.bgr)) : "-");
        AppendKey(key, s.diagonalDown ? "d" : "");
        auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        // A failed format is not cached, so the next cell with this style tries again. save turns
        // failed_ into an error for the cell.
        if (!f) {
            failed_ = true;
            return nullptr;
        }
        if (s.hAlign) {
            switch (*s.hAlign) {
            case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
            case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
            case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
            }
        }
        if (s.vAlign) {
            switch (*s.vAlign) {
            case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
            case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
            case VAlign::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
            }
        }
        if (s.wrap) format_set_text_wrap(f);
        if (s.shrink) format_set_shrink(f);
        if (!s.numberFormat.empty()) format_set_num_format(f, s.numberFormat.c_str());
        ApplyFont(f, s.font);
        if (s.border) {
            format_set_border(f, LXW_BORDER_THIN);
            // An automatic border colour leaves libxlsxwriter's default colour.
            if (!s.borderColor.automatic) format_set_border_color(f, Color(s.borderColor));
        }
        if (s.diagonalDown) {
            format_set_diag_type(f, LXW_DIAGONAL_BORDER_DOWN);
            format_set_diag_border(f, LXW_BORDER_THIN);
        }
        formats_.emplace(std::move(key), f);
        return f;
    }

    // A font-only format for a fragment of rich text.
    lxw_format* FontFormat(const FontSpec& font) {
        std::string key = "f";
        AppendFontKey(key, font);
        auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        if (!f) {
            failed_ = true;
            return nullptr;
        }
        ApplyFont(f, font);
        formats_.emplace(std::move(key), f);
        return f;
    }

    lxw_error WriteText(lxw_row_t row, lxw_col_t col, const Workbook::Cell& cell) {
        const std::string& text = cell.value.Get<std::string>();
        if (cell.runs.empty()) return WritePlain(row, col, text, cell.style);

        // Split the text where runs begin and end, in UTF-16 units, never inside a
        // surrogate pair; each piece takes the cell's font plus every run over it.
        const std::u16string u16 = Utf8ToUtf16(text);
        const std::size_t n = u16.size();
        std::set<std::size_t> cuts{0, n};
        for (const RichRun& r : cell.runs) {
            for (std::size_t p : {static_cast<std::size_t>(r.start - 1), static_cast<std::size_t>(r.start - 1 + r.length)}) {
                p = std::min(p, n);
                if (p > 0 && p < n && u16[p] >= 0xDC00 && u16[p] <= 0xDFFF && u16[p - 1] >= 0xD800 && u16[p - 1] <= 0xDBFF) ++p;
                cuts.insert(p);
            }
        }
        struct Piece {
            std::size_t begin, end;
            FontSpec font;
        };
        std::vector<Piece> pieces;
        for (auto it = cuts.begin(); std::next(it) != cuts.end(); ++it) {
            const std::size_t a = *it, b = *std::next(it);
            if (a == b) continue;
            FontSpec font = cell.style.font;
            // A run counts for a piece only when it covers the whole piece. Runs are merged over
            // the cell's font in their stored order.
            for (const RichRun& r : cell.runs) {
                const std::size_t rs = static_cast<std::size_t>(r.start - 1);
                if (rs <= a && b <= rs + static_cast<std::size_t>(r.length)) font.MergeFrom(r.font);
            }
            // Neighbouring pieces with the same font are joined, so runs that change nothing leave
            // a single piece.
            if (!pieces.empty() && pieces.back().font == font)
                pieces.back().end = b;
            else
                pieces.push_back({a, b, font});
        }
        // Empty text leaves no pieces (the cuts are just {0}), and a single piece needs no rich
        // string. Either way the text is written plainly, with the one piece's font if there is
        // one.
        if (pieces.size() <= 1) {
            CellStyle s = cell.style;
            if (!pieces.empty()) s.font = pieces.front().font;
            return WritePlain(row, col, text, s);
        }
        std::vector<std::string> strings;
        std::vector<lxw_rich_string_tuple> tuples(pieces.size());
        std::vector<lxw_rich_string_tuple*> ptrs;
        // The reserve keeps `strings` from reallocating, which would move short strings held
        // inline and leave the tuples' pointers dangling.
        strings.reserve(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            strings.push_back(ProtectEscapes(Utf16ToUtf8(std::u16string_view(u16).substr(
                pieces[i].begin, pieces[i].end - pieces[i].begin))));
            tuples[i].format = FontFormat(pieces[i].font);
            tuples[i].string = strings.back().data();
            ptrs.push_back(&tuples[i]);
        }
        // The array of tuple pointers ends with a null pointer.
        ptrs.push_back(nullptr);
        // The cell's own format covers alignment, borders and number format for the whole cell;
        // each piece carries only its font.
        return rich_.Write(row, col, ptrs.data(), CellFormat(cell.style));
    }

    // A format could not be created (the cell went out with the default one).
    bool failed() const { return failed_; }

private:
    lxw_error WritePlain(lxw_row_t row, lxw_col_t col, const std::string& text, const CellStyle& s) {
        // The protected copy lives until the end of the full expression, past the call.
        return worksheet_write_string(ws_, row, col, ProtectEscapes(text).c_str(), CellFormat(s));
    }

    static lxw_color_t Color(const XlColor& c) {
        const std::uint32_t rgb = c.Rgb();
        // libxlsxwriter reads a colour of 0 as unset, so black is sent as LXW_COLOR_BLACK instead.
        return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
    }

    static void ApplyFont(lxw_format* f, const FontSpec& font) {
        if (font.name) format_set_font_name(f, font.name->c_str());
        if (font.size) format_set_font_size(f, *font.size);
        // A bold of false sets nothing, so the font stays at libxlsxwriter's default, which is not
        // bold.
        if (font.bold && *font.bold) format_set_bold(f);
    }

    lxw_workbook* wb_;
    lxw_worksheet* ws_;
    RichStringWriter rich_;
    std::unordered_map<std::string, lxw_format*> formats_;
    bool failed_ = false;
};

WorkbookError SaveError(const std::string& path, std::string description, std::string system) {
    // With a description, the message names the failing step before the path, for example "列宽 "
    // followed by the path; without one, it is the path alone.
    return {kSaveSource, description.empty() ? path : description + " " + path, std::move(system)};
}

// The file replacement refused the place or could not put the file there (`err`).
WorkbookError NotWrittenError(const std::string& path, int err) {
    return {kSaveSource, path, ReplaceFailureText(err), WorkbookRefusal::None, true};
}

}  // namespace

// Columns, row heights, merges, cells and freeze panes are written in that order. The first error
// stops the rest, and the workbook is still closed. The part file is committed only when every
// step and the close have succeeded.
std::optional<WorkbookError> Workbook::save(const std::string& path) const {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // libxlsxwriter writes the part file by name and has closed it when workbook_close returns.
    FileReplacement part(target);
    if (part.Error()) return NotWrittenError(path, part.Error());
    auto fail = [&](std::string description, std::string system) {
        return SaveError(path, std::move(description), std::move(system));
    };

    // libxlsxwriter prints every number (widths, heights, margins, values) with the
    // thread's locale, mostly inside workbook_close: keep the point on any desktop.
    std::optional<ScopedCLocale> cLocale(std::in_place);
    lxw_workbook_options options{};
    // constant_memory is off, so libxlsxwriter keeps the whole sheet until close and allows merges
    // and rich strings.
    options.constant_memory = 0;
    lxw_workbook* wb = workbook_new_opt(part.PartPath().c_str(), &options);
    if (!wb) return fail("", lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    if (!ws) {
        // The workbook is closed here as well, which frees it.
        workbook_close(wb);
        return fail("", lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
    }

    // `where` names the failing step or cell in the error message.
    std::string where;
    lxw_error err = LXW_NO_ERROR;
    for (const auto& [col, width] : columnWidths_) {
        // Columns, rows and cells are 1-based here and 0-based in libxlsxwriter.
        err = worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr);
        if (err) {
            where = "列宽";
            break;
        }
    }
    if (!err) {
        for (const auto& [row, height] : rowHeights_) {
            err = worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), height, nullptr);
            if (err) {
                where = "行高";
                break;
            }
        }
    }
    if (!err) {
        for (const CellRange& m : merges_) {
            // The merges are written with empty text, and the cell writes below then put the
            // values into the cells of each block.
            err = worksheet_merge_range(ws, static_cast<lxw_row_t>(m.first.row - 1), static_cast<lxw_col_t>(m.first.col - 1),
                                        static_cast<lxw_row_t>(m.last.row - 1), static_cast<lxw_col_t>(m.last.col - 1), "",
                                        nullptr);
            if (err) {
                where = CellName(m.first.row, m.first.col) + ":" + CellName(m.last.row, m.last.col);
                break;
            }
        }
    }
    if (!err) {
        Writer w(wb, ws);
        for (const auto& [key, cell] : cells_) {
            // A key has the row above bit 16 and the column in the low 16 bits: (3 << 16) | 2 is
            // row 3, column 2, written at 0-based (2, 1).
            const int row = static_cast<int>(key >> 16);
            const int col = static_cast<int>(key & 0xFFFF);
            const auto r = static_cast<lxw_row_t>(row - 1);
            const auto c = static_cast<lxw_col_t>(col - 1);
            if (cell.value.Is<std::string>()) {
                err = w.WriteText(r, c, cell);
            } else if (cell.value.Is<double>()) {
                err = worksheet_write_number(ws, r, c, cell.value.Get<double>(), w.CellFormat(cell.style));
            } else if (lxw_format* f = w.CellFormat(cell.style)) {
                err = worksheet_write_blank(ws, r, c, f);
            }
            // A format that could not be made fails this cell, even though the write itself
            // succeeded.
            if (!err && w.failed()) err = LXW_ERROR_MEMORY_MALLOC_FAILED;
            if (err) {
                where = CellName(row, col);
                break;
            }
        }
    }
    // freeze_ is the first cell not frozen: a row of 2 freezes row 1. At (1, 1) nothing is frozen.
    if (!err && freeze_ && (freeze_->row > 1 || freeze_->col > 1))
        worksheet_freeze_panes(ws, static_cast<lxw_row_t>(freeze_->row - 1), static_cast<lxw_col_t>(freeze_->col - 1));

    // workbook_close frees the workbook whatever it returns.
    const lxw_error closeErr = workbook_close(wb);
    cLocale.reset();
    // An error from the writing steps is reported ahead of one from the close.
    if (err) return fail(where, lxw_strerror(err));
    if (closeErr) return fail("", lxw_strerror(closeErr));
    // The target is replaced only after the workbook has closed without error.
    if (const int e = part.Commit()) return NotWrittenError(path, e);
    return std::nullopt;
}
