#include "printing/core/zuoxi_shijian_biao.h"

#include <cmath>
#include <cstdint>

#include "platform/format.h"
#include "printing/core/print_math.h"

namespace {

using printmath::Add;
using printmath::T;

constexpr double kHalfSecondDays = 5.787037037037037e-6;
constexpr int kScreenWidth = 758;
constexpr int kScreenHeight = 1074;

const char* const kHeiti = "黑体";
const char* const kFangsong = "仿宋";

// The automation-date value as a point on a linear day count: below day 0 the fraction
// counts forward from the negative day.
double LinearDays(double v) {
    const double ip = std::trunc(v);
    return ip + std::fabs(v - ip);
}

double FromLinearDays(double p) {
    const double day = std::floor(p);
    const double f = p - day;
    return day >= 0 ? day + f : day - f;
}

LogFont ZuoxiFont(const char* face, const Rect& r, double factor) {
    LogFont lf;
    lf.lfWidth = T(r.Width() * factor);
    lf.lfHeight = T(lf.lfWidth * 2.5);
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = 0x20;
    lf.lfFaceName = face;
    return lf;
}

// An outlined cell with its text centred; nothing when the cell has no height.
void Cell(Canvas& canvas, const Rect& r, const std::string& text, const char* face, double factor) {
    if (r.Height() <= 0) return;
    canvas.Rectangle(r);
    canvas.Text(r, text, ZuoxiFont(face, r, factor), TextAlign::Center);
}

// The rows of one block from `top`, each `u` high; returns the block's bottom.
int LayBlock(tagZUOXISHIJIAN_WUBIE& block, int left, int c, int top, int u) {
    int y = top;
    for (tagZUOXISHIJIAN_XIANGMU& row : block.xiangmu) {
        const int bottom = Add(y, u);
        row.rct = Rect{Add(left, c), y, Add(left, 2LL * c), bottom};
        y = bottom;
    }
    block.rct = Rect{left, top, Add(left, c), y};
    return y;
}

void DrawRows(Canvas& canvas, const tagZUOXISHIJIAN_BIAO& page, const tagZUOXISHIJIAN_WUBIE& block) {
    const Rect& fenzhong = page.str[kZuoxiHeadFenzhong].rct;
    const Rect& shijian = page.str[kZuoxiHeadShijian].rct;
    for (const tagZUOXISHIJIAN_XIANGMU& row : block.xiangmu) {
        Cell(canvas, row.rct, row.str, kFangsong, 0.08);
        const Rect time{shijian.left, row.rct.top, shijian.right, row.rct.bottom};
        Cell(canvas, time, ZuoxiHourMinute(row.dt_start) + "－" + ZuoxiHourMinute(row.dt_end), kFangsong, 0.028);
        const Rect minutes{fenzhong.left, row.rct.top, fenzhong.right, row.rct.bottom};
        Cell(canvas, minutes, FormatInt(ZuoxiDurationMinutes(row.dt_start, row.dt_end)), kFangsong, 0.08);
    }
}

// A two-character block: the first in the upper half, the second in the lower.
void DrawTwoHalves(Canvas& canvas, const Rect& r, const char* upper, const char* lower) {
    if (r.Height() <= 0) return;
    canvas.Rectangle(r);
    const LogFont lf = ZuoxiFont(kFangsong, r, 0.1);
    const int mid = Add(r.top, r.Height() / 2);
    canvas.Text(Rect{r.left, r.top, r.right, mid}, upper, lf, TextAlign::Center);
    canvas.Text(Rect{r.left, mid, r.right, r.bottom}, lower, lf, TextAlign::Center);
}

void DrawEvening(Canvas& canvas, const Rect& r) {
    if (r.Height() <= 0) return;
    canvas.Rectangle(r);
    const LogFont lf = ZuoxiFont(kFangsong, r, 0.08);
    const int y = r.top;
    const int z = r.bottom;
    const int h = r.Height();
    canvas.Text(Rect{r.left, y, r.right, Add(y, T(h / 3.0))}, "晚", lf, TextAlign::Center);
    const int s = Add(y, T(h / 3.5));
    const int zs = static_cast<int>((static_cast<std::int64_t>(z) - s) / 3);
    canvas.Text(Rect{r.left, s, r.right, Add(z, -static_cast<std::int64_t>(zs))}, "自", lf, TextAlign::Center);
    canvas.Text(Rect{r.left, Add(y, T(2.0 * h / 3.0)), r.right, z}, "习", lf, TextAlign::Center);
}

}  // namespace

