#include "printing/core/zuoxi_shijian_biao.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/format.h"
#include "platform/text.h"
#include "printing/core/fit_fonts.h"
#include "printing/core/print_math.h"

namespace {

using printmath::Add;
using printmath::T;

constexpr double kHalfSecondDays = 5.787037037037037e-6;
constexpr int kScreenWidth = 758;
constexpr int kScreenHeight = 1074;

const char* const kHeiti = "黑体";
const char* const kFangsong = "仿宋";

// A cell's text shrunk on one line below this share of its size tries two lines.
constexpr double kLeastShare = 0.75;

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

// The font of the page's texts: character width w (an ideograph is two), height 2.5 w.
LogFont ZuoxiFont(const char* face, int w) {
    LogFont lf;
    lf.lfWidth = w;
    lf.lfHeight = T(w * 2.5);
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = 0x20;
    lf.lfFaceName = face;
    return lf;
}

// The size of a text's kind: `factor` of its cell's width.
int KindSize(const Rect& r, double factor) { return std::max(0, T(r.Width() * factor)); }

// The room of a text in its rectangle: a fortieth of the width and of the height stays
// free on each side.
Rect Room(const Rect& r) {
    const int dx = std::max(0, r.Width() / 40);
    const int dy = std::max(0, r.Height() / 40);
    return Rect{Add(r.left, dx), Add(r.top, dy), Add(r.right, -static_cast<std::int64_t>(dx)),
                Add(r.bottom, -static_cast<std::int64_t>(dy))};
}

// The largest size up to `start` at which `lines` lines as high as the font hold `text`
// within `room`; never below 0.
int FitSize(const TextMeasurer& m, const char* face, std::string_view text, const Rect& room, int lines, int start) {
    const int byHeight = T(room.Height() / (2.5 * lines));
    const int fitted = FitSizeToWidth(m, text, room.Width(), std::min(start, byHeight),
                                      [face](int w) { return ZuoxiFont(face, w); });
    return std::max(0, fitted);
}

bool LatinOrDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Marks a line does not end with: opening brackets and quotes.
bool Opening(char32_t c) {
    static constexpr char32_t kMarks[] = {U'(', U'[', U'{', U'（', U'［', U'｛', U'《', U'〈',
                                          U'「', U'『', U'【', U'〔', U'“', U'‘'};
    return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks);
}

// Closing brackets and quotes.
bool ClosingBracket(char32_t c) {
    static constexpr char32_t kMarks[] = {U')', U']', U'}', U'）', U'］', U'｝', U'》',
                                          U'〉', U'」', U'』', U'】', U'〕', U'”', U'’'};
    return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks);
}

// Marks a line does not start with: closing brackets and quotes, stops and commas.
bool Closing(char32_t c) {
    static constexpr char32_t kStops[] = {U',', U'.', U';', U':', U'!', U'?',
                                          U'，', U'。', U'、', U'；', U'：', U'！', U'？'};
    return ClosingBracket(c) || std::find(std::begin(kStops), std::end(kStops), c) != std::end(kStops);
}

// Where a text breaks into two lines: the byte offset of the second line and the width
// of the wider line.
struct LineBreak {
    std::size_t at = 0;  // 0: nowhere
    int width = 0;
};

// The break of `text` into the two lines whose wider one is the narrowest in `lf`, the
// first such on a tie. It breaks where a line may, not inside a number or a Latin word
// nor at a bracket's inner side, and outside brackets; where the text has no such place,
// inside brackets where a line may, else anywhere; nowhere in a text of less than two
// characters.
LineBreak BestBreak(const TextMeasurer& m, std::string_view text, const LogFont& lf) {
    LineBreak best;
    if (text.empty()) return best;
    std::vector<std::size_t> outside;
    std::vector<std::size_t> allowed;
    std::vector<std::size_t> any;
    std::size_t pos = 0;
    char32_t prev = Utf8Next(text, pos);
    std::size_t depth = Opening(prev) ? 1 : 0;  // brackets open before the place
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t next = Utf8Next(text, pos);
        any.push_back(at);
        if (!(LatinOrDigit(prev) && LatinOrDigit(next)) && !Opening(prev) && !Closing(next)) {
            allowed.push_back(at);
            if (depth == 0) outside.push_back(at);
        }
        if (Opening(next))
            ++depth;
        else if (ClosingBracket(next) && depth > 0)
            --depth;
        prev = next;
    }
    for (std::size_t at : !outside.empty() ? outside : !allowed.empty() ? allowed : any) {
        const int w = std::max(m.Measure(lf, text.substr(0, at)).cx, m.Measure(lf, text.substr(at)).cx);
        if (best.at == 0 || w < best.width) best = {at, w};
    }
    return best;
}

