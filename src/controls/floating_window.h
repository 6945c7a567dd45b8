#pragma once
// A floating window (a tool window, a pool, a modeless dialog) serves one window, a view or a
// dialog, and stays up beside it while the user works there:
// - it opens whole on the screen's work area, frame included (cut to it, and scrolling, where
//   the screen is smaller), where it covers none of that window's controls and no other
//   floating window (qor::PlaceFloating: beside the window it serves, else keeping the title
//   bars, the ribbon, the tab strips, the choosers and the buttons in sight, made smaller
//   (down to its least size, its content scrolling) where it finds no room whole, off the list
//   boxes, over the fewest filled cells of a grid or table);
// - it stays above the window it serves, and shows without taking the focus unless it is
//   modal;
// - it hides when the window it serves closes or goes behind another view, and comes back
//   with it; a modal one stays, as hiding it would end its dialog.
class QWidget;

namespace qor {

// Makes `window`, a window of its own, float for `served` from its next show on; a shown
// window is placed at once.
void MakeFloating(QWidget& window, QWidget& served);
// Places a shown floating window again for what the window it serves shows now (a table
// filled since), unless the user has moved or resized it since it was placed.
void PlaceFloatingAgain(QWidget& window);
// The window that `window` floats for; nullptr for a window that does not float.
QWidget* ServedWindow(const QWidget& window);

}  // namespace qor
