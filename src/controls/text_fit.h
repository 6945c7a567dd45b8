#pragma once
// Text controls placed in dialog units, grown where their whole text needs more room
// than the place gives it (the arithmetic is GrowToFit and FlowRow of control_geometry).
#include <QRect>

#include <vector>

class QWidget;

namespace qor {

// The room a control's text needs: the minimum size hint of a label or button; nothing
// for other controls.
QSize TextNeed(const QWidget& w);
// Grows a text control to its need where that is larger.
void FitText(QWidget& w);
// Grows a row of controls, left to right, each to its need, moving the later ones right
// where two would come closer than `gap` px. Returns the rectangles the row had before.
std::vector<QRect> FitRow(const std::vector<QWidget*>& row, int gap);
// Moves and widens `frame` with the controls it frames, after FitRow moved them.
void FollowRow(QWidget& frame, const std::vector<QRect>& before, const std::vector<QWidget*>& row);

}  // namespace qor
