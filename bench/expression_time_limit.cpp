// How far a normal Compute and Select If stay below the time limit of one
// command: both commands as the desktop and a script run them (check, then
// every case), on a sheet of 200,000 generated cases, in wall-clock time,
// which is what the limit counts.
//
//   bench_expression_time_limit [CASES]
//
// The engine runs its interpreter only (make_script_engine); the same work
// in an engine left to compile hot functions to machine code is timed too,
// for what the interpreter costs.
#include "data/sheet.h"
#include "output/writer.h"
#include "transform/compute.h"
#include "transform/prelude.h"
#include "transform/scriptfunction.h"
#include "transform/selectif.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <cstdio>
#include <random>

namespace {

const QString expression = "fuzzyand(calibrate(X, 8, 5, 2), ~B, A)";
const QString condition = "A > 0.5 && X < 7";

void fill(MemorySheet& sheet, int cases) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 10);
    std::vector<std::vector<QString>> rows(static_cast<std::size_t>(cases));
    for (auto& row : rows)
        row = {QString::number(u(rng) / 10), QString::number(u(rng) / 10),
               QString::number(u(rng))};
    sheet.load({"A", "B", "X"}, rows);
}

// The per-case evaluation of the Compute expression in an engine made as
// given, through compute_texts as the command calls it.
qint64 compute_ms(const MemorySheet& sheet, QJSEngine& engine) {
    QString error;
    load_prelude(engine, error);
    const QStringList names = expression_names(expression);
    std::vector<int> columns;
    for (const QString& n : names)
        columns.push_back(sheet_column_index(sheet, n));
    QElapsedTimer timer;
    timer.start();
    compute_texts(sheet, engine, rewrite_negations(expression), names, columns,
                  sheet.row_count());
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int cases = argc > 1 ? std::atoi(argv[1]) : 200000;
    MemorySheet sheet;
    fill(sheet, cases);

    // First, before any engine of the commands has set the interpreter up.
    QJSEngine compiled;
    const qint64 jit = compute_ms(sheet, compiled);

    QElapsedTimer timer;
    timer.start();
    ComputeCommand compute(sheet, "Z", expression);
    if (!compute.check().isEmpty() || !compute.compute() || !compute.error().isEmpty())
        return 1;
    const qint64 compute_wall = timer.restart();
    SelectIfCommand select(sheet, condition);
    if (!select.check().isEmpty() || !select.judge() || !select.error().isEmpty())
        return 1;
    const qint64 select_wall = timer.elapsed();

    const int seconds = expression_time_limit_seconds(cases);
    const double limit = seconds * 1000.0;
    std::printf("%d cases, time limit %d s per command\n", cases, seconds);
    std::printf("compute %s: %lld ms (%.1f%% of the limit)\n", qPrintable(expression),
                static_cast<long long>(compute_wall), 100.0 * compute_wall / limit);
    std::printf("select if %s: %lld ms (%.1f%% of the limit)\n", qPrintable(condition),
                static_cast<long long>(select_wall), 100.0 * select_wall / limit);
    std::printf("the compute's cases in an engine that compiles to machine code: %lld ms\n",
                static_cast<long long>(jit));
    return 0;
}
