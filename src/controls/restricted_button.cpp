/*
 * Paints and drives one restriction cell. CreateKejie stores its slot and control id. A press, a
 * double click or a menu command then changes the tag, and each change repaints the cell and goes
 * out through Send as a cellEvent that carries the slot. The face, the name and the font are
 * chosen from the current tag, the enabled state and the cell size.
 */
#include "controls/restricted_button.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "controls/grid_paint.h"
#include "controls/menu_exec.h"
#include "controls/qor_draw.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_measurer.h"

CRestrictedButton::CRestrictedButton(QWidget* parent) : QorGridCell(parent) {}

void CRestrictedButton::CreateKejie(int day, int period, int wubie, QWidget* parent, int controlId) {
    m_day = day;
    m_period = period;
    m_wubie = wubie;
    m_controlId = controlId;
    setParent(parent);
    // The size stays zero until the grid's layout gives the cell its place.
    setGeometry(0, 0, 0, 0);
    show();
}

void CRestrictedButton::Send(int code, int x, int y) {
    CellEvent e;
    e.code = code;
    e.controlId = m_controlId;
    e.cell = this;
    e.day = m_day;
    e.period = m_period;
    e.wubie = m_wubie;
    e.x = x;
    e.y = y;
    // Only a tag change carries the tag in state; a click sends 0.
    e.state = code == cellcode::kRestrictionTagChanged ? tag : 0;
    Q_EMIT cellEvent(e);
}

void CRestrictedButton::Step() {
    // The step is told whether the cell is in two-state mode, which limits the tags it moves
    // through.
    tag = NextRestrictionTag(tag, twoState != 0);
    update();
    Send(cellcode::kRestrictionTagChanged);
}

void CRestrictedButton::OnMenuCommand(int command) {
    const int t = RestrictionMenuTag(command);
    // A negative result marks a command that is not a tag entry, so nothing changes or is sent.
    if (t < 0) return;
    tag = t;
    update();
    Send(cellcode::kRestrictionTagChanged);
}

void CRestrictedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int W = width(), H = height();
    const Rect cell{0, 0, W, H};
    // Only the top and left edges get a black line; the neighbouring cells supply the others.
    p.fillRect(QRect(0, 0, W, 1), Qt::black);
    p.fillRect(QRect(0, 0, 1, H), Qt::black);

    // Read at every paint: a style change shows at the next repaint.
    const CourseRBtnYangshi& style = g_CourseRBtnYangshi;
    const bool disabled = !OwnEnabled();
    const BtnYangshi& entry = RestrictionFaceEntry(style, disabled, tag);
    qor::PaintFace(p, CellFaceGradient(cell, Rect{1, 1, W, H}, style.fangshi, entry.c1, entry.c2));

    if (!disabled) {
        const std::string name = RestrictionTagName(tag);
        const LogFont font = RestrictionNameFont(W, H);
        // An empty name, or a font without height because the cell is too small, leaves only the
        // face.
        if (!name.empty() && font.lfHeight > 0) {
            p.setFont(FontFromLogFont(font));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRect(0, 0, W, H), Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(name));
        }
    }
    // The hover frame is drawn last, over the face and the name.
    if (hover)
        for (const Rect& band : HoverFrameBands(cell)) p.fillRect(qor::ToQRect(band), Qt::white);
}

void CRestrictedButton::mousePressEvent(QMouseEvent* e) {
    e->accept();
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        // One left press sends two events: the tag change first, then the click with its position.
        Step();
        Send(cellcode::kRestrictionClick, pos.x(), pos.y());
    } else if (e->button() == Qt::RightButton && twoState == 0) {
        QMenu menu(this);
        for (int command : restrictmenu::kOrder)
            menu.addAction(QString::fromStdString(RestrictionMenuText(command)))->setData(command);
        // A result of 0 means no command was chosen.
        if (const int command = qor::ExecCellMenu(menu, mapToGlobal(pos))) OnMenuCommand(command);
    }
}

void CRestrictedButton::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton) Step();
}

// When the hover ends, for whatever reason, focus goes back to the grid.
void CRestrictedButton::OnHoverEnded(bool) { FocusGrid(); }
