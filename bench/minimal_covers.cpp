// Times the search for minimal covers (--chart minimal) on cyclic charts.
//   bench_minimal_covers
// 1. A 16-condition truth table whose rows coded 1 form an induced cycle of
//    32 configurations (0...0, then the conditions switched on one by one,
//    then off one by one): the complex solution's chart is one cycle of 32
//    two-row primes, every column covered twice, with two minimal covers of
//    16 primes. Run through the engine as the analysis runs it.
// 2. Random open charts of growing size, each column covered by a few
//    primes, up to where the search refuses at its step limit.
// 3. lumbo analyze --chart minimal against --chart first on coded crisp
//    tables (write_rule_table: distinct random configurations, the outcome
//    X0*X1 + X2*~X3*X4 + ~X1*X5 with one row in ten flipped) of 12
//    conditions and 200 rows, 12 and 1,000, 16 and 1,000; whole processes,
//    CPU time, each stopped after 120 s.
//   bench_minimal_covers [CHART_FILE...]   times the charts in the files
//   (column count, prime count, then one text per line) instead.
#include "bench/measure.h"
#include "bench/process.h"
#include "bench/random_table.h"
#include "engine/chartcover.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "output/writer.h"


#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

void report(const char* what, const PrimeChart& chart, const MinimalCovers& m, double ms) {
    std::printf("%-34s %5zu primes %5zu columns  %s %6zu covers  %10llu steps  %9.1f ms\n", what,
                chart.primes().size(), chart.columns().size(), m.refused ? "REFUSED" : "       ",
                m.covers.size(), static_cast<unsigned long long>(m.steps), ms);
}

void cycle_through_the_engine() {
    const int k = 16;
    TTable tt(false);
    std::vector<std::string> names;
    for (int j = 0; j < k; ++j)
        names.push_back("C" + std::to_string(j));
    tt.outcome_name = "Y";
    tt.set_ivars(names);
    for (int o = 0; o < 3; ++o)
        TTable_ttSetMinFreq(&tt, o, 1);
    TTable_ttInitMissing(&tt);
    std::string row(k, '0');
    for (int step = 0; step < 2 * k; ++step) {
        TTable_ttAddRowStr(&tt, row + "1");
        row[static_cast<std::size_t>(step % k)] ^= 1; // '0' <-> '1'
    }
    TTable_ttSummarize(&tt);
    MinFun mf(&tt);
    MinFun_mfSetMat1(&mf, "1");
    MinFun_mfSetTT(&mf, true);
    Writer w(nullptr);
    w.set_capture(true);
    unsigned char error = 0;
    crQM_mfQM(&mf, &error, w);
    std::unique_ptr<PrimeChart> chart = crPITbl_reduceChart(&mf);
    if (!chart) {
        std::printf("no open chart\n");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const MinimalCovers m = minimal_covers(*chart);
    report("16 conditions, cycle of 32 rows", *chart, m, ms_since(start));
}

// An open chart of `primes` primes over `columns` columns; every column is
// covered by 2 to 4 primes, and each prime has 1 to 9 literals. A chart
// takes coverage from literals, so prime p holds condition p present, as do
// the columns it covers; 8 more conditions, present in every column, carry
// its other literals.
PrimeChart random_chart(std::size_t primes, std::size_t columns, std::mt19937& random) {
    std::vector<std::string> rows(columns, std::string(primes + 8, '0'));
    for (std::string& row : rows)
        std::fill(row.begin() + static_cast<long>(primes), row.end(), '1');
    for (std::size_t col = 0; col < columns; ++col) {
        const std::size_t times = 2 + random() % 3;
        for (std::size_t t = 0; t < times; ++t)
            rows[col][random() % primes] = '1';
    }
    PrimeChart c;
    for (const std::string& row : rows)
        c.add_column(row);
    for (std::size_t p = 0; p < primes; ++p) {
        std::string prime(primes + 8, '-');
        prime[p] = '1';
        const std::size_t more = random() % 9;
        for (std::size_t j = 0; j < more; ++j)
            prime[primes + j] = '1';
        c.add_prime(prime);
    }
    return c;
}

// A crisp coded table of k conditions and n distinct random configurations;
// returns the conditions for --conditions.
std::string write_rule_table(const std::string& path, int k, int n) {
    std::mt19937 random(20261214);
    std::vector<std::uint32_t> rows;
    std::vector<bool> taken(std::size_t{1} << k, false);
    while (static_cast<int>(rows.size()) < n) {
        const std::uint32_t c = static_cast<std::uint32_t>(random() & ((1u << k) - 1));
        if (!taken[c]) {
            taken[c] = true;
            rows.push_back(c);
        }
    }
    std::ofstream out(path);
    const std::string conditions = write_condition_header(out, k, "X");
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = rows[static_cast<std::size_t>(i)];
        auto x = [c](int j) { return (c >> j) & 1; };
        bool y = (x(0) && x(1)) || (x(2) && !x(3) && x(4)) || (!x(1) && x(5));
        if (random() % 10 == 0)
            y = !y;
        out << "c" << i;
        for (int j = 0; j < k; ++j)
            out << "," << x(j);
        out << "," << (y ? 1 : 0) << "\n";
    }
    return conditions;
}

