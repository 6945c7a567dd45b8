#include "controls/control_geometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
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

QRect TitleStripFrame(QPoint corner, int titleAdvance, int lineHeight, QMargins frame, QRect screen) {
    const int bar = std::max(0, lineHeight) + 8;
    const QSize strip(std::max(0, titleAdvance) + bar + 16, bar);
    const QSize framed = strip.grownBy(frame);
    return KeepOnScreen(QRect(corner, framed), screen);
}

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

long long Area(const QRect& r) { return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height(); }

// Area of `r` under the rectangles, each counted on its own.
long long AreaUnder(const QRect& r, const std::vector<QRect>& rects) {
    long long area = 0;
    for (const QRect& t : rects) area += Area(r.intersected(t));
    return area;
}

int CountUnder(const QRect& r, const std::vector<QRect>& rects) {
    return static_cast<int>(std::count_if(rects.begin(), rects.end(), [&](const QRect& t) { return r.intersects(t); }));
}

using Spans = std::vector<std::pair<int, int>>;

// The values sorted, without repeats, and at most a few dozen of them, evenly chosen, so that
// a window of many controls keeps the search short.
std::vector<int> Thinned(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    constexpr std::size_t kMostStops = 48;
    const std::size_t step = values.size() / kMostStops + 1;
    std::vector<int> out;
    for (std::size_t i = 0; i < values.size(); i += step) out.push_back(values[i]);
    return out;
}

void AddOnce(std::vector<int>& to, int v) {
    if (std::find(to.begin(), to.end(), v) == to.end()) to.push_back(v);
}

// Where a floating window `length` long may start along one axis of a screen running from
// `first` to `last`: where it would, at either screen edge, and `gap` before or after each
// span of `near` and of each group of `others` (Thinned); each moved onto the screen, none
// twice.
std::vector<int> FloatingStops(int wanted, int length, int first, int last, int gap, const Spans& near,
                               const std::vector<Spans>& others) {
    const int most = std::max(first, last + 1 - length);
    const auto onScreen = [&](int v) { return std::clamp(v, first, most); };
    const auto beside = [&](const Spans& spans) {
        std::vector<int> out;
        for (const auto& [from, to] : spans) {
            out.push_back(onScreen(from - gap - length));
            out.push_back(onScreen(to + 1 + gap));
        }
        return out;
    };
    std::vector<int> candidates = {onScreen(wanted), first, most};
    for (int v : beside(near)) candidates.push_back(v);
    for (const Spans& group : others)
        for (int v : Thinned(beside(group))) candidates.push_back(v);
    std::vector<int> stops;
    for (int v : candidates) AddOnce(stops, v);
    return stops;
}

// The edges along one axis from which a window made smaller reaches forwards (`starts`, its
// first pixel) or backwards (`ends`, one past its last pixel): where it would open, the screen
// edges and `gap` after or before each span of `near` and of each group of `others`
// (Thinned), all on the screen.
struct FloatingEdges {
    std::vector<int> starts, ends;
};
FloatingEdges EdgesFor(int wanted, int wantedEnd, int first, int last, int gap, const Spans& near,
                       const std::vector<Spans>& others) {
    FloatingEdges edges;
    const auto add = [&](std::vector<int>& to, int v) {
        if (v >= first && v <= last + 1) AddOnce(to, v);
    };
    for (int v : {first, wanted}) add(edges.starts, v);
    for (int v : {last + 1, wantedEnd}) add(edges.ends, v);
    std::vector<Spans> groups = {near};
    groups.insert(groups.end(), others.begin(), others.end());
    for (const Spans& group : groups) {
        std::vector<int> after, before;
        for (const auto& [from, to] : group) {
            after.push_back(to + 1 + gap);
            before.push_back(from - gap);
        }
        for (int v : Thinned(after)) add(edges.starts, v);
        for (int v : Thinned(before)) add(edges.ends, v);
    }
    return edges;
}

