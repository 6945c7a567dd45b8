#pragma once
// A floating window (a tool window, a pool, a modeless dialog) serves one window, a view or a
// dialog, and stays up beside it while the user works there:
// - it opens whole on the screen's work area, frame included (cut to it, and scrolling, where
//   the screen is smaller), where it covers none of that window's controls and no other
//   floating window (qor::PlaceFloating: beside the window it serves, else keeping the title
//   bars, the ribbon, the tab strips, the choosers and the buttons in sight, made smaller
//   (down to its least size, its content scrolling) where it finds no room whole or none off
//   the other floating windows and the grids, tables and list boxes of the window it serves,
//   off the list boxes, over the fewest filled cells of a grid or table); floating for a
//   dialog, it keeps the dialog's own bar and controls, then the lessons of its grids, in sight
//   before those of the windows behind the dialog, and a scrolling one is made smaller still
//   (to a few of its cells) where that keeps it off the dialog's controls, grids and lists;
// - it stays above the window it serves, and shows without taking the focus unless it is
//   modal;
// - it hides when the window it serves closes or goes behind another view, and comes back
//   with it, the floating windows of one window stacked as the user last touched them; a
//   modal one stays, as hiding it would end its dialog; when the window it serves was closed
//   and is shown again, it is placed again as when it opened, against where that window now
//   stands (moving that window does not move it);
// - minimised, it shrinks to a strip of its title at its top-left corner, still shown above
//   the window it serves (no task bar need show it); a click on the strip gives it back its
//   rectangle, placed anew only where that now covers another floating window; shown again
//   by its owner after a close, it comes whole.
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
// Shrinks `window`, a floating window, to the strip of its title and shows it so.
void ShowAsStrip(QWidget& window);
// Raises `window` on top of the other floating windows, given back its rectangle where it is
// shrunk to its strip, as a click on the strip does.
void ShowOnTop(QWidget& window);
// The strip that `window` is shrunk to; nullptr while it shows whole.
QWidget* TitleStripOf(const QWidget& window);
// Hides or shows the floating windows of the top-level window `window` as it now stands:
// shrunk to its strip (a modal dialog minimised), they wait for it.
void FollowWindow(const QWidget& window);

}  // namespace qor
