/*
 * Writes printable timetable pages into a workbook, stacked one below another, from page layouts
 * already measured in pixels. WriteTimetablePages sets shared column widths from one layout page,
 * then hands each page to WritePage with its first row. WritePage derives the row layout from
 * ShapeOf and walks it in several passes (heights, merges, borders, titles, labels, lesson cells),
 * each advancing its own row counter the same way. Lesson cells go through WriteKejieToExcel,
 * which joins a cell's lines into one string and applies each line's font as a character run.
 */
#include "printing/core/timetable_workbook.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "platform/text.h"
#include "printing/core/page_texts.h"
#include "printing/core/print_math.h"

namespace {

constexpr double kMaxColumnWidth = 255;
constexpr double kMaxRowHeight = 409;

int Len(const std::string& s) { return static_cast<int>(WorkbookTextLength(s)); }

void RowHeight(Workbook& wb, int row, int pixels) {
    wb.setRowHeight(row, std::clamp(pixels * kExcelRowPerPixel, 0.0, kMaxRowHeight));
}

void ColumnWidth(Workbook& wb, int col, int pixels) {
    wb.setColumnWidth(col, std::clamp(pixels * kExcelColumnPerPixel, 0.0, kMaxColumnWidth));
}

void WholeText(Workbook& wb, int row, int col, const std::string& text, const FontSpec& font) {
    wb.setText(row, col, text);
    if (!font.Empty()) wb.setCharactersFont(row, col, font);
}

void Centre(Workbook& wb, const CellRange& r) { wb.setHorizontalAlignment(r, HAlign::Center); }

// noon and after mark an extra separator row before the afternoon and before the evening; rows
// counts title, subtitle, header, every period and those separators.
struct Shape {
    int n[4] = {0, 0, 0, 0};
    bool noon = false;
    bool after = false;
    int days = 0;
    int last = 2;  // last column
    int rows = 3;
};

Shape ShapeOf(const CPrintCourseDoc& page) {
    Shape s;
    const jgSchoolInfo& info = page.school.info;
    const int n[4] = {info.zaodunum, info.mornum, info.aftnum, info.evenum};
    for (int k = 0; k < 4; ++k) s.n[k] = std::max(0, n[k]);
    // The noon row appears only when an earlier half-day and the afternoon both have periods, the
    // evening row only when the evening and an earlier half-day do. With 1, 4, 4, 2 periods rows =
    // 3 + 11 + 1 + 1 = 16.
    s.noon = (s.n[0] > 0 || s.n[1] > 0) && s.n[2] > 0;
    s.after = s.n[3] > 0 && (s.n[0] > 0 || s.n[1] > 0 || s.n[2] > 0);
    s.days = page.school.xingqi.GetCount();
    s.last = 2 + s.days;
    s.rows = 3 + s.n[0] + s.n[1] + s.n[2] + s.n[3] + (s.noon ? 1 : 0) + (s.after ? 1 : 0);
    return s;
}

constexpr const char* kHalfDayLabels[4] = {"早\r\n\r\n读", "上\r\n\r\n午", "下\r\n\r\n午", "晚\r\n\r\n上"};

// R holds the title, R + 1 the subtitle, R + 2 the header, and the periods and separator rows
// follow through last.
void WritePage(Workbook& wb, const CPrintCourseDoc& page, int R, double scale) {
    const Shape s = ShapeOf(page);
    const int L = s.last;
    const int last = R + s.rows - 1;

    // Heights and the centring of single cells.
    Centre(wb, CellRange(R, 1, R, L));
    RowHeight(wb, R, page.zhutitle.rct.Height());
    RowHeight(wb, R + 1, page.futitle.rct.Height());
    Centre(wb, CellRange(R + 2, 1, R + 2, 2));
    RowHeight(wb, R + 2, page.head.rct.Height());
    {
        int r = R + 2;
        for (int k = 0; k < 4; ++k) {
            if (s.n[k] == 0) continue;
            if ((k == 2 && s.noon) || (k == 3 && s.after)) {
                ++r;
                Centre(wb, CellRange(r, 2));
                RowHeight(wb, r, (k == 2 ? page.wujian : page.kewai).rct.Height());
            }
            for (int p = 0; p < s.n[k]; ++p) {
                ++r;
                Centre(wb, CellRange(r, 2));
                const auto& rows = page.wubieCol[k].rows;
                // A single morning-reading period takes the height of the whole label column;
                // other periods take their own row rectangle, and a period without one gets height
                // 0.
                const int h = k == 0 && s.n[0] == 1 ? page.wubieCol[0].rct.Height()
                              : static_cast<std::size_t>(p) < rows.size() ? rows[static_cast<std::size_t>(p)].rct.Height()
                                                                          : 0;
                RowHeight(wb, r, h);
            }
        }
    }

    // Merges.
    wb.merge(CellRange(R, 1, R, L));
    wb.merge(CellRange(R + 1, 1, R + 1, L));
    Centre(wb, CellRange(R + 2, 1, R + 2, 2));
    wb.merge(CellRange(R + 2, 1, R + 2, 2));
    {
        int r = R + 2;
        for (int k = 0; k < 4; ++k) {
            if (s.n[k] == 0) continue;
            if ((k == 2 && s.noon) || (k == 3 && s.after)) {
                ++r;
                wb.merge(CellRange(r, 1, r, L));
            }
            // A single morning-reading label spans columns A and B of its one row; any other
            // half-day label spans column A down its periods.
            if (k == 0 && s.n[0] == 1)
                wb.merge(CellRange(r + 1, 1, r + 1, 2));
            else
                wb.merge(CellRange(r + 1, 1, r + s.n[k], 1));
            r += s.n[k];
        }
    }

    // Borders over the table, the corner's diagonal.
    wb.setBorders(CellRange(R + 2, 1, last, L));
    Centre(wb, CellRange(R + 2, 1, last, L));
    // The merged corner cell gets a diagonal; its two-line text is padded on the first line and
    // aligned left.
    wb.setDiagonalDown(CellRange(R + 2, 1, R + 2, 2));

    // Title and subtitle.
    WholeText(wb, R, 1, page.zhutitle.str, ExcelFont(page.zhutitle.lf, scale));
    const COURSEBIAOFUTITLE& f = page.futitle;
    // Without a name the subtitle row stays empty. Positions are 1-based: the name starts at 3
    // after two spaces, the subjects at Len(name) + 23 after twenty more spaces, and empty
    // subjects become thirty spaces. The runs cover name, subjects, total and date, leaving the
    // spaces and " 节" in the cell's font.
    if (!f.name.empty()) {
        const std::string total = "总节数:" + FormatInt(printmath::T(f.total));
        const std::string date = DateText(f.date);
        std::string text = "  " + f.name + std::string(10, ' ');
        text += f.subjects.empty() ? std::string(30, ' ') : std::string(10, ' ') + f.subjects + std::string(5, ' ');
        const int totalStart = Len(text) + 1;
        text += total + " 节" + std::string(9, ' ');
        const int dateStart = Len(text) + 1;
        text += date;
        wb.setText(R + 1, 1, text);
        wb.setCharactersFont(R + 1, 1, 3, Len(f.name), ExcelFont(f.lf[0], scale));
        if (!f.subjects.empty())
            wb.setCharactersFont(R + 1, 1, Len(f.name) + 23, Len(f.subjects), ExcelFont(f.lf[1], scale));
        wb.setCharactersFont(R + 1, 1, totalStart, Len(total), ExcelFont(f.lf[3], scale));
        wb.setCharactersFont(R + 1, 1, dateStart, Len(date), ExcelFont(f.lf[2], scale));
    }

    // Header row.
    wb.setHorizontalAlignment(CellRange(R + 2, 1), HAlign::Left);
    WholeText(wb, R + 2, 1, "          星期\r\n课节", ExcelFont(page.head.lf, scale));
    for (int i = 0; i < s.days && static_cast<std::size_t>(i) < page.xingqi.size(); ++i)
        WholeText(wb, R + 2, 3 + i, page.xingqi[static_cast<std::size_t>(i)].str,
                  ExcelFont(page.xingqi[static_cast<std::size_t>(i)].lf, scale));

    // Half-day and period labels.
    {
        int r = R + 2;
        for (int k = 0; k < 4; ++k) {
            if (s.n[k] == 0) continue;
            if (k == 2 && s.noon) {
                ++r;
                WholeText(wb, r, 1, page.wujian.str, ExcelFont(page.wujian.lf, scale));
            }
            if (k == 3 && s.after) {
                ++r;
                WholeText(wb, r, 1, page.kewai.str, ExcelFont(page.kewai.lf, scale));
            }
            const COURSEBIAOWUBIE& col = page.wubieCol[k];
            if (k == 0 && s.n[0] == 1) {
                FontSpec font = ExcelFont(col.lf, scale);
                // The single morning-reading label keeps its face and size but carries no bold
                // setting.
                font.bold.reset();
                WholeText(wb, r + 1, 1, col.str, font);
                ++r;
                continue;
            }
            WholeText(wb, r + 1, 1, kHalfDayLabels[k], ExcelFont(col.lf, scale));
            for (int p = 0; p < s.n[k]; ++p) {
                ++r;
                if (static_cast<std::size_t>(p) < col.rows.size()) {
                    const STR_RCT& label = col.rows[static_cast<std::size_t>(p)];
                    WholeText(wb, r, 2, label.str, ExcelFont(label.lf, scale));
                }
            }
        }
    }

    // Lesson cells.
    {
        int r = R + 2;
        for (int k = 0; k < 4; ++k)
            for (int p = 1; p <= s.n[k]; ++p) {
                // The first period of the afternoon or evening steps over its separator row,
                // matching the earlier passes.
                if (p == 1 && ((k == 2 && s.noon) || (k == 3 && s.after))) ++r;
                ++r;
                for (int i = 0; i < s.days; ++i) {
                    const int day = page.school.xingqi.GetAtByXuhao(i).tian;
                    WriteKejieToExcel(wb, r, 3 + i, page.GetKejie(Timeslice{day, p, k}), scale);
                }
            }
    }

    // The row after the page, left as a gap by WriteTimetablePages, is given height 0.
    wb.setRowHeight(R + s.rows, 0);
}

}  // namespace

