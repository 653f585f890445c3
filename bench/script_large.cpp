// Times a study script on large-n data shaped like a survey study (the
// prototype cases of bench/random_table.h): open the data, calibrate three
// raw variables with Compute, Select If, and the truth table analysis with
// case lists over 20 conditions, 17 as read and the three calibrated ones.
//
//   bench_script_large [--cases N] [--runs R]
//
// Two measurements from one data file:
// - each line of the script run in this process, through the same runner as
//   `lumbo run`, one after another on one sheet, with the CPU seconds of each
//   line (the report goes to a file as it is written, as `lumbo run --output`
//   does);
// - the whole script as `lumbo run --output` in a child process, with its CPU
//   seconds and peak memory, the least of R runs.
// Target at 200,000 cases: under 10 s CPU and under 1 GiB for the whole run.
#include "app/script.h"
#include "bench/measure.h"
#include "bench/process.h"
#include "bench/random_table.h"
#include "data/sheet.h"
#include "output/writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int conditions_read = 17; // C0..C16; the other three are calibrated
const int raw_variables = 3;    // R0..R2, from 2 (out) through 5 (crossover) to 8 (in)

// Writes the cases with an id column, 17 conditions, three raw variables
// (each a condition stretched onto 2..8) and the outcome.
void write_table(const std::string& path, int n) {
    std::ofstream out(path);
    out << "id";
    for (int j = 0; j < conditions_read; ++j)
        out << ",C" << j;
    for (int j = 0; j < raw_variables; ++j)
        out << ",R" << j;
    out << ",Y\n";
    int c = 0;
    char cell[32];
    generate_rule_cases(conditions_read + raw_variables, n, 100,
                        [&](const std::vector<float>& v, float y) {
                            out << "case" << c++;
                            for (int j = 0; j < conditions_read; ++j) {
                                std::snprintf(cell, sizeof cell, ",%.4f", v[j]);
                                out << cell;
                            }
                            for (int j = 0; j < raw_variables; ++j) {
                                std::snprintf(cell, sizeof cell, ",%.3f",
                                              2 + 6 * v[conditions_read + j]);
                                out << cell;
                            }
                            std::snprintf(cell, sizeof cell, ",%.4f\n", y);
                            out << cell;
                        });
}

std::vector<std::string> script_lines(const std::string& data) {
    std::string conditions;
    for (int j = 0; j < conditions_read; ++j)
        conditions += " C" + std::to_string(j);
    for (int j = 0; j < raw_variables; ++j)
        conditions += " F" + std::to_string(j);
    std::vector<std::string> lines{"open \"" + data + "\""};
    for (int j = 0; j < raw_variables; ++j)
        lines.push_back("compute F" + std::to_string(j) + " = calibrate(R" + std::to_string(j) +
                        ", 8, 5, 2)");
    lines.push_back("select if R0 > 2.1 || C0 > 0.5");
    lines.push_back("truth table Y conditions" + conditions + " case id");
    lines.push_back("delete and code frequency 1 consistency 0.8");
    lines.push_back("chart first");
    lines.push_back("expect C0 present");
    lines.push_back("standard analyses");
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    int n = 200000, runs = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--cases")
            n = std::atoi(argv[i + 1]);
        else if (a == "--runs")
            runs = std::atoi(argv[i + 1]);
    }
    char dir_template[] = "/tmp/bench_script_XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string data = dir + "/table.csv";
    const std::string script = dir + "/study.lumbo";
    const std::string report = dir + "/report.txt";
    write_table(data, n);
    const std::vector<std::string> lines = script_lines(data);
    {
        std::ofstream out(script);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    std::printf("study script on %d cases x %d conditions (prototype-shaped data); CPU seconds\n",
                n, conditions_read + raw_variables);

    std::string in_process_report;
    {
        int qt_argc = 1;
        char* qt_argv[] = {argv[0], nullptr};
        QCoreApplication app(qt_argc, qt_argv);
        QFile file(QString::fromStdString(dir + "/report_in_process.txt"));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        MemorySheet sheet;
        DeviceSink sink(&file);
        ScriptContext context(QString::fromStdString(script), sheet, sink);
        double total = 0;
        for (const std::string& line : lines) {
            QString error;
            const double start = cpu_seconds();
            const bool ok = run_script(context, QString::fromStdString(line), error);
            const double spent = cpu_seconds() - start;
            total += spent;
            std::printf("  %7.2f s  %s\n", spent,
                        line.substr(0, line.find(" conditions")).c_str());
            if (!ok) {
                std::printf("refused: %s\n", qPrintable(error));
                return 1;
            }
        }
        // The sink holds the last piece until it is asked whether all went out.
        if (!sink.ok())
            return 1;
        file.close();
        std::printf("  %7.2f s  in all, in this process (peak %ld MiB)\n", total, peak_mib());
        std::ifstream in(dir + "/report_in_process.txt", std::ios::binary);
        in_process_report.assign(std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>());
        std::remove((dir + "/report_in_process.txt").c_str());
    }

    ProcessRun best;
    best.cpu_s = 1e9;
    std::string text;
    for (int i = 0; i < runs; ++i) {
        const ProcessRun r = run_process({LUMBO_BINARY, "run", script, "--output", report});
        std::ifstream in(report, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(report.c_str());
        if (r.exit_status != 0)
            std::printf("lumbo run exited with %d\n", r.exit_status);
        if (r.cpu_s < best.cpu_s)
            best = r;
    }
    std::printf("  lumbo run --output: CPU %.2f s, wall %.2f s, peak %ld MiB (least of %d); "
                "report %zu bytes, %s the in-process report\n",
                best.cpu_s, best.wall_ms / 1000, best.peak_mib, runs, text.size(),
                text == in_process_report ? "the same as" : "DIFFERENT FROM");
    std::remove(data.c_str());
    std::remove(script.c_str());
    rmdir(dir.c_str());
    return 0;
}
