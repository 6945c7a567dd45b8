#pragma once
// The process's resident memory as Linux reports it, for the benchmarks' memory counters.

// Resets the resident peak (VmHWM) to the present resident size.
void ResetPeakMemory();
// A field of /proc/self/status in MiB ("VmHWM:", "VmRSS:"); 0 when it cannot be read.
double StatusMb(const char* field);
// The resident peak since the last reset, in MiB.
double PeakMemoryMb();
