#pragma once
// Substitute notices: the page of one-character text blocks, its layout and drawing, the
// text it copies, the single and merged notices, and the page's size on a device.
#include <optional>
#include <string>
#include <vector>

#include "model/daike_tables.h"
#include "model/name_tables.h"
#include "model/school_structure.h"
#include "platform/date_time.h"
#include "platform/drawing.h"
#include "printing/core/print_course_doc.h"
#include "printing/core/print_settings.h"

// One block of a notice: one character (one code point) in its own font.
struct tagDAIKETONGZHIWENDANG {
    std::string text;
    LogFont font;
    Rect rect;  // carried along, never read
    int x = 0;
    int y = 0;
    int hang = 0;   // line number, written by the page-area layout only
    int xuhao = 0;  // place in the title line, written by the page-area layout only
    int cx = 0;
    int cy = 0;
    bool gap = false;  // spacing between the items of a lesson line, which the layout may narrow

    // A text that is exactly "\n" or "\r".
    bool IsLineBreak() const { return text == "\n" || text == "\r"; }
};

// A notice page: the text area in screen pixels and the blocks in reading order.
struct DAIKETONGZHIYEMIAN {
    int reserved1 = 0;
    int reserved2 = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::vector<tagDAIKETONGZHIWENDANG> wendang;

    // The block at i, or an empty block when i is out of range.
    tagDAIKETONGZHIWENDANG GetWendang(int i) const;
    Rect Area() const { return Rect{left, top, right, bottom}; }

    // Lays the blocks out inside the page's own area; also numbers the lines (hang), the
    // title's blocks (xuhao) and zeroes the two reserved ints.
    void Layout(const TextMeasurer& m);
    // Lays the blocks out inside `area`: the title centred on the top line, the body
    // flowing from the left edge and wrapping at the right one, the last two lines flush
    // right 30 inside the right edge. Only positions and extents change. A body line never
    // breaks inside a number or a date (unless one alone is wider than the area); a line
    // with gaps that is wider than the area narrows them, down to one space each, and when
    // it still has to wrap, it wraps after a gap.
    void Layout(const TextMeasurer& m, const Rect& area);

    // Empties the blocks and zeroes the reserved ints; the area stays.
    void Clear();
    // Appends one block per code point of `piece`, each in `font`, marked as a gap or not.
    void Append(const std::string& piece, const LogFont& font, bool gap = false);

private:
    void LayoutIn(const TextMeasurer& m, const Rect& area, bool number);
};

// Draws every block but the line breaks at (trunc(x * sx), trunc(y * sy)) in its font
// with the height trunc(lfHeight * sy).
void DrawDaikeTongzhi(Canvas& canvas, const DAIKETONGZHIYEMIAN& page, double sx, double sy);

// The page's text: block texts in order, each line break as "\r\n".
std::string JoinNoticeText(const DAIKETONGZHIYEMIAN& page);

// The view's six notice fonts; the notices use the first three and the fifth.
struct DaikeTongzhiFonts {
    LogFont title;   // "黑体" 30
    LogFont body;    // "仿宋" 24
    LogFont item;    // "宋体" 22, underlined: the filled-in items
    LogFont font4;   // "仿宋" 22
    LogFont lesson;  // "仿宋" 24: the lesson lines of merged notices
    LogFont font6;   // "宋体" 22, underlined
};
DaikeTongzhiFonts MakeDaikeTongzhiFonts();

// What the notices read besides the records.
struct DaikeTongzhiContext {
    DaikeTongzhiFonts fonts;
    SchoolStructure school;
    QingjiaXingzhiIndex leaveTypes;
    DateTime printDate;
};

// The notice of one record, built into `page` (blocks replaced, area kept).
void MakeTongzhi(const jgDaike& rec, const DaikeTongzhiContext& ctx, DAIKETONGZHIYEMIAN& page);

// The merged notice of `records` (read in substitute order) built into `page`; the
// refusal text when there are fewer than two records or they differ in substitute
// teacher, absent teacher, leave type or reason.
std::optional<std::string> MakeHebingTongzhi(DAIKETONGZHIYEMIAN& page, const DaikeIndex& records,
                                             const DaikeTongzhiContext& ctx);

inline constexpr const char* kTongzhiTooFewText = "请选择至少两条记录.";
inline constexpr const char* kTongzhiMismatchText = "合并打印时代课教师、被代课教师、代课性质与请假原因必须相同!";

// The canvas and text area of the notice page on a device. At opening (swapForOpening) the
// width comes from the height field and the height from the width field.
PageGeometry NoticeGeometry(const COURSEBIAOYEMIAN& settings, int dpiX, int dpiY, bool swapForOpening);

// The scale the preview draws a page `pageWidth` x `pageHeight` at, laid out as printed, in a
// pane of `width` x `height` whose vertical scroll bar takes `barWidth` when the page runs
// longer: the page's whole width shows, never enlarged and never below half its size (a
// narrower pane scrolls sideways).
double NoticePreviewScale(int pageWidth, int pageHeight, int width, int height, int barWidth);

// The sheet the page is laid out for, in millimetres, exchanged like NoticeGeometry.
PaperSize NoticeSheet(const COURSEBIAOYEMIAN& settings, bool swapForOpening);
