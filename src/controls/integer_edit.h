#pragma once
#include <QAbstractSpinBox>

#include <optional>

// The integer edit of the forms: a digits-only edit (three digits at most, a sign where
// allowed) with up/down arrows bound to a range, stopping or wrapping at its ends. Typed
// values beyond the arrows' range are kept. Showing a value never emits Edited.
class CIntegerEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit CIntegerEdit(QWidget* parent = nullptr);

    // The arrows' range; `wrap` makes them go round at the ends.
    void SetRange(int low, int high, bool wrap = false);
    // Allows a leading minus (whole numbers such as capacities).
    void SetAllowSign(bool allow) { m_allowSign = allow; }
    // Only the arrows change the value; typing is refused.
    void SetArrowsOnly(bool arrowsOnly);
    // Shows a value without emitting Edited.
    void SetValue(int value);
    // The number shown, or nothing when the edit holds none.
    std::optional<int> Value() const;
    // The number for an action: when the edit holds none, shows "请输入一个整数。", puts the
    // focus back into the edit and gives nothing, and the action stops.
    std::optional<int> Read();

    // The text field, for tests and focus.
    QLineEdit* Edit() const { return lineEdit(); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    // The user changed the value by typing or with the arrows.
    void Edited();

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_low = 0;
    int m_high = 0;
    bool m_wrap = false;
    bool m_allowSign = false;
    bool m_showing = false;
};
