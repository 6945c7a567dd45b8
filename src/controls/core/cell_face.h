#pragma once
// Faces of the grid cells: which style entry a cell paints in, its gradient pieces and
// its frame, computed without a window.
#include <vector>

#include "document/style_settings.h"
#include "platform/drawing.h"

// Next tag of the double-click (or click) cycle 0 → 4 → 2 → 1 → 3 → 0; others stay.
int NextTag(int tag);

// Style entry of a lesson cell: jinyong when disabled, else xuanzhong when selected, else
// by draw state (0 zhengchang, 2 ketiao, 3 buketiao, 4 xuanzhong; any other zhengchang).
const BtnYangshi& LessonFaceEntry(const CourseBtnYangshi& style, bool disabled, bool selected,
                                  int drawState);

// Each channel c raised to c + c * num / den, at most 255.
COLORREF LightenChannels(COLORREF c, int num, int den);

// A vertical gradient over [top, bottom) from one colour to another.
struct GradientBand {
    int top = 0;
    int bottom = 0;
    COLORREF from = 0;
    COLORREF to = 0;
};
// A face: vertical bands, or (no bands) four triangles between the edges of `inner`
// in c1 and the centre point in c2.
struct FaceGradient {
    Rect inner;
    std::vector<GradientBand> bands;
    int centreX = 0;
    int centreY = 0;
    COLORREF c1 = 0;
    COLORREF c2 = 0;
    bool Triangles() const { return bands.empty(); }
};
// The face of the cell rectangle `cell` (left, top, right, bottom) painted over `inner`
// by gradient mode fangshi (1 top-down, 2 from the middle, any other value triangles).
FaceGradient CellFaceGradient(const Rect& cell, const Rect& inner, int fangshi, COLORREF c1,
                              COLORREF c2);

// The four 3-px yellow bands inside a cell's edges: top, right, left, bottom.
std::vector<Rect> HoverFrameBands(const Rect& cell);