void AddSpans(const std::vector<QRect>& rects, Spans& xs, Spans& ys) {
    for (const QRect& r : rects) {
        xs.emplace_back(r.left(), r.right());
        ys.emplace_back(r.top(), r.bottom());
    }
}

}  // namespace

std::optional<QRect> LargestClearFrom(QPoint corner, bool right, bool down, QSize size, QSize least, const QRect& screen,
                                      const std::vector<QRect>& obstacles, int gap) {
    const int most = std::min(size.width(), right ? screen.right() + 1 - corner.x() : corner.x() - screen.left());
    const int tallest = std::min(size.height(), down ? screen.bottom() + 1 - corner.y() : corner.y() - screen.top());
    if (most < least.width() || tallest < least.height()) return std::nullopt;
    // Each obstacle within reach, grown by the gap, as the distances from the corner at which
    // it begins across and down: a rectangle leaves it clear by a width or a height up to them.
    std::vector<std::pair<int, int>> limits;
    for (const QRect& o : obstacles) {
        const int a = o.left() - gap, b = o.right() + 1 + gap, c = o.top() - gap, d = o.bottom() + 1 + gap;
        const int across = right ? a - corner.x() : corner.x() - b;
        const int acrossEnd = right ? b - corner.x() : corner.x() - a;
        const int downFrom = down ? c - corner.y() : corner.y() - d;
        const int downEnd = down ? d - corner.y() : corner.y() - c;
        if (acrossEnd > 0 && downEnd > 0 && across < most && downFrom < tallest) limits.emplace_back(across, downFrom);
    }
    std::sort(limits.begin(), limits.end());
    // The widths worth trying: the widest, and each that ends where an obstacle begins; the
    // height at each is the lowest that the obstacles begun before it allow.
    std::vector<int> widths = {most};
    for (const auto& l : limits)
        if (l.first >= least.width() && l.first < most) widths.push_back(l.first);
    std::sort(widths.begin(), widths.end());
    std::size_t next = 0;
    int height = tallest;
    long long bestArea = 0;
    QSize best;
    for (int w : widths) {
        for (; next < limits.size() && limits[next].first < w; ++next) height = std::min(height, limits[next].second);
        if (height < least.height()) break;
        if (static_cast<long long>(w) * height > bestArea) {
            bestArea = static_cast<long long>(w) * height;
            best = QSize(w, height);
        }
    }
    if (bestArea == 0) return std::nullopt;
    return QRect(QPoint(right ? corner.x() : corner.x() - best.width(), down ? corner.y() : corner.y() - best.height()),
                 best);
}

