// Times the search for minimal covers (--chart minimal) on cyclic charts.
//   bench_minimal_covers
// 1. A 16-condition truth table whose rows coded 1 form an induced cycle of
//    32 configurations (0...0, then the conditions switched on one by one,
//    then off one by one): the complex solution's chart is one cycle of 32
//    two-row primes, every column covered twice, with two minimal covers of
//    16 primes. Run through the engine as the analysis runs it.
// 2. Random open charts of growing size, each column covered by a few
//    primes, up to where the search refuses at its step limit.
#include "bench/measure.h"
#include "engine/chartcover.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "output/writer.h"


#include <chrono>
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

} // namespace

int main() {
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