std::string ZuoxiDateLine(const DateTime& date) { return date.Format("%Y年%m月%d日 起执行"); }

void ChushiHuaBiao(tagZUOXISHIJIAN_BIAO& page, const std::string& schoolName, const DateTime& today) {
    page.str[kZuoxiHeadWubie].str = "午　别";
    page.str[kZuoxiHeadXiangmu].str = "项　目";
    page.str[kZuoxiHeadFenzhong].str = "分　钟";
    page.str[kZuoxiHeadShijian].str = "起 止 时 间";
    page.str[kZuoxiTitle].str = schoolName + "作息时间表";
    page.str[kZuoxiDate].str = ZuoxiDateLine(today);
}

void GengxinBiao(tagZUOXISHIJIAN_BIAO& page, const ZuoxiShijianIndex& table) {
    for (tagZUOXISHIJIAN_WUBIE& block : page.wubie) block.xiangmu.clear();
    for (int i = 0; i < table.GetCount(); ++i) {
        const jgZuoxiShijian item = table.GetAt(i);
        if (item.wubie < 1 || item.wubie > 3) continue;
        page.wubie[static_cast<std::size_t>(item.wubie - 1)].xiangmu.push_back(
            {item.xiangmu, Rect{}, item.dt_start, item.dt_end});
    }
}

void RecalcLayout(tagZUOXISHIJIAN_BIAO& page, const COURSEBIAOYEMIAN& s) {
    const double W = static_cast<double>(s.width) - s.left - s.right;
    const double H = static_cast<double>(s.height) - s.top - s.bottom;
    const std::size_t n1 = page.wubie[0].xiangmu.size();
    const std::size_t n2 = page.wubie[1].xiangmu.size();
    const std::size_t n3 = page.wubie[2].xiangmu.size();
    const double U = static_cast<double>(n1 + n2 + n3) + 3.5 + (n2 > 0 ? 1.5 : 0.0) + (n3 > 0 ? 1.5 : 0.0);
    const double r = H / U;
    const int t = T(1.5 * r);
    const int u = T(r);
    const int c = T(W / 6.0);
    const int X = Add(Add(s.left, 3LL * c), T(3.0 * (W / 6.0)));
    const int L = s.left;
    const int right = Add(s.width, -static_cast<std::int64_t>(s.right));

    page.str[kZuoxiTitle].rct = Rect{L, s.top, right, Add(s.top, t)};
    const int dateTop = page.str[kZuoxiTitle].rct.bottom;
    page.str[kZuoxiDate].rct = Rect{L, dateTop, right, Add(dateTop, u)};
    const int y0 = page.str[kZuoxiDate].rct.bottom;
    const int y1 = Add(y0, u);
    page.str[kZuoxiHeadWubie].rct = Rect{L, y0, Add(L, c), y1};
    page.str[kZuoxiHeadXiangmu].rct = Rect{Add(L, c), y0, Add(L, 2LL * c), y1};
    page.str[kZuoxiHeadFenzhong].rct = Rect{Add(L, 2LL * c), y0, Add(L, 3LL * c), y1};
    page.str[kZuoxiHeadShijian].rct = Rect{Add(L, 3LL * c), y0, X, y1};

    const int b0 = LayBlock(page.wubie[0], L, c, y1, u);
    page.str[kZuoxiBandWujian].rct = Rect{L, b0, X, n2 > 0 ? Add(b0, t) : b0};
    const int b1 = LayBlock(page.wubie[1], L, c, page.str[kZuoxiBandWujian].rct.bottom, u);
    page.str[kZuoxiBandKewai].rct = Rect{L, b1, X, n3 > 0 ? Add(b1, t) : b1};
    LayBlock(page.wubie[2], L, c, page.str[kZuoxiBandKewai].rct.bottom, u);
}

