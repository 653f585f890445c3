#pragma once

// The XY plot's page: the points, the fit figures and the HTML page that the
// plot dialog hands to its web view. Plain functions over plain values, so
// that they can be checked without a dialog or a web view.

#include <QString>
#include <vector>

// What one plot is made of, as read from the data sheet when Plot is pressed.
struct XYPlotInput {
    // The two columns as the column accessor returns them (99 = missing).
    std::vector<float> x;
    std::vector<float> y;
    // Axis titles: the chosen variables' names.
    QString x_name;
    QString y_name;
    bool negate_x = false;
    bool negate_y = false;
    bool zoom = false;
    // One label per case when a case-id column is chosen; empty otherwise.
    bool has_labels = false;
    std::vector<QString> labels;
    // Write each point's label beside it ("Show case labels").
    bool show_labels = false;
    // Size of the area that shows the page.
    int width = 500;
    int height = 500;
};

// The plotted points as the page's script literals, and the sums the fit
// figures come from (single precision, over the points written only).
struct XYPlotPoints {
    QString text;
    int count = 0;
    float sum_x = 0;
    float sum_y = 0;
    float sum_min = 0;
};

// True when every value is the missing code or lies within [0, 1].
bool in_range(const std::vector<float>& values);

// The text for the inside of a quoted string of a script that is itself
// inside an HTML page: quotes, backslashes and line ends are escaped for the
// script, and "<", ">" and "&" too, so that no data text can end the script
// element or be read as markup.
QString js_string(const QString& text);

XYPlotPoints plot_points(const XYPlotInput& input);

// The two fit labels ("Consistency X <= Y: " and "Consistency X >= Y: "):
// empty unless both variables are in range; a label whose denominator is 0
// shows its text with no figure.
struct XYFitLabels {
    QString subset;
    QString superset;
};
XYFitLabels fit_labels(const XYPlotInput& input, const XYPlotPoints& points);

// The whole page: a canvas and one script holding the charting library that
// the program carries and the script that draws this plot. The fit labels go
// into the page too, for the figure that Save Image writes.
QString plot_page(const XYPlotInput& input, const XYPlotPoints& points,
                  const XYFitLabels& fit = XYFitLabels());

// The charting library's text, as carried in the program's resources.
const QString& chart_library();
