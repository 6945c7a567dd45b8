/*
 * Implements the run's clock and log: elapsed time on the steady clock with the cost of one clock
 * reading taken off, and a mutex-guarded log string that the engine appends to and a monitor
 * copies out.
 */
#include "engine/paike_progress.h"

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

std::uint64_t ReadTimeStampCounter() {
#if defined(__x86_64__)
    return __rdtsc();
#else
    // Off x86-64 this is steady-clock ticks, so the unit depends on the platform.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

std::int64_t Stopwatch::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Stopwatch::Restart() {
    start = Now();
    calibration = Now() - start;
}

std::int64_t Stopwatch::GetElapsedNs() const { return Now() - start - calibration; }

std::int64_t Stopwatch::GetElapsedNsReal() const { return Now() - start; }

void PaikeProgress::AddLog(const std::string& text) {
    {
        std::lock_guard lock(logMutex_);
        log_ += text;
    }
    logChanged.store(1);
}

void PaikeProgress::ClearLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
}

std::string PaikeProgress::GetLog() const {
    std::lock_guard lock(logMutex_);
    return log_;
}
