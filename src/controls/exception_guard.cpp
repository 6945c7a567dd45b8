#include "controls/exception_guard.h"

#include "platform/globals.h"
#include "platform/host.h"

namespace {
void Report(const char* text) noexcept {
    try {
        HostMessage(text, kAppTitle, MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::MainWindow);
    } catch (...) {
        // Nothing more can be shown.
    }
}
}  // namespace

void ReportException(const std::exception& e) noexcept { Report(e.what()); }

void ReportUnknownException() noexcept { Report("发生未知错误。"); }
