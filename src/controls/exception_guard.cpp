/*
 * Shows a caught exception in one host message box so the program can go on. Every report path is
 * noexcept and swallows its own failures.
 */
#include "controls/exception_guard.h"

#include <string>

#include "platform/db.h"
#include "platform/exception.h"
#include "platform/globals.h"
#include "platform/host.h"

namespace {

constexpr const char* kNamedFaultCaption = "错误提示";
constexpr const char* kInternalErrorPrefix = "程序内部错误: ";

// The catch is needed because an exception escaping a noexcept function would terminate the
// program.
void Report(std::string_view text, std::string_view caption) noexcept {
    try {
        HostMessage(text, caption, MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::MainWindow);
    } catch (...) {
        // Nothing more can be shown.
    }
}

}  // namespace

void ReportException(const std::exception& e) noexcept {
    if (dynamic_cast<const NamedFaultException*>(&e) != nullptr) {
        Report(e.what(), kNamedFaultCaption);
    } else if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        try {
            ShowDbError(*db);
        } catch (...) {
            // Nothing more can be shown.
        }
    } else {
        try {
            Report(kInternalErrorPrefix + std::string(e.what()), kAppTitle);
        } catch (...) {
            // Building the combined text can throw, so the prefix is shown alone.
            Report(kInternalErrorPrefix, kAppTitle);
        }
    }
}

void ReportUnknownException() noexcept { Report("发生未知错误。", kAppTitle); }