QRect KeepOnScreen(QRect frame, QRect screen) {
    const QSize size = frame.size().boundedTo(screen.size());
    const int x = std::clamp(frame.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    const int y = std::clamp(frame.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

QRect PlaceFloating(QRect wanted, const FloatingScene& scene, int gap, QSize least, QSize smallest) {
    const QRect& screen = scene.screen;
    const QSize size = wanted.size().boundedTo(screen.size());
    least = least.isEmpty() ? size : least.boundedTo(size).expandedTo(QSize(1, 1));
    smallest = smallest.isEmpty() ? least : smallest.boundedTo(least).expandedTo(QSize(1, 1));
    const QRect onScreen = KeepOnScreen(wanted, screen);
    const auto coversNothing = [&](const QRect& r) {
        for (const std::vector<QRect>* rects : {&scene.keepClear, &scene.behind, &scene.taken, &scene.servedGrids,
                                                &scene.servedCells, &scene.servedLists, &scene.lists,
                                                &scene.filledCells, &scene.emptyCells})
            if (AreaUnder(r, *rects) > 0) return false;
        return true;
    };
    if (coversNothing(onScreen)) return onScreen;

    // Beside the served window and the other floating windows, always; beside what must stay
    // in sight, the list boxes, the grids and tables of the served window and the cells where
    // they give room, the filled cells of those grids apart from the other cells, so that the
    // places between them are all tried.
    Spans nearX, nearY;
    std::vector<Spans> othersX(6), othersY(6);
    AddSpans({scene.served}, nearX, nearY);
    AddSpans(scene.taken, nearX, nearY);
    AddSpans(scene.keepClear, othersX[0], othersY[0]);
    AddSpans(scene.behind, othersX[1], othersY[1]);
    AddSpans(scene.lists, othersX[2], othersY[2]);
    AddSpans(scene.servedLists, othersX[2], othersY[2]);
    AddSpans(scene.servedGrids, othersX[3], othersY[3]);
    AddSpans(scene.filledCells, othersX[4], othersY[4]);
    AddSpans(scene.emptyCells, othersX[4], othersY[4]);
    AddSpans(scene.servedCells, othersX[5], othersY[5]);

    // Against a screen edge or `gap` px beside the served window or another floating window,
    // side by side: so it leaves the room beside it whole for the next one.
    std::vector<int> walls = {screen.left(), screen.right() + 1, scene.served.left() - gap, scene.served.right() + 1 + gap};
    for (const QRect& t : scene.taken) {
        walls.push_back(t.left() - gap);
        walls.push_back(t.right() + 1 + gap);
    }
    const auto loose = [&](const QRect& r) -> long long {
        const bool against = std::any_of(walls.begin(), walls.end(), [&](int w) { return r.left() == w || r.right() + 1 == w; });
        return against ? 0 : 1;
    };
    const long long wholeArea = Area(QRect(QPoint(0, 0), size));
    // The rules, the weightiest first; a place is measured only as far as it can still beat
    // the best one. Where the best place at the size it asked is clear of every rule that keeps
    // its size, it keeps that size; otherwise it is tried smaller.
    using Measure = std::function<long long(const QRect&)>;
    struct Rule {
        bool keepsSize;
        Measure cost;
    };
    constexpr bool kKeepsSize = true;
    const auto count = [](const std::vector<QRect>& rects) -> Measure {
        return [&rects](const QRect& r) -> long long { return CountUnder(r, rects); };
    };
    const auto any = [](const std::vector<QRect>& rects) -> Measure {
        return [&rects](const QRect& r) -> long long { return CountUnder(r, rects) > 0; };
    };
    const auto area = [](const std::vector<QRect>& rects) -> Measure {
        return [&rects](const QRect& r) { return AreaUnder(r, rects); };
    };
    const std::vector<Rule> rules = {
        {kKeepsSize, area(scene.keepClear)},    // what must stay in sight
        {kKeepsSize, area(scene.taken)},        // the other floating windows
        {kKeepsSize, any(scene.servedGrids)},   // the grids served
        {kKeepsSize, count(scene.servedCells)}, // the fewest of their cells
        {kKeepsSize, area(scene.servedCells)},  // the least of them
        {kKeepsSize, any(scene.servedLists)},   // the lists served
        {false, [&](const QRect& r) -> long long { return std::max(0, least.width() - r.width()); }},    // no narrower
        {false, [&](const QRect& r) -> long long { return std::max(0, least.height() - r.height()); }},  // no lower
        {kKeepsSize, area(scene.behind)},       // what the windows behind keep
        {false, [&](const QRect& r) { return wholeArea - Area(r); }},  // as large as it asked
        {false, [&](const QRect& r) -> long long { return r.intersects(scene.served); }},  // off the served window
        {false, any(scene.lists)},              // off the list boxes
        {false, count(scene.filledCells)},      // the fewest filled cells
        {false, loose},                         // side by side
        {false, area(scene.filledCells)},       // the least filled area
        {false, area(scene.emptyCells)},        // then the least empty
        {false, [&](const QRect& r) {           // the nearest
             return std::abs(static_cast<long long>(r.left()) - wanted.left()) +
                    std::abs(static_cast<long long>(r.top()) - wanted.top());
         }}};
    std::vector<long long> best;
    QRect place = onScreen;
    const auto consider = [&](const QRect& r) {
        std::vector<long long> cost;
        for (const Rule& rule : rules) {
            cost.push_back(rule.cost(r));
            const std::size_t i = cost.size() - 1;
            if (!best.empty() && cost[i] != best[i]) break;
        }
        // Better where it first differs; a tie keeps the place found first.
        if (best.empty() || cost.back() < best[cost.size() - 1]) {
            for (std::size_t i = cost.size(); i < rules.size(); ++i) cost.push_back(rules[i].cost(r));
            best = std::move(cost);
            place = r;
        }
    };
    // Each size at the places beside what the scene holds.
    const auto placesOf = [&](QSize s) {
        const std::vector<int> xs =
            FloatingStops(wanted.left(), s.width(), screen.left(), screen.right(), gap, nearX, othersX);
        const std::vector<int> ys =
            FloatingStops(wanted.top(), s.height(), screen.top(), screen.bottom(), gap, nearY, othersY);
        for (int y : ys)
            for (int x : xs) consider(QRect(QPoint(x, y), s));
    };
    placesOf(size);
    // Clear of what must stay in sight, of the other windows, of the grids and lists served and
    // of what the windows behind keep in sight, it keeps its size.
    bool keepsSize = true;
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].keepsSize && best[i] != 0) keepsSize = false;
    if (smallest == size || keepsSize) return place;

    // The least sizes it is made down to: its least, then, where it may be smaller, as wide but
    // lower, then the smallest.
    std::vector<QSize> leastSizes = {least};
    for (const QSize s : {QSize(least.width(), smallest.height()), smallest})
        if (s != leastSizes.back()) leastSizes.push_back(s);
    // Made smaller: from each corner beside the served window, the other windows, what must
    // stay in sight, the list boxes and the served window's grids, the largest it can be clear
    // of what must stay in sight and of the other windows, then of the served window's grids
    // besides, then of its lists, then of what the windows behind keep in sight too; at each
    // least size from the smallest up, until one is at its least size; and at each least size
    // at every place, for where it covers some of them all the same.
    std::vector<QRect> obstacles = scene.keepClear;
    obstacles.insert(obstacles.end(), scene.taken.begin(), scene.taken.end());
    std::vector<std::vector<QRect>> clearOf = {obstacles};
    for (const std::vector<QRect>* more : {&scene.servedGrids, &scene.servedLists, &scene.behind}) {
        if (more->empty()) continue;
        obstacles.insert(obstacles.end(), more->begin(), more->end());
        clearOf.push_back(obstacles);
    }
    const std::vector<Spans> controlsX(othersX.begin(), othersX.begin() + 4);
    const std::vector<Spans> controlsY(othersY.begin(), othersY.begin() + 4);
    const FloatingEdges ex =
        EdgesFor(wanted.left(), wanted.left() + size.width(), screen.left(), screen.right(), gap, nearX, controlsX);
    const FloatingEdges ey =
        EdgesFor(wanted.top(), wanted.top() + size.height(), screen.top(), screen.bottom(), gap, nearY, controlsY);
    for (const std::vector<QRect>& clear : clearOf)
        for (const bool right : {true, false})
            for (const bool down : {true, false})
                for (int y : down ? ey.starts : ey.ends)
                    for (int x : right ? ex.starts : ex.ends)
                        for (auto s = leastSizes.rbegin(); s != leastSizes.rend(); ++s) {
                            const auto r = LargestClearFrom(QPoint(x, y), right, down, size, *s, screen, clear, gap);
                            // No room at this least size leaves none at the larger ones.
                            if (!r) break;
                            consider(*r);
                            if (r->width() >= least.width() && r->height() >= least.height()) break;
                        }
    for (const QSize s : leastSizes) placesOf(s);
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
