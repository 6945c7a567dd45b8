#pragma once
// The canvas over a QPainter: GDI's rectangles, lines and one-line texts.
#include "platform/drawing.h"

class QPainter;

class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter& painter) : painter_(painter) {}

    void Rectangle(const Rect& r) override;
    void Line(int x0, int y0, int x1, int y1) override;
    // Nothing for an empty rectangle or a font height of 0.
    void Text(const Rect& r, std::string_view utf8, const LogFont& font, TextAlign align) override;
    // (x, y) is the top-left corner: the baseline lies at y + ascent.
    void TextAt(int x, int y, std::string_view utf8, const LogFont& font) override;

private:
    QPainter& painter_;
};
