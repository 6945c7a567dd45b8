/*
 * Keeps one process-wide opener in a function-local static; without one, OpenChildWindow deletes
 * the view itself and returns false.
 */
#include "controls/child_window.h"

#include <QWidget>

namespace {
ChildWindowOpener& Opener() {
    static ChildWindowOpener opener;
    return opener;
}
}  // namespace

void SetChildWindowOpener(ChildWindowOpener opener) { Opener() = std::move(opener); }

bool OpenChildWindow(const QString& title, QWidget* view) {
    if (!Opener()) {
        delete view;
        return false;
    }
    Opener()(title, view);
    return true;
}
