/*
 * Draws the Canvas primitives on a QPainter in GDI's manner: rectangles with a one-pixel black
 * outline and a white fill, black lines, and single-line black text in a font built from a
 * LogFont. Each call sets the pen it draws with, so it does not depend on pen state left by an
 * earlier call.
 */
#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_text.h"

namespace {

QPen BlackPen() {
    QPen pen(Qt::black);
    pen.setWidth(0);  // cosmetic: one device pixel at any resolution
    pen.setCosmetic(true);
    return pen;
}

// Center, and any value the switch does not return for, is centred both ways.
Qt::Alignment ToQt(TextAlign a) {
    switch (a) {
    case TextAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::BottomLeft: return Qt::AlignLeft | Qt::AlignBottom;
    case TextAlign::BottomCenter: return Qt::AlignHCenter | Qt::AlignBottom;
    case TextAlign::BottomRight: return Qt::AlignRight | Qt::AlignBottom;
    case TextAlign::Center: break;
    }
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

}  // namespace

void QtCanvas::Rectangle(const Rect& r) {
    // Nothing is drawn for an empty rectangle, where the width and height less one would not be
    // positive.
    if (r.IsEmpty()) return;
    painter_.setPen(BlackPen());
    painter_.setBrush(Qt::white);
    // A 1-pixel pen around (l, t, w - 1, h - 1) covers GDI's pixels l..r-1, t..b-1.
    painter_.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void QtCanvas::Line(int x0, int y0, int x1, int y1) {
    painter_.setPen(BlackPen());
    painter_.drawLine(x0, y0, x1, y1);
}

void QtCanvas::Text(const Rect& r, std::string_view utf8, const LogFont& font, TextAlign align) {
    // Nothing is drawn for an empty rectangle, a zero font height or an empty text.
    if (r.IsEmpty() || font.lfHeight == 0 || utf8.empty()) return;
    painter_.setPen(Qt::black);
    painter_.setFont(FontFromLogFont(font));
    // Qt::TextSingleLine treats every whitespace as a space, so the text stays on one line inside
    // the rectangle.
    painter_.drawText(QRect(r.left, r.top, r.Width(), r.Height()), int(Qt::TextSingleLine | ToQt(align)),
                      ToQString(utf8));
}

void QtCanvas::TextAt(int x, int y, std::string_view utf8, const LogFont& font) {
    if (font.lfHeight == 0 || utf8.empty()) return;
    const QFont f = FontFromLogFont(font);
    painter_.setPen(Qt::black);
    painter_.setFont(f);
    // The ascent is measured on the painter's device, so at printer resolution the baseline offset
    // matches the printed font size.
    painter_.drawText(QPoint(x, y + QFontMetrics(f, painter_.device()).ascent()), ToQString(utf8));
}