void DrawZuoxiShijianBiao(Canvas& canvas, const tagZUOXISHIJIAN_BIAO& page) {
    const tagZUOXISHIJIAN_STR& title = page.str[kZuoxiTitle];
    if (title.rct.Height() > 0)
        canvas.Text(title.rct, title.str, ZuoxiFont(kHeiti, title.rct, 0.025), TextAlign::BottomCenter);
    const tagZUOXISHIJIAN_STR& date = page.str[kZuoxiDate];
    if (date.rct.Height() > 0)
        canvas.Text(date.rct, date.str + "   ", ZuoxiFont(kHeiti, date.rct, 0.014), TextAlign::BottomRight);

    Cell(canvas, page.str[kZuoxiHeadWubie].rct, page.str[kZuoxiHeadWubie].str, kHeiti, 0.1);
    Cell(canvas, page.str[kZuoxiHeadXiangmu].rct, page.str[kZuoxiHeadXiangmu].str, kFangsong, 0.1);
    Cell(canvas, page.str[kZuoxiHeadFenzhong].rct, page.str[kZuoxiHeadFenzhong].str, kFangsong, 0.1);
    Cell(canvas, page.str[kZuoxiHeadShijian].rct, page.str[kZuoxiHeadShijian].str, kFangsong, 0.034);

    DrawTwoHalves(canvas, page.wubie[0].rct, "上", "午");
    DrawRows(canvas, page, page.wubie[0]);
    Cell(canvas, page.str[kZuoxiBandWujian].rct, "　　午　　间　　休　　息　　", kFangsong, 0.015);
    DrawTwoHalves(canvas, page.wubie[1].rct, "下", "午");
    DrawRows(canvas, page, page.wubie[1]);
    Cell(canvas, page.str[kZuoxiBandKewai].rct, "　　课　　外　　活　　动　　", kFangsong, 0.015);
    DrawEvening(canvas, page.wubie[2].rct);
    DrawRows(canvas, page, page.wubie[2]);
}

COURSEBIAOYEMIAN ZuoxiScreenSettings(int dpiX, int dpiY) {
    COURSEBIAOYEMIAN y;
    y.width = kScreenWidth;
    y.height = kScreenHeight;
    y.top = y.bottom = T(dpiY / 2.54 * 2);
    y.left = y.right = T(dpiX / 2.54 * 2);
    return y;
}

COURSEBIAOYEMIAN ZuoxiPrinterSettings(int width, int height, int dpiX, int dpiY) {
    COURSEBIAOYEMIAN y = ZuoxiScreenSettings(dpiX, dpiY);
    y.width = width;
    y.height = height;
    return y;
}

COURSEBIAOYEMIAN ZuoxiScaleSettings(const COURSEBIAOYEMIAN& p, int screenDpiX, int screenDpiY, int printerDpiX,
                                    int printerDpiY) {
    const double rx = printerDpiX > 0 ? static_cast<double>(screenDpiX) / printerDpiX : 1.0;
    const double ry = printerDpiY > 0 ? static_cast<double>(screenDpiY) / printerDpiY : 1.0;
    COURSEBIAOYEMIAN y = p;
    y.width = T(p.width * rx);
    y.left = T(p.left * rx);
    y.right = T(p.right * rx);
    y.height = T(p.height * ry);
    y.top = T(p.top * ry);
    y.bottom = T(p.bottom * ry);
    return y;
}

int ZuoxiDurationMinutes(const DateTime& start, const DateTime& end) {
    if (!start.IsValid() || !end.IsValid()) return 0;
    double span = LinearDays(end.GetDays()) - LinearDays(start.GetDays());
    if (span > 0)
        span += kHalfSecondDays;
    else if (span < 0)
        span -= kHalfSecondDays;
    const double hours = std::fmod(std::trunc(span * 24.0), 24.0);
    const double minutes = std::fmod(std::trunc(span * 1440.0), 60.0);
    return static_cast<int>(hours) * 60 + static_cast<int>(minutes);
}

std::string ZuoxiHourMinute(const DateTime& t) { return t.IsValid() ? t.Format("%H:%M") : std::string(); }

DateTime ZuoxiShiftMinutes(const DateTime& t, int minutes) {
    if (!t.IsValid()) return t;
    return DateTime::FromDays(FromLinearDays(LinearDays(t.GetDays()) + minutes / 1440.0));
}
