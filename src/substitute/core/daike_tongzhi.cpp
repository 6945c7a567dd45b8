/*
 * Builds substitute notices as one block per code point, lays the blocks out on a page, and then
 * draws them or copies their text. MakeTongzhi and MakeHebingTongzhi clear the page and append the
 * title, body and signature with Append. Layout then gives each block a position and an extent
 * from a TextMeasurer, and DrawDaikeTongzhi scales those positions to the device. The title is the
 * run of blocks before the first line break. Gap blocks mark the spaces between lesson items,
 * which the layout may shrink. NoticeGeometry, NoticeSheet and NoticePreviewScale size the page
 * for a device and for the preview pane.
 */
#include "substitute/core/daike_tongzhi.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/timeslice_text.h"
#include "platform/format.h"
#include "platform/text.h"
#include "printing/core/page_texts.h"
#include "printing/core/print_math.h"

namespace {

// Works on a copy with the width zeroed, so the block is measured at the font's own width for its
// height; the caller's font is not changed.
TextExtent MeasureBlock(const TextMeasurer& m, const LogFont& font, std::string_view text) {
    LogFont f = font;
    f.lfWidth = 0;
    return m.Measure(f, text);
}

// True only for a one-byte block holding 0 to 9. Since each block is one code point, a number such
// as 15 is a run of two such blocks.
bool IsAsciiDigit(const std::string& text) { return text.size() == 1 && text[0] >= '0' && text[0] <= '9'; }

// Whether a line may end between two blocks: not inside a number, nor inside a date such as
// "2025年9月15日" or "-1年-1月-1日".
bool MayBreakBetween(const std::string& before, const std::string& after) {
    // For example, "5" then "年" forbids a break, "年" then "9" forbids one, "-" then "1" forbids
    // one, and "日" followed by anything allows one.
    const bool afterDigit = IsAsciiDigit(after);
    if (IsAsciiDigit(before)) return !(afterDigit || after == "年" || after == "月" || after == "日");
    if (before == "年" || before == "月") return !(afterDigit || after == "-");
    if (before == "-") return !afterDigit;
    return true;
}

// Narrows the gaps among blocks [from, to) one space at a time, always in the widest gap
// (the first of equals), until their widths fit `room` or every gap is one space wide.
// A narrowed space keeps its place with no width.
void NarrowGapsToFit(const std::vector<tagDAIKETONGZHIWENDANG>& blocks, std::vector<TextExtent>& ext, int from,
                     int to, long long room) {
    long long width = 0;
    for (int i = from; i < to; ++i) width += ext[static_cast<std::size_t>(i)].cx;
    struct Gap {
        int first;
        int spaces;  // still wide
    };
    std::vector<Gap> gaps;
    for (int i = from; i < to; ++i) {
        if (!blocks[static_cast<std::size_t>(i)].gap) continue;
        // Neighbouring gap blocks join the run before them, so four spaces in a row become one Gap
        // with spaces 4 that starts at the first of them.
        if (i > from && blocks[static_cast<std::size_t>(i - 1)].gap) ++gaps.back().spaces;
        else gaps.push_back({i, 1});
    }
    while (width > room) {
        Gap* widest = nullptr;
        for (Gap& g : gaps)
            if (g.spaces > 1 && (!widest || g.spaces > widest->spaces)) widest = &g;
        // Every run is down to one space; the line stays wider than room, and the layout wraps it
        // instead.
        if (!widest) return;
        --widest->spaces;
        // After the decrement, first + spaces is the last space of the run that is still wide, so
        // spaces are taken from the run's end.
        TextExtent& e = ext[static_cast<std::size_t>(widest->first + widest->spaces)];
        width -= e.cx;
        e.cx = 0;
    }
}

LogFont NoticeFont(int height, const char* face, bool underline) {
    LogFont f;
    f.lfHeight = height;
    f.lfWidth = 0;
    f.lfWeight = 400;
    f.lfUnderline = underline ? 1 : 0;
    f.lfCharSet = 1;  // default character set
    f.lfPitchAndFamily = 0x10;
    f.lfFaceName = face;
    return f;
}

// An unknown leave-type ID gives an empty name, so that part of the notice is left blank.
std::string LeaveTypeName(const QingjiaXingzhiIndex& types, const std::string& id) {
    const int i = types.FindById(id);
    return i >= 0 ? types.GetAt(i).quancheng : std::string();
}

// The two line breaks leave a blank line before the signature. The school line and the date then
// form the last two lines, which the layout sets flush right.
void AppendSignature(DAIKETONGZHIYEMIAN& page, const DaikeTongzhiContext& ctx) {
    page.Append("\n\n" + ctx.school.info.SchoolJiancheng + "教导处\n", ctx.fonts.body);
    page.Append(DateText(ctx.printDate), ctx.fonts.body);
}

}  // namespace

