#pragma once
// The bell-schedule page: the school's title, the effective date, the heads 午别, 项目,
// 分钟, 起止时间 and one block of rows per half-day, with the bands 午间休息 and 课外活动
// between them. Laid out in the device pixels of whichever device it is drawn on.
#include <array>
#include <string>
#include <vector>

#include "model/zuoxi_shijian_index.h"
#include "platform/date_time.h"
#include "platform/drawing.h"
#include "printing/core/print_course_doc.h"

// One printed row: the name in the 项目 column, with the item's times.
struct tagZUOXISHIJIAN_XIANGMU {
    std::string str;
    Rect rct;
    DateTime dt_start;
    DateTime dt_end;
};

// One text cell.
struct tagZUOXISHIJIAN_STR {
    std::string str;
    Rect rct;
};

// One half-day: its cell in the 午别 column, spanning its rows.
struct tagZUOXISHIJIAN_WUBIE {
    Rect rct;
    std::vector<tagZUOXISHIJIAN_XIANGMU> xiangmu;
};

// One line of a drawn text with the rectangle it is placed in.
struct ZuoxiTextLine {
    Rect rct;
    std::string str;
};

// One part of the page as drawn: its cell, outlined or not, and its text in one font on
// one or more lines.
struct ZuoxiDrawnCell {
    Rect rct;
    bool outlined = false;
    LogFont lf;
    TextAlign align = TextAlign::Center;
    std::vector<ZuoxiTextLine> lines;
};

// Cells 0-3 the heads, 4 the title, 5 the date line, 6 and 7 the bands 午间休息 and
// 课外活动; blocks 0-2 the half-days 上午, 下午, 晚上. `drawn` is what the drawing
// draws, in order, as the last layout fitted it.
struct tagZUOXISHIJIAN_BIAO {
    std::array<tagZUOXISHIJIAN_STR, 8> str;
    std::array<tagZUOXISHIJIAN_WUBIE, 3> wubie;
    std::vector<ZuoxiDrawnCell> drawn;
};

enum ZuoxiCell {
    kZuoxiHeadWubie = 0,
    kZuoxiHeadXiangmu = 1,
    kZuoxiHeadFenzhong = 2,
    kZuoxiHeadShijian = 3,
    kZuoxiTitle = 4,
    kZuoxiDate = 5,
    kZuoxiBandWujian = 6,
    kZuoxiBandKewai = 7,
};

// The date line of an effective date: "2024年09月02日 起执行".
std::string ZuoxiDateLine(const DateTime& date);

// The heads, the title (school name + "作息时间表") and today's date line.
void ChushiHuaBiao(tagZUOXISHIJIAN_BIAO& page, const std::string& schoolName, const DateTime& today);
// The rows of half-days 1, 2 and 3 in table order; items of any other half-day are left out.
void GengxinBiao(tagZUOXISHIJIAN_BIAO& page, const ZuoxiShijianIndex& table);
// Every rectangle from the page settings (width, height and margins in device pixels)
// and the three row counts, then the font and lines of every text, measured with `m` on
// the device the page is drawn on. The page always holds every row. A text keeps the size
// of its kind (a share of its cell's width) where it fits its cell, or the printable width
// for the title and the date line, and is made smaller where it does not. The text of an
// outlined cell goes onto two lines where one line would hold less than three quarters of
// its size and two lines a larger share of it. Call it again after any text changed.
void RecalcLayout(tagZUOXISHIJIAN_BIAO& page, const COURSEBIAOYEMIAN& settings, const TextMeasurer& m);
// Draws the page as laid out; a part of zero height draws nothing.
void DrawZuoxiShijianBiao(Canvas& canvas, const tagZUOXISHIJIAN_BIAO& page);

// The page settings of the screen: 758 x 1074 pixels with 2 cm margins at the given DPI.
COURSEBIAOYEMIAN ZuoxiScreenSettings(int dpiX, int dpiY);
// The page settings of a printer's printable area: 2 cm margins at the printer's DPI.
COURSEBIAOYEMIAN ZuoxiPrinterSettings(int width, int height, int dpiX, int dpiY);
// Printer settings scaled back to the screen, per axis, each value truncated.
COURSEBIAOYEMIAN ZuoxiScaleSettings(const COURSEBIAOYEMIAN& printer, int screenDpiX, int screenDpiY,
                                    int printerDpiX, int printerDpiY);

// Minutes from start to end with whole days dropped; an end before the start gives a
// negative number. 0 when either value is invalid or null.
int ZuoxiDurationMinutes(const DateTime& start, const DateTime& end);
// "HH:MM", empty for an invalid or null value.
std::string ZuoxiHourMinute(const DateTime& t);
// The value moved by whole minutes (negative: earlier); invalid and null stay as they are.
DateTime ZuoxiShiftMinutes(const DateTime& t, int minutes);
