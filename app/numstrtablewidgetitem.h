#pragma once

#include <QTableWidgetItem>

// Cell type of the data sheet and the result grids: numeric text is shown in
// its shortest exact form and right-aligned, and columns sort numerically
// with missing cells ("-") last.
class NumStrTableWidgetItem : public QTableWidgetItem {
public:
    // Result grids: the number with six significant digits, as reports show it.
    explicit NumStrTableWidgetItem(double value);
    // Data cells: text that is a finite number is shown as number_text() of it
    // (3.50 becomes 3.5, 1000001 stays 1000001); other text is kept as it is.
    explicit NumStrTableWidgetItem(const QString& text);

    bool operator<(const QTableWidgetItem& other) const override;

    // True when the whole text (blanks at either end aside) is a finite
    // number; "nan", "inf" and numbers beyond the double range are not.
    static bool to_number(const QString& text, double* value = nullptr);
    // True when the text is a number the analyses can use: to_number() and
    // within the range of their single-precision values.
    static bool to_value(const QString& text, float* value);
    // The shortest text that reads back as exactly this value, in 'g' format
    // with at least six significant digits, so a number that six digits hold
    // looks the same as in the reports (0.5, 1e+06, 0.333333 stays as typed).
    static QString number_text(double value);
};