void analyze_policies() {
    char dir_template[] = "/tmp/bench_minimal_XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string data = dir + "/table.csv", report = dir + "/report.txt";
    std::printf("lumbo analyze, crisp rule tables, CPU s (exit 124: stopped at 120 s)\n");
    for (auto [k, n] : {std::pair<int, int>{12, 200}, {12, 1000}, {16, 1000}}) {
        const std::string conditions = write_rule_table(data, k, n);
        double first = 0;
        for (const char* policy : {"first", "minimal"}) {
            const ProcessRun run =
                run_process({"/usr/bin/timeout", "120", LUMBO_BINARY, "analyze", data, "--outcome", "Y",
                             "--conditions", conditions, "--chart", policy, "--output", report});
            std::ifstream in(report);
            std::string line, solutions;
            int sections = 0;
            while (std::getline(in, line))
                sections += line.rfind("--- PARSIMONIOUS SOLUTION", 0) == 0;
            std::remove(report.c_str());
            if (std::string(policy) == "first")
                first = run.cpu_s;
            std::printf("  %2d conditions %5d rows  --chart %-8s exit %3d  %8.2f s  (%.1fx first)  "
                        "%d parsimonious solutions\n",
                        k, n, policy, run.exit_status, run.cpu_s,
                        first > 0 ? run.cpu_s / first : 0.0, sections);
        }
    }
    std::remove(data.c_str());
    rmdir(dir.c_str());
}

} // namespace

// A chart written as its column count, its prime count, the columns and the
// primes, one text per line.
bool chart_from_file(const char* path) {
    std::FILE* in = std::fopen(path, "r");
    if (!in)
        return false;
    std::size_t columns = 0, primes = 0;
    if (std::fscanf(in, "%zu %zu", &columns, &primes) != 2)
        return false;
    PrimeChart c;
    char text[256];
    for (std::size_t i = 0; i < columns + primes && std::fscanf(in, "%255s", text) == 1; ++i)
        i < columns ? c.add_column(text) : c.add_prime(text);
    std::fclose(in);
    auto start = std::chrono::steady_clock::now();
    const MinimalCovers m = minimal_covers(c);
    report(path, c, m, ms_since(start));
    start = std::chrono::steady_clock::now();
    const MinimalCovers n = count_minimal_covers(c);
    std::printf("  counted %llu%s in %.1f ms\n", static_cast<unsigned long long>(n.counted),
                n.refused ? (" (" + n.reason + ")").c_str() : "", ms_since(start));
    return true;
}

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            chart_from_file(argv[i]);
        return 0;
    }
    analyze_policies();
    cycle_through_the_engine();
    std::mt19937 random(7);
    for (std::size_t size : {10, 20, 30, 40, 50, 60, 70, 80, 100, 120, 150}) {
        const PrimeChart c = random_chart(size, size, random);
        const auto start = std::chrono::steady_clock::now();
        const MinimalCovers m = minimal_covers(c);
        char what[64];
        std::snprintf(what, sizeof what, "random, columns covered 2-4 times");
        report(what, c, m, ms_since(start));
    }
    std::printf("peak memory %ld MiB\n", peak_mib());
    return 0;
}
