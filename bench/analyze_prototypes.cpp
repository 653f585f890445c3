// Times "lumbo analyze --chart first" (the standard analysis: complex,
// parsimonious and intermediate solutions, with case lists) as a process, on
// data shaped like a large-n study: 2,000 cases drawn around 100 prototype
// configurations, one case in ten crossing over in one condition, and the
// outcome from a hidden three-term rule with one case in ten reversed (the
// cases of bench/random_table.h). One run per number of conditions.
//   bench_analyze_prototypes [BEFORE]
// BEFORE: another build of lumbo to compare against. Its runs alternate with
// this build's, so a busy machine slows both alike, and the ratios
// before / after of CPU time and peak memory are printed per line.
#include "bench/process.h"
#include "bench/random_table.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Writes the cases as a comma-separated file with an id column; returns the
// conditions for --conditions.
std::string write_table(const std::string& path, int k, int n, int prototypes) {
    std::ofstream out(path);
    const std::string conditions = write_condition_header(out, k, "C");
    int c = 0;
    char cell[32];
    generate_rule_cases(k, n, prototypes, [&](const std::vector<float>& v, float y) {
        out << "case" << c++;
        for (float x : v) {
            std::snprintf(cell, sizeof cell, ",%.4f", x);
            out << cell;
        }
        std::snprintf(cell, sizeof cell, ",%.4f\n", y);
        out << cell;
    });
    return conditions;
}

void print(const char* which, const ProcessRun& r, long report_bytes) {
    std::printf("  %-6s exit %d  CPU %7.2f s  wall %7.2f s  peak %5ld MiB  report %8ld bytes\n",
                which, r.exit_status, r.cpu_s, r.wall_ms / 1000, r.peak_mib, report_bytes);
}

} // namespace

int main(int argc, char** argv) {
    const std::string before = argc > 1 ? argv[1] : "";
    const int n = 2000, prototypes = 100;
    char dir_template[] = "/tmp/bench_prototypes_XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string data = dir + "/table.csv";
    const std::string report = dir + "/report.txt";
    std::printf("lumbo analyze --chart first: %d cases around %d prototypes, case labels, one "
                "expectation (targets at 20 conditions: under 5 s, under 500 MiB)\n",
                n, prototypes);
    for (int k : {12, 16, 20, 24, 30}) {
        const std::string conditions = write_table(data, k, n, prototypes);
        std::printf("%d conditions\n", k);
        auto run = [&](const std::string& binary) {
            std::fflush(stdout);
            const ProcessRun r =
                run_process({binary, "analyze", data, "--outcome", "Y", "--conditions",
                             conditions, "--case-id", "id", "--expect", "C0=present", "--chart",
                             "first", "--output", report});
            std::ifstream in(report, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
            std::remove(report.c_str());
            return std::make_pair(r, text);
        };
        const auto after = run(LUMBO_BINARY);
        print("after", after.first, static_cast<long>(after.second.size()));
        if (!before.empty()) {
            const auto earlier = run(before);
            print("before", earlier.first, static_cast<long>(earlier.second.size()));
            if (earlier.first.exit_status == 0 && after.first.exit_status == 0)
                std::printf("  ratio before/after: CPU %.1fx, peak memory %.1fx; %s\n",
                            earlier.first.cpu_s / after.first.cpu_s,
                            double(earlier.first.peak_mib) / after.first.peak_mib,
                            earlier.second == after.second ? "the same report"
                                                           : "THE REPORTS DIFFER");
        }
    }
    std::remove(data.c_str());
    rmdir(dir.c_str());
    return 0;
}
