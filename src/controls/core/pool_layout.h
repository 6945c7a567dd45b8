#pragma once
// Arithmetic of the unplaced-lesson pool: where its buttons go on the canvas, how large
// the canvas is, and which caption a new button gets.
#include <string>
#include <vector>

#include "platform/drawing.h"

// Notifications of the unplaced-lesson buttons.
namespace cellcode {
constexpr int kPoolLButtonDown = 6034;  // x, y in the button
constexpr int kPoolLButtonUp = 6035;    // x, y in the button
constexpr int kPoolMouseEnter = 6037;   // x, y in the button
constexpr int kPoolMouseLeave = 6038;
constexpr int kPoolRButtonDown = 6039;  // x, y on the screen
constexpr int kPoolRButtonUp = 6040;    // x, y in the button
constexpr int kPoolTagChanged = 6041;   // state = the new tag; stays in the pool
}  // namespace cellcode

struct PoolLayoutInput {
    int count = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int scrollX = 0;  // the canvas size of a single column or row depends on them
    int scrollY = 0;
    bool columnFlow = true;
    int buttonWidth = 200;
    int buttonHeight = 80;
    int gapX = 5;
    int gapY = 5;
};

struct PoolLayout {
    std::vector<Rect> buttons;  // canvas coordinates, 10 px from the canvas's corner
    int canvasWidth = 0;
    int canvasHeight = 0;
};

PoolLayout LayoutPool(const PoolLayoutInput& in);

constexpr int kPoolCaptionLimit = 1000;

// The smallest number from 0 to 999 whose decimal text no caption has, or -1.
int FreePoolCaption(const std::vector<std::string>& captions);

// Texts of one line of a pool button: the line's text and its band, with the font face
// (黑体 for line 1, 仿宋 below) and the unfitted height from the kind's table.
struct PoolTextLine {
    Rect band;
    std::string text;
    bool heiti = false;
    int height = 0;
};
// The lines of layout kinds 1..4 (others: none), empty ones left out; the count text
// "(n节)" is appended to each block's third line.
struct NoCourseButtonText;
std::vector<PoolTextLine> LayoutPoolButtonTexts(const Rect& client, int kind, const NoCourseButtonText& first,
                                                const NoCourseButtonText& second, int count);
// The line's font: face and height, width 0, weight 400, GB2312; fitted when the text is
// wider than 9/10 of the band.
LogFont PoolLineFont(const TextMeasurer& measurer, const PoolTextLine& line);
