// Times "lumbo analyze" (complex, parsimonious and intermediate solutions)
// as a process with and without directional expectations, on data shaped
// like a large-n study: cases drawn around 300 prototype configurations, one
// case in ten crossing over in one condition, the outcome from a hidden
// three-term rule with one case in ten reversed (bench/random_table.h);
// memberships fuzzy near the corners, or the same cases made crisp. The
// parsimonious terms of such tables have one or two literals, so the
// intermediate solution's terms cover thousands of configurations each.
// Target: with expectations within twice the time without.
//   bench_intermediate [BEFORE]
// BEFORE: another build of lumbo to compare against. Its runs alternate with
// this build's, and the reports of the two are compared.
#include "bench/process.h"
#include "bench/random_table.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Writes the cases as a comma-separated file; returns the conditions for
// --conditions.
std::string write_table(const std::string& path, int k, int n, int prototypes, bool crisp) {
    std::ofstream out(path);
    std::string conditions;
    for (int j = 0; j < k; ++j) {
        out << (j ? ",C" : "C") << j;
        conditions += (j ? ",C" : "C") + std::to_string(j);
    }
    out << ",Y\n";
    char cell[32];
    generate_rule_cases(k, n, prototypes, [&](const std::vector<float>& v, float y) {
        for (std::size_t j = 0; j < v.size(); ++j) {
            const float x = crisp ? (v[j] > 0.5f ? 1.0f : 0.0f) : v[j];
            std::snprintf(cell, sizeof cell, j ? ",%.4f" : "%.4f", x);
            out << cell;
        }
        std::snprintf(cell, sizeof cell, ",%.4f\n", crisp ? (y > 0.5f ? 1.0f : 0.0f) : y);
        out << cell;
    });
    return conditions;
}

// Expectations over k conditions, in a fixed pattern of present, absent and
// either: twelve of the first fifteen conditions are expected.
std::string expectations(int k) {
    const char* pattern[] = {"present", "present", "either",  "absent",  "either",
                             "present", "present", "absent",  "absent",  "absent",
                             "either",  "present", "present", "present", "absent"};
    std::string text;
    for (int j = 0; j < k; ++j)
        text += (j ? ",C" : "C") + std::to_string(j) + "=" + (j < 15 ? pattern[j] : "either");
    return text;
}

struct Run {
    ProcessRun process;
    std::string report;
};

void print(const char* which, const Run& r) {
    std::printf("    %-6s exit %d  CPU %8.2f s  wall %8.2f s  peak %5ld MiB  report %8zu bytes\n",
                which, r.process.exit_status, r.process.cpu_s, r.process.wall_ms / 1000,
                r.process.peak_mib, r.report.size());
}

} // namespace

int main(int argc, char** argv) {
    const std::string before = argc > 1 ? argv[1] : "";
    const int prototypes = 300;
    char dir_template[] = "/tmp/bench_intermediate_XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string data = dir + "/table.csv";
    const std::string report = dir + "/report.txt";
    std::printf("lumbo analyze with and without expectations, cases around %d prototypes "
                "(target: with expectations within 2x the CPU time without)\n",
                prototypes);
    struct Size {
        int n, k;
    };
    for (const Size size : {Size{2000, 15}, Size{20000, 15}, Size{20000, 16}}) {
        for (const bool crisp : {false, true}) {
            const std::string conditions = write_table(data, size.k, size.n, prototypes, crisp);
            std::printf("%d cases x %d conditions, %s\n", size.n, size.k,
                        crisp ? "crisp" : "fuzzy near the corners");
            auto run = [&](const std::string& binary, bool expect) {
                std::fflush(stdout);
                std::vector<std::string> args = {binary,       "analyze", data, "--outcome", "Y",
                                                 "--conditions", conditions, "--output", report};
                if (expect) {
                    args.push_back("--expect");
                    args.push_back(expectations(size.k));
                }
                Run r;
                r.process = run_process(args);
                std::ifstream in(report, std::ios::binary);
                r.report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                std::remove(report.c_str());
                return r;
            };
            const Run without = run(LUMBO_BINARY, false);
            std::printf("  without expectations\n");
            print("after", without);
            const Run with = run(LUMBO_BINARY, true);
            std::printf("  with expectations\n");
            print("after", with);
            if (with.process.exit_status == 0 && without.process.exit_status == 0)
                std::printf("    with / without: CPU %.2fx\n",
                            with.process.cpu_s / std::max(without.process.cpu_s, 0.01));
            if (!before.empty()) {
                const Run earlier = run(before, true);
                print("before", earlier);
                if (earlier.process.exit_status == 0 && with.process.exit_status == 0)
                    std::printf("    before / after: CPU %.1fx, peak memory %.1fx; %s\n",
                                earlier.process.cpu_s / std::max(with.process.cpu_s, 0.01),
                                double(earlier.process.peak_mib) / with.process.peak_mib,
                                earlier.report == with.report ? "the same report"
                                                              : "THE REPORTS DIFFER");
            }
        }
    }
    std::remove(data.c_str());
    rmdir(dir.c_str());
    return 0;
}
