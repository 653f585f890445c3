// Writes the case lists of a solution into a file as `lumbo analyze
// --output` does, and prints the processor time of finding the covered cases
// and of writing them. The solution has one term for each condition and one
// for its negation, so that every case is listed many times.
//   bench_report_cases FILE OUTCOME CASEID COND1,COND2,... [OUTPUT]
#include "bench/measure.h"
#include "data/datafile.h"
#include "data/sheet.h"
#include "engine/solution.h"
#include "output/writer.h"
#include "truthtable/batchtable.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_report_cases FILE OUTCOME CASEID C1,C2,... [OUTPUT]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const std::string outcome = argv[2];
    const QString case_id = QString::fromLocal8Bit(argv[3]);
    std::vector<std::string> conditions;
    for (const QString& c : QString::fromLocal8Bit(argv[4]).split(','))
        conditions.push_back(c.toStdString());
    const QString output = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString("/dev/null");

    MemorySheet sheet;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    DataFile reader(&file, &sheet);
    if (!reader.read(path))
        return 1;
    std::unique_ptr<StringData> labels(sheet_case_labels(sheet, case_id));
    TruthTable tt;
    build_truth_table(
        tt, conditions, outcome, labels.get(),
        [&sheet](const std::string& name) { return sheet_column(sheet, name); }, {}, true);

    Solution solution;
    for (const std::string& c : conditions) {
        solution.add_term(std::vector<std::string>{c}, tt);
        solution.add_term(std::vector<std::string>{"~" + c}, tt);
    }

    double start = cpu_seconds();
    const auto covered = tt.covered_cases(solution.terms);
    const double find = cpu_seconds() - start;
    std::size_t listed = 0;
    for (const auto& term : covered)
        listed += term.size();

    QSaveFile out(output);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    start = cpu_seconds();
    {
        DeviceSink sink(&out);
        Writer w(&sink);
        solution.write_cases(tt, labels.get(), false, w);
        if (!sink.ok())
            return 1;
    }
    const double write = cpu_seconds() - start;
    const qint64 bytes = out.size();
    out.commit();
    std::printf("%zu cases listed (%lld bytes): finding them %.3f s, finding and writing %.3f s, "
                "so writing %.3f s\n",
                listed, static_cast<long long>(bytes), find, write, write - find);
    return 0;
}
