/*
 * Self-drawn small controls: a one-line label, a gradient swatch, a check box, a radio button, a
 * two-decimal spin box and a hover-lit link plate. Each paints itself in its own paintEvent with a
 * QPainter; only the check box's box comes from the style. The check box and radio draw their text
 * in the window's label colour and take clicks anywhere on the widget. The link polls the cursor
 * every 100 ms to tell when the mouse has gone.
 */
#include "controls/qor_small_controls.h"

#include "controls/core/contrast.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>

#include "controls/control_geometry.h"
#include "controls/qor_draw.h"
#include "controls/screen_source.h"
#include "controls/target_opener.h"

// --- CQorStatic

CQorStatic::CQorStatic(QWidget* parent) : QLabel(parent) {}

CQorStatic::CQorStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void CQorStatic::SetText(const QString& text) {
    setText(text);
    update();
    // geometry() is in the parent's coordinates, so this repaints just the parent area under the
    // label; paintEvent draws no background of its own.
    if (QWidget* p = parentWidget()) p->update(geometry());
}

void CQorStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

// --- CQorColorStatic

CQorColorStatic::CQorColorStatic(QWidget* parent) : QWidget(parent) {}

void CQorColorStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // The gradient runs between the centres of the first and last pixel columns, so each end
    // colour lands on an edge column; for a width of 100 it spans x = 0.5 to 99.5.
    QLinearGradient g(QPointF(r.left() + 0.5, 0), QPointF(r.right() + 0.5, 0));
    g.setColorAt(0, qor::ToQColor(m_colour1));
    g.setColorAt(1, qor::ToQColor(m_colour2));
    p.fillRect(r, g);
}

// --- CQorCheckBox

namespace {

// In the font and colour of the labels beside it.
void DrawOptionText(QPainter& p, const QWidget& w, const QRect& band, const QString& text) {
    p.setFont(w.font());
    p.setPen(w.palette().color(QPalette::WindowText));
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// The box, the 20 px gap and the whole text, as high as the text's ink needs.
QSize CheckBoxSizeHint(const QWidget& w, const QString& text) {
    const QFontMetrics fm = w.fontMetrics();
    // The left edge of the text band, taken for an empty size, is the width of box and gap; 4 px
    // follow the text, and the height is at least 16 px.
    return {qor::CheckBoxTextBand(QSize()).left() + fm.horizontalAdvance(text) + 4,
            std::max(16, qor::TextBandHeight(fm, text))};
}

}  // namespace

CQorCheckBox::CQorCheckBox(QWidget* parent) : QCheckBox(parent) {}

CQorCheckBox::CQorCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void CQorCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    // The box sits in the band (0, 0, 15, height), square and centred vertically.
    const int side = std::min(15, height());
    // For a height of 24 the box is 15 px at y = (24 - 15) / 2 = 4; an 11 px high widget gets an
    // 11 px box at y = 0.
    o.rect = QRect(0, (height() - side) / 2, side, side);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, this);
    DrawOptionText(p, *this, qor::CheckBoxTextBand(size()), text());
}

QSize CQorCheckBox::sizeHint() const { return CheckBoxSizeHint(*this, text()); }

// The whole widget, text and gap included, toggles the box.
bool CQorCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// --- CQorRadio

CQorRadio::CQorRadio(QWidget* parent) : QRadioButton(parent) {}

