/*
 * Implements one button of the unplaced-lesson pool. CreateKejie stores its caption and lesson
 * count. paintEvent draws a gradient face and the lines from LayoutPoolButtonTexts, fitted by
 * PoolLineFont, then either a yellow hover or selection frame or a raised 2 px edge. Mouse, hover
 * and double-click events are emitted as CellEvents carrying the caption, with no slot fields set.
 */
#include "controls/display_no_course_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/core/cell_face.h"
#include "controls/core/pool_layout.h"
#include "controls/grid_paint.h"
#include "controls/qor_draw.h"
#include "controls/screen_source.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_measurer.h"

CDisplayNoCourseButton::CDisplayNoCourseButton(QWidget* parent) : QorGridCell(parent) {}

void CDisplayNoCourseButton::CreateKejie(const std::string& cap, int n, QWidget* parent, int controlId) {
    caption = cap;
    count = n;
    m_controlId = controlId;
    setParent(parent);
    setGeometry(0, 0, 0, 0);
    show();
}

void CDisplayNoCourseButton::Send(int code, int x, int y, int state) {
    CellEvent e;
    e.code = code;
    e.controlId = m_controlId;
    e.cell = this;
    e.x = x;
    e.y = y;
    e.state = state;
    // The caption travels with every notification.
    e.caption = caption;
    Q_EMIT cellEvent(e);
}

void CDisplayNoCourseButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int W = width(), H = height();
    const Rect cell{0, 0, W, H};
    const CourseBtnYangshi& style = g_CourseBtnYangshi;
    const bool disabled = !OwnEnabled();
    const BtnYangshi& entry = LessonFaceEntry(style, disabled, selected != 0, drawState);
    // Unlike the lesson cell, the face fills the whole button and no grid lines are drawn.
    qor::PaintFace(p, CellFaceGradient(cell, cell, style.fangshi, entry.c1, entry.c2));

    p.setPen(qor::ToQColor(entry.text_color));
    const TextMeasurer& measurer = qor::ScreenMeasurer();
    for (const PoolTextLine& line : LayoutPoolButtonTexts(cell, layoutKind, text[0], text[1], count)) {
        const LogFont font = PoolLineFont(measurer, line);
        // With a nonpositive height the previous font stays set, and the text is still drawn.
        if (font.lfHeight > 0) p.setFont(FontFromLogFont(font));
        p.drawText(qor::ToQRect(line.band), Qt::AlignCenter | Qt::TextSingleLine, qor::CellText(line.text));
    }

    // Disabled buttons get neither the frame nor the raised edge.
    if (disabled) return;
    if (hover || selected) {
        for (const Rect& band : HoverFrameBands(cell)) p.fillRect(qor::ToQRect(band), QColor(255, 255, 0));
        return;
    }
    // Raised edge: white top and left, black bottom and right, 2 px.
    p.fillRect(QRect(0, 0, W, 2), Qt::white);
    p.fillRect(QRect(0, 0, 2, H), Qt::white);
    p.fillRect(QRect(W - 2, 1, 2, H - 1), Qt::black);
    p.fillRect(QRect(0, H - 2, W, 2), Qt::black);
}

void CDisplayNoCourseButton::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    e->accept();
    if (e->button() == Qt::LeftButton) {
        Send(cellcode::kPoolLButtonDown, pos.x(), pos.y());
    } else if (e->button() == Qt::RightButton) {
        // Right presses report screen coordinates; the other presses report coordinates in the
        // button.
        const QPoint screen = mapToGlobal(pos);
        Send(cellcode::kPoolRButtonDown, screen.x(), screen.y());
    }
}

void CDisplayNoCourseButton::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    e->accept();
    if (e->button() == Qt::LeftButton) Send(cellcode::kPoolLButtonUp, pos.x(), pos.y());
    else if (e->button() == Qt::RightButton) Send(cellcode::kPoolRButtonUp, pos.x(), pos.y());
}

void CDisplayNoCourseButton::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    // Advances the tag, repaints, and reports the new tag; the button stays in the pool.
    tag = NextTag(tag);
    update();
    Send(cellcode::kPoolTagChanged, 0, 0, tag);
}

void CDisplayNoCourseButton::OnHoverStarted() {
    // The cursor position from the current screen source, mapped into the button.
    const QPoint pos = mapFromGlobal(qor::CurrentScreenSource().CursorPos());
    Send(cellcode::kPoolMouseEnter, pos.x(), pos.y());
}

void CDisplayNoCourseButton::OnHoverEnded(bool) { Send(cellcode::kPoolMouseLeave); }
