#pragma once
// Smallest scrollable areas of the statistics, availability and distribution views: below
// them the view scrolls instead of squeezing its controls.

struct ViewArea {
    int width = 0;
    int height = 0;
    bool operator==(const ViewArea& o) const { return width == o.width && height == o.height; }
};

// The lesson statistic: 1000 x 300.
ViewArea KeshiTongjiMinimumArea();

// The availability check: max(1024, picker left + the picker's least width) x max(600,
// picker top + the picker's height for 40-pixel rows). The least width is 60 per weekday +
// 36, or more where the picker's labels need it.
ViewArea AvailabilityMinimumArea(int gridLeft, int gridTop, int gridLeastWidth, int gridHeight40);

// The distribution: max(700, grid left + 100 per weekday + 60) x max(300, grid top + the
// grid's least height, at which it scrolls).
ViewArea SubjectFenbuMinimumArea(int gridLeft, int gridTop, int weekdays, int gridLeastHeight);