// Returns a copy, so changing the result leaves the page unchanged.
tagDAIKETONGZHIWENDANG DAIKETONGZHIYEMIAN::GetWendang(int i) const {
    if (i < 0 || i >= static_cast<int>(wendang.size())) return {};
    return wendang[static_cast<std::size_t>(i)];
}

void DAIKETONGZHIYEMIAN::Clear() {
    wendang.clear();
    reserved1 = 0;
    reserved2 = 0;
}

// Utf8Next moves pos past one code point, so a multi-byte character such as "代" becomes one block,
// and "\r\n" becomes two line-break blocks.
void DAIKETONGZHIYEMIAN::Append(const std::string& piece, const LogFont& font, bool gap) {
    std::size_t pos = 0;
    while (pos < piece.size()) {
        const std::size_t start = pos;
        Utf8Next(piece, pos);
        tagDAIKETONGZHIWENDANG block;
        block.text = piece.substr(start, pos - start);
        block.font = font;
        block.gap = gap;
        wendang.push_back(std::move(block));
    }
}

// Only this overload numbers lines and title blocks; the overload that takes an area leaves hang
// and xuhao as they were.
void DAIKETONGZHIYEMIAN::Layout(const TextMeasurer& m) {
    reserved1 = 0;
    reserved2 = 0;
    LayoutIn(m, Area(), true);
}

void DAIKETONGZHIYEMIAN::Layout(const TextMeasurer& m, const Rect& area) { LayoutIn(m, area, false); }

// Works in three passes: the title, then the body, then the last two lines. The third pass
// overwrites the x and extent of blocks the body pass has already placed.
void DAIKETONGZHIYEMIAN::LayoutIn(const TextMeasurer& m, const Rect& area, bool number) {
    using printmath::Add;
    const int count = static_cast<int>(wendang.size());
    const auto place = [&](tagDAIKETONGZHIWENDANG& b, int x, int y, const TextExtent& e) {
        b.x = x;
        b.y = y;
        b.cx = e.cx;
        b.cy = e.cy;
    };

    // Title: the run before the first line break, centred on the top line.
    int firstBreak = 0;
    while (firstBreak < count && !wendang[firstBreak].IsLineBreak()) ++firstBreak;
    std::string title;
    for (int i = 0; i < firstBreak; ++i) title += wendang[i].text;
    // The title is measured as one string in the font of its last block. When the page opens with
    // a line break, no title is placed.
    const LogFont titleFont = firstBreak > 0 ? wendang[firstBreak - 1].font : LogFont{};
    const int width = MeasureBlock(m, titleFont, title).cx;
    // For example, an area from 0 to 800 and a title 200 wide give a span of 600, so the title
    // starts at x 300.
    const long long span = static_cast<long long>(area.right) - width - area.left;
    int x = Add(area.left, span / 2);
    int y = area.top;
    int lineHeight = 0;
    int hang = 1;
    for (int i = 0; i < firstBreak; ++i) {
        tagDAIKETONGZHIWENDANG& b = wendang[i];
        const TextExtent e = MeasureBlock(m, b.font, b.text);
        place(b, x, y, e);
        if (number) {
            b.hang = hang;
            b.xuhao = i + 1;
        }
        x = Add(x, e.cx);
        lineHeight = std::max(lineHeight, e.cy);
    }

    // Body: flows from the left edge; a line break or a block past the right edge starts
    // the next line, and the line break itself is placed there. A number, a date or an item
    // of a lesson line that would cross the edge moves whole to the next line.
    if (firstBreak < count) {
        // ext is indexed by block number; entries up to firstBreak stay zero and are not read.
        std::vector<TextExtent> ext(static_cast<std::size_t>(count));
        for (int i = firstBreak + 1; i < count; ++i)
            ext[static_cast<std::size_t>(i)] = MeasureBlock(m, wendang[i].font, wendang[i].text);
        const long long room = static_cast<long long>(area.right) - area.left;
        std::vector<char> inLessonLine(static_cast<std::size_t>(count), 0);  // a line with gaps
        // Cuts the body at line breaks: each segment runs from a line break, or from just after
        // the title's break, up to the next line break.
        for (int from = firstBreak + 1; from < count;) {
            int to = from + 1;
            while (to < count && !wendang[to].IsLineBreak()) ++to;
            // Gaps are narrowed per source line before anything is placed, so a lesson line that
            // fits once narrowed never wraps.
            NarrowGapsToFit(wendang, ext, from, to, room);
            const bool gaps = std::any_of(wendang.begin() + from, wendang.begin() + to,
                                          [](const tagDAIKETONGZHIWENDANG& b) { return b.gap; });
            // Marks every block of a segment that has any gap, its leading line break included, as
            // part of a lesson line.
            std::fill(inLessonLine.begin() + from, inLessonLine.begin() + to, gaps ? 1 : 0);
            from = to;
        }
        // A lesson line that has to wrap does so after one of its gaps, keeping its items whole.
        const auto mayBreakBefore = [&](int i) {
            // Inside a lesson line a break is allowed only right after a gap block, so the class,
            // slot, subject and date each stay whole.
            return MayBreakBetween(wendang[i - 1].text, wendang[i].text) &&
                   (!inLessonLine[static_cast<std::size_t>(i)] || wendang[i - 1].gap);
        };
        // The body starts one title height below the top, since lineHeight still holds the tallest
        // title block.
        y = Add(area.top, lineHeight);
        x = area.left;
        lineHeight = 0;
        ++hang;
        int lineStart = firstBreak + 1;  // the first block of the line being filled
        for (int i = firstBreak + 1; i < count; ++i) {
            const bool lineBreak = wendang[i].IsLineBreak();
            lineHeight = std::max(lineHeight, ext[static_cast<std::size_t>(i)].cy);
            // A block whose right edge would pass the area, or a line break, ends the current
            // line; the line break is placed first on the new line.
            if (static_cast<long long>(x) + ext[static_cast<std::size_t>(i)].cx > area.right || lineBreak) {
                if (!lineBreak) {
                    // Back to where the number, date or item begins; each step back starts
                    // the next line further on, so the walk ends.
                    int from = i;
                    while (from > lineStart && !mayBreakBefore(from)) --from;
                    // When no break point lies after lineStart, the overflowing block starts the
                    // next line by itself. Otherwise the blocks from the break point onward are
                    // placed again on the new line.
                    if (from > lineStart) i = from;
                }
                y = Add(y, lineHeight);
                x = area.left;
                lineHeight = 0;
                ++hang;
                // lineStart keeps the backward walk after the start of the line just begun, so
                // each wrap moves forward through the blocks.
                lineStart = i;
            }
            tagDAIKETONGZHIWENDANG& b = wendang[i];
            place(b, x, y, ext[static_cast<std::size_t>(i)]);
            if (number) b.hang = hang;
            x = Add(x, b.cx);
        }
    }

    // The last two lines flush right, ending 30 inside the right edge.
    int i = count - 1;
    // Walks back from the last block and sets each line right to left, ending 30 inside the edge,
    // with y kept from the body pass. For example, with the right edge at 800, a date 120 wide
    // starts at 650.
    for (int line = 0; line < 2 && i >= 0; ++line) {
        x = Add(area.right, -30);
        for (; i >= 0 && !wendang[i].IsLineBreak(); --i) {
            tagDAIKETONGZHIWENDANG& b = wendang[i];
            const TextExtent e = MeasureBlock(m, b.font, b.text);
            x = Add(x, -static_cast<long long>(e.cx));
            b.x = x;
            b.cx = e.cx;
            b.cy = e.cy;
        }
        // With fewer than two line breaks, i drops below zero and the outer loop stops.
        --i;  // past the line break
    }
}

