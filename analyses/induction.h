#pragma once

// Analytic induction: a truth table over only the cases that pass a test on
// the outcome, with an expected present/absent code per condition. The case
// selection and the column assembly are plain functions over the sheet, so
// that the desktop and a study script run the same steps.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

struct TableRow;
class ResultsSink;
class Sheet;
class StringData;
class TruthTable;

// The choices of the variable selection dialog in outcome-test mode.
struct InductionChoice {
    std::string outcome;
    std::string op;    // "=", ">", "<", ">=" or "<="
    QString value_text;
    std::vector<std::string> conditions;
    std::vector<int> codes; // 1 present, -1 absent, 0 either
};

// True when `outcome` compares to `value` as `op` says.
bool outcome_passes(double outcome, const std::string& op, double value);

// The lines written to the results pane before the analysis.
QString induction_header(const InductionChoice& choice);

// The selected cases: one column per condition, their sheet rows and their
// own outcome values, all in the same case order.
struct InductionCases {
    std::vector<std::vector<float>> columns;
    std::vector<std::int32_t> rows;
    std::vector<float> outcome;
};

// Collects the cases that pass the outcome test. A case with a missing value
// (a "-" cell) in a condition or in the outcome is left out here, so that the
// condition columns the calculation reads, the rows and the outcome stay
// parallel.
InductionCases select_induction_cases(const Sheet& sheet, const InductionChoice& choice);

// Appends the condition's values and the sheet rows of the selected cases
// whose outcome passes the test (`op` against `value`) and that have no empty
// cell in any of `conditions`.
void induction_column(const Sheet& sheet, const std::string& condition,
                      const std::string& outcome, const std::string& op, double value,
                      std::vector<float>& column, std::vector<std::int32_t>& rows,
                      const std::vector<std::string>& conditions);

// For each selected case, the position of its own label in the label list
// gathered from `label_rows` (the sheet rows the list was read from). A case
// whose row is not among them gets an empty label appended to `labels`.
std::vector<int> label_index(const std::vector<std::int32_t>& case_rows,
                             const std::vector<int>& label_rows, std::vector<std::string>& labels);

// Fills the truth table in analysis mode from the selected cases and
// calculates it; `sd` (may be null) carries the case labels.
void fill_induction_table(TruthTable& table, StringData* sd, const InductionChoice& choice,
                          const InductionCases& cases);

// The refusal of an outcome or condition that no column carries; empty when
// every one is there.
QString induction_refusal(const Sheet& sheet, const InductionChoice& choice);
// The refusal of more conditions than a truth table takes; empty when there
// are not too many.
QString too_many_induction_conditions(int count);

// Analyze > Analytic Induction as the desktop and a study script run it:
// writes the header into `sink`, fills `table` in analysis mode from the
// cases that pass and gives their sheet rows in `rows`. Returns the case
// labels of `case_variable` (null without one; the caller owns them).
StringData* analytic_induction(const Sheet& sheet, const InductionChoice& choice,
                               const QString& case_variable, TruthTable& table,
                               std::vector<std::int32_t>& rows, ResultsSink& sink);

// The rows the truth table window shows for the table of analytic induction:
// the rows with cases, in the table's order, a condition whose code the row
// contradicts shown as "-", every row coded "1".
std::vector<TableRow> induction_rows(const TruthTable& table, const std::vector<int>& codes);
