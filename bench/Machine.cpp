// The load average and the resident memory, read from /proc.
#include "Machine.h"

#include <cstdio>

std::string loadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return "unknown";
    char text[64] = {0};
    // The width 63 leaves the last byte of text for the terminator; a file that opens but yields
    // no word gives an empty string.
    if (std::fscanf(f, "%63s", text) != 1) text[0] = 0;
    std::fclose(f);
    return text;
}

ResidentMemory residentMemory() {
    ResidentMemory m;
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return m;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        // A line that doesn't match leaves its field untouched, so both patterns can be tried on
        // every line.
        std::sscanf(line, "VmHWM: %ld", &m.peakKiB);
        std::sscanf(line, "VmRSS: %ld", &m.nowKiB);
    }
    std::fclose(f);
    return m;
}
