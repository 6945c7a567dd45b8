#pragma once
#include <QPushButton>

#include "document/style_settings.h"

// Push button with a rounded two-part gradient face in the theme's button colours,
// lighter under the mouse and while pressed, flat when disabled.
class CQorButton : public QPushButton {
    Q_OBJECT
public:
    enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

    explicit CQorButton(QWidget* parent = nullptr);
    explicit CQorButton(const QString& text, QWidget* parent = nullptr);
    ~CQorButton() override;

    int State() const { return m_state; }
    // What the whole caption needs; the size hint is at least that.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return QPushButton::sizeHint().expandedTo(minimumSizeHint()); }

    COLORREF m_disabledColour = RGB(243, 243, 243);

protected:
    // Upper and lower face colours; the theme's by default.
    virtual COLORREF FaceColour1() const;
    virtual COLORREF FaceColour2() const;

    void SetState(int state);

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    int m_state = kNormal;
};

// The contact button: a CQorButton in fixed colours of its own that opens its target.
class CQorShellButton : public CQorButton {
    Q_OBJECT
public:
    CQorShellButton(const QString& text, const QString& target, QWidget* parent = nullptr);

    QString m_target;
    COLORREF m_colour1 = RGB(90, 110, 160);
    COLORREF m_colour2 = RGB(30, 40, 90);

protected:
    COLORREF FaceColour1() const override { return m_colour1; }
    COLORREF FaceColour2() const override { return m_colour2; }
};