// Points per screen pixel: at 96 dpi a height of 16 becomes 12 points; 0 dpi leaves heights
// unscaled.
double ExcelFontScale(int screenDpiY) { return screenDpiY == 0 ? 1.0 : 72.0 / screenDpiY; }

FontSpec ExcelFont(const LogFont& lf, double fontScale) {
    FontSpec f;
    if (!lf.lfFaceName.empty()) f.name = lf.lfFaceName;
    // Only a finite positive size is set, clamped to 1 to 409, so a zero or negative lfHeight
    // leaves the size unset; weight 600 or more gives bold.
    const double size = lf.lfHeight * fontScale;
    if (std::isfinite(size) && size > 0) f.size = std::clamp(size, 1.0, 409.0);
    f.bold = lf.lfWeight >= 600;
    return f;
}

int TimetablePageRows(const CPrintCourseDoc& page) { return ShapeOf(page).rows; }

void WriteKejieToExcel(Workbook& wb, int row, int col, const COURSEBIAOKEJIE& cell, double fontScale) {
    const CellRange range(row, col);
    wb.setWrapText(range, true);
    struct Run {
        int start;
        int length;
        LogFont lf;
    };
    std::string text;
    std::vector<Run> runs;
    // A line counts only when it has text and a rectangle of nonzero width and height.
    const auto used = [&](int block, int line) {
        const STR3_RCT& b = cell.text[block];
        return !b.str[line].empty() && b.rct[line].Width() != 0 && b.rct[line].Height() != 0;
    };
    // Runs start at 1-based positions and include their separator, which is added only when text
    // is not empty, so the cell never begins with a newline or space.
    const auto add = [&](int block, int line, const char* sep) {
        if (!used(block, line)) return;
        const STR3_RCT& b = cell.text[block];
        const std::string piece = (text.empty() ? std::string() : std::string(sep)) + b.str[line];
        runs.push_back({Len(text) + 1, Len(piece), b.lf[line]});
        text += piece;
    };
    switch (cell.type) {
    case 1:
    case 2:
        for (int i = 0; i < 3; ++i) add(0, i, "\n");
        break;
    case 4:
        add(0, 0, "\n");
        add(0, 2, "\n");
        break;
    case 3:
        add(0, 0, "\n");
        add(1, 0, " ");
        for (int i = 1; i < 3; ++i) {
            add(0, i, "\n");
            add(1, i, cell.text[0].str[i].empty() ? "\n" : " ");
        }
        break;
    default: break;
    }
    wb.setText(row, col, text);
    for (const Run& r : runs) wb.setCharactersFont(row, col, r.start, r.length, ExcelFont(r.lf, fontScale));
    // A type 3 cell with only block 0 on its first line is aligned left, with only block 1 aligned
    // right.
    if (cell.type == 3) {
        if (used(0, 0) && !used(1, 0)) wb.setHorizontalAlignment(range, HAlign::Left);
        if (used(1, 0) && !used(0, 0)) wb.setHorizontalAlignment(range, HAlign::Right);
    }
}

