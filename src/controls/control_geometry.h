#pragma once
// Arithmetic of the common controls, kept free of widgets so that it can be tested alone.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "document/style_settings.h"

class QFont;
class QFontMetrics;

namespace qor {

// Each channel raised by (int)(channel * factor), capped at 255.
COLORREF Lighten(COLORREF c, double factor);

// Split line of a background gradient over a client area of the given bottom: B / 3.
int BackgroundSplit(int bottom);
// Split line of a button face: (int)((B - T) / 2.5).
int ButtonSplit(int top, int bottom);

// Scroll steps of a canvas size: page = total / 10, line = page / 10.
struct ScrollSteps {
    QSize page;
    QSize line;
};
ScrollSteps StepsForCanvas(QSize total);

// Windows' MulDiv: a * b / c rounded half away from zero, in 64 bits.
int MulDiv(int a, int b, int c);

// Displacement of one wheel event along the scrolled axis. delta is the wheel's
// angle delta (120 per notch, positive away from the user).
int WheelDisplacement(int delta, int line, int page);

// Tooltip text: pieces separated by line breaks ("\r\n" or "\n"). A trailing break
// adds no piece; an empty piece inside the text stays (it takes the height of a blank).
QStringList SplitTipText(const QString& text);

// Layout of the tooltip's text box from the measured pieces.
struct TipLayout {
    int width = 0;
    int height = 0;
    std::vector<QRect> lines;  // line rectangles in client coordinates
};
// One measured size per piece; margin is the vertical margin and line spacing.
TipLayout LayoutTip(const std::vector<QSize>& pieces, int margin);

// Origin of a tip of the given size at the wanted point, moved in so that it ends
// at the right or bottom screen edge rather than run past it.
QPoint FitToScreen(QPoint wanted, QSize size, QSize screen);

// The spin's number test: digits, a sign only first, at most one point after the
// first character. An empty text counts as a number.
bool IsSpinNumber(const QString& text);
// Value after one spin step; d < 0 is the up arrow when maximum > minimum (the
// directions swap otherwise); d == 0 gives no step.
std::optional<double> SpinStep(const QString& buddyText, double minimum, double maximum,
                               double step, int d);
// Value clamped as SetValue does: above the maximum → maximum, then below the minimum
// → minimum.
double ClampSpinValue(double v, double minimum, double maximum);
// "%.2f" without the locale.
QString FormatSpinValue(double v);

// Radio drawing geometry in a client area of the given size: below 16 px the circle fills
// the height; from 16 px the 15 px circle and the text are centred down the client.
struct RadioGeometry {
    QRect circle;
    QRect text;
    QRect dot;  // circle shrunk for the checked mark
};
RadioGeometry RadioLayout(QSize client);
// Least size of a radio button whose text, `advance` px wide, keeps all its ink inside
// the button where RadioLayout puts it: the font's line height and ascent, and the ink's
// top and bottom rows from the baseline. Never lower than 16 px.
QSize RadioSizeForText(int advance, int lineHeight, int ascent, int inkTop, int inkBottom);

// Where a check box draws its text: the client area moved 20 px right, past the box.
QRect CheckBoxTextBand(QSize client);
// Where a push button draws its caption: 5 px inside every edge.
QRect ButtonTextBand(QSize client);

// Least height of a band in which one line of text, centred as the controls centre it
// (the line's top at (band − lineHeight) / 2), keeps all its ink: the font's line height
// and ascent, and the ink's top and bottom rows from the baseline (the top negative).
int CentredLineHeight(int lineHeight, int ascent, int inkTop, int inkBottom);
// CentredLineHeight for `text` in the font of `fm`.
int TextBandHeight(const QFontMetrics& fm, const QString& text);
// Size of a push button that shows a caption of `advance` px in a band `bandHeight` high:
// the caption band 5 px inside every edge and 4 px of air at either end of the caption.
QSize ButtonSizeForText(int advance, int bandHeight);
// A control placed at `placed`, grown to `need` where it is smaller: wider to the right,
// taller by as much above as below.
QRect GrowToFit(QRect placed, QSize need);
// A row of controls, left to right, each at its placed rectangle grown to its need
// (GrowToFit); a control that would then come closer than `gap` px to the one before it
// moves right as far as that needs, and the ones after it move along.
std::vector<QRect> FlowRow(const std::vector<QRect>& placed, const std::vector<QSize>& need, int gap);
// A frame round some controls after they moved: moved along with the first of them
// (`before` and `after` are their rectangles before and after) and widened to keep its
// old margin right of the rightmost.
QRect FollowContents(QRect frame, const std::vector<QRect>& before, const std::vector<QRect>& after);

// What a floating window finds on the screen, in screen coordinates: the screen's work area,
// the window it serves, what must stay in sight of the window it serves (title bars, the ribbon,
// tab strips, choosers, buttons) and, where that window is a dialog, of the windows behind it
// (its view and the main window, not in use while the user works in the dialog), the list
// boxes, the cells of grids and tables that show something and those that show nothing, the
// other floating windows, and of the window served the part of each grid and table that its
// cells take, the cells of its grids of periods that show something (a lesson, a restriction;
// not the heads of the days and periods) and each list box whole.
struct FloatingScene {
    QRect screen;
    QRect served;
    std::vector<QRect> keepClear;
    std::vector<QRect> behind;
    std::vector<QRect> lists;
    std::vector<QRect> filledCells;
    std::vector<QRect> emptyCells;
    std::vector<QRect> taken;
    std::vector<QRect> servedGrids;
    std::vector<QRect> servedCells;
    std::vector<QRect> servedLists;
};

// The largest rectangle, no larger than `size` and no smaller than `least`, with a corner at
// `corner` from which it reaches right or left (`right`) and down or up (`down`): on the
// screen and `gap` px clear of every obstacle. None where even the least one is not.
std::optional<QRect> LargestClearFrom(QPoint corner, bool right, bool down, QSize size, QSize least, const QRect& screen,
                                      const std::vector<QRect>& obstacles, int gap);

// A window's frame cut to the screen's size and moved onto it as little as it takes.
QRect KeepOnScreen(QRect frame, QRect screen);

// Where a floating window goes: its frame `wanted`, where it would open, cut to the screen's
// size and moved onto the screen. It stays there when it covers nothing of the scene;
// otherwise it goes to the place on the screen, `gap` px beside the served window, something
// of the scene or a screen edge, that the first of these rules prefers, each deciding only
// between places the rules before it leave equal:
// - it covers the least of what must stay in sight of the window it serves;
// - then the least of the other floating windows;
// - then none of the grids and tables of the served window, where it can;
// - then the fewest of the filled cells of its grids of periods, then the least of their area;
// - then none of its list boxes, where it can;
// - then it is no narrower than `least`, then no lower: it is made smaller than that (down to
//   `smallest`, its content scrolling) only where that leaves those clear or covers less of
//   them;
// - then it covers the least of what the windows behind a served dialog keep in sight;
// - then it is as large as it asked: it is made smaller (down to `least`) only where that
//   leaves those clear or covers less of them;
// - then it stands off the served window;
// - then off the list boxes, where it can;
// - then it covers the fewest filled cells (a list box's entries among them);
// - then it stands against a screen edge or beside the served window or another floating
//   window, side by side, so that the next one finds the room beside it whole;
// - then it covers the least of the filled cells, then of the empty ones;
// - then it is the nearest to where it would open.
// An empty `least` keeps the window's size; an empty `smallest` is `least`.
QRect PlaceFloating(QRect wanted, const FloatingScene& scene, int gap, QSize least = QSize(),
                    QSize smallest = QSize());

// Room a list box leaves between an entry's text and each side of its viewport.
inline constexpr int kListEntryMargin = 4;
// The longest name a list of names widens for, in Chinese characters of its font; a longer
// entry is cut and shows whole in its tooltip.
inline constexpr int kNameListMostChars = 12;

// Whether an entry `entry` px wide (its text after any indentation and check box) shows
// whole in `room` px (a list's viewport, a report list's column): with kListEntryMargin at
// either side.
bool EntryShowsWhole(int entry, int room);
// Width of a list box whose widest entry is `entry` px: the entry with kListEntryMargin at
// either side, the vertical scroll bar and the frame at either side.
int ListWidthFor(int entry, int scrollBar, int frame);
// The part of a name entry that its list widens for: its decoration (a tree's indentation
// and check box) and its text `text` px wide, but no more of the text than `most` px.
int NameEntryWidth(int decoration, int text, int most);
// Width of a name list placed `placed` px wide whose widest entry (NameEntryWidth) is
// `entry` px: widened to show it, never narrower than placed.
int NameListWidth(int placed, int entry, int scrollBar, int frame);
// A row of controls, left to right, each widened to its width in `widths` where that is
// larger (a missing width keeps it), the ones after it moved right by as much as the ones
// before them grew.
std::vector<QRect> WidenRow(const std::vector<QRect>& placed, const std::vector<int>& widths);

// Least width of a window whose caption text is `titleAdvance` px wide in a font
// `lineHeight` px high: the text, the window icon and the three caption buttons, each a
// square as high as the caption bar (the line plus 8 px), and 8 px at either end.
int CaptionWidth(int titleAdvance, int lineHeight);
// The frame of a window shrunk to a strip of its title in place of an icon: its corner at
// `corner`, the frame's top-left, as it was; the strip as high as a caption bar (the line
// plus 8 px) shows the title, `titleAdvance` px wide, and one square restore button, with
// 8 px at either end; the window system's `frame` goes round it. Kept on `screen`, cut to it
// where the title is wider.
QRect TitleStripFrame(QPoint corner, int titleAdvance, int lineHeight, QMargins frame, QRect screen);

// Row height of the report list for a font of height b (height plus external leading).
int ListRowHeight(int b);

// A rectangle in dialog units to pixels for a dialog in `font`: x = DLU × base width / 4,
// y = DLU × character height / 8, with Windows' base width (the Latin letters' average).
QRect DluToPixels(QRect dlu, const QFont& font);

}  // namespace qor
