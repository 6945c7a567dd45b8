#pragma once
// The floating pool of unplaced lessons: one CDisplayNoCourseButton per lesson, laid out
// in columns on a scrolling canvas over the theme gradient. A top-level window of its
// host that cannot be closed (a close request shrinks it to its title strip, as a minimise
// does) and never takes the focus when shown. Relays its buttons' presses, releases and
// hovers by cellEvent.
#include <QPointer>
#include <vector>

#include "controls/cell_event.h"
#include "controls/display_no_course_button.h"
#include "controls/qor_scroll_wnd.h"

class CDisplayNoCourseCtrl : public QorScrollWnd {
    Q_OBJECT
public:
    explicit CDisplayNoCourseCtrl(QWidget* parent = nullptr);
    ~CDisplayNoCourseCtrl() override;

    // A top-level window of owner at rect (screen coordinates) with title, minimise and
    // maximise buttons and no close button; owner becomes the notify target.
    bool CreatePopup(const QString& title, QWidget* owner, const QRect& rect);

    // Adds one button with the smallest free caption and returns its index; -1 with a
    // message when all 1000 captions are taken. Does not lay out.
    int AddCourse(jgCourseAll lesson, int count, int kind, const NoCourseButtonText text[2]);
    // Places every button on the canvas and sets the scroll sizes.
    void RecalcLayout();
    // Removes every button (deleted later: a button may be inside its own notification).
    void RemoveAll();
    // As a floating window: one row of buttons in sight, the rest scrolling sideways.
    QSize LeastFloatingSize() const override;

    std::vector<CDisplayNoCourseButton*> buttons;  // in the order of adding
    QPointer<QWidget> notifyTarget;
    int columnFlow = 1;
    int buttonWidth = 200;
    int buttonHeight = 80;
    int gapX = 5;
    int gapY = 5;

Q_SIGNALS:
    void cellEvent(const CellEvent& event);

protected:
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void OnSize(QSize viewport) override;

private:
    void Relay(const CellEvent& event);
};
