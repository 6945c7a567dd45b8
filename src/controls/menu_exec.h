#pragma once
// Context menus of the grid cells go through here so tests can answer them: a modal
// QMenu::exec blocks even offscreen.
#include <QPoint>
#include <functional>

class QMenu;

namespace qor {

// Shows the menu at a screen position and returns the chosen action's int data, or 0.
int ExecCellMenu(QMenu& menu, QPoint global);

// Replaces the menu loop (nullptr restores it); the hook gets the menu and the position.
using CellMenuHook = std::function<int(QMenu&, QPoint)>;
void SetCellMenuHook(CellMenuHook hook);

}  // namespace qor
