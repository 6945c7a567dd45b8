/*
 * Sends each cell context menu to the hook set by SetCellMenuHook, or else to QMenu::exec; no
 * chosen action and zero data both give 0.
 */
#include "controls/menu_exec.h"

#include <QAction>
#include <QMenu>

namespace qor {
namespace {
CellMenuHook& Hook() {
    static CellMenuHook hook;
    return hook;
}
}  // namespace

int ExecCellMenu(QMenu& menu, QPoint global) {
    if (Hook()) return Hook()(menu, global);
    QAction* chosen = menu.exec(global);
    return chosen ? chosen->data().toInt() : 0;
}

void SetCellMenuHook(CellMenuHook hook) { Hook() = std::move(hook); }

}  // namespace qor
