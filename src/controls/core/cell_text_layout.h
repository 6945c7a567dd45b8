#pragma once
// Where the texts of grid cells and header cells go and in which fonts, computed without
// a window against the program's text measurer.
#include <string>
#include <string_view>
#include <vector>

#include "controls/core/text_records.h"
#include "platform/drawing.h"

// One text line of a lesson cell in its band.
struct CellTextLine {
    Rect band;
    int block = 0;           // text[0] or text[1]
    int line = 0;            // 0..2
    bool bold = false;       // line 1
    bool multiLine = false;  // line 1 of kind 1: top-aligned with its own line breaks
};

// The non-empty lines of a cell's two blocks in their bands, for layout kinds 1..4 (any
// other kind shows no text). `cell` is the cell's client rectangle.
std::vector<CellTextLine> LayoutCellTexts(const Rect& cell, int kind, const STR3_RCT& first,
                                          const STR3_RCT& second);

// 宋体 of a cell line: weight 700 for line 1, 400 otherwise.
LogFont CellLineFont(int height, bool bold);

// Height after fitting a line into a band width: with f > 0 and the measured width w above
// 9/10 of the band, f becomes 0.9 × band × f / (n × a), n the UTF-16 units of the line and
// a = w / n; a = 0 keeps f.
int FitLineHeight(const TextMeasurer& measurer, const LogFont& font, std::string_view text,
                  int bandWidth);

// The fitted font of a cell line: 9/10 of the band height, then FitLineHeight.
LogFont FittedCellLineFont(const TextMeasurer& measurer, std::string_view text, const Rect& band,
                           bool bold);

// The corner head: "星期" upper right, "课节" lower left, one 仿宋 font for both.
struct CornerHeadLayout {
    Rect upper;
    Rect lower;
    LogFont font;
};
CornerHeadLayout LayoutCornerHead(const TextMeasurer& measurer, const Rect& r);

// A header cell's text: horizontal as one line, or vertical with one character per band,
// in 黑体 with an explicit character width.
struct HeadTextLine {
    Rect band;
    std::string text;
};
struct RestrictedHeadLayout {
    LogFont font;
    std::vector<HeadTextLine> lines;
};
RestrictedHeadLayout LayoutRestrictedHead(const Rect& r, std::string_view text, bool horizontal);
