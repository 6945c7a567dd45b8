#pragma once
// Qt back end of the text measurer, and the one mapping from a GDI font description to a
// QFont that measuring and drawing share.
#include <QFont>
#include <QString>

#include "platform/drawing.h"

class QPaintDevice;

// Measures on a paint device (the screen when none).
class QtMeasurer : public TextMeasurer {
public:
    explicit QtMeasurer(QPaintDevice* device = nullptr);
    TextExtent Measure(const LogFont& font, std::string_view utf8) const override;
    int DpiX() const override;
    int DpiY() const override;

private:
    QPaintDevice* m_device;
};

namespace qtfont {

// A font whose cell height (ascent + descent) is nearest to a GDI pixel height.
QFont ForCellHeight(const QString& family, int pixelHeight, bool bold = false);
// GDI's explicit average character width c as a stretch: 100 × c / natural, natural being
// half the advance of a CJK character (the average width of a Chinese font), clamped to
// 1..4000; c ≤ 0 keeps the natural width.
void SetCharWidth(QFont& font, int c);
// The font a LogFont describes: a positive height is a cell height, a negative one the
// character height in pixels, 0 the default size.
QFont FromLogFont(const LogFont& lf);

}  // namespace qtfont
