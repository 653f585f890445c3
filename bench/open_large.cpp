// Generates a 100,000-case by 10-variable comma-separated file and opens it
// the way File > Open does, printing the time taken and the peak memory.
#include "bench/measure.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <random>

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int cases = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int variables = 10;

    QTemporaryDir dir;
    const QString path = dir.filePath("large.csv");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 1);
        out << "case";
        for (int v = 1; v < variables; ++v)
            out << ",v" << v;
        out << '\n';
        for (int c = 0; c < cases; ++c) {
            out << "case" << c;
            for (int v = 1; v < variables; ++v)
                out << ',' << QString::number(u(rng), 'g', 4);
            out << '\n';
        }
    }

    MainWindow mw;
    // Processor time is printed beside the elapsed time: on a machine shared
    // with other work it is the steadier figure for comparing two versions.
    const auto cpu_ms = [] { return cpu_seconds() * 1000; };
    const double cpu_before = cpu_ms();
    QElapsedTimer timer;
    timer.start();
    const bool ok = mw.open_file(path);
    const qint64 ms = timer.elapsed();
    const double cpu = cpu_ms() - cpu_before;
    std::printf("open %d cases x %d variables: %s in %lld ms (processor %.0f ms), peak memory "
                "%ld MiB\n",
                cases, variables, ok ? "read" : "FAILED", static_cast<long long>(ms), cpu,
                peak_mib());
    return ok ? 0 : 1;
}
