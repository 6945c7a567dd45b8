/*
 * Paints the corner cell of a weekly grid. The static-button colours fill the whole widget as four
 * gradient triangles, and a thin diagonal runs from near the top-left to near the bottom-right.
 * The two head words go into the upper and lower rectangles that LayoutCornerHead measures with
 * the shared screen measurer.
 */
#include "controls/head_static.h"

#include <QPainter>

#include "controls/core/cell_text_layout.h"
#include "controls/grid_paint.h"
#include "controls/qor_draw.h"
#include "platform/qt/qt_measurer.h"

CHeadStatic::CHeadStatic(QWidget* parent) : QWidget(parent) {}

void CHeadStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Rect r{0, 0, width(), height()};
    const BtnYangshi& style = g_CourseBtnYangshi.jingtai;
    qor::PaintFace(p, CellFaceGradient(r, r, kFangshiTriangle, style.c1, style.c2));
    p.setPen(QPen(QColor(50, 60, 50), 0));
    p.drawLine(1, 1, r.right - 1, r.bottom - 1);
    const CornerHeadLayout layout = LayoutCornerHead(qor::ScreenMeasurer(), r);
    p.setFont(qtfont::FromLogFont(layout.font));
    p.setPen(qor::ToQColor(style.text_color));
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    p.drawText(qor::ToQRect(layout.upper), flags, QStringLiteral("星期"));
    p.drawText(qor::ToQRect(layout.lower), flags, QStringLiteral("课节"));
}
