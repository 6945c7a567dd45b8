/*
 * Implements one lesson cell of a weekly grid. CreateKejie records the slot and control id, and
 * SetKejieText stores the two text blocks and the layout kind that paintEvent lays out. Painting
 * draws the top and left grid lines, a gradient face chosen from enabled state, selection and
 * drawState, the lock icon, the fitted texts, and a yellow frame while hovered or selected. Each
 * mouse and hover event is packed with the slot into a CellEvent and emitted.
 */
#include "controls/display_course_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/core/cell_text_layout.h"
#include "controls/grid_paint.h"
#include "controls/qor_draw.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_measurer.h"

CDisplayCourseButton::CDisplayCourseButton(QWidget* parent) : QorGridCell(parent) {}

void CDisplayCourseButton::CreateKejie(int day, int period, int wubie, QWidget* parent,
                                       int controlId) {
    m_day = day;
    m_period = period;
    m_wubie = wubie;
    m_controlId = controlId;
    setParent(parent);
    // Zero geometry until the grid places the cell.
    setGeometry(0, 0, 0, 0);
    show();
}

bool CDisplayCourseButton::Filled() const {
    // True as soon as any of the six lines is non-empty.
    for (const STR3_RCT& block : m_text)
        for (const std::string& line : block.str)
            if (!line.empty()) return true;
    return false;
}

void CDisplayCourseButton::SetKejieText(const STR3_RCT& first, const STR3_RCT& second, int kind,
                                        bool redraw) {
    m_text[0] = first;
    m_text[1] = second;
    layoutKind = kind;
    // Without redraw, the new texts appear only at the next repaint.
    if (redraw) update();
}

// Each notification carries the slot and control id, so hosts can act without mapping the pointer
// back to a slot.
void CDisplayCourseButton::Send(int code, int x, int y, int state) {
    CellEvent e;
    e.code = code;
    e.controlId = m_controlId;
    e.cell = this;
    e.day = m_day;
    e.period = m_period;
    e.wubie = m_wubie;
    e.x = x;
    e.y = y;
    e.state = state;
    Q_EMIT cellEvent(e);
}

void CDisplayCourseButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int W = width(), H = height();
    const Rect cell{0, 0, W, H};
    // Grid lines on the top and left edges; the neighbours draw the others.
    p.fillRect(QRect(0, 0, W, 1), Qt::black);
    p.fillRect(QRect(0, 0, 1, H), Qt::black);

    const CourseBtnYangshi& style = g_CourseBtnYangshi;
    const BtnYangshi& entry = LessonFaceEntry(style, !OwnEnabled(), selected != 0, drawState);
    // The face starts one pixel in, inside the top and left grid lines.
    const Rect inner{1, 1, W, H};
    qor::PaintFace(p, CellFaceGradient(cell, inner, style.fangshi, entry.c1, entry.c2));

    // The lock icon is placed 32 px from the right edge and 2 px down.
    if (lesson.lock != 0) qor::DrawLockIcon(p, W - 32, 2);

    p.setPen(qor::ToQColor(entry.text_color));
    const TextMeasurer& measurer = qor::ScreenMeasurer();
    for (const CellTextLine& line : LayoutCellTexts(cell, layoutKind, m_text[0], m_text[1])) {
        const std::string& text = m_text[line.block].str[line.line];
        const LogFont font = FittedCellLineFont(measurer, text, line.band, line.bold);
        // Lines whose fitted height is not positive are not drawn.
        if (font.lfHeight <= 0) continue;
        p.setFont(FontFromLogFont(font));
        // Multi-line bands wrap from the top, centred horizontally; other lines are one centred
        // line.
        const int flags = line.multiLine ? int(Qt::AlignHCenter | Qt::AlignTop)
                                         : int(Qt::AlignCenter | Qt::TextSingleLine);
        p.drawText(qor::ToQRect(line.band), flags, qor::CellText(text));
    }

    // Only enabled cells show the frame.
    if (OwnEnabled() && (hover || selected))
        for (const Rect& band : HoverFrameBands(cell)) p.fillRect(qor::ToQRect(band), QColor(255, 255, 0));
}

void CDisplayCourseButton::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    e->accept();
    if (e->button() == Qt::LeftButton) Send(cellcode::kLButtonDown, pos.x(), pos.y());
    else if (e->button() == Qt::RightButton) Send(cellcode::kRButtonDown, pos.x(), pos.y());
}

void CDisplayCourseButton::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    e->accept();
    if (e->button() == Qt::LeftButton) Send(cellcode::kLButtonUp, pos.x(), pos.y());
    else if (e->button() == Qt::RightButton) Send(cellcode::kRButtonUp, pos.x(), pos.y());
}

void CDisplayCourseButton::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    // The double click advances the tag, repaints, and reports the new tag in state.
    tag = NextTag(tag);
    update();
    Send(cellcode::kTagChanged, 0, 0, tag);
}

void CDisplayCourseButton::OnHoverStarted() { Send(cellcode::kMouseEnter); }

void CDisplayCourseButton::OnHoverEnded(bool) { Send(cellcode::kMouseLeave); }
