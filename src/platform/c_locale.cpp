#include "platform/c_locale.h"

ScopedCLocale::ScopedCLocale() {
    c_ = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // Without a locale object (out of memory) the thread keeps its own; nothing to restore.
    if (c_ != locale_t(0)) previous_ = uselocale(c_);
}

ScopedCLocale::~ScopedCLocale() {
    if (c_ == locale_t(0)) return;
    uselocale(previous_);
    freelocale(c_);
}
