// Times the parsimonious run (matrix 1 "1-L": rows coded 1 and "-" and all
// remainders form the on-set) on 50 random coded rows, as the driver runs it:
// Quine-McCluskey, then the prime implicant table built, reduced and freed.
// A chart left with tied primes is created and deleted, not shown.

#include "bench/measure.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "output/writer.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

namespace {

struct Result {
    double qm_ms = 0, chart_ms = 0;
    unsigned long primes = 0, solution = 0, tied = 0;
};

Result run(int conditions, unsigned seed, std::size_t rows, const char* mat1) {
    std::mt19937 rng(seed);
    TTable tt(false);
    std::vector<std::string> names;
    for (int i = 0; i < conditions; ++i)
        names.push_back("C" + std::to_string(i + 1));
    tt.outcome_name = "Y";
    tt.set_ivars(names);
    for (int o = 0; o < 3; ++o)
        TTable_ttSetMinFreq(&tt, o, 1);
    TTable_ttInitMissing(&tt);
    std::set<std::uint64_t> used;
    while (used.size() < rows) {
        const std::uint64_t config = rng() & ((std::uint64_t{1} << conditions) - 1);
        if (!used.insert(config).second)
            continue;
        std::string row;
        for (int i = 0; i < conditions; ++i)
            row += (config >> i) & 1 ? '1' : '0';
        row += rng() % 2 ? '1' : '0';
        TTable_ttAddRowStr(&tt, row);
    }
    TTable_ttSummarize(&tt);

    MinFun mf(&tt);
    MinFun_mfSetMat1(&mf, mat1);
    MinFun_mfSetTT(&mf);
    Writer w(nullptr);
    w.set_capture(true);
    Result r;
    const auto t0 = std::chrono::steady_clock::now();
    unsigned char error = 0;
    crQM_mfQM(&mf, &error, w);
    const auto t1 = std::chrono::steady_clock::now();
    r.primes = mf.sol_count;
    std::unique_ptr<PrimeChart> chart = crPITbl_reduceChart(&mf);
    const auto t2 = std::chrono::steady_clock::now();
    r.solution = mf.sol_count;
    if (chart) {
        r.tied = static_cast<unsigned long>(chart->primes().size());
    }
    r.qm_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    r.chart_ms = std::chrono::duration<double, std::milli>(t2 - t1).count();
    return r;
}

} // namespace

// Arguments (optional): number of rows (50), matrix 1 ("1-L").
int main(int argc, char** argv) {
    const std::size_t rows = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const char* mat1 = argc > 2 ? argv[2] : "1-L";
    // The chart is a dialog: it needs an application, though it is never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    std::printf("%zu random rows, matrix 1 \"%s\"\n", rows, mat1);
    const unsigned seeds[] = {1, 2, 3};
    std::printf(
        "conditions  seed  primes listed  chosen  tied   QM ms  chart ms  total ms  peak KiB\n");
    for (int conditions : {10, 12, 14, 16}) {
        for (unsigned seed : seeds) {
            if (rows > (std::size_t{1} << conditions) / 2)
                continue;
            const Result r = run(conditions, seed, rows, mat1);
            std::printf("%10d  %4u  %13lu  %6lu  %4lu  %6.1f  %8.1f  %8.1f  %8ld\n", conditions,
                        seed, r.primes, r.solution, r.tied, r.qm_ms, r.chart_ms,
                        r.qm_ms + r.chart_ms, own_usage().ru_maxrss);
        }
    }
    return 0;
}
