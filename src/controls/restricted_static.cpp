/*
 * Paints one grid head. It fills the static-button gradient from g_CourseBtnYangshi, then draws
 * each line that LayoutRestrictedHead fits into the widget, centred in its band and set in the
 * layout's font. setText stores the text and repaints.
 */
#include "controls/restricted_static.h"

#include <QPainter>

#include "controls/core/cell_text_layout.h"
#include "controls/grid_paint.h"
#include "controls/qor_draw.h"
#include "platform/qt/qt_measurer.h"

CRestrictedStatic::CRestrictedStatic(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text) {}

void CRestrictedStatic::setText(const QString& text) {
    m_text = text;
    update();
}

void CRestrictedStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Rect r{0, 0, width(), height()};
    const BtnYangshi& style = g_CourseBtnYangshi.jingtai;
    // The triangle gradient is fixed here, unlike the cells, which take their gradient from the
    // style.
    qor::PaintFace(p, CellFaceGradient(r, r, kFangshiTriangle, style.c1, style.c2));
    const RestrictedHeadLayout layout = LayoutRestrictedHead(r, m_text.toStdString(), horizontal != 0);
    // When no line fits, only the face is painted.
    if (layout.lines.empty()) return;
    p.setFont(qtfont::FromLogFont(layout.font));
    p.setPen(qor::ToQColor(style.text_color));
    for (const HeadTextLine& line : layout.lines)
        p.drawText(qor::ToQRect(line.band), Qt::AlignCenter | Qt::TextSingleLine, qor::CellText(line.text));
}
