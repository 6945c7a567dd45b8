#pragma once
// A cell of the period picker: paints as a lesson cell; a press toggles its selected flag
// (the picked state) before reporting, and the end of a hover gives the keyboard focus
// to its grid.
#include "controls/display_course_button.h"

class CAddDaikeCourseButton : public CDisplayCourseButton {
    Q_OBJECT
public:
    explicit CAddDaikeCourseButton(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void OnHoverEnded(bool byTimer) override;
};
