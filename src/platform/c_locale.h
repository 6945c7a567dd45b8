#pragma once
#include <locale.h>

// Switches the calling thread to the C locale for its lifetime and restores the thread's
// previous locale afterwards. For library calls that format or parse numbers through
// printf/strtod (libxlsxwriter), so their output never carries a decimal comma. Other
// threads and the process locale (set from the environment by the GUI) are untouched.
class ScopedCLocale {
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t c_ = locale_t(0);
    locale_t previous_ = locale_t(0);
};