// The share of the exact size of a text's kind (`exact`: its cell's width times the
// kind's factor) at which `lines` lines fit `room`, the widest being `cx` wide in `kind`,
// the font of the whole size below it; at most 1. Widths are scaled to the exact size,
// since the screen's whole sizes fall further below it than the printer's.
double FitShare(double exact, const LogFont& kind, int cx, int lines, const Rect& room) {
    double share = 1.0;
    const double width = kind.lfWidth > 0 ? cx * exact / kind.lfWidth : cx;
    if (width > room.Width()) share = std::min(share, room.Width() / width);
    const double height = 2.5 * exact * lines;
    if (height > room.Height()) share = std::min(share, room.Height() / height);
    return share;
}

// `text` in the cell `r`: one line at the size of its kind where it fits, else at the
// size that fits; with `twoLines`, two lines where one would hold less than three
// quarters of that size and two hold a larger share. The choice is made on shares of
// the exact size, so that the preview and the paper choose alike.
ZuoxiDrawnCell FitCell(const TextMeasurer& m, const Rect& r, const std::string& text, const char* face, double factor,
                       bool outlined, TextAlign align, bool twoLines) {
    ZuoxiDrawnCell d;
    d.rct = r;
    d.outlined = outlined;
    d.align = align;
    d.lines.push_back({r, text});
    const double exact = std::max(0.0, r.Width() * factor);
    const int size = KindSize(r, factor);
    const Rect room = Room(r);
    const LogFont kind = ZuoxiFont(face, size);
    const double one = size > 0 ? FitShare(exact, kind, m.Measure(kind, text).cx, 1, room) : 1.0;
    const LineBreak split = twoLines && one < kLeastShare ? BestBreak(m, text, kind) : LineBreak{};
    if (split.at == 0 || FitShare(exact, kind, split.width, 2, room) <= one) {
        d.lf = ZuoxiFont(face, FitSize(m, face, text, room, 1, size));
        return d;
    }
    std::string first = text.substr(0, split.at);
    std::string second = text.substr(split.at);
    d.lf = ZuoxiFont(face, std::min(FitSize(m, face, first, room, 2, size), FitSize(m, face, second, room, 2, size)));
    const int h = d.lf.lfHeight;
    const int mid = Add(r.top, r.Height() / 2);
    d.lines = {{Rect{r.left, Add(mid, -static_cast<std::int64_t>(h)), r.right, mid}, std::move(first)},
               {Rect{r.left, mid, r.right, Add(mid, h)}, std::move(second)}};
    return d;
}

