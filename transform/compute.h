#pragma once

// The parts of Variables > Compute that need no dialog: reading the names an
// expression uses, the "~" rewrite, the dualcal form and the per-case values.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class MainWindow;
class QJSEngine;

// The names an expression refers to, left to right, repeats included: a name
// starts at a letter and runs over letters, digits and "_"; a name directly
// followed by "(" is a function and left out.
QStringList expression_names(const QString& expression);

// "~name" becomes "name_negated", the variable holding 1 minus the value.
QString rewrite_negations(const QString& expression);

// The two-sided calibration form dualcal(x, n1, n2, n3, n4).
enum class DualcalForm { none, valid, malformed };
DualcalForm split_dualcal(const QString& expression, QStringList& arguments);
// The sentence refusing a dualcal form without exactly five arguments.
QString dualcal_message();

// One case's values of the named columns (column -1: no column of that name,
// left to the engine).
struct CaseValues {
    enum Status { complete, missing, not_a_number } status = complete;
    std::vector<double> values; // one per name; meaningful for complete cases
    int bad_name = -1;          // the name whose cell is not a number
    QString bad_text;
};
CaseValues read_case(const MainWindow& main_window, const QStringList& names,
                     const std::vector<int>& columns, int row);

// The refusal for the first case whose referenced cell holds no number, or
// an empty text when every case can be computed.
QString check_cases(const MainWindow& main_window, const QStringList& names,
                    const std::vector<int>& columns, int rows);

// The first name of the expression that is no variable of the sheet, no
// word of the language and nothing the engine knows (a function or constant
// of the prelude or of the language, a property after "."); empty when
// there is none. Numbers and quoted text hold no names.
QString unknown_name(const QString& expression, const MainWindow& main_window, QJSEngine& engine);
// "There is no variable named GDP; the names are case-sensitive."
QString unknown_name_message(const QString& name);

// The computed cell texts of a command's expression.
struct ComputedTexts {
    QStringList texts;      // one per row, empty for a case with a missing input
    QString error;          // the engine's error text for a case, if one failed
    bool cancelled = false; // `step` asked to stop; the texts are incomplete
};
// Compiles the expression once and computes every row; `step`, when given,
// is asked before each row and stops the work by returning false.
ComputedTexts compute_texts(const MainWindow& main_window, QJSEngine& engine,
                            const QString& expression, const QStringList& names,
                            const std::vector<int>& columns, int rows,
                            const std::function<bool(int)>& step = nullptr);
// The refusal when every case with all its inputs gives nan, with the
// engine's error text when it has one; empty otherwise.
QString no_number_message(const ComputedTexts& computed);

// Evaluates the expression for one case in an engine holding the prelude:
// each name that is a column is a parameter holding the case's number (and
// name_negated its negation), so that no column can shadow a global the
// prelude relies on. Returns the cell text: the value with two decimals, or
// "nan".
QString compute_case(QJSEngine& engine, const QString& expression, const QStringList& names,
                     const std::vector<int>& columns, const std::vector<double>& values);
