#pragma once
// A modal window minimised on a desktop without a task bar. X11 window managers minimise a
// window together with the windows it is transient for (openbox from the top of the chain:
// the main window and every window over it), and nothing on the screen would bring them
// back. While a modal window is up:
// - the windows under it (its owner, that one's owner, up to the main window) never stay
//   minimised: they come back at once;
// - minimised itself, it shrinks to the strip of its title at its place, above them, where
//   its hints offer a minimise box, and comes back whole where they do not; a click on the
//   strip gives it back, and ended as a strip, it opens whole again;
// - its floating windows wait while it is a strip.
class QApplication;

namespace qor {

// Watches every window of the application from now on; once, at start.
void KeepModalWindowsInSight(QApplication& app);

}  // namespace qor
