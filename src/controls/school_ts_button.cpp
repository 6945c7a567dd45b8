/*
 * Paints and toggles one school-period cell. The face comes from the disabled state or yaopai, and
 * the label 要排 or 不排 is sized to fit the cell. A left press flips yaopai, repaints the cell and
 * emits cellEvent with the new state. The hover and move handlers are empty, so the cell shows no
 * hover effect.
 */
#include "controls/school_ts_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/grid_paint.h"
#include "controls/qor_draw.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_measurer.h"

// With tracking off, moves without a held button send no events.
CSchoolTSButton::CSchoolTSButton(QWidget* parent) : QorGridCell(parent) { setMouseTracking(false); }

void CSchoolTSButton::CreateKejie(int day, int period, int wubie, QWidget* parent, int controlId) {
    m_day = day;
    m_period = period;
    m_wubie = wubie;
    m_controlId = controlId;
    setParent(parent);
    setGeometry(0, 0, 0, 0);
    show();
}

void CSchoolTSButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int W = width(), H = height();
    p.fillRect(QRect(0, 0, W, 1), Qt::black);
    p.fillRect(QRect(0, 0, 1, H), Qt::black);

    const CourseRBtnYangshi& style = g_CourseRBtnYangshi;
    const bool disabled = !OwnEnabled();
    // Disabled wins over yaopai, and any nonzero yaopai counts as 要排.
    const BtnYangshi& entry = disabled ? style.jingyong : yaopai != 0 ? style.kepai : style.bukepai;
    const Rect inner{1, 1, W, H};
    qor::PaintFace(p, CellFaceGradient(Rect{0, 0, W, H}, inner, style.fangshi, entry.c1, entry.c2));
    if (disabled) return;

    const std::string label = yaopai != 0 ? "要排" : "不排";
    const Rect textRect = SchoolLabelRect(inner);
    // The height is measured so the label fits textRect; a height of 0 or less leaves the face
    // without a label.
    const int f = SchoolLabelFontHeight(qor::ScreenMeasurer(), label, textRect);
    if (f <= 0) return;
    p.setFont(FontFromLogFont(SchoolLabelFont(f)));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(qor::ToQRect(textRect), Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(label));
}

void CSchoolTSButton::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    // Any nonzero value becomes 0 and 0 becomes 1, so the state sent is always 0 or 1.
    yaopai = yaopai != 0 ? 0 : 1;
    update();
    const QPoint pos = e->position().toPoint();
    CellEvent ev;
    ev.code = cellcode::kSchoolToggled;
    ev.controlId = m_controlId;
    ev.cell = this;
    ev.day = m_day;
    ev.period = m_period;
    ev.wubie = m_wubie;
    ev.x = pos.x();
    ev.y = pos.y();
    ev.state = yaopai;
    Q_EMIT cellEvent(ev);
}

void CSchoolTSButton::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
// These empty overrides keep QorGridCell's hover and move handling from running.
void CSchoolTSButton::enterEvent(QEnterEvent*) {}
void CSchoolTSButton::leaveEvent(QEvent*) {}
void CSchoolTSButton::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
