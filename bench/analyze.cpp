// Times "lumbo analyze" as a process on a 16-condition, 2,000-case fuzzy
// table, once per chart policy, and reports the child's peak memory.
//   bench_analyze [conditions] [cases]
// The outcome follows two conjunctions of the conditions with some noise,
// so that the table has a structure to find besides its remainders.
#include "bench/process.h"
#include "bench/random_table.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

std::string write_table(const std::string& path, int k, int n) {
    // A fixed seed writes the same table on each run of one build, so timings can be compared.
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> membership(0.0, 1.0);
    std::ofstream out(path);
    // The header's condition names come back as the list passed to --conditions.
    const std::string conditions = write_condition_header(out, k, "X");
    char cell[32];
    for (int c = 0; c < n; ++c) {
        std::vector<double> x(static_cast<std::size_t>(k));
        out << "case" << c;
        for (double& v : x) {
            v = membership(random);
            std::snprintf(cell, sizeof cell, ",%.2f", v);
            out << cell;
        }
        // Needs at least five conditions. E.g. x0=0.8, x1=0.6, x2=0.3 gives
        // a=min(0.8,0.6,0.7)=0.6; x3=0.4, x4=0.9 gives b=0.4; y starts at 0.6.
        const double a = std::min(x[0], std::min(x[1], 1 - x[2]));
        const double b = std::min(x[3], x[4]);
        // Noise is 0.2 times a draw minus 0.5, so within ±0.1, and the sum is clamped to [0,1].
        const double y = std::min(1.0, std::max(0.0, std::max(a, b) + 0.2 * (membership(random) - 0.5)));
        std::snprintf(cell, sizeof cell, ",%.2f\n", y);
        out << cell;
    }
    return conditions;
}

} // namespace

int main(int argc, char** argv) {
    const int k = argc > 1 ? std::atoi(argv[1]) : 16;
    const int n = argc > 2 ? std::atoi(argv[2]) : 2000;
    // mkdtemp rewrites the trailing X's in place, so the template must be a writable array, not a
    // literal.
    char dir_template[] = "/tmp/bench_analyze_XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string data = dir + "/table.csv";
    const std::string report = dir + "/report.txt";
    const std::string conditions = write_table(data, k, n);
    std::printf("lumbo analyze: %d conditions, %d fuzzy cases, case labels, one expectation\n", k,
                n);

    // Each policy runs on the same table and writes to the same report path.
    for (const char* policy : {"first", "all", "minimal"}) {
        std::vector<std::string> args{LUMBO_BINARY, "analyze", data,        "--outcome",
                                      "Y",          "--conditions", conditions, "--case-id",
                                      "id",         "--expect", "X0=present", "--chart",
                                      policy,       "--output", report};
        const ProcessRun run = run_process(args);
        // Opened at its end, tellg gives the report's size in bytes, or -1 when the run left no
        // report.
        std::ifstream in(report, std::ios::binary | std::ios::ate);
        std::printf("  --chart %-8s exit %d  %8.0f ms  peak %6ld MiB  report %ld bytes\n", policy,
                    run.exit_status, run.wall_ms, run.peak_mib, static_cast<long>(in.tellg()));
        // Removed between runs so that a failed run cannot report the previous run's file.
        std::remove(report.c_str());
    }
    std::remove(data.c_str());
    // rmdir only removes an empty directory, hence both files go first.
    rmdir(dir.c_str());
    return 0;
}
