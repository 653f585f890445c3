// Opens the two wide files that once took seconds: 1,000 names with 3,000
// one-field lines after a full first line (every later line padded to 1,000
// cells), and a header of 40,000 names. Prints the time and peak memory of
// each open, the way File > Open reads them.
#include "bench/measure.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QByteArray names(int n) {
    QByteArray line;
    for (int i = 0; i < n; ++i)
        line += (i ? ",v" : "v") + QByteArray::number(i);
    return line + '\n';
}

void time_open(const QString& path, const char* what) {
    MainWindow mw;
    QElapsedTimer timer;
    timer.start();
    const bool ok = mw.open_file(path);
    const qint64 ms = timer.elapsed();
    std::printf("open %s: %s in %lld ms, peak memory %ld MiB\n", what, ok ? "read" : "FAILED",
                static_cast<long long>(ms), peak_mib());
}

} // namespace

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QTemporaryDir dir;

    const QString padded = dir.filePath("padded.csv");
    {
        QFile f(padded);
        f.open(QIODevice::WriteOnly);
        f.write(names(1000));
        QByteArray full;
        for (int i = 0; i < 1000; ++i)
            full += i ? ",1" : "1";
        f.write(full + '\n');
        for (int i = 0; i < 3000; ++i)
            f.write("1\n");
    }
    time_open(padded, "1,000 names, 3,000 short lines");

    const QString wide = dir.filePath("wide.csv");
    {
        QFile f(wide);
        f.open(QIODevice::WriteOnly);
        f.write(names(40000));
        f.write("1\n");
    }
    time_open(wide, "40,000 names");
    return 0;
}
