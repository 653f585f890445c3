// Times building the XY plot's points and page for many labelled cases
// (rendering is the web view's own work and is not timed here).
//   bench_xyplot_page [cases]
#include "bench/measure.h"
#include "analyses/xyplotpage.h"


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> membership(0.0f, 1.0f);
    XYPlotInput input;
    input.has_labels = true;
    for (int i = 0; i < n; ++i) {
        input.x.push_back(membership(random));
        input.y.push_back(membership(random));
        input.labels.push_back(QString("case '%1' <%2>").arg(i).arg(i % 7));
    }
    chart_library(); // read once from the resources, as on the first plot

    const auto start = std::chrono::steady_clock::now();
    const XYPlotPoints points = plot_points(input);
    const auto built = std::chrono::steady_clock::now();
    const QString page = plot_page(input, points);
    const XYFitLabels labels = fit_labels(input, points);
    const auto end = std::chrono::steady_clock::now();

    std::printf("xy plot page: %d cases, %d points: points %.3f s, page %.3f s, page %.1f MB, "
                "peak memory %ld MB; %s\n",
                n, points.count, std::chrono::duration<double>(built - start).count(),
                std::chrono::duration<double>(end - built).count(),
                page.toUtf8().size() / 1048576.0, peak_mib(),
                qPrintable(labels.subset));
    return points.count == n ? 0 : 1;
}
