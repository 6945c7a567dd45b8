#pragma once
// Arithmetic of the common controls, kept free of widgets so that it can be tested alone.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "document/style_settings.h"

class QFont;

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

// Radio drawing geometry in a client area of the given size.
struct RadioGeometry {
    QRect circle;
    QRect text;
    QRect dot;  // circle shrunk for the checked mark
};
RadioGeometry RadioLayout(QSize client);

// Row height of the report list for a font of height b (height plus external leading).
int ListRowHeight(int b);

// A rectangle in dialog units to pixels for a dialog in `font`: x = DLU × base width / 4,
// y = DLU × character height / 8, with Windows' base width (the Latin letters' average).
QRect DluToPixels(QRect dlu, const QFont& font);

}  // namespace qor
