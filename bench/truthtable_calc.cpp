// Times TruthTable::calc for 16 conditions and 2,000 fuzzy cases with case
// labels (target: under one second), and checks a sample of rows against the
// per-configuration calc_min. With a number of prototypes, times
// calc_observed instead on prototype-shaped cases (bench/random_table.h),
// the rows of a large-n study, and checks every row.
//   bench_truthtable_calc [conditions] [cases] [prototypes]
#include "bench/measure.h"
#include "engine/term.h"
#include "bench/random_table.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    const int k = argc > 1 ? std::atoi(argv[1]) : 16;
    const int n = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int prototypes = argc > 3 ? std::atoi(argv[3]) : 0;

    TruthTable tt;
    StringData sd;
    if (prototypes > 0)
        fill_rule_table(k, n, prototypes, tt, sd);
    else
        fill_random_table(k, n, tt, sd);

    const auto start = std::chrono::steady_clock::now();
    if (prototypes > 0)
        tt.calc_observed(&sd);
    else
        tt.calc(&sd);
    const auto end = std::chrono::steady_clock::now();
    tt.sort(compare_nexist_and_combination_descending);
    const auto sorted = std::chrono::steady_clock::now();

    // A sample of rows must agree exactly with the straightforward loop.
    int mismatches = 0;
    const std::size_t step = prototypes > 0 && n <= 20000 ? 1 : tt.rows.size() / 64 + 1;
    for (std::size_t i = 0; i < tt.rows.size(); i += step) {
        const CALC_DATA& row = tt.rows[i];
        std::vector<int> values(static_cast<std::size_t>(k));
        for (int j = 0; j < k; ++j)
            values[static_cast<std::size_t>(j)] = (row.combination >> j) & 1;
        Term term(values);
        CALC_DATA check;
        tt.calc_min(term, &sd, check);
        if (check.nexist != row.nexist || check.sum_x != row.sum_x || check.sum_xy != row.sum_xy ||
            check.sum_xny != row.sum_xny || check.sum_xyny != row.sum_xyny ||
            check.cases != row.cases) {
            if (mismatches < 3)
                std::printf("row %d: nexist %d/%d sum_x %.9g/%.9g xy %.9g/%.9g xny %.9g/%.9g "
                            "xyny %.9g/%.9g cases %zu/%zu\n",
                            row.combination, row.nexist, check.nexist, row.sum_x, check.sum_x,
                            row.sum_xy, check.sum_xy, row.sum_xny, check.sum_xny, row.sum_xyny,
                            check.sum_xyny, row.cases.size(), check.cases.size());
            ++mismatches;
        }
    }

    std::printf(
        "%s: %d conditions, %d cases, %lld rows: %.3f s (sort %.3f s), "
        "peak memory %ld MB, sample mismatches %d\n",
        prototypes > 0 ? "calc_observed" : "calc", k, n, static_cast<long long>(tt.nrows), std::chrono::duration<double>(end - start).count(),
        std::chrono::duration<double>(sorted - end).count(), peak_mib(), mismatches);
    return mismatches == 0 ? 0 : 1;
}
