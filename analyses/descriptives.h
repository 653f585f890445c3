#pragma once

#include <QString>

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
