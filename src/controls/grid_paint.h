#pragma once
// Painting pieces shared by the grid cells and heads.
#include <QString>

#include "controls/core/cell_face.h"

class QPainter;
class QRect;
class TextMeasurer;
struct Rect;

namespace qor {

// Fills a face: its vertical bands, or its four triangles, each a linear gradient from
// its edge (c1) to the centre (c2).
void PaintFace(QPainter& p, const FaceGradient& face);

// The lock of a locked lesson, 32 × 32 with its top-left corner at (x, y); nothing when
// the artwork is missing.
void DrawLockIcon(QPainter& p, int x, int y);

// The measurer of on-screen cells.
const TextMeasurer& ScreenMeasurer();

// A core rectangle as a QRect (left, top, width, height).
QRect ToQRect(const Rect& r);

// A core text with "\r\n" breaks as painted text.
QString CellText(const std::string& text);

}  // namespace qor
