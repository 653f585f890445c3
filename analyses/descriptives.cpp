// Descriptive statistics.
#include "analyses/descriptives.h"

#include "data/celltext.h"
#include "data/sheet.h"
#include "output/cformat.h"
#include "output/writer.h"

#include <cmath>

void Descriptives::add(double x) {
    sum += x;
    sum_of_squares += x * x;
    if (x > maximum)
        maximum = x;
    if (x < minimum)
        minimum = x;
    ++n;
}

double Descriptives::mean() const {
    return n > 0 ? sum / n : 0.0;
}

double Descriptives::standard_deviation() const {
    if (n == 0)
        return 0.0;
    // Equal values can leave n·Σx² a hair below (Σx)² after rounding; the
    // spread is then 0, not the square root of a negative number.
    const double spread = n * sum_of_squares - sum * sum;
    return spread > 0 ? std::sqrt(spread) / n : 0.0;
}

// Both formats are read by the C conventions whatever the user's locale: a
// decimal point, "nan" for an undefined figure.
QString descriptives_header() {
    return QString::asprintf("%-15s %12s %13s %9s %10s %8s %7s\n", "Variable", "Mean", "Std. Dev.",
                             "Minimum", "Maximum", "N Cases", "Missing");
}

QString descriptives_line(const QString& name, const Descriptives& d, int missing) {
    // The figures as C's printf writes them (a tie rounds to even); the name
    // padded to 15 characters as before.
    return name.leftJustified(15) + c_format(" %12.7g", d.mean()) +
           c_format(" %12.7g", d.standard_deviation()) + c_format(" %10.5g", d.minimum) +
           c_format(" %10.5g", d.maximum) + QString::asprintf(" %8d %7d\n", d.n, missing);
}

void descriptives(const Sheet& sheet, const QStringList& variables, ResultsSink& sink) {
    sink.append(descriptives_header());
    for (const QString& name : variables) {
        const int column = sheet_column_index(sheet, name);
        Descriptives d;
        for (int r = 0; r < sheet.row_count() && column >= 0; ++r) {
            if (!sheet.is_selected(r))
                continue; // a case left out by Select If
            const QString text = sheet.cell(r, column);
            if (text.isEmpty() || text == QLatin1String("-"))
                continue;
            double value = 0;
            if (!text_to_number(text, &value))
                continue; // text that is no number is missing, as in every analysis
            d.add(value);
        }
        sink.append(descriptives_line(name, d, sheet.row_count() - d.n));
    }
}
