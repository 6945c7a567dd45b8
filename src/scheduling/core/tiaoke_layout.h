#pragma once
// Layout of the manual adjustment form, in the form content's coordinates (the form scrolls
// its content, so no scroll position enters).

struct TiaokeLayoutInput {
    int viewportWidth = 0;
    int viewportHeight = 0;
    int gridLeft = 0;    // the grid's top-left corner on the form
    int gridTop = 0;
    int weekdays = 0;    // of the working school structure
    int gridHeight = 0;  // the grid's height at row height 30
    int buttonHeight = 0;
};

struct TiaokeLayout {
    int contentWidth = 0;   // the virtual size below which the form scrolls
    int contentHeight = 0;
    bool hScroll = false;
    bool vScroll = false;
    // The grid's rectangle: left, top, right and bottom edges (right and bottom exclusive).
    int gridLeft = 0;
    int gridTop = 0;
    int gridRight = 0;
    int gridBottom = 0;
    int chooserBottom = 0;  // where the choosers' open lists end
};

// Width max(700, 100 per weekday + 60 for the head column + the grid's left), height
// max(300, grid height + its top); the grid stays 5 px (10 with a vertical scroll bar) from
// the right and 10 px (15 with a horizontal one) from the bottom of the content.
TiaokeLayout ComputeTiaokeLayout(const TiaokeLayoutInput& in);
