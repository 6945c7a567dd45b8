#pragma once
// Text records shared by the timetable grids and the printed pages.

#include <string>

#include "platform/drawing.h"

// Three texts of one lesson cell, each with its font and rectangle.
struct STR3_RCT {
    std::string str[3];
    LogFont lf[3];  // zeroed until a layout fills them
    Rect rct[3];
};

// Texts of one unplaced-lesson button block; the fonts travel with the record unread.
struct NoCourseButtonText {
    std::string str[3];
    LogFont font[2];
};
