#pragma once
// Shrinking the font of a printed text to a width: the step the timetable page's rules
// take once, and the fit other pages repeat until the text is measured inside its width.
#include <functional>
#include <string_view>

#include "platform/drawing.h"

// The size at which `chars` characters of the average width measured at `size` fill
// `avail`: avail / (((cx div n) / size) × chars), `cx` being the measured width of `n`
// UTF-16 units. `keep` when that has no finite value.
int ShrinkToWidth(double avail, int cx, int n, int size, int chars, int keep);

// The largest size up to `start` at which `text` in the font `fontAt(size)` is at most
// `avail` wide: `start` where it fits, else ShrinkToWidth steps, each measured again and
// each at least one smaller, down to 1.
int FitSizeToWidth(const TextMeasurer& m, std::string_view text, int avail, int start,
                   const std::function<LogFont(int)>& fontAt);
