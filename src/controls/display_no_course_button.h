#pragma once
// One unplaced lesson in the pool: up to three text lines (two columns in kind 3) over
// the lesson cells' gradient face, with the count "(n节)", a yellow frame while hovered
// or selected and a raised edge otherwise. Reports mouse actions by cellEvent with its
// caption.
#include <string>

#include "controls/core/text_records.h"
#include "controls/qor_grid_cell.h"
#include "model/records.h"

namespace cellid {
constexpr int kPoolButton = 5056;
}

class CDisplayNoCourseButton : public QorGridCell {
    Q_OBJECT
public:
    explicit CDisplayNoCourseButton(QWidget* parent = nullptr);

    // Stores caption and count and becomes a visible child of parent with the control id.
    void CreateKejie(const std::string& caption, int count, QWidget* parent,
                     int controlId = cellid::kPoolButton);
    jgCourseAll GetCourseAll() const { return lesson; }

    int tag = 0;        // kepai tag, advanced by double clicks, never drawn
    int drawState = 0;  // 0 normal, 2 可调, 3 不可调, 4 被选中
    int count = 0;
    int selected = 0;
    NoCourseButtonText text[2];
    int layoutKind = 2;
    jgCourseAll lesson;  // its slot is always (0, 0, 0)
    std::string caption;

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
    int m_controlId = cellid::kPoolButton;
};
