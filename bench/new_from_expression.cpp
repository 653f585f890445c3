// Builds the truth table sheet of an expression with k variables the way
// File > New From Expression does, printing the time taken and the peak
// memory. Run once per k (peak memory is per process): bench_new_from_expression 16
#include "bench/measure.h"
#include "app/mainwindow.h"
#include "transform/newfromexpression.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTableWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int k = argc > 1 ? std::atoi(argv[1]) : 16;

    std::string text;
    for (int v = 1; v <= k; ++v)
        text += (v == 1 ? "" : (v % 2 ? "+" : "*")) + std::string("x") + std::to_string(v);
    const boolexpr::ParseResult parsed = boolexpr::parse(text);
    const std::vector<std::string> names = boolexpr::variables(parsed.tree);

    MainWindow mw;
    QTableWidget* sheet = mw.findChild<QTableWidget*>("tableWidget");
    QElapsedTimer timer;
    timer.start();
    build_expression_sheet(mw.data_sheet(), parsed.tree, names);
    const qint64 ms = timer.elapsed();
    std::printf("new from expression, %d variables: %d rows in %lld ms, peak memory %ld MiB\n",
                static_cast<int>(names.size()), sheet->rowCount(), static_cast<long long>(ms),
                peak_mib());
    return 0;
}
