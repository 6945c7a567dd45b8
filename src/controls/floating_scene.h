#pragma once
// What a floating window finds on the screen: the windows it stands over walked into a
// FloatingScene (controls/control_geometry.h), for qor::PlaceFloating to choose its place.
#include <QRect>

#include "controls/control_geometry.h"

class QMdiSubWindow;
class QWidget;

namespace qor {

// The frame of a window on the screen, or the rectangle of a widget inside one.
QRect FrameOf(const QWidget& w);
// Whether `sub` is the view in front of its area: the last shown one in stacking order.
bool InFrontOfItsArea(const QMdiSubWindow& sub);
// What `window`, floating for `served`, finds on the screen: the window that `served` is
// part of and those it stands for (a dialog's view and main window), each with its title
// bar, and the other floating windows but its own. What the windows behind a dialog keep in
// sight is told apart from the dialog's own; what the served window's own frame hides of them
// does not count.
FloatingScene SceneOf(const QWidget& window, const QWidget& served);

}  // namespace qor
