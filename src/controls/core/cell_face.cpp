/*
 * Pure helpers behind the cell painters: the tag cycle, the choice of style entry, channel
 * lightening and the geometry of gradient faces and hover frames. Nothing here draws; callers
 * paint the returned rectangles, bands and colours, so each result can be checked without a
 * window.
 */
#include "controls/core/cell_face.h"

#include <algorithm>

int NextTag(int tag) {
    switch (tag) {
    case 0: return 4;
    case 4: return 2;
    case 2: return 1;
    case 1: return 3;
    case 3: return 0;
    default: return tag;
    }
}

const BtnYangshi& LessonFaceEntry(const CourseBtnYangshi& style, bool disabled, bool selected,
                                  int drawState) {
    if (disabled) return style.jinyong;
    if (selected) return style.xuanzhong;
    switch (drawState) {
    case 2: return style.ketiao;
    case 3: return style.buketiao;
    case 4: return style.xuanzhong;
    default: return style.zhengchang;
    }
}

COLORREF LightenChannels(COLORREF c, int num, int den) {
    // Each channel grows by its own fraction, integer division first, then is clamped: with num 2
    // and den 5 a channel of 100 becomes 140, and one of 200 becomes min(255, 280) = 255.
    auto up = [&](int v) { return std::min(255, v + v * num / den); };
    return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

FaceGradient CellFaceGradient(const Rect& cell, const Rect& inner, int fangshi, COLORREF c1,
                              COLORREF c2) {
    FaceGradient g;
    g.inner = inner;
    g.c1 = c1;
    g.c2 = c2;
    const int h = inner.bottom - inner.top;
    if (fangshi == kFangshiTopToBottom) {
        // The upper 2/5 fades from a lightened c1 to c1 and the rest from c1 to c2; for inner.top
        // 0 and h 50 the split falls at 20.
        const int split = inner.top + 2 * h / 5;
        g.bands.push_back({inner.top, split, LightenChannels(c1, 2, 5), c1});
        g.bands.push_back({split, inner.bottom, c1, c2});
    } else if (fangshi == kFangshiFromMiddle) {
        g.bands.push_back({inner.top, inner.top + h / 2, c2, c1});
        g.bands.push_back({inner.bottom - h / 2 - 1, inner.bottom, c1, c2});
    } else {
        g.centreX = inner.left + (cell.right - cell.left) / 2;
        g.centreY = inner.top + (cell.bottom - cell.top) / 2;
    }
    return g;
}

std::vector<Rect> HoverFrameBands(const Rect& r) {
    return {Rect{r.left, r.top, r.right, r.top + 3}, Rect{r.right - 3, r.top, r.right, r.bottom},
            Rect{r.left, r.top, r.left + 3, r.bottom}, Rect{r.left, r.bottom - 3, r.right, r.bottom}};
}
