// Times the truth table path at scale: the table of the cases' rows, coded at
// frequency 1 and consistency 0.8, and the parsimonious minimisation with the
// prime implicant chart built (created and freed, not shown), as the window
// and the command line run it. Prints CPU time (the machine is shared, wall
// time says little) and the peak memory of the whole process, so run one
// case per process:
//   bench_scale rows K R      uniform cases over K conditions, enough for R
//                             occupied rows (the chart targets: 16 1000, 14 5000)
//   bench_scale cases K N [P] N cases around P prototype configurations
//                             (default 100) over K conditions
// BENCH_PRIME_CAP=N in the environment sets the prime implicant cap, to
// measure what reaching it costs.
#include "bench/measure.h"
#include "bench/random_table.h"
#include "dialogs/primeimplicantdialog.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "output/writer.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

// CPU seconds since the given CPU reading: the machine the benchmarks run on
// is shared, so wall time says little.
double cpu_since(double cpu0) {
    return cpu_seconds() - cpu0;
}

// The row strings of the rows with a case, coded 1 at raw consistency 0.8.
std::vector<std::string> coded_rows(TruthTable& tt, int k) {
    std::vector<std::string> rows;
    for (const CALC_DATA& r : tt.rows) {
        if (r.nexist < 1)
            continue;
        std::string s;
        for (int j = 0; j < k; ++j)
            s += (r.combination >> j) & 1 ? '1' : '0';
        s += r.sum_xy / r.sum_x >= 0.8f ? '1' : '0';
        rows.push_back(s);
    }
    return rows;
}

// The smallest number of uniform cases whose configurations give R distinct rows.
int cases_for_rows(int k, int wanted) {
    TruthTable tt;
    StringData sd;
    fill_rule_table(k, wanted * 4, 0, tt, sd);
    std::set<std::uint32_t> seen;
    for (std::size_t c = 0; c < tt.conditions[0].size(); ++c) {
        std::uint32_t config = 0;
        for (int j = 0; j < k; ++j)
            if (tt.conditions[static_cast<std::size_t>(j)][c] > 0.5f)
                config |= std::uint32_t(1) << j;
        seen.insert(config);
        if (static_cast<int>(seen.size()) >= wanted)
            return static_cast<int>(c) + 1;
    }
    return wanted * 4;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "rows") != 0 && std::strcmp(argv[1], "cases") != 0)) {
        std::fprintf(stderr, "usage: bench_scale rows K R | cases K N [prototypes]\n");
        return 2;
    }
    const bool by_rows = std::strcmp(argv[1], "rows") == 0;
    const int k = std::atoi(argv[2]);
    const int amount = std::atoi(argv[3]);
    const int prototypes = by_rows ? 0 : argc > 4 ? std::atoi(argv[4]) : 100;
    // The chart is a dialog: it needs an application, though it is never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);

    const int n = by_rows ? cases_for_rows(k, amount) : amount;
    TruthTable tt;
    StringData sd;
    fill_rule_table(k, n, prototypes, tt, sd);

    const double cpu0 = cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    tt.calc_observed(&sd);
    tt.sort(compare_nexist_and_combination_descending);
    const std::vector<std::string> rows = coded_rows(tt, k);
    const double table_s = cpu_since(cpu0);

    const double cpu1 = cpu_seconds();
    TTable engine(false);
    std::vector<std::string> names;
    for (int j = 0; j < k; ++j)
        names.push_back("C" + std::to_string(j));
    engine.outcome_name = "Y";
    engine.set_ivars(names);
    for (int o = 0; o < 3; ++o)
        TTable_ttSetMinFreq(&engine, o, 1);
    TTable_ttInitMissing(&engine);
    std::size_t ones = 0;
    for (const std::string& r : rows) {
        TTable_ttAddRowStr(&engine, r);
        ones += r.back() == '1';
    }
    TTable_ttSummarize(&engine);
    MinFun mf(&engine);
    MinFun_mfSetMat1(&mf, "1-L");
    MinFun_mfSetTT(&mf);
    if (const char* cap = std::getenv("BENCH_PRIME_CAP"))
        mf.prime_cap = std::strtoull(cap, nullptr, 10);
    Writer w(nullptr);
    w.set_capture(true);
    unsigned char error = 0;
    crQM_mfQM(&mf, &error, w);
    const double qm_s = cpu_since(cpu1);
    const unsigned long primes = static_cast<unsigned long>(mf.sol_count);
    const double cpu2 = cpu_seconds();
    unsigned long chosen = 0, tied = 0;
    if (!error) {
        std::unique_ptr<PrimeChart> open = crPITbl_reduceChart(&mf);
        chosen = static_cast<unsigned long>(mf.sol_count);
        if (open) {
            // The chart dialog as the desktop builds it.
            QStringList columns, primes;
            for (const std::string& c : open->columns())
                columns << QString::fromStdString(c);
            for (const std::string& p : open->primes())
                primes << QString::fromStdString(p);
            PrimeImplicantDialog chart(columns, primes, QStringList(), &mf, nullptr);
            tied = static_cast<unsigned long>(chart.primes.size());
        }
    }
    const double chart_s = cpu_since(cpu2);
    const double wall = seconds_since(t0);
    const double cpu = cpu_since(cpu0);

    std::printf("%-5s k=%2d cases=%5d rows=%5zu coded1=%5zu | CPU s: table %6.3f  QM %7.3f  "
                "chart %6.3f  total %7.3f (whole process %7.3f; wall %7.3f) | "
                "primes %lu chosen %lu tied %lu%s | peak %ld MiB\n",
                argv[1], k, n, rows.size(), ones, table_s, qm_s, chart_s, cpu, cpu_seconds(),
                wall, primes, chosen, tied, error ? " (QM error)" : "", peak_mib());
    if (error)
        std::printf("%s", w.buffer.section('\n', 0, 0).toUtf8().constData());
    return 0;
}
