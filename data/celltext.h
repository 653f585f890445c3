#pragma once

#include <QString>

// How the data sheet reads and shows the text of a cell, the same for the
// desktop's table and for a sheet without a window.

// True when the whole text (blanks at either end aside) is a finite number;
// "nan", "inf" and numbers beyond the double range are not.
bool text_to_number(const QString& text, double* value = nullptr);

// True when the text is a number the analyses can use: text_to_number() and
// within the range of their single-precision values.
bool text_to_value(const QString& text, float* value);

// The shortest text that reads back as exactly this value, in 'g' format with
// at least six significant digits, so a number that six digits hold looks the
// same as in the reports (0.5, 1e+06, 0.333333 stays as typed).
QString number_text(double value);

// The text a data cell shows for the text put into it: a finite number as
// number_text() of it (3.50 becomes 3.5, 1000001 stays 1000001), any other
// text as it is.
QString shown_cell_text(const QString& text);
