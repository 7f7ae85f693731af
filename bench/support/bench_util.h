// Small helpers shared by the benchmark programs.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qxbench {

// True when the program runs once as a ctest smoke test (QX_BENCH_SMOKE=1): benchmarks shrink their inputs.
inline bool Smoke() {
    const char* v = std::getenv("QX_BENCH_SMOKE");
    return v != nullptr && v[0] == '1';
}

// Peak resident set of the process in MiB (VmHWM), 0 when unknown.
inline double PeakMiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) {
        return 0;
    }
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::atof(line + 6);
        }
    }
    std::fclose(f);
    return kib / 1024.0;
}

// Resets VmHWM to the current resident set, so the next PeakMiB is the peak from now on.
inline void ResetPeak() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f != nullptr) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

}  // namespace qxbench