// Texts of an outlined block in strips of it, in one font: the size of its kind, made
// smaller until each fits its strip.
ZuoxiDrawnCell FitStrips(const TextMeasurer& m, const Rect& r, std::vector<ZuoxiTextLine> strips, double factor) {
    ZuoxiDrawnCell d;
    d.rct = r;
    d.outlined = true;
    int size = KindSize(r, factor);
    for (const ZuoxiTextLine& s : strips) size = FitSize(m, kFangsong, s.str, Room(s.rct), 1, size);
    d.lf = ZuoxiFont(kFangsong, size);
    d.lines = std::move(strips);
    return d;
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

// Appends the drawn parts of the page, each fitted with one measurer.
class PageFitter {
public:
    PageFitter(const TextMeasurer& m, std::vector<ZuoxiDrawnCell>& out) : m_(m), out_(out) {}

    // An outlined cell; nothing when it has no height.
    void Cell(const Rect& r, const std::string& text, const char* face, double factor) {
        if (r.Height() > 0) out_.push_back(FitCell(m_, r, text, face, factor, true, TextAlign::Center, true));
    }
    // A 黑体 line without outline, kept on one line.
    void Line(const Rect& r, const std::string& text, double factor, TextAlign align) {
        if (r.Height() > 0) out_.push_back(FitCell(m_, r, text, kHeiti, factor, false, align, false));
    }
    // Each row of a block: its name, its times and its minutes.
    void Rows(const tagZUOXISHIJIAN_BIAO& page, const tagZUOXISHIJIAN_WUBIE& block) {
        const Rect& fenzhong = page.str[kZuoxiHeadFenzhong].rct;
        const Rect& shijian = page.str[kZuoxiHeadShijian].rct;
        for (const tagZUOXISHIJIAN_XIANGMU& row : block.xiangmu) {
            Cell(row.rct, row.str, kFangsong, 0.08);
            const Rect time{shijian.left, row.rct.top, shijian.right, row.rct.bottom};
            Cell(time, ZuoxiHourMinute(row.dt_start) + "－" + ZuoxiHourMinute(row.dt_end), kFangsong, 0.028);
            const Rect minutes{fenzhong.left, row.rct.top, fenzhong.right, row.rct.bottom};
            Cell(minutes, FormatInt(ZuoxiDurationMinutes(row.dt_start, row.dt_end)), kFangsong, 0.08);
        }
    }
    // A two-character block: the first in the upper half, the second in the lower.
    void TwoHalves(const Rect& r, const char* upper, const char* lower) {
        if (r.Height() <= 0) return;
        const int mid = Add(r.top, r.Height() / 2);
        out_.push_back(FitStrips(
            m_, r, {{Rect{r.left, r.top, r.right, mid}, upper}, {Rect{r.left, mid, r.right, r.bottom}, lower}}, 0.1));
    }
    // The evening block: 晚, 自 and 习 in three overlapping strips.
    void Evening(const Rect& r) {
        if (r.Height() <= 0) return;
        const int y = r.top;
        const int z = r.bottom;
        const int h = r.Height();
        const int s = Add(y, T(h / 3.5));
        const int zs = static_cast<int>((static_cast<std::int64_t>(z) - s) / 3);
        out_.push_back(FitStrips(m_, r,
                                 {{Rect{r.left, y, r.right, Add(y, T(h / 3.0))}, "晚"},
                                  {Rect{r.left, s, r.right, Add(z, -static_cast<std::int64_t>(zs))}, "自"},
                                  {Rect{r.left, Add(y, T(2.0 * h / 3.0)), r.right, z}, "习"}},
                                 0.08));
    }

private:
    const TextMeasurer& m_;
    std::vector<ZuoxiDrawnCell>& out_;
};

// The drawn parts of the page in drawing order.
void FitTexts(tagZUOXISHIJIAN_BIAO& page, const TextMeasurer& m) {
    page.drawn.clear();
    PageFitter fit(m, page.drawn);
    fit.Line(page.str[kZuoxiTitle].rct, page.str[kZuoxiTitle].str, 0.025, TextAlign::BottomCenter);
    fit.Line(page.str[kZuoxiDate].rct, page.str[kZuoxiDate].str + "   ", 0.014, TextAlign::BottomRight);

    fit.Cell(page.str[kZuoxiHeadWubie].rct, page.str[kZuoxiHeadWubie].str, kHeiti, 0.1);
    fit.Cell(page.str[kZuoxiHeadXiangmu].rct, page.str[kZuoxiHeadXiangmu].str, kFangsong, 0.1);
    fit.Cell(page.str[kZuoxiHeadFenzhong].rct, page.str[kZuoxiHeadFenzhong].str, kFangsong, 0.1);
    fit.Cell(page.str[kZuoxiHeadShijian].rct, page.str[kZuoxiHeadShijian].str, kFangsong, 0.034);

    fit.TwoHalves(page.wubie[0].rct, "上", "午");
    fit.Rows(page, page.wubie[0]);
    fit.Cell(page.str[kZuoxiBandWujian].rct, "　　午　　间　　休　　息　　", kFangsong, 0.015);
    fit.TwoHalves(page.wubie[1].rct, "下", "午");
    fit.Rows(page, page.wubie[1]);
    fit.Cell(page.str[kZuoxiBandKewai].rct, "　　课　　外　　活　　动　　", kFangsong, 0.015);
    fit.Evening(page.wubie[2].rct);
    fit.Rows(page, page.wubie[2]);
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

void RecalcLayout(tagZUOXISHIJIAN_BIAO& page, const COURSEBIAOYEMIAN& s, const TextMeasurer& m) {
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
    FitTexts(page, m);
}

void DrawZuoxiShijianBiao(Canvas& canvas, const tagZUOXISHIJIAN_BIAO& page) {
    for (const ZuoxiDrawnCell& d : page.drawn) {
        if (d.outlined) canvas.Rectangle(d.rct);
        for (const ZuoxiTextLine& line : d.lines) canvas.Text(line.rct, line.str, d.lf, d.align);
    }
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
