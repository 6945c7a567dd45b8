/*
 * Sends each target to the opener last set, or else to the desktop's handler.
 */
#include "controls/target_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace qor {

namespace {

TargetOpener& Slot() {
    static TargetOpener slot;
    return slot;
}

}  // namespace

void OpenTarget(const QString& target) {
    if (Slot()) {
        Slot()(target);
        return;
    }
    // fromUserInput turns a bare path into a URL.
    QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

void SetTargetOpener(TargetOpener opener) { Slot() = std::move(opener); }

}  // namespace qor
