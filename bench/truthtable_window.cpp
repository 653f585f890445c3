// Times filling the truth table window (TruthTableWindow::init) and one
// Delete and code pass for a table at the condition cap, from 2,000 fuzzy
// cases with case labels. Runs on the offscreen platform.
//   bench_truthtable_window [conditions] [cases]
#include "app/mainwindow.h"
#include "bench/measure.h"
#include "bench/random_table.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"
#include "truthtable/truthtablewindow.h"

#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int k = argc > 1 ? std::atoi(argv[1]) : TruthTable::max_conditions;
    const int n = argc > 2 ? std::atoi(argv[2]) : 2000;

    TruthTable tt;
    StringData sd;
    fill_random_table(k, n, tt, sd);
    auto start = std::chrono::steady_clock::now();
    tt.calc(&sd);
    tt.sort(compare_nexist_and_combination_descending);
    const double calc_time = seconds_since(start);
    const long calc_memory = peak_mib();

    TruthTableWindow window;
    start = std::chrono::steady_clock::now();
    window.init(nullptr, &tt, &sd, false, {}, {});
    const double fill_time = seconds_since(start);
    const long fill_memory = peak_mib();

    window.resize(1200, 800);
    window.show();
    start = std::chrono::steady_clock::now();
    window.grab();
    const double paint_time = seconds_since(start);

    const int grid_rows = window.table()->rowCount();

    // Delete and code with the defaults, its dialog accepted as it opens.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    start = std::chrono::steady_clock::now();
    window.on_actionDelete_and_code_triggered();
    const double code_time = seconds_since(start);

    std::printf("window: %d conditions, %d cases, %d grid rows: calc+sort %.3f s (peak %ld MB), "
                "init %.3f s, first paint %.3f s, peak memory %ld MB; Delete and code %.3f s "
                "leaving %d rows\n",
                k, n, grid_rows, calc_time, calc_memory, fill_time, paint_time, fill_memory,
                code_time, window.table()->rowCount());
    return 0;
}
