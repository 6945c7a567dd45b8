// Run-time settings of the sanitizers, linked into every executable of a sanitizer build;
// the sanitizers read them at start-up, before the environment's options. Leaks are
// reported too, with nothing suppressed.

extern "C" {

const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

}  // extern "C"
