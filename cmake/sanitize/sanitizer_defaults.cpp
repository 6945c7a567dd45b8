// Run-time settings of the sanitizers, linked into every executable of a sanitizer build;
// the sanitizers read them at start-up, before the environment's options.

extern "C" {

const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// Leaks of the libraries, never of the program's own code. libdbus, which Qt's platform
// integration loads on a real display (not on the tests' offscreen platform), leaves a
// buffer of its own allocated at exit.
const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

}  // extern "C"
