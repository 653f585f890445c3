#pragma once

// Analytic induction: a truth table over only the cases that pass a test on
// the outcome, with an expected present/absent code per condition. The case
// selection and the column assembly are plain functions over the main
// window's accessors, so that they can be checked without the dialog.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class MainWindow;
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
InductionCases select_induction_cases(const MainWindow& main_window, const InductionChoice& choice);

// For each selected case, the position of its own label in the label list
// gathered from `label_rows` (the sheet rows the list was read from). A case
// whose row is not among them gets an empty label appended to `labels`.
std::vector<int> label_index(const std::vector<std::int32_t>& case_rows,
                             const std::vector<int>& label_rows, std::vector<std::string>& labels);

// Fills the truth table in analysis mode from the selected cases and
// calculates it; `sd` (may be null) carries the case labels.
void fill_induction_table(TruthTable& table, StringData* sd, const InductionChoice& choice,
                          const InductionCases& cases);
