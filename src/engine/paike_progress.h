#pragma once
// Progress of a scheduling run, shared by the engine thread and a monitor thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

// Reading of a steady counter (the processor's time-stamp counter on x86-64).
std::uint64_t ReadTimeStampCounter();

// Elapsed time since the last (re)start. Restart only while no other thread reads it;
// the readings are const and write nothing shared.
class Stopwatch {
public:
    Stopwatch() { Restart(); }
    // start = now; calibration = cost of one clock reading.
    void Restart();
    std::int64_t GetElapsedNs() const;
    // The same reading without taking off the calibration.
    std::int64_t GetElapsedNsReal() const;

    std::int64_t start = 0;        // ns of the steady clock
    std::int64_t calibration = 0;  // ns

private:
    static std::int64_t Now();
};

struct PaikeProgress {
    std::atomic<int> total{0};
    std::atomic<int> placed{0};
    std::atomic<int> stop{0};
    std::atomic<int> running{0};
    std::atomic<int> logChanged{0};
    Stopwatch clock;
    std::atomic<std::int64_t> elapsed{0};  // ns, stored at the end of a run

    // Appends to the log and sets logChanged.
    void AddLog(const std::string& text);
    void ClearLog();
    std::string GetLog() const;

private:
    mutable std::mutex logMutex_;
    std::string log_;
};
