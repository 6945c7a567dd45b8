#include "controls/qor_draw.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <cstdlib>

#include "controls/control_geometry.h"
#include "platform/qt/qt_measurer.h"

namespace qor {

namespace {

void FillVertical(QPainter& p, int left, int top, int right, int bottom, const QColor& from,
                  const QColor& to) {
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
    const int r = rect.left() + rect.width();
    const int t = rect.top();
    const int b = rect.top() + rect.height();
    const int y = t + splitY;
    FillVertical(p, l, t, r, y, ToQColor(top), ToQColor(mid));
    FillVertical(p, l, y, r, b, ToQColor(mid), ToQColor(bottom));
}

void PaintThemeBackground(QPainter& p, const QRect& rect, COLORREF c1, COLORREF c2) {
    PaintTwoPartGradient(p, rect, Lighten(c1, 0.6), c1, c2,
                         BackgroundSplit(rect.top() + rect.height()) - rect.top());
}

void InstallFontSubstitutions() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {serif, sans});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {sans});
    QFont::insertSubstitutions(QStringLiteral("仿宋"), {serif, sans});
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), {sans});
    QFont::insertSubstitutions(QStringLiteral("TrueType"), {sans});
}

QFont SongtiFont(int pointSize) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(pointSize);
    return f;
}

QFont FontForCellHeight(const QString& family, int pixelHeight, bool bold) {
    return qtfont::ForCellHeight(family, pixelHeight, bold);
}

QFont FontWithCharWidth(QFont font, int charWidth) {
    qtfont::SetCharWidth(font, charWidth);
    return font;
}

}  // namespace qor
