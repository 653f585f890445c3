// Times "lumbo analyze" (standard analysis with case lists) on large-n data
// shaped like a survey study (the prototype cases of bench/random_table.h),
// as a process, and prints each run's CPU seconds as a ratio to a bare C++
// read of the same file (parse every cell into float columns) made in the
// same run. Targets: 200,000 cases x 20 conditions in under 20 s CPU, and
// 20,000 x 30 within 20 times the bare read.
//   bench_analyze_large [--before BIN] [--runs N] [--before-runs N] [--sizes 2000x20,...]
//                       [--keep 1]
// --keep 1 leaves the data files (table_<cases>x<conditions>.csv) in the
// temporary folder it names, for profiling a run by hand.
// BEFORE: another build of lumbo; its runs alternate with this build's, so a
// busy machine slows both alike. Each figure is the minimum over the runs.
#include "bench/measure.h"
#include "bench/process.h"
#include "bench/random_table.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int prototypes = 100;

std::string write_table(const std::string& path, int k, int n) {
    std::ofstream out(path);
    const std::string conditions = write_condition_header(out, k, "C");
    int c = 0;
    char cell[32];
    generate_rule_cases(k, n, prototypes, [&](const std::vector<float>& v, float y) {
        out << "case" << c++;
        for (float x : v) {
            std::snprintf(cell, sizeof cell, ",%.4f", x);
            out << cell;
        }
        std::snprintf(cell, sizeof cell, ",%.4f\n", y);
        out << cell;
    });
    return conditions;
}

// The least a program can do with the file: read it whole and turn every
// cell but the first of a line into a float, column by column. Returns the
// CPU seconds it took; `checksum` keeps the work from being optimised away.
double bare_read(const std::string& path, double& checksum) {
    const double start = cpu_seconds();
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::vector<float>> columns;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && *p != '\n')
        ++p; // the header
    while (p < end) {
        ++p;
        if (p >= end)
            break;
        while (p < end && *p != ',' && *p != '\n')
            ++p; // the label
        std::size_t column = 0;
        while (p < end && *p == ',') {
            char* next = nullptr;
            const float v = std::strtof(p + 1, &next);
            if (columns.size() <= column)
                columns.emplace_back();
            columns[column++].push_back(v);
            p = next;
        }
    }
    checksum = 0;
    for (const std::vector<float>& c : columns)
        for (float v : c)
            checksum += v;
    return cpu_seconds() - start;
}

struct Size {
    int n, k;
};

std::vector<Size> parse_sizes(const std::string& text) {
    std::vector<Size> sizes;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        const std::size_t x = item.find('x');
        if (x == std::string::npos)
            continue;
        sizes.push_back({std::atoi(item.substr(0, x).c_str()), std::atoi(item.substr(x + 1).c_str())});
    }
    return sizes;
}

// Whether two files hold the same bytes, read a block at a time, so that
// the benchmark never holds a large report (see run_process).
bool same_file(const std::string& a, const std::string& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::vector<char> p(1 << 16), q(1 << 16);
    while (x && y) {
        x.read(p.data(), static_cast<std::streamsize>(p.size()));
        y.read(q.data(), static_cast<std::streamsize>(q.size()));
        if (x.gcount() != y.gcount() || !std::equal(p.begin(), p.begin() + x.gcount(), q.begin()))
            return false;
    }
    return !x && !y;
}

struct Best {
    ProcessRun run;
    bool any = false;
    std::string report; // the first run's report, kept as a file
    void take(const ProcessRun& r, const std::string& produced, const std::string& keep) {
        if (!any || r.cpu_s < run.cpu_s) {
            const long peak = any ? std::min(run.peak_mib, r.peak_mib) : r.peak_mib;
            run = r;
            run.peak_mib = peak;
        } else {
            run.peak_mib = std::min(run.peak_mib, r.peak_mib);
        }
        if (!any) {
            report = keep;
            std::rename(produced.c_str(), keep.c_str());
        } else {
            std::remove(produced.c_str());
        }
        any = true;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string before;
    int runs = 1, before_runs = -1;
    bool keep = false;
    std::string sizes_text = "2000x20,20000x20,200000x12,200000x20,20000x30";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--before")
            before = argv[i + 1];
        else if (a == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (a == "--before-runs")
            before_runs = std::atoi(argv[i + 1]);
        else if (a == "--keep")
            keep = std::atoi(argv[i + 1]) != 0;
        else if (a == "--sizes")
            sizes_text = argv[i + 1];
    }
    if (before_runs < 0)
        before_runs = runs;
    char dir_template[] = "/tmp/bench_large_XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string report = dir + "/report.txt";
    std::printf("lumbo analyze, standard analysis with case lists, prototype-shaped data; CPU "
                "seconds, minimum of %d run(s) (before: %d), ratio to a bare CSV read\n",
                runs, before_runs);
    std::printf("| cases x conditions | bare read | after | after/bare | peak |%s\n",
                before.empty() ? "" : " before | before/bare | peak | report |");
    for (const Size& size : parse_sizes(sizes_text)) {
        const std::string data =
            dir + "/table_" + std::to_string(size.n) + "x" + std::to_string(size.k) + ".csv";
        const std::string conditions = write_table(data, size.k, size.n);
        Best after, earlier;
        auto run = [&](const std::string& binary, Best& best) {
            const ProcessRun r =
                run_process({binary, "analyze", data, "--outcome", "Y", "--conditions",
                             conditions, "--case-id", "id", "--expect", "C0=present", "--chart",
                             "first", "--output", report});
            if (r.exit_status != 0)
                std::fprintf(stderr, "%s exited with %d\n", binary.c_str(), r.exit_status);
            best.take(r, report, report + (&best == &after ? ".after" : ".before"));
        };
        double bare = 1e9, checksum = 0;
        for (int i = 0; i < std::max(runs, before_runs); ++i) {
            bare = std::min(bare, bare_read(data, checksum));
            if (i < runs)
                run(LUMBO_BINARY, after);
            if (!before.empty() && i < before_runs)
                run(before, earlier);
        }
        std::printf("| %d x %d | %.3f s | %.2f s | %.0fx | %ld MiB |", size.n, size.k, bare,
                    after.run.cpu_s, after.run.cpu_s / bare, after.run.peak_mib);
        if (!before.empty())
            std::printf(" %.2f s | %.0fx | %ld MiB | %s |", earlier.run.cpu_s,
                        earlier.run.cpu_s / bare, earlier.run.peak_mib,
                        same_file(earlier.report, after.report) ? "same" : "DIFFERS");
        std::printf("\n");
        std::fflush(stdout);
        std::remove(after.report.c_str());
        std::remove(earlier.report.c_str());
        if (!keep)
            std::remove(data.c_str());
    }
    if (keep)
        std::printf("data files kept in %s\n", dir.c_str());
    else
        rmdir(dir.c_str());
    return 0;
}