void DrawDaikeTongzhi(Canvas& canvas, const DAIKETONGZHIYEMIAN& page, double sx, double sy) {
    using printmath::T;
    for (const tagDAIKETONGZHIWENDANG& b : page.wendang) {
        if (b.IsLineBreak()) continue;
        LogFont f = b.font;
        // sx and sy map layout pixels to the device, and T truncates. Line-break blocks are
        // skipped because they have nothing to draw.
        f.lfHeight = T(f.lfHeight * sy);
        f.lfWidth = 0;
        canvas.TextAt(T(b.x * sx), T(b.y * sy), b.text, f);
    }
}

std::string JoinNoticeText(const DAIKETONGZHIYEMIAN& page) {
    std::string out;
    // Both "\n" and "\r" blocks are copied as "\r\n".
    for (const tagDAIKETONGZHIWENDANG& b : page.wendang) out += b.IsLineBreak() ? std::string("\r\n") : b.text;
    return out;
}

DaikeTongzhiFonts MakeDaikeTongzhiFonts() {
    // The order follows the fields of DaikeTongzhiFonts: title, body, item, font4, lesson, font6.
    return DaikeTongzhiFonts{NoticeFont(30, "黑体", false), NoticeFont(24, "仿宋", false),
                             NoticeFont(22, "宋体", true),  NoticeFont(22, "仿宋", false),
                             NoticeFont(24, "仿宋", false), NoticeFont(22, "宋体", true)};
}

