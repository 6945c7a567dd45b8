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

// Cells 0-3 the heads, 4 the title, 5 the date line, 6 and 7 the bands 午间休息 and
// 课外活动; blocks 0-2 the half-days 上午, 下午, 晚上.
struct tagZUOXISHIJIAN_BIAO {
    std::array<tagZUOXISHIJIAN_STR, 8> str;
    std::array<tagZUOXISHIJIAN_WUBIE, 3> wubie;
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
// and the three row counts. The page always holds every row.
void RecalcLayout(tagZUOXISHIJIAN_BIAO& page, const COURSEBIAOYEMIAN& settings);
// Draws the page; a rectangle of zero height draws nothing.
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
