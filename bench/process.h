#pragma once

// Runs a program as a child process and measures it as a user would feel it:
// wall time, the child's CPU time and its peak memory.

#include "bench/measure.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

struct ProcessRun {
    int exit_status = -1; // -1 when it did not exit normally or did not start
    double wall_ms = 0;
    double cpu_s = 0;
    long peak_mib = 0;
};

inline ProcessRun run_process(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    ProcessRun r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        return r;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.wall_ms = ms_since(start);
    r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.cpu_s = cpu_seconds(usage);
    r.peak_mib = usage.ru_maxrss / 1024;
    return r;
}
