// Times Compute and Select If as a user runs them (the menu action, its
// dialog answered by a timer) on generated sheets, in CPU seconds:
//
//   bench_transform_commands [--before OTHER_BUILD_OF_THIS_PROGRAM] [--rounds N]
//
// - on 20,000 cases: a bare C++ loop that reads the same cells, does the
//   same arithmetic as the Compute expression and writes the same cell
//   texts; then Compute fuzzyand(calibrate(X, 8, 5, 2), ~B, A);
// - on 30,000 cases: Select If A > 0.5 && X < 7 on the sheet as opened, and
//   again after the Compute has added a column.
// With --before, the other build's program and this one run in turns, N
// rounds (default 2), each as a child process, so that both sets of figures
// come from one run on one machine under the same load. Only the menu
// actions and the dialogs' widget names are used, so the program builds
// against older code as well.
#include "bench/measure.h"
#include "bench/process.h"
#include "app/mainwindow.h"
#include "app/numstrtablewidgetitem.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Fills the next Compute or Select If dialog and presses OK.
void answer_next_dialog(const QString& target, const QString& expression) {
    QTimer::singleShot(5, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* editor = dialog ? dialog->findChild<QPlainTextEdit*>("expression") : nullptr;
        if (!editor) {
            answer_next_dialog(target, expression);
            return;
        }
        if (auto* field = dialog->findChild<QLineEdit*>("target"))
            field->setText(target);
        editor->setPlainText(expression);
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
}

double run_action(MainWindow& mw, const char* name, const QString& target,
                  const QString& expression) {
    answer_next_dialog(target, expression);
    const double start = cpu_seconds();
    mw.findChild<QAction*>(name)->trigger();
    return cpu_seconds() - start;
}

double calibrate(double x, double lm, double cutoff, double lnm) {
    const double t = x >= cutoff ? 3.0 / (lm - cutoff) * (x - cutoff)
                                 : 3.0 / (cutoff - lnm) * (x - cutoff);
    const double e = std::exp(t);
    return std::round((e == HUGE_VAL ? 1.0 : e / (1.0 + e)) * 100.0) / 100.0;
}

// The Compute expression in C++, over the same cells, written the same way.
double bare_loop(MainWindow& mw, QTableWidget* sheet) {
    const double start = cpu_seconds();
    const int column = sheet->columnCount();
    sheet->setColumnCount(column + 1);
    for (int r = 0; r < sheet->rowCount(); ++r) {
        const double a = mw.get_cell(r, 0).toDouble();
        const double b = mw.get_cell(r, 1).toDouble();
        const double x = mw.get_cell(r, 2).toDouble();
        const double v = std::min({1.0, calibrate(x, 8, 5, 2), 1.0 - b, a});
        sheet->setItem(r, column, new NumStrTableWidgetItem(QString::number(v, 'f', 2)));
    }
    const double used = cpu_seconds() - start;
    sheet->setColumnCount(column);
    return used;
}

QTableWidget* open_cases(MainWindow& mw, const QString& path, int cases) {
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 10);
        out << "A,B,X\n";
        for (int c = 0; c < cases; ++c)
            out << u(rng) / 10 << ',' << u(rng) / 10 << ',' << u(rng) << '\n';
    }
    mw.open_file(path);
    return mw.findChild<QTableWidget*>("tableWidget");
}

const QString expression = "fuzzyand(calibrate(X, 8, 5, 2), ~B, A)";
const QString condition = "A > 0.5 && X < 7";

} // namespace

int main(int argc, char** argv) {
    const char* before = nullptr;
    int rounds = 2;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--before") == 0)
            before = argv[++i];
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[++i]);
    }
    if (before) {
        for (int round = 1; round <= rounds; ++round) {
            std::printf("round %d, before (%s):\n", round, before);
            std::fflush(stdout);
            run_process({before});
            std::printf("round %d, after:\n", round);
            std::fflush(stdout);
            run_process({argv[0]});
        }
        return 0;
    }

    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QTemporaryDir dir;

    const int compute_cases = 20000;
    double bare = 0, compute = 0;
    {
        MainWindow mw;
        QTableWidget* sheet = open_cases(mw, dir.filePath("compute.csv"), compute_cases);
        bare = bare_loop(mw, sheet);
        compute = run_action(mw, "actionCompute", "Y", expression);
    }
    const int select_cases = 30000;
    double select_fresh = 0, select_added = 0;
    {
        MainWindow mw;
        open_cases(mw, dir.filePath("select.csv"), select_cases);
        select_fresh = run_action(mw, "actionSelect_If", QString(), condition);
        mw.findChild<QAction*>("actionCancel_Selection")->trigger();
        run_action(mw, "actionCompute", "Y", expression);
        select_added = run_action(mw, "actionSelect_If", QString(), condition);
    }

    std::printf("  Compute, %d cases, CPU seconds: bare C++ loop %.3f; Compute %.3f (%.1f times "
                "the loop)\n"
                "  Select If, %d cases: on the sheet as opened %.3f, after Compute added a "
                "column %.3f (%.2f times); peak memory %ld MiB\n",
                compute_cases, bare, compute, compute / bare, select_cases, select_fresh,
                select_added, select_added / select_fresh, peak_mib());
    std::fflush(stdout);
    return 0;
}
