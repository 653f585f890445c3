// Times "lumbo analyze" at 16 conditions and about 1,000 observed rows with
// the extended report and the exclusions off (as before they existed) and on,
// in one run, and prints how much longer the additions make it.
//   bench_extended_report [conditions] [cases] [repeats]
// Each setting runs `repeats` times, the settings taking turns so that a busy
// machine slows each alike; the least CPU time (user + system) of a setting
// counts.
#include "bench/process.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Fuzzy cases whose outcome follows two conjunctions with some noise: with
// 16 conditions nearly every case lies in a row of its own.
std::string write_table(const std::string& path, int k, int n) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> membership(0.0, 1.0);
    std::ofstream out(path);
    out << "id";
    std::string conditions;
    for (int j = 0; j < k; ++j) {
        out << ",X" << j;
        conditions += (j ? ",X" : "X") + std::to_string(j);
    }
    out << ",Y\n";
    char cell[32];
    for (int c = 0; c < n; ++c) {
        std::vector<double> x(static_cast<std::size_t>(k));
        out << "case" << c;
        for (double& v : x) {
            v = membership(random);
            std::snprintf(cell, sizeof cell, ",%.2f", v);
            out << cell;
        }
        const double a = std::min(x[0], std::min(x[1], 1 - x[2]));
        const double b = std::min(x[3], x[4]);
        const double y =
            std::min(1.0, std::max(0.0, std::max(a, b) + 0.2 * (membership(random) - 0.5)));
        std::snprintf(cell, sizeof cell, ",%.2f\n", y);
        out << cell;
    }
    return conditions;
}


} // namespace

int main(int argc, char** argv) {
    const int k = argc > 1 ? std::atoi(argv[1]) : 16;
    const int n = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 3;
    char dir_template[] = "/tmp/bench_extended_XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string data = dir + "/table.csv";
    const std::string report = dir + "/report.txt";
    const std::string conditions = write_table(data, k, n);
    std::printf("lumbo analyze: %d conditions, %d fuzzy cases (about as many observed rows), "
                "least CPU time of %d runs\n",
                k, n, repeats);

    const std::vector<std::pair<const char*, std::vector<std::string>>> settings{
        {"before (no additions)", {}},
        {"--extended", {"--extended"}},
        {"--exclude-csa", {"--exclude-csa"}},
        {"--extended --exclude-csa", {"--extended", "--exclude-csa"}},
    };
    const std::size_t count = settings.size();
    std::vector<double> least(count, 0), wall(count, 0);
    std::vector<long> bytes(count, 0);
    std::vector<int> status(count, 0);
    for (int r = 0; r < repeats; ++r)
        for (std::size_t i = 0; i < count; ++i) {
            std::vector<std::string> args{LUMBO_BINARY, "analyze",  data,   "--outcome",
                                          "Y",          "--conditions", conditions, "--output",
                                          report};
            args.insert(args.end(), settings[i].second.begin(), settings[i].second.end());
            const ProcessRun run = run_process(args);
            if (r == 0 || run.cpu_s < least[i]) {
                least[i] = run.cpu_s;
                wall[i] = run.wall_ms;
            }
            status[i] = run.exit_status;
            std::ifstream in(report, std::ios::binary | std::ios::ate);
            bytes[i] = static_cast<long>(in.tellg());
            std::remove(report.c_str());
        }
    for (std::size_t i = 0; i < count; ++i)
        std::printf("  %-28s exit %d  %7.2f s CPU  %+6.1f%%  (wall %6.0f ms)  report %ld bytes\n",
                    settings[i].first, status[i], least[i],
                    100.0 * (least[i] - least[0]) / least[0], wall[i], bytes[i]);
    std::remove(data.c_str());
    rmdir(dir.c_str());
    return 0;
}
