// Times the two enumerating analyses at a given number of conditions: filling
// the subset/superset window (enumeration, scores, table), its Send to output
// report, and the set coincidence lines with their insertion into the results
// pane. Runs on the offscreen platform.
//   bench_subsuper [conditions] [cases]
#include "analyses/coincidence.h"
#include "analyses/subsuperwindow.h"
#include "app/mainwindow.h"
#include "bench/measure.h"
#include "bench/random_table.h"

#include <QApplication>
#include <QTableWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

// Each peak_mib() reading is a high-water mark of the whole process, so a reading after a step
// covers that step and everything before it, and the before-and-after figures show what each step
// added.
int main(int argc, char** argv) {
    // The platform has to be set before QApplication is built, since it is chosen when the
    // application starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // std::atoi gives 0 for an argument that is not a number.
    const int k = argc > 1 ? std::atoi(argv[1]) : sub_super_max_conditions;
    const int n = argc > 2 ? std::atoi(argv[2]) : 1000;

    MainWindow mw;
    TruthTable& tt = mw.get_truth_table();
    StringData sd;
    fill_random_table(k, n, tt, sd);
    const long start_memory = peak_mib();

    SubSuperWindow& window = mw.get_sub_super_window();
    auto start = std::chrono::steady_clock::now();
    window.init(&tt, &mw);
    const double fill_time = seconds_since(start);
    const long fill_memory = peak_mib();
    const int rows = window.table()->rowCount();

    window.resize(800, 600);
    window.show();
    start = std::chrono::steady_clock::now();
    // grab() renders the shown window into a pixmap at once, so the first paint can be timed
    // without running an event loop.
    window.grab();
    const double paint_time = seconds_since(start);

    start = std::chrono::steady_clock::now();
    // The slot is called directly, doing the Send to output work without a dialog button or an
    // event loop.
    window.on_buttonBox_accepted();
    const double send_time = seconds_since(start);
    const long send_memory = peak_mib();

    // The copies are made before the clock starts, so copying is not counted in coincidence_time.
    std::vector<std::string> names = tt.condition_names;
    std::vector<std::vector<float>> values = tt.conditions;
    start = std::chrono::steady_clock::now();
    const QStringList lines = coincidence_lines(names, values);
    const double coincidence_time = seconds_since(start);
    start = std::chrono::steady_clock::now();
    // All groups go to the pane as one text in a single output call.
    mw.output(lines.join('\n') + "\n");
    const double output_time = seconds_since(start);

    std::printf("subset/superset: %d conditions, %d cases, %d rows: init %.3f s, first paint "
                "%.3f s, Send to output %.3f s; peak memory %ld MB before, %ld MB after init, "
                "%ld MB after sending\n",
                k, n, rows, fill_time, paint_time, send_time, start_memory, fill_memory,
                send_memory);
    // This reading is the peak of the whole run, not of the coincidence step alone.
    std::printf("set coincidence: %d groups computed in %.3f s, written to the pane in %.3f s; "
                "peak memory %ld MB\n",
                static_cast<int>(lines.size()), coincidence_time, output_time, peak_mib());
    return 0;
}