void WriteTimetablePages(Workbook& wb, const CPrintCourseDoc& widthPage, const std::vector<CPrintCourseDoc>& pages,
                         double fontScale) {
    // Columns A and B from the first label column with periods of its own; a single
    // morning-reading period spans the head column and does not count.
    const jgSchoolInfo& info = widthPage.school.info;
    const int n[4] = {info.zaodunum, info.mornum, info.aftnum, info.evenum};
    // Falls back to the width of label column 1 when no half-day has periods of its own.
    int labelWidth = widthPage.wubieCol[1].rct.Width();
    for (int k = 0; k < 4; ++k)
        if (n[k] > (k == 0 ? 1 : 0)) {
            labelWidth = widthPage.wubieCol[k].rct.Width();
            break;
        }
    ColumnWidth(wb, 1, labelWidth);
    // Column B takes the rest of the header width, so A and B together match the header cell.
    ColumnWidth(wb, 2, widthPage.head.rct.Width() - labelWidth);
    if (!widthPage.xingqi.empty()) {
        const int w = widthPage.xingqi.front().rct.Width();
        for (int i = 0; i < static_cast<int>(widthPage.xingqi.size()); ++i) ColumnWidth(wb, 3 + i, w);
    }
    int R = 1;
    for (const CPrintCourseDoc& page : pages) {
        WritePage(wb, page, R, fontScale);
        // One blank row separates consecutive pages.
        R += TimetablePageRows(page) + 1;
    }
}
