#include "controls/control_geometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <QFont>
#include <QFontMetrics>

#include "platform/format.h"

namespace qor {

namespace {

int LightenChannel(int ch, double factor) {
    return std::min(255, ch + static_cast<int>(ch * factor));
}

}  // namespace

COLORREF Lighten(COLORREF c, double factor) {
    return RGB(LightenChannel(GetRValue(c), factor), LightenChannel(GetGValue(c), factor),
               LightenChannel(GetBValue(c), factor));
}

int BackgroundSplit(int bottom) { return bottom / 3; }

int ButtonSplit(int top, int bottom) { return static_cast<int>((bottom - top) / 2.5); }

ScrollSteps StepsForCanvas(QSize total) {
    const int w = std::max(0, total.width());
    const int h = std::max(0, total.height());
    ScrollSteps s;
    s.page = QSize(w / 10, h / 10);
    s.line = QSize(s.page.width() / 10, s.page.height() / 10);
    return s;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    std::int64_t q = p / c;
    const std::int64_t r = p % c;
    // Round half away from zero.
    if (r != 0 && 2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<std::int64_t>(c) : c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

int WheelDisplacement(int delta, int line, int page) {
    const int lines = MulDiv(-delta, 10, 120);
    if (lines == -1) return delta > 0 ? -page : page;
    const int d = lines * line;
    return d > page ? page : d;
}

QStringList SplitTipText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList pieces = t.split(QLatin1Char('\n'));
    if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
    return pieces;
}

TipLayout LayoutTip(const std::vector<QSize>& pieces, int margin) {
    TipLayout l;
    int widest = 0;
    int top = margin;
    for (const QSize& p : pieces) {
        widest = std::max(widest, p.width());
        l.lines.emplace_back(5, top, p.width(), p.height());
        top += p.height() + margin;
    }
    l.width = widest + 20;
    // Every line takes its spacing, so the last one stays inside the body.
    l.height = top;
    if (pieces.empty()) l.height = 2 * margin;
    return l;
}

QPoint FitToScreen(QPoint wanted, QSize size, QSize screen) {
    int left = wanted.x();
    int top = wanted.y();
    if (left + size.width() > screen.width()) left = screen.width() - size.width();
    if (top + size.height() > screen.height()) top = screen.height() - size.height();
    return {left, top};
}

bool IsSpinNumber(const QString& text) {
    bool point = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'))) continue;
        if (i > 0 && c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

std::optional<double> SpinStep(const QString& buddyText, double minimum, double maximum,
                               double step, int d) {
    if (d == 0) return std::nullopt;
    const bool up = maximum > minimum ? d < 0 : d > 0;
    if (!IsSpinNumber(buddyText)) return ClampSpinValue(minimum, minimum, maximum);
    double number = 0.0;
    if (!ParseDoublePrefix(buddyText.toStdString(), number)) number = 0.0;
    double v;
    if (up) {
        v = number + step;
        if (v < minimum)
            v = minimum;
        else if (v > maximum)
            v = maximum;
    } else {
        v = number - step;
        if (v > maximum)
            v = maximum;
        else if (v < minimum)
            v = minimum;
    }
    return ClampSpinValue(v, minimum, maximum);
}

double ClampSpinValue(double v, double minimum, double maximum) {
    if (v > maximum) v = maximum;
    if (v < minimum) v = minimum;
    return v;
}

QString FormatSpinValue(double v) { return QString::fromStdString(FormatFixed(v, 2)); }

RadioGeometry RadioLayout(QSize client) {
    const int w = client.width();
    const int h = client.height();
    RadioGeometry g;
    QRect band;
    if (h < 16) {
        g.circle = QRect(h / 2, 0, h, h);
        band = QRect(h / 2, 0, w - h / 2, h);
    } else {
        // Circle and text centred down the client, as the check box centres its own.
        g.circle = QRect(0, (h - 15) / 2, 15, 15);
        band = QRect(0, 0, w, h);
    }
    g.text = band.translated(20, 0);
    int inset = g.circle.width() / 4;
    if (inset <= 1) inset = 2;
    g.dot = g.circle.adjusted(inset, inset, -inset, -inset);
    return g;
}

QRect CheckBoxTextBand(QSize client) { return QRect(20, 0, client.width() - 20, client.height()); }

QRect ButtonTextBand(QSize client) { return QRect(QPoint(0, 0), client).adjusted(5, 5, -5, -5); }

int CaptionWidth(int titleAdvance, int lineHeight) { return titleAdvance + 4 * (lineHeight + 8) + 16; }

int CentredLineHeight(int lineHeight, int ascent, int inkTop, int inkBottom) {
    // With the band 2k px taller than the line, the baseline sits k px lower: both ink
    // rows are inside once k reaches the larger of the two shortfalls, so the least
    // height lies at or below that bound.
    const long long k = std::max({0LL, -(static_cast<long long>(ascent) + inkTop),
                                  static_cast<long long>(ascent) + inkBottom + 1 - lineHeight});
    const long long most = std::max(1LL, lineHeight + 2 * k);
    for (long long h = 1; h < most; ++h) {
        const long long baseline = (h - lineHeight) / 2 + ascent;
        if (baseline + inkTop >= 0 && baseline + inkBottom <= h - 1) return static_cast<int>(h);
    }
    return static_cast<int>(std::min<long long>(most, INT_MAX));
}

int TextBandHeight(const QFontMetrics& fm, const QString& text) {
    const QRect ink = fm.tightBoundingRect(text.isEmpty() ? QStringLiteral("国") : text);
    return CentredLineHeight(fm.height(), fm.ascent(), ink.top(), ink.bottom());
}

QSize ButtonSizeForText(int advance, int bandHeight) { return {advance + 2 * (5 + 4), bandHeight + 2 * 5}; }

QRect GrowToFit(QRect placed, QSize need) {
    QRect r = placed;
    if (need.width() > r.width()) r.setWidth(need.width());
    if (need.height() > r.height()) {
        const int more = need.height() - r.height();
        r.setTop(r.top() - more / 2);
        r.setHeight(need.height());
    }
    return r;
}

std::vector<QRect> FlowRow(const std::vector<QRect>& placed, const std::vector<QSize>& need, int gap) {
    std::vector<QRect> out;
    int shift = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        QRect r = GrowToFit(placed[i], i < need.size() ? need[i] : QSize()).translated(shift, 0);
        if (i > 0) {
            const int least = out.back().right() + 1 + gap;
            if (r.left() < least) {
                shift += least - r.left();
                r.moveLeft(least);
            }
        }
        out.push_back(r);
    }
    return out;
}

QRect FollowContents(QRect frame, const std::vector<QRect>& before, const std::vector<QRect>& after) {
    if (before.empty() || after.size() != before.size()) return frame;
    int oldRight = before.front().right(), newRight = after.front().right();
    for (const QRect& r : before) oldRight = std::max(oldRight, r.right());
    for (const QRect& r : after) newRight = std::max(newRight, r.right());
    QRect out = frame.translated(after.front().left() - before.front().left(), 0);
    out.setRight(std::max(out.right(), newRight + frame.right() - oldRight));
    return out;
}

namespace {

// Area of `r` under the rectangles, each counted on its own.
long long AreaUnder(const QRect& r, const std::vector<QRect>& rects) {
    long long area = 0;
    for (const QRect& t : rects) {
        const QRect part = r.intersected(t);
        if (!part.isEmpty()) area += static_cast<long long>(part.width()) * part.height();
    }
    return area;
}

// Where a floating window `length` long may start along one axis of a screen running from
// `first` to `last`: where it would, at either screen edge, and `gap` before or after each
// span of `near` and of `others` (at most a few dozen of the latter, evenly chosen, so that a
// window of many controls keeps the search short); each moved onto the screen, none twice.
std::vector<int> FloatingStops(int wanted, int length, int first, int last, int gap,
                               const std::vector<std::pair<int, int>>& near,
                               const std::vector<std::pair<int, int>>& others) {
    const int most = std::max(first, last + 1 - length);
    const auto onScreen = [&](int v) { return std::clamp(v, first, most); };
    const auto beside = [&](const std::vector<std::pair<int, int>>& spans) {
        std::vector<int> out;
        for (const auto& [from, to] : spans) {
            out.push_back(onScreen(from - gap - length));
            out.push_back(onScreen(to + 1 + gap));
        }
        return out;
    };
    std::vector<int> candidates = {onScreen(wanted), first, most};
    for (int v : beside(near)) candidates.push_back(v);
    std::vector<int> rest = beside(others);
    std::sort(rest.begin(), rest.end());
    rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
    constexpr std::size_t kMostStops = 48;
    const std::size_t step = rest.size() / kMostStops + 1;
    for (std::size_t i = 0; i < rest.size(); i += step) candidates.push_back(rest[i]);
    std::vector<int> stops;
    for (int v : candidates)
        if (std::find(stops.begin(), stops.end(), v) == stops.end()) stops.push_back(v);
    return stops;
}

}  // namespace

QPoint PlaceFloating(QRect wanted, QRect served, const std::vector<QRect>& controls, const std::vector<QRect>& taken,
                     QRect screen, int gap) {
    std::vector<std::pair<int, int>> nearX = {{served.left(), served.right()}};
    std::vector<std::pair<int, int>> nearY = {{served.top(), served.bottom()}};
    for (const QRect& t : taken) {
        nearX.emplace_back(t.left(), t.right());
        nearY.emplace_back(t.top(), t.bottom());
    }
    std::vector<std::pair<int, int>> controlX, controlY;
    for (const QRect& c : controls) {
        controlX.emplace_back(c.left(), c.right());
        controlY.emplace_back(c.top(), c.bottom());
    }
    const std::vector<int> xs =
        FloatingStops(wanted.left(), wanted.width(), screen.left(), screen.right(), gap, nearX, controlX);
    const std::vector<int> ys =
        FloatingStops(wanted.top(), wanted.height(), screen.top(), screen.bottom(), gap, nearY, controlY);
    const auto at = [&](int x, int y) { return QRect(QPoint(x, y), wanted.size()); };
    const QRect onScreen = at(xs.front(), ys.front());
    if (AreaUnder(onScreen, controls) == 0 && AreaUnder(onScreen, taken) == 0) return onScreen.topLeft();

    const std::vector<QRect> servedOnly = {served};
    using Cost = std::tuple<long long, long long, long long, long long>;
    std::optional<Cost> best;
    QPoint place = onScreen.topLeft();
    for (int y : ys)
        for (int x : xs) {
            const QRect r = at(x, y);
            const Cost cost{AreaUnder(r, taken), AreaUnder(r, controls), AreaUnder(r, servedOnly),
                            std::abs(static_cast<long long>(x) - wanted.left()) +
                                std::abs(static_cast<long long>(y) - wanted.top())};
            if (!best || cost < *best) {
                best = cost;
                place = r.topLeft();
            }
        }
    return place;
}

QSize RadioSizeForText(int advance, int lineHeight, int ascent, int inkTop, int inkBottom) {
    const int h = std::max(16, CentredLineHeight(lineHeight, ascent, inkTop, inkBottom));
    return {RadioLayout(QSize(advance, h)).text.left() + advance, h};
}

bool EntryShowsWhole(int entry, int room) { return entry + 2 * kListEntryMargin <= room; }

int ListWidthFor(int entry, int scrollBar, int frame) { return entry + 2 * kListEntryMargin + scrollBar + 2 * frame; }

int NameEntryWidth(int decoration, int text, int most) { return decoration + std::min(text, most); }

int NameListWidth(int placed, int entry, int scrollBar, int frame) {
    return std::max(placed, ListWidthFor(entry, scrollBar, frame));
}

std::vector<QRect> WidenRow(const std::vector<QRect>& placed, const std::vector<int>& widths) {
    std::vector<QRect> out;
    int shift = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        QRect r = placed[i].translated(shift, 0);
        if (i < widths.size() && widths[i] > r.width()) {
            shift += widths[i] - r.width();
            r.setWidth(widths[i]);
        }
        out.push_back(r);
    }
    return out;
}

int ListRowHeight(int b) { return b + 2 * (1 + static_cast<int>(b * 0.2)); }

QRect DluToPixels(QRect dlu, const QFont& font) {
    const QFontMetrics fm(font);
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int baseX = (letters / 26 + 1) / 2;
    const int baseY = fm.height();
    return QRect(MulDiv(dlu.x(), baseX, 4), MulDiv(dlu.y(), baseY, 8), MulDiv(dlu.width(), baseX, 4),
                 MulDiv(dlu.height(), baseY, 8));
}

}  // namespace qor
