// Times "lumbo analyze" at 16 conditions and about 1,000 observed rows with
// the extended report and the exclusions off (as before they existed) and on,
// in one run, and prints how much longer the additions make it.
//   bench_extended_report [conditions] [cases] [repeats] [uniform|realistic]
//   bench_extended_report DATA.csv [repeats]
// "realistic" data (write_realistic_table): a third of the memberships
// exactly 0 or 1, the rest spread, the outcome from a three-term formula with
// noise, so that about half the observed rows are consistent. A DATA file
// is read with its first column as the case id, Y as the outcome and every
// other column as a condition (e.g. random_30x60.csv).
// Each setting runs `repeats` times, the settings taking turns so that a busy
// machine slows each alike; the least CPU time (user + system) of a setting
// counts.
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

// Fuzzy cases whose outcome follows two conjunctions with some noise: with
// 16 conditions nearly every case lies in a row of its own.
std::string write_table(const std::string& path, int k, int n) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> membership(0.0, 1.0);
    std::ofstream out(path);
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
        const double a = std::min(x[0], std::min(x[1], 1 - x[2]));
        const double b = std::min(x[3], x[4]);
        const double y =
            std::min(1.0, std::max(0.0, std::max(a, b) + 0.2 * (membership(random) - 0.5)));
        std::snprintf(cell, sizeof cell, ",%.2f\n", y);
        out << cell;
    }
    return conditions;
}


std::string write_realistic_table(const std::string& path, int k, int n) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::ofstream out(path);
    const std::string conditions = write_condition_header(out, k, "X");
    char cell[32];
    std::vector<double> x(static_cast<std::size_t>(k));
    for (int c = 0; c < n; ++c) {
        out << "case" << c;
        for (double& v : x) {
            const double u = uniform(random);
            v = u < 1.0 / 6 ? 0.0 : u < 2.0 / 6 ? 1.0 : uniform(random);
            std::snprintf(cell, sizeof cell, ",%.2f", v);
            out << cell;
        }
        const double a = std::min(x[0], x[1]);
        const double b = std::min(x[2], std::min(1 - x[3], x[4]));
        const double d = std::min(1 - x[1], x[5]);
        double y = std::max(a, std::max(b, d)) + 0.5 * (uniform(random) - 0.5);
        y = std::min(1.0, std::max(0.0, y));
        std::snprintf(cell, sizeof cell, ",%.2f\n", y);
        out << cell;
    }
    return conditions;
}

} // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    const bool from_file = first.size() > 4 && first.compare(first.size() - 4, 4, ".csv") == 0;
    const int k = argc > 1 && !from_file ? std::atoi(argv[1]) : 16;
    const int n = argc > 2 && !from_file ? std::atoi(argv[2]) : 1000;
    const int repeats = from_file ? (argc > 2 ? std::atoi(argv[2]) : 3) : argc > 3 ? std::atoi(argv[3]) : 3;
    const bool realistic = argc > 4 && std::string(argv[4]) == "realistic";
    char dir_template[] = "/tmp/bench_extended_XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    std::string data = dir + "/table.csv";
    const std::string report = dir + "/report.txt";
    std::string conditions, case_id;
    if (from_file) {
        data = first;
        std::ifstream in(data);
        std::string header, name;
        std::getline(in, header);
        std::size_t start = 0;
        for (std::size_t i = 0; start <= header.size(); ++i) {
            const std::size_t end = std::min(header.find(',', start), header.size());
            name = header.substr(start, end - start);
            if (!name.empty() && name.back() == '\r')
                name.pop_back();
            if (i == 0)
                case_id = name;
            else if (name != "Y")
                conditions += (conditions.empty() ? "" : ",") + name;
            start = end + 1;
        }
        std::printf("lumbo analyze %s, least CPU time of %d runs\n", data.c_str(), repeats);
    } else {
        conditions = realistic ? write_realistic_table(data, k, n) : write_table(data, k, n);
        std::printf("lumbo analyze: %d conditions, %d %s fuzzy cases, least CPU time of %d runs\n",
                    k, n, realistic ? "realistic" : "uniform", repeats);
    }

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
            if (!case_id.empty())
                args.insert(args.end(), {"--case-id", case_id});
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
    if (!from_file)
        std::remove(data.c_str());
    rmdir(dir.c_str());
    return 0;
}
