/*
 * Paints the theme's vertical gradients and gives widgets the theme's text colour and fonts.
 * PaintThemeBackground builds three colours and a split, and PaintTwoPartGradient paints them as
 * two FillVertical bands. FollowThemeText tags each window it colours with a dynamic property, so
 * FollowThemeTextEverywhere recolours exactly those windows after the theme changes.
 */
#include "controls/qor_draw.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <cstdlib>

#include "controls/control_geometry.h"

namespace qor {

namespace {

void FillVertical(QPainter& p, int left, int top, int right, int bottom, const QColor& from,
                  const QColor& to) {
    // An empty band, such as a split at the rect's very top or bottom, draws nothing.
    if (bottom <= top || right <= left) return;
    // Colour stops sit on pixel centres of the first and last rows, as GradientFill does.
    QLinearGradient g(QPointF(0, top + 0.5), QPointF(0, bottom - 0.5));
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(QRect(left, top, right - left, bottom - top), g);
}

}  // namespace

void PaintTwoPartGradient(QPainter& p, const QRect& rect, COLORREF top, COLORREF mid,
                          COLORREF bottom, int splitY) {
    const int l = rect.left();
    // Right and bottom are exclusive edges (left + width), not QRect::right(). A rect (0,0,100,90)
    // with splitY 30 paints rows 0–29, then rows 30–89, across x 0–99.
    const int r = rect.left() + rect.width();
    const int t = rect.top();
    const int b = rect.top() + rect.height();
    const int y = t + splitY;
    FillVertical(p, l, t, r, y, ToQColor(top), ToQColor(mid));
    FillVertical(p, l, y, r, b, ToQColor(mid), ToQColor(bottom));
}

void PaintThemeBackground(QPainter& p, const QRect& rect, COLORREF c1, COLORREF c2) {
    // BackgroundSplit takes and returns absolute y, so the top is subtracted to make the relative
    // splitY.
    PaintTwoPartGradient(p, rect, Lighten(c1, 0.6), c1, c2,
                         BackgroundSplit(rect.top() + rect.height()) - rect.top());
}

namespace {
constexpr const char* kFollowsThemeText = "qorFollowsThemeText";
}  // namespace

void FollowThemeText(QWidget& window) {
    QPalette pal = window.palette();
    const QColor text = ToQColor(g_ZhutiInfo.text_color);
    // Disabled labels keep the palette's grey.
    pal.setColor(QPalette::Active, QPalette::WindowText, text);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, text);
    window.setPalette(pal);
    // The mark is what FollowThemeTextEverywhere looks for; unmarked windows keep their own
    // palette.
    window.setProperty(kFollowsThemeText, true);
}

void FollowThemeTextEverywhere() {
    for (QWidget* w : QApplication::allWidgets())
        if (w->property(kFollowsThemeText).toBool()) FollowThemeText(*w);
}

QFont SongtiFont(int pointSize) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(pointSize);
    return f;
}

QFont FontWithCharWidth(QFont font, int charWidth) {
    // A zero or negative width leaves the font's stretch as it was.
    if (charWidth > 0) font.setStretch(StretchForCharWidth(font, charWidth));
    return font;
}

}  // namespace qor
