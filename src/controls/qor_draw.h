#pragma once
// Drawing helpers shared by the controls, the main window's background and the grids.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "document/style_settings.h"

class QPainter;

namespace qor {

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Vertical gradient: top colour at rect's top → mid at splitY → bottom at rect's bottom.
// splitY is relative to rect's top.
void PaintTwoPartGradient(QPainter& p, const QRect& rect, COLORREF top, COLORREF mid,
                          COLORREF bottom, int splitY);

// The theme background of views and dialogs: lighten(c1, 0.6) → c1 at one third → c2.
void PaintThemeBackground(QPainter& p, const QRect& rect, COLORREF c1, COLORREF c2);

// Installs the substitutes of the Windows font names once per process.
void InstallFontSubstitutions();

// 宋体 at a point size.
QFont SongtiFont(int pointSize = 12);

// A font whose cell height (ascent + descent) is nearest to a GDI pixel height.
QFont FontForCellHeight(const QString& family, int pixelHeight, bool bold = false);
// The font with GDI's explicit average character width (a stretch); 0 or less keeps the
// natural width.
QFont FontWithCharWidth(QFont font, int charWidth);

}  // namespace qor
