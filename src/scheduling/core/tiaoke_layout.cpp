#include "scheduling/core/tiaoke_layout.h"

#include <algorithm>

// Computes the manual adjustment form's scrollable content size and the grid's rectangle for a
// given viewport.
TiaokeLayout ComputeTiaokeLayout(const TiaokeLayoutInput& in) {
    TiaokeLayout out;
    // Head column: 100 × ratio of the head column (0.6) to a cell (1.0).
    constexpr int kHeadWidth = 60;
    int wc = 100 * in.weekdays + kHeadWidth + in.gridLeft;
    // For example, five weekdays with the grid at left 10 give 500 + 60 + 10 = 570, which is
    // raised to the 700 floor.
    if (wc <= 700) wc = 700;
    int hc = in.gridHeight + in.gridTop;
    if (hc <= 300) hc = 300;
    out.hScroll = in.viewportWidth < wc;
    out.vScroll = in.viewportHeight < hc;
    out.contentWidth = wc;
    out.contentHeight = hc;
    const int right = std::max(in.viewportWidth, wc);
    const int bottom = std::max(in.viewportHeight, hc);
    out.gridLeft = in.gridLeft;
    out.gridTop = in.gridTop;
    // Each margin widens when a scroll bar appears along that edge.
    out.gridRight = right - (out.vScroll ? 10 : 5);
    out.gridBottom = bottom - (out.hScroll ? 15 : 10);
    out.chooserBottom = out.gridBottom - in.buttonHeight - 10;
    return out;
}
