#pragma once
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include "document/style_settings.h"

// Transparent label: one line, left-aligned, vertically centred, in the colour of its
// window's labels (the theme text colour in the program's dialogs and views).
class CQorStatic : public QLabel {
    Q_OBJECT
public:
    explicit CQorStatic(QWidget* parent = nullptr);
    explicit CQorStatic(const QString& text, QWidget* parent = nullptr);
    // Sets the caption and repaints the parent's background below it.
    void SetText(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
};

// Swatch: a horizontal gradient from m_colour1 at the left to m_colour2 at the right.
// The owner sets the colours and calls update().
class CQorColorStatic : public QWidget {
    Q_OBJECT
public:
    explicit CQorColorStatic(QWidget* parent = nullptr);
    COLORREF m_colour1 = 0;
    COLORREF m_colour2 = 0;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Check box with its box at the left edge and the text 20 px right of it, in the font and
// colour of its window's labels.
class CQorCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CQorCheckBox(QWidget* parent = nullptr);
    explicit CQorCheckBox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
};

// Radio button: a white circle with a green dot when checked, the text 20 px right of
// it in the font and colour of its window's labels. Radios with the same parent are
// exclusive.
class CQorRadio : public QRadioButton {
    Q_OBJECT
public:
    explicit CQorRadio(QWidget* parent = nullptr);
    explicit CQorRadio(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
};

// Decimal spin: steps the value in its edit by m_step between m_minimum and m_maximum
// and writes it with two decimals. The edit takes free text; a text that is not a
// number steps to the minimum.
class CQorSpinCtrl : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit CQorSpinCtrl(QWidget* parent = nullptr);

    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_step = 0.1;

    // Clamps, stores and shows a value.
    void SetValue(double v);
    double Value() const { return m_value; }
    // One step: d < 0 is the up arrow.
    void Delta(int d);
    QLineEdit* Buddy() const { return lineEdit(); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    double m_value = 0.0;
};

// The contact link: a small gradient plate with a bold caption that lights up under the
// mouse and opens its target when clicked.
class CQorLinkCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CQorLinkCtrl(QWidget* parent = nullptr);
    // Shows text and takes it as the target, as the contact line does.
    void Create(const QString& text, const QRect& rect);

    QString m_target;
    void SetText(const QString& text);
    QString Text() const { return m_text; }
    bool Hovering() const { return m_hover; }
    // The 100 ms hover check.
    void CheckHover();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_text;
    bool m_hover = false;
    QTimer m_hoverTimer;
};
