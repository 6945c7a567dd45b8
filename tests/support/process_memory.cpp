/*
 * Resets and reads the resident-memory peak through /proc/self. Writing 5 to clear_refs resets
 * VmHWM, and StatusMb converts a status field's kB value to MiB.
 */
#include "support/process_memory.h"

#include <fstream>
#include <string>

void ResetPeakMemory() {
    std::ofstream f("/proc/self/clear_refs");
    if (f) f << "5";
}

double StatusMb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string name = field;
    while (std::getline(f, line))
        if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size())) / 1024.0;
    return 0;
}

double PeakMemoryMb() { return StatusMb("VmHWM:"); }
