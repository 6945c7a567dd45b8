#pragma once
// Drawing helpers shared by the controls, the main window's background and the grids.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "document/style_settings.h"
#include "platform/qt/qt_fonts.h"

class QPainter;
class QWidget;

namespace qor {

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Vertical gradient: top colour at rect's top → mid at splitY → bottom at rect's bottom.
// splitY is relative to rect's top.
void PaintTwoPartGradient(QPainter& p, const QRect& rect, COLORREF top, COLORREF mid,
                          COLORREF bottom, int splitY);

// The theme background of views and dialogs: lighten(c1, 0.6) → c1 at one third → c2.
void PaintThemeBackground(QPainter& p, const QRect& rect, COLORREF c1, COLORREF c2);

using ::InstallFontSubstitutions;

// Gives the labels of a dialog or view (and its check boxes and radio buttons) the theme
// text colour: the window's palette carries it to every child. Again for every window so
// marked after the theme changed.
void FollowThemeText(QWidget& window);
void FollowThemeTextEverywhere();

// 宋体 at a point size.
QFont SongtiFont(int pointSize = 12);

using ::FontForCellHeight;
// The font with GDI's explicit average character width (a stretch); 0 or less keeps the
// natural width.
QFont FontWithCharWidth(QFont font, int charWidth);

}  // namespace qor
