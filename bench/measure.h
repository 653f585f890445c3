#pragma once

// What every timing program prints: wall time, CPU time (the machines the
// benchmarks run on are shared, so wall time alone says little) and peak
// memory, of this process or of a child's rusage.

#include <sys/resource.h>

#include <chrono>

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double ms_since(std::chrono::steady_clock::time_point start) {
    return seconds_since(start) * 1000;
}

inline double cpu_seconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline rusage own_usage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// CPU seconds this process has used so far.
inline double cpu_seconds() {
    return cpu_seconds(own_usage());
}

// Peak resident memory of this process so far, in MiB.
inline long peak_mib() {
    return own_usage().ru_maxrss / 1024;
}
