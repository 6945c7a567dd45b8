#pragma once
// The working size of a restriction view: below it the form scrolls.

inline constexpr int kResGridLeft = 2 * 10 + 2 * 160 + 2 * 6;  // two list columns and their gaps
inline constexpr int kResGridTop = 10;

struct ResViewArea {
    int width = 0;
    int height = 0;
};

// 60 pixels per weekday and 36 for the head column right of the grid's left offset, at
// least 900; the grid's height at rows of 40 under its top offset, at least 500.
inline ResViewArea RestrictionViewArea(int weekdays, int gridHeight, int gridLeft = kResGridLeft,
                                       int gridTop = kResGridTop) {
    const int w = gridLeft + 60 * weekdays + 36;
    const int h = gridTop + gridHeight;
    return {w > 900 ? w : 900, h > 500 ? h : 500};
}
