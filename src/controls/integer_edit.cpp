/*
 * A spin box whose text is the value. Typed text is accepted only where the integer-entry rules
 * allow it, the arrows step within a low-to-high range that may wrap, and Edited fires on every
 * text change except those made by SetValue. Value parses the text on demand, so no number is
 * stored. Read does the same, but on failure it shows a message and takes focus.
 */
#include "controls/integer_edit.h"

#include <QLineEdit>

#include "controls/core/integer_entry.h"
#include "platform/host.h"

CIntegerEdit::CIntegerEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        // m_showing is true only inside SetValue, which keeps programmatic text changes from
        // emitting Edited.
        if (!m_showing) Q_EMIT Edited();
    });
}

void CIntegerEdit::SetRange(int low, int high, bool wrap) {
    m_low = low;
    m_high = high;
    m_wrap = wrap;
}

void CIntegerEdit::SetArrowsOnly(bool arrowsOnly) { lineEdit()->setReadOnly(arrowsOnly); }

void CIntegerEdit::SetValue(int value) {
    m_showing = true;
    lineEdit()->setText(QString::number(value));
    m_showing = false;
}

std::optional<int> CIntegerEdit::Value() const {
    return ParseIntegerEntry(lineEdit()->text().toStdString(), m_allowSign);
}

std::optional<int> CIntegerEdit::Read() {
    const std::optional<int> v = Value();
    if (!v) {
        HostMessage(kNotAnIntegerText);
        setFocus();
    }
    return v;
}

void CIntegerEdit::stepBy(int steps) {
    // Text that does not parse steps from the low bound. A step that lands on the current value
    // changes no text, so Edited is not emitted.
    const int from = Value().value_or(m_low);
    const int to = StepIntegerEntry(from, steps, m_low, m_high, m_wrap);
    if (Value() == to) return;
    lineEdit()->setText(QString::number(to));  // emits Edited
}

QValidator::State CIntegerEdit::validate(QString& input, int&) const {
    return IntegerEntryAcceptable(input.toStdString(), m_allowSign) ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled CIntegerEdit::stepEnabled() const {
    if (m_wrap) return StepUpEnabled | StepDownEnabled;
    const std::optional<int> v = Value();
    // With wrapping on, or with text that does not parse, both arrows stay enabled. Otherwise an
    // arrow turns off at its bound; for example, value 5 in the range 1–5 enables only the down
    // arrow.
    if (!v) return StepUpEnabled | StepDownEnabled;
    StepEnabled e = StepNone;
    if (*v < m_high) e |= StepUpEnabled;
    if (*v > m_low) e |= StepDownEnabled;
    return e;
}
