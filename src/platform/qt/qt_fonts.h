#pragma once
// Fonts of the layouts on Qt: the one table of substitutes for the Windows face names,
// cell heights turned into pixel sizes, and QFonts made from LogFonts.
#include <QFont>
#include <QString>

#include "platform/drawing.h"

// Installs the substitutes of the Windows font names once per process.
void InstallFontSubstitutions();

// The pixel size whose cell height (ascent + descent) is nearest to `cellHeight` for the
// family, weight and style of `base`; derived from one measurement per face, corrected by
// one at the first guess.
int PixelSizeForCellHeight(const QFont& base, int cellHeight);

// A font whose cell height (ascent + descent) is nearest to a GDI pixel height.
QFont FontForCellHeight(const QString& family, int pixelHeight, bool bold = false);

// The stretch that gives a GDI character width: 100 x width over half the advance of a
// CJK character of `f`, clamped to 1..4000.
int StretchForCharWidth(const QFont& f, int charWidth);

// The font a LogFont names: a negative height is the character height, a positive one
// the cell height, 0 GDI's default of 16 pixels; a width other than 0 stretches it.
// Fonts are cached by their LogFont.
QFont FontFromLogFont(const LogFont& lf);
