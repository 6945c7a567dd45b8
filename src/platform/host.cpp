/*
 * Holds the process-wide host pointer. It starts at a static SilentHost and falls back to it when
 * nullptr is installed, so CurrentHost never dereferences null.
 */
#include "platform/host.h"

namespace {
SilentHost g_silentHost;
Host* g_currentHost = &g_silentHost;
}  // namespace

// Each button set gets the answer that takes no action: Ok when it is the only button, otherwise
// Cancel or No.
MsgResult SilentHost::MessageBox(std::string_view, std::string_view, MsgButtons buttons, MsgIcon, MsgOwner) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::OkCancel: return MsgResult::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo: return MsgResult::No;
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
    }
    return MsgResult::Cancel;
}

Host& CurrentHost() { return *g_currentHost; }

Host* SetCurrentHost(Host* host) {
    Host* previous = g_currentHost;
    g_currentHost = host ? host : &g_silentHost;
    return previous;
}

MsgResult HostMessage(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                      MsgOwner owner) {
    return CurrentHost().MessageBox(text, caption, buttons, icon, owner);
}
