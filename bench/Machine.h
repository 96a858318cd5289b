// What the benchmarks print about the machine beside their timings: the load average, which skews
// every timing, and this process's memory.
#pragma once
#include <string>

// The first field of /proc/loadavg, or "unknown".
std::string loadAverage();

// Resident memory of this process from /proc/self/status: the peak (VmHWM) and now (VmRSS), in KiB.
struct ResidentMemory {
    long peakKiB = 0, nowKiB = 0;
};
ResidentMemory residentMemory();
