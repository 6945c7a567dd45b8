#pragma once
#include <QString>
#include <functional>

namespace qor {

// Opens a link, file or mail target with the desktop's handler. Tests replace it.
using TargetOpener = std::function<void(const QString& target)>;

void OpenTarget(const QString& target);
// nullptr restores the desktop opener.
void SetTargetOpener(TargetOpener opener);

}  // namespace qor
