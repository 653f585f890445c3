#pragma once

#include <QString>
#include <QStringList>

class ResultsSink;
class Sheet;

// Simple statistics of one variable over the cells that hold a value.
struct Descriptives {
    int n = 0;
    double sum = 0;
    double sum_of_squares = 0;
    double minimum = 999999999;
    double maximum = -999999999;

    // Counts one value.
    void add(double x);
    double mean() const;
    // Population standard deviation (divisor n); 0 without values.
    double standard_deviation() const;
};

// The table's heading line and one variable's line, each with its line end.
QString descriptives_header();
QString descriptives_line(const QString& name, const Descriptives& d, int missing);

// Analyze > Statistics > Descriptives as the desktop and a study script run
// it: the heading and a line per variable, over the selected cases' cells
// that hold a number (every other case of the sheet counts as missing).
void descriptives(const Sheet& sheet, const QStringList& variables, ResultsSink& sink);
