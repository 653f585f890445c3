#pragma once

// Runs a program as a child process and measures it as a user would feel it:
// wall time, the child's CPU time and its peak memory.

#include "bench/measure.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // The child's peak memory (ru_maxrss) starts from what the process it
    // replaces held when it called exec: with posix_spawn that is this
    // program's own highest mark so far (the child borrows its memory until
    // the exec), so a benchmark that once read a large report would show
    // that as every later child's peak. A forked child starts from this
    // program's memory in use at the fork, which is made small first.
    malloc_trim(0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return r;
    }
    if (pid == 0) {
        execve(argv[0], argv.data(), environ);
        std::perror("execve");
        _exit(127);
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
