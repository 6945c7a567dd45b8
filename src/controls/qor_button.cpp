/*
 * Paints push buttons with a two-part gradient face whose colours follow a state in m_state. Mouse
 * enter, leave, left press and release, and focus loss set that state through SetState, which
 * repaints only when it changes. Painting first drops a disabled state and sets it again only
 * while the widget is disabled. The caption is drawn on one elided line, and each resize masks the
 * widget to a rounded rectangle. The shell button swaps in its own face colours and opens its
 * target when clicked.
 */
#include "controls/qor_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyleOptionFocusRect>

#include "controls/control_geometry.h"
#include "controls/qor_draw.h"
#include "controls/target_opener.h"

CQorButton::CQorButton(QWidget* parent) : QPushButton(parent) {}

CQorButton::CQorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

CQorButton::~CQorButton() = default;

QSize CQorButton::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    QString caption = text();
    // Line breaks become spaces so that the width measured here matches the single line that
    // paintEvent draws.
    caption.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return qor::ButtonSizeForText(fm.horizontalAdvance(caption), qor::TextBandHeight(fm, caption));
}

COLORREF CQorButton::FaceColour1() const { return g_ZhutiInfo.BtnBKColor1; }

COLORREF CQorButton::FaceColour2() const { return g_ZhutiInfo.BtnBKColor2; }

void CQorButton::SetState(int state) {
    if (m_state == state) return;
    m_state = state;
    update();
}

void CQorButton::paintEvent(QPaintEvent*) {
    if (m_state == kDisabled) m_state = kNormal;
    if (!isEnabled()) m_state = kDisabled;

    const QRect r = rect();
    QRect textRect = qor::ButtonTextBand(r.size());
    COLORREF top, mid, bottom;
    switch (m_state) {
    case kHover:
    case kPressed:
        mid = qor::Lighten(FaceColour1(), 0.4);
        bottom = qor::Lighten(FaceColour2(), 0.8);
        top = qor::Lighten(mid, 0.8);
        // Hover moves the text one pixel up and left and press moves it one pixel down and right,
        // so the caption seems to sink when pressed.
        textRect.translate(m_state == kHover ? -1 : 1, m_state == kHover ? -1 : 1);
        break;
    case kDisabled:
        mid = bottom = m_disabledColour;
        top = qor::Lighten(mid, 0.4);
        break;
    default:
        mid = FaceColour1();
        bottom = FaceColour2();
        top = qor::Lighten(mid, 0.4);
        break;
    }
    QPainter p(this);
    qor::PaintTwoPartGradient(p, r, top, mid, bottom, qor::ButtonSplit(0, r.height()));

    // One line, centred, elided at the right.
    QString caption = text();
    // Lone \n and \r are replaced after \r\n, so that pair becomes one space rather than two.
    caption.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    caption.replace(QLatin1Char('\r'), QLatin1Char(' '));
    p.setFont(font());
    p.setPen(qor::ToQColor(g_ZhutiInfo.text_color));
    const QString shown = fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);

    // The focus frame is inset 3 px at the sides and 2 px at top and bottom, and it is left out
    // while the button is pressed.
    if (hasFocus() && m_state != kPressed) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = r.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

void CQorButton::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CQorButton::enterEvent(QEnterEvent* e) {
    SetState(kHover);
    QPushButton::enterEvent(e);
}

void CQorButton::leaveEvent(QEvent* e) {
    SetState(kNormal);
    QPushButton::leaveEvent(e);
}

void CQorButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) SetState(kPressed);
    QPushButton::mousePressEvent(e);
}

void CQorButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) SetState(kHover);
    QPushButton::mouseReleaseEvent(e);
}

void CQorButton::focusOutEvent(QFocusEvent* e) {
    SetState(kNormal);
    QPushButton::focusOutEvent(e);
}

CQorShellButton::CQorShellButton(const QString& text, const QString& target, QWidget* parent)
    : CQorButton(text, parent), m_target(target) {
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, [this] { qor::OpenTarget(m_target); });
}
