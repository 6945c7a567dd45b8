#pragma once

// The process's peak resident size (VmHWM), for benchmarks that report what a step costs
// in memory. Linux only; without /proc the reset does nothing and the peak reads 0.

// Lowers the recorded peak to the present resident size.
void ResetProcessPeak();
// The peak since the start or the last reset, in MiB.
double ProcessPeakMiB();
