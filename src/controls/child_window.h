#pragma once
// Opening a child window of the main window from below the shell: the main frame installs
// the opener; a view that opens another window calls OpenChildWindow.
#include <QString>

#include <functional>

class QWidget;

// Puts `view` into a new child window titled `title`, shows it and runs its initial update.
using ChildWindowOpener = std::function<void(const QString& title, QWidget* view)>;

// nullptr removes the opener.
void SetChildWindowOpener(ChildWindowOpener opener);
// False, with `view` deleted, when no main frame has installed an opener.
bool OpenChildWindow(const QString& title, QWidget* view);
