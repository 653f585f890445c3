#pragma once

// The parts of Variables > Compute that need no dialog: reading the names an
// expression uses, the "~" rewrite, the dualcal form and the per-case values.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class ResultsSink;
class Sheet;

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
CaseValues read_case(const Sheet& sheet, const QStringList& names,
                     const std::vector<int>& columns, int row);

// The refusal for the first case whose referenced cell holds no number, or
// an empty text when every case can be computed.
QString check_cases(const Sheet& sheet, const QStringList& names,
                    const std::vector<int>& columns, int rows);

// The first name of the expression that is no variable of the sheet, no
// word of the language and nothing the engine knows (a function or constant
// of the prelude or of the language, a property after "."); empty when
// there is none. Numbers and quoted text hold no names.
QString unknown_name(const QString& expression, const Sheet& sheet, QJSEngine& engine);
// "There is no variable named GDP; the names are case-sensitive."
QString unknown_name_message(const QString& name);

// The computed cell texts of a command's expression.
struct ComputedTexts {
    QStringList texts;      // one per row, empty for a case with a missing input
    QString error;          // the engine's error text for a case, if one failed
    bool cancelled = false; // `step` asked to stop; the texts are incomplete
    bool interrupted = false; // the engine was interrupted; the texts are incomplete
};
// Compiles the expression once and computes every row; `step`, when given,
// is asked before each row and stops the work by returning false.
ComputedTexts compute_texts(const Sheet& sheet, QJSEngine& engine,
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

// Variables > Compute as one command on a sheet: the desktop runs it with
// its dialog's answers and a study script's compute line with its words, so
// that both check, compute and write alike.
class ComputeCommand {
public:
    ComputeCommand(const Sheet& sheet, const QString& target, const QString& expression);
    ~ComputeCommand();
    ComputeCommand(const ComputeCommand&) = delete;
    ComputeCommand& operator=(const ComputeCommand&) = delete;

    // The refusal of the expression on this sheet (the text of the "Compute
    // Problem" box, or of "Invalid Variable" for a name two columns share),
    // or an empty text. Nothing is computed yet.
    QString check();
    // The variables written: the target, or the target with "HI" and "LO"
    // for the dualcal form. Known after check().
    const QStringList& targets() const { return names_written; }
    // Computes every case of every target before anything is written.
    // False when `step` (done, total) stopped the work; error() then stays
    // empty. The refusal of an expression that gives no number is error().
    bool compute(const std::function<bool(unsigned long long, unsigned long long)>& step = nullptr);
    const QString& error() const { return failure; }
    // For a target that is one calibration whose membership falls as the raw
    // value rises (the anchors given from full non-membership up), the line
    // the report adds under its echo, with the cases at exactly 0.5, which no
    // truth table row holds. Empty otherwise. Known after compute().
    QString note() const;
    // Appends the report ("compute: T = EXPR", and the note) and writes the computed
    // columns, replacing a target that exists and adding one that does not.
    void write(Sheet& sheet, ResultsSink& sink) const;

private:
    const Sheet& sheet;
    QString target;
    QString expression;
    std::unique_ptr<QJSEngine> engine;
    QStringList names;
    std::vector<int> columns;
    QStringList names_written;
    QStringList expressions;
    std::vector<QStringList> results;
    QString failure;
};

// The refusal of a calibrate call without four arguments whose last three are
// numbers (an anchor left out gives a column partly nan), or an empty text.
QString check_calibrate_calls(const QString& expression);

// The refusal of a name Compute cannot write (the Compute dialog's OK stays
// disabled for it): a name that does not start with a letter and run over
// letters, digits and "_", or a numeric variable, which Compute never
// overwrites by accident; empty when the name can be the target.
QString compute_target_message(const Sheet& sheet, const QString& target);
