/*
 * Resets and reads VmHWM through /proc/self. It reads the status file word by word and divides the
 * kB number after the key by 1024.
 */
#include "support/process_peak.h"

#include <fstream>
#include <string>

void ResetProcessPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double ProcessPeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
    }
    return 0;
}
