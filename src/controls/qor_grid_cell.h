#pragma once
// Base of the grid cells: the cell's notification signal and the hover that every cell
// kind shares. A hover starts at the first move or entry and ends when the 100 ms check
// finds the cursor outside the cell (Qt sends no leave while a button is held) or at a
// leave event.
#include <QTimer>
#include <QWidget>

#include "controls/cell_event.h"

class QorGridCell : public QWidget {
    Q_OBJECT
public:
    explicit QorGridCell(QWidget* parent = nullptr);

    int hover = 0;  // 1 while the mouse is over the cell

    // Enabled by itself: false only after setEnabled(false) on the cell, never because a
    // parent is disabled.
    bool OwnEnabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

    // One tick of the hover check: ends the hover when the cursor is outside the cell.
    void CheckHover();

    // Whether the cell shows something that a window over it would hide.
    virtual bool Filled() const { return true; }

Q_SIGNALS:
    void cellEvent(const CellEvent& event);

protected:
    // Gives the keyboard focus to the grid the cell lies in: the nearest scrolling grid
    // around it, else its parent.
    void FocusGrid();

    // Called after the hover flag is set, before the repaint.
    virtual void OnHoverStarted() {}
    // Called after the hover flag is cleared and the cell repainted; byTimer tells the
    // hover check from a leave event.
    virtual void OnHoverEnded(bool byTimer) { (void)byTimer; }

    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void BeginHover();
    void EndHover(bool byTimer);

    QTimer m_hoverTimer;
};