CQorRadio::CQorRadio(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

void CQorRadio::paintEvent(QPaintEvent*) {
    const qor::RadioGeometry g = qor::RadioLayout(size());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The Win32 ellipse stays inside (left, top) .. (right - 1, bottom - 1).
    auto inside = [](const QRect& r) {
        return QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
    };
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(inside(g.circle));
    if (isChecked()) {
        p.setPen(QPen(qor::ToQColor(RGB(50, 200, 50)), 1));
        p.setBrush(qor::ToQColor(RGB(50, 150, 50)));
        p.drawEllipse(inside(g.dot));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawOptionText(p, *this, g.text, text());
}

QSize CQorRadio::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // With no text the ink is measured on a fixed single character, so the ink bounds passed on
    // are never those of an empty string.
    const QRect ink = fm.tightBoundingRect(text().isEmpty() ? QStringLiteral("国") : text());
    return qor::RadioSizeForText(fm.horizontalAdvance(text()) + 4, fm.height(), fm.ascent(), ink.top(), ink.bottom());
}

bool CQorRadio::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// --- CQorSpinCtrl

CQorSpinCtrl::CQorSpinCtrl(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(false);
}

void CQorSpinCtrl::SetValue(double v) {
    m_value = qor::ClampSpinValue(v, m_minimum, m_maximum);
    lineEdit()->setText(qor::FormatSpinValue(m_value));
}

void CQorSpinCtrl::Delta(int d) {
    // The step starts from the edit's text rather than m_value, so a number typed by hand is
    // stepped from; when SpinStep yields no value nothing changes.
    const auto v = qor::SpinStep(lineEdit()->text(), m_minimum, m_maximum, m_step, d);
    if (v) SetValue(*v);
}

void CQorSpinCtrl::stepBy(int steps) {
    // Qt passes positive steps for the up arrow, and Delta takes negative as up, hence the sign
    // flip; any step count moves a single step.
    if (steps != 0) Delta(steps > 0 ? -1 : 1);
}

// Every text is accepted, so the edit never blocks or corrects what is typed.
QValidator::State CQorSpinCtrl::validate(QString&, int&) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled CQorSpinCtrl::stepEnabled() const {
    // Both arrows stay enabled at the limits; the range passed to SpinStep and the clamp in
    // SetValue keep the value inside.
    return StepUpEnabled | StepDownEnabled;
}

// --- CQorLinkCtrl

CQorLinkCtrl::CQorLinkCtrl(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFont(qor::FontForCellHeight(QStringLiteral("TrueType"), 14, true));
    m_hoverTimer.setInterval(100);
    // No leave event is handled; CheckHover polls the cursor instead and ends the hover once it is
    // outside.
    connect(&m_hoverTimer, &QTimer::timeout, this, &CQorLinkCtrl::CheckHover);
}

void CQorLinkCtrl::Create(const QString& text, const QRect& rect) {
    m_target = text;
    SetText(text);
    if (rect.isValid()) setGeometry(rect);
}

void CQorLinkCtrl::SetText(const QString& text) {
    m_text = text;
    update();
}

void CQorLinkCtrl::CheckHover() {
    const QPoint cursor = qor::CurrentScreenSource().CursorPos();
    // The cursor is in global coordinates and is mapped into the widget; while it stays inside,
    // the timer keeps running and the plate stays lit.
    if (rect().contains(mapFromGlobal(cursor))) return;
    m_hoverTimer.stop();
    m_hover = false;
    update();
}

void CQorLinkCtrl::enterEvent(QEnterEvent* e) {
    if (!m_hover) {
        m_hover = true;
        m_hoverTimer.start();
        update();
    }
    QWidget::enterEvent(e);
}

void CQorLinkCtrl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) qor::OpenTarget(m_target);
    QWidget::mouseReleaseEvent(e);
}

void CQorLinkCtrl::paintEvent(QPaintEvent*) {
    const COLORREF face = m_hover ? RGB(70, 80, 20) : RGB(50, 60, 20);
    const COLORREF end = m_hover ? RGB(60, 70, 10) : RGB(40, 50, 10);
    QPainter p(this);
    const QRect r = rect();
    qor::PaintTwoPartGradient(p, r, qor::Lighten(face, 0.6), face, end, r.height() / 2);
    p.setFont(font());
    // The olive text does not read on its own face; the contrasting colour stands in.
    const COLORREF text = m_hover ? RGB(150, 120, 20) : RGB(90, 80, 20);
    // Both colours are channel-swapped before ReadableOn and its result swapped back, so the pen
    // keeps the channel order of the colours here.
    p.setPen(qor::ToQColor(SwapRedBlue(ReadableOn(SwapRedBlue(face), SwapRedBlue(text)))));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}
