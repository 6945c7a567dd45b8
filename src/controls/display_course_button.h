#pragma once
// One cell of a weekly timetable grid: a time slot showing up to two lessons on a
// gradient face, with the lock of a locked lesson and a yellow frame while hovered or
// selected. Reports presses, releases, hovering and double clicks by cellEvent; works
// without a grid as well (colour samples).
#include <array>

#include "controls/core/text_records.h"
#include "controls/qor_grid_cell.h"
#include "model/records.h"

class CDisplayCourseButton : public QorGridCell {
    Q_OBJECT
public:
    explicit CDisplayCourseButton(QWidget* parent = nullptr);

    // Stores the slot and becomes a visible child of parent with the control id; the grid
    // places it later.
    void CreateKejie(int day, int period, int wubie, QWidget* parent,
                     int controlId = cellid::kLessonCell);
    // Replaces both text blocks and the layout kind; repaints when redraw is set.
    void SetKejieText(const STR3_RCT& first, const STR3_RCT& second, int kind, bool redraw);
    std::array<STR3_RCT, 2> GetKejieText() const { return {m_text[0], m_text[1]}; }
    jgCourseAll GetCourseAll() const { return lesson; }
    Timeslice GetTimeslice() const { return Timeslice{m_day, m_period, m_wubie}; }
    int ControlId() const { return m_controlId; }
    // A cell with a text in either block.
    bool Filled() const override;

    // Written directly by the hosts, which repaint the cell afterwards.
    int drawState = 0;  // 0 normal, 2 可调, 3 不可调, 4 被选中
    int selected = 0;
    int tag = 0;         // advanced by double clicks, never drawn
    int layoutKind = 2;  // 1..4 place the texts; any other value shows none
    jgCourseAll lesson;

protected:
    void Send(int code, int x = 0, int y = 0, int state = 0);

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The second press of a double click: advances the tag and reports it, no press.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void OnHoverStarted() override;
    void OnHoverEnded(bool byTimer) override;

private:
    STR3_RCT m_text[2];
    int m_day = 0;
    int m_period = 0;
    int m_wubie = 0;
    int m_controlId = cellid::kLessonCell;
};
