// Reads a data file into a sheet in memory as `lumbo analyze` does, and runs
// the command's checks and column reads on it: the sheet, the numeric check of
// each chosen variable, the set check, one read of each column as the truth
// table takes it, and the case labels. Prints the processor time of each step.
//   bench_read_sheet FILE OUTCOME CASEID COND1,COND2,...
#include "bench/measure.h"
#include "data/datafile.h"
#include "data/sheet.h"
#include "data/variablechecks.h"
#include "truthtable/stringdata.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_read_sheet FILE OUTCOME CASEID C1,C2,...\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString outcome = QString::fromLocal8Bit(argv[2]);
    const QString case_id = QString::fromLocal8Bit(argv[3]);
    const QStringList conditions = QString::fromLocal8Bit(argv[4]).split(',');
    QStringList chosen{outcome};
    chosen << conditions;

    double start = cpu_seconds();
    MemorySheet sheet;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    DataFile reader(&file, &sheet);
    if (!reader.read(path)) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(reader.error));
        return 1;
    }
    const double read = cpu_seconds() - start;

    start = cpu_seconds();
    bool numeric = true;
    for (const QString& name : chosen)
        numeric = numeric && sheet_column_numeric(sheet, sheet_column_index(sheet, name));
    const QString sets = not_a_set_message(
        chosen, [&sheet](const std::string& name) { return sheet_column(sheet, name); });
    double sum = 0;
    for (const QString& name : chosen)
        for (float v : sheet_column(sheet, name.toStdString()))
            sum += v;
    std::unique_ptr<StringData> labels(sheet_case_labels(sheet, case_id));
    const double columns = cpu_seconds() - start;

    std::printf("%d cases x %d variables: read %.3f s, checks and columns %.3f s, total %.3f s "
                "(numeric %d, sets \"%s\", sum %.6g, %zu labels), peak %ld MiB\n",
                sheet.row_count(), sheet.column_count(), read, columns, read + columns,
                numeric ? 1 : 0, qPrintable(sets), sum, labels->lists[0].size(), peak_mib());
    return 0;
}
