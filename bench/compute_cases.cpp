// Evaluates a Compute expression and a Select If condition over a generated
// sheet of 20,000 cases the way the commands do (values handed to the
// script engine as numbers, one evaluation per case), printing the time
// taken and the peak memory.
#include "bench/measure.h"
#include "app/mainwindow.h"
#include "transform/compute.h"
#include "transform/prelude.h"
#include "transform/selectif.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <random>

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int cases = argc > 1 ? std::atoi(argv[1]) : 20000;

    QTemporaryDir dir;
    const QString path = dir.filePath("cases.csv");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        // A fixed seed makes every run build the same sheet, so timings of different builds
        // compare like for like.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 10);
        out << "A,B,X\n";
        // A and B are drawn in 0 to 1, and X in 0 to 10.
        for (int c = 0; c < cases; ++c)
            out << u(rng) / 10 << ',' << u(rng) / 10 << ',' << u(rng) << '\n';
    }
    MainWindow mw;
    mw.open_file(path);

    // The compute time also covers creating the engine and loading the prelude, not only the
    // per-case loop.
    QElapsedTimer timer;
    timer.start();
    const QString expression = "fuzzyand(calibrate(X, 8, 5, 2), B_negated, A)";
    const QStringList names{"X", "B", "A"};
    // The sheet column of each entry of names, in the same order: X is column 2, B column 1 and A
    // column 0, as in the header written above.
    const std::vector<int> columns{2, 1, 0};
    QJSEngine engine;
    QString error;
    load_prelude(engine, error);
    int written = 0;
    for (int r = 0; r < cases; ++r) {
        // Only cases with every value present are evaluated; written counts those whose result is
        // not empty.
        const CaseValues c = read_case(mw.data_sheet(), names, columns, r);
        if (c.status == CaseValues::complete && !compute_case(engine, expression, names, columns, c.values).isEmpty())
            ++written;
    }
    // restart returns the compute time and starts timing Select If from here, so its setup is
    // counted in select_ms.
    const qint64 compute_ms = timer.restart();

    std::vector<std::string> numeric;
    mw.get_variables(numeric, false);
    const ConditionVariables variables = condition_variables(mw.data_sheet(), numeric);
    QJSEngine select_engine;
    load_prelude(select_engine, error);
    int selected = 0;
    for (int r = 0; r < cases; ++r)
        selected += condition_holds(select_engine, "A > 0.5 && X < 7", variables, mw.data_sheet(), r);
    const qint64 select_ms = timer.elapsed();

    // The peak covers the whole process, including the window, the loaded sheet and both engines.
    std::printf("compute %d cases: %lld ms; select if: %lld ms (%d selected); peak memory %ld MiB\n",
                written, static_cast<long long>(compute_ms), static_cast<long long>(select_ms),
                selected, peak_mib());
    return 0;
}
