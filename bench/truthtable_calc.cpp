// Times TruthTable::calc for 16 conditions and 2,000 fuzzy cases with case
// labels (the target: under one second), and checks a sample of rows
// against the per-configuration calc_min.
//   bench_truthtable_calc [conditions] [cases]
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

    TruthTable tt;
    StringData sd;
    fill_random_table(k, n, tt, sd);

    const auto start = std::chrono::steady_clock::now();
    tt.calc(&sd);
    const auto end = std::chrono::steady_clock::now();
    tt.sort(compare_nexist_and_combination_descending);
    const auto sorted = std::chrono::steady_clock::now();

    // A sample of rows must agree exactly with the straightforward loop.
    int mismatches = 0;
    for (std::size_t i = 0; i < tt.rows.size(); i += tt.rows.size() / 64 + 1) {
        const CALC_DATA& row = tt.rows[i];
        std::vector<int> values(static_cast<std::size_t>(k));
        for (int j = 0; j < k; ++j)
            values[static_cast<std::size_t>(j)] = (row.combination >> j) & 1;
        Term term(values);
        CALC_DATA check;
        tt.calc_min(term, &sd, check);
        if (check.nexist != row.nexist || check.sum_x != row.sum_x || check.sum_xy != row.sum_xy ||
            check.sum_xny != row.sum_xny || check.sum_xyny != row.sum_xyny ||
            check.cases != row.cases)
            ++mismatches;
    }

    std::printf(
        "calc: %d conditions, %d cases, %lld rows: %.3f s (sort %.3f s), "
        "peak memory %ld MB, sample mismatches %d\n",
        k, n, static_cast<long long>(tt.nrows), std::chrono::duration<double>(end - start).count(),
        std::chrono::duration<double>(sorted - end).count(), peak_mib(), mismatches);
    return mismatches == 0 ? 0 : 1;
}
