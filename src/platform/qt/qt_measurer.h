#pragma once
// The text measurer over Qt: extents of LogFont texts on one paint device.
#include <map>
#include <string>

#include "platform/drawing.h"

class QPaintDevice;

class QtMeasurer : public TextMeasurer {
public:
    // The DPI is given, so that tests can pin the screen at 96; `device` may be null
    // (the screen).
    QtMeasurer(const QPaintDevice* device, int dpiX, int dpiY);
    // On `device` at its own resolution; the screen's when null.
    explicit QtMeasurer(const QPaintDevice* device = nullptr);

    // cx: the horizontal advance of the text; cy: the font's height (ascent + descent).
    TextExtent Measure(const LogFont& font, std::string_view utf8) const override;
    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }

private:
    const QPaintDevice* device_;
    int dpiX_;
    int dpiY_;
    mutable std::map<std::string, TextExtent> cache_;
};