// Body and item fonts alternate, so the filled-in values come out in the underlined item font. A
// single notice always counts one lesson.
void MakeTongzhi(const jgDaike& rec, const DaikeTongzhiContext& ctx, DAIKETONGZHIYEMIAN& page) {
    const DaikeTongzhiFonts& f = ctx.fonts;
    page.Clear();
    page.Append("代课通知\n", f.title);
    page.Append(rec.DTeacher, f.item);
    page.Append(" 老师\n    因 ", f.body);
    page.Append(rec.qTeacher, f.item);
    page.Append(" 老师 ", f.body);
    page.Append(rec.yuanyin, f.item);
    page.Append("。请您代上以下课程： ", f.body);
    page.Append(rec.banji + " " + GetTimesliceText(rec.ts, ctx.school) + " " + rec.subject, f.item);
    page.Append(" 。日期: ", f.body);
    page.Append(DateText(rec.riqi), f.item);
    page.Append(" ，共计: ", f.body);
    page.Append(FormatInt(1), f.item);
    page.Append(" 节，", f.body);
    page.Append("请假性质: ", f.body);
    page.Append(LeaveTypeName(ctx.leaveTypes, rec.xingzhi), f.item);
    page.Append(" 。\n", f.body);
    AppendSignature(page, ctx);
}

std::optional<std::string> MakeHebingTongzhi(DAIKETONGZHIYEMIAN& page, const DaikeIndex& records,
                                             const DaikeTongzhiContext& ctx) {
    const DaikeTongzhiFonts& f = ctx.fonts;
    page.Clear();
    const int n = records.GetCount();
    // On a refusal the page holds only what was appended before it: nothing when there are too few
    // records, and part of a notice on a mismatch.
    if (n < 2) return std::string(kTongzhiTooFewText);
    // The first record in substitute order supplies the header values, and every record in the
    // loop must match them.
    const jgDaike first = records.GetAtByDTeacher(0);
    page.Append("代课通知\n", f.title);
    page.Append(first.DTeacher, f.item);
    page.Append(" 老师\n      因 ", f.body);
    page.Append(first.qTeacher, f.item);
    page.Append(" 老师 ", f.body);
    page.Append(first.yuanyin, f.item);
    page.Append("，请假性质: ", f.body);
    page.Append(LeaveTypeName(ctx.leaveTypes, first.xingzhi), f.item);
    page.Append(" ，请您代上以下课程：\n", f.body);
    for (int i = 0; i < n; ++i) {
        const jgDaike r = records.GetAtByDTeacher(i);
        if (r.DTeacher != first.DTeacher || r.qTeacher != first.qTeacher || r.xingzhi != first.xingzhi ||
            r.yuanyin != first.yuanyin)
            return std::string(kTongzhiMismatchText);
        // The spaces are gaps: a line too wide for the page narrows them first.
        page.Append("      ", f.lesson, true);
        page.Append(r.banji, f.lesson);
        page.Append("    ", f.lesson, true);
        page.Append(GetTimesliceText(r.ts, ctx.school), f.lesson);
        page.Append("    ", f.lesson, true);
        page.Append(r.subject, f.lesson);
        page.Append("    ", f.lesson, true);
        page.Append(DateText(r.riqi) + "\n", f.lesson);
    }
    // The total is the record count, one lesson per record.
    page.Append("共计:", f.body);
    page.Append(FormatInt(n), f.item);
    page.Append("节。\n", f.body);
    AppendSignature(page, ctx);
    return std::nullopt;
}

PaperSize NoticeSheet(const COURSEBIAOYEMIAN& settings, bool swapForOpening) {
    // At opening the height field comes first, so a 210 x 297 setting gives 297 x 210.
    return swapForOpening ? PaperSize{settings.height, settings.width} : PaperSize{settings.width, settings.height};
}

PageGeometry NoticeGeometry(const COURSEBIAOYEMIAN& settings, int dpiX, int dpiY, bool swapForOpening) {
    COURSEBIAOYEMIAN sheet = settings;
    // Only the copy is swapped; settings stays unchanged.
    if (swapForOpening) std::swap(sheet.width, sheet.height);
    return PageRectFor(sheet, dpiX, dpiY);
}

double NoticePreviewScale(int pageWidth, int pageHeight, int width, int height, int barWidth) {
    constexpr double kSmallest = 0.5;
    // A page with no positive size returns 1.0, which avoids dividing by zero.
    if (pageWidth <= 0 || pageHeight <= 0) return 1.0;
    const auto across = [&](int room) { return std::clamp(static_cast<double>(room) / pageWidth, kSmallest, 1.0); };
    const double scale = across(width);
    // Example: a page 800 x 1100 in a pane 600 x 500 with a bar of 20. The first scale is 0.75,
    // and the page height becomes 825, which is more than 500. The width beside the bar, 580, then
    // gives 0.725.
    return printmath::T(pageHeight * scale) > height ? across(width - barWidth) : scale;
}
