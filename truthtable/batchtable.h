#pragma once

#include "engine/qca.h"
#include "engine/remainders.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class StringData;
class TruthTable;

// The steps of Analyze > Truth Table Algorithm and Delete and code without
// their dialogs and grid, for a run from the command line. They give what the
// truth table window would hand to the minimisation.

// The values of a named variable ("~" in front: negated), one per case.
using ColumnReader = std::function<std::vector<float>(const std::string&)>;

// Fills the truth table as the Truth Table Algorithm command does: the
// conditions' columns, the outcome (a leading "~" negates it), cases with a
// missing value dropped, the rows calculated and sorted. `progress` is called
// as the calculation goes (see TruthTable::calc); false when it stopped it,
// which leaves the rows incomplete.
bool build_truth_table(TruthTable& tt, const std::vector<std::string>& conditions,
                       const std::string& outcome, StringData* case_ids,
                       const ColumnReader& column,
                       const std::function<bool(unsigned long, unsigned long)>& progress = {},
                       bool observed_only = false);

// Conditions a table of only the rows that cases occupy can take (lumbo
// analyze, study scripts); the prime implicant cap bounds the work beyond
// the window's limit.
constexpr int max_observed_conditions = 30;

// What the user types into Delete and code: rows with fewer cases than
// `frequency` go; the others are coded 1 when their raw consistency reaches
// `consistency` and, when a PRI threshold is given, their PRI reaches it too.
struct CodingThresholds {
    double frequency = 1;
    double consistency = 0.8;
    std::optional<double> pri;
};

// The thresholds as an extended report prints them under the cutoff lines:
// "frequency threshold: 1", "consistency threshold: 0.8" and, when given,
// "PRI threshold: 0.7".
QStringList threshold_lines(const CodingThresholds& thresholds);

// The code Delete and code gives a kept row from the figures it shows; a
// figure the row does not show (no cases, undefined PRI) counts as below any
// threshold.
bool coded_positive(const std::optional<double>& raw, const std::optional<double>& pri,
                    const CodingThresholds& thresholds);

// A coded truth table with the cutoffs its report gives (see coded_rows).
struct CodedTruthTable {
    CodedTable table;
    double frequency_cutoff = 10000;
    double consistency_cutoff = 1;
};

// A row of the truth table as the window's grid holds it while the user
// prepares it: its name (the configuration it was built for, a 0/1 string
// in condition order, kept when its cells are edited), the condition cells
// as the minimisation reads them (a character per condition, "1" present,
// "0" absent), the "number" cell, the raw and PRI consistency it shows (none
// for a row without cases, and no PRI where it is undefined) and the text of
// its outcome cell, empty until the row is coded by Delete and code or by
// hand.
struct TableRow {
    std::string name;
    std::string conditions;
    double number = 0;
    std::optional<double> raw;
    std::optional<double> pri;
    QString outcome;
};

// The rows of a calculated truth table, in its order, none coded: the grid
// the window shows after the truth table command or Reset.
std::vector<TableRow> table_rows(const TruthTable& tt);

// Delete on the rows of analytic induction: those with fewer cases than the
// frequency threshold go; nothing is coded.
void delete_rare_rows(std::vector<TableRow>& rows, double frequency);

// Whether a row shows "-" in every condition cell, which Run refuses.
bool only_dashes(const TableRow& row);

// Run after analytic induction: the rows coded 1 minimised, the remainders
// treated as false, no don't cares, a plain report.
void minimize_induction(QCA& qca, bool write_cases);

// Delete and code on the rows left: those with fewer cases than the
// frequency threshold go, the others are coded "1" or "0" by coded_positive()
// and put in the window's order after it, by raw consistency, highest first.
void delete_and_code(std::vector<TableRow>& rows, const CodingThresholds& thresholds);

// The cells of a row the user can edit and the minimisation reads.
enum class TableCell { condition, number, outcome, raw, pri };
// A text typed into a cell of the row (`condition`: which condition's cell),
// read as the window reads its grid: a condition cell by condition_code(), the
// number and the raw consistency as numbers (0 when they are none), the PRI
// consistency as a number or, when it is none, as not shown; the outcome
// cell's text is kept as typed.
void set_cell(TableRow& row, TableCell cell, int condition, const QString& text);

// The character a condition cell's text gives the minimisation: a single
// character as it is, else "0", "1" or "2" for those numbers (any text that
// is not a number reads as 0) and "." for other numbers.
char condition_code(const QString& text);

// The character an outcome cell's text gives the minimisation: its first
// character ("1", "0", "-" or "2" are codes); '?', which no row string takes,
// for an empty text.
char outcome_code(const QString& text);

// Refuses a row name that is not a 0/1 string of the table's conditions;
// `command` names the script word in the message. Throws
// TableRowError.
struct TableRowError {
    QString message;
};
void check_row_name(const QString& name, int conditions, const QString& command);
// The position of the row of this name; throws
// TableRowError when no row left has them.
std::size_t find_row(const std::vector<TableRow>& rows, const QString& name);
// Deletes the rows of these names, refusing (before deleting
// any) a name that is not a row name or names no row left.
void delete_rows(std::vector<TableRow>& rows, const QStringList& names, int conditions,
                 const QString& command);

// What the truth table window hands to the minimisation from its rows: the
// row strings (the condition cells and the outcome cell's code), and the
// cutoffs the report gives: the smallest "number" (10000 when no row is
// left) and the smallest raw consistency of a row whose outcome text reads
// as a whole number other than 0 (1 when none).
CodedTruthTable coded_rows(const std::vector<TableRow>& rows,
                           const std::vector<std::string>& condition_names,
                           const std::string& outcome_name, const QString& file_name);

// How Specify Analysis assigns each kind of row (positive cases "1", negative
// cases "0", don't care cases "-" and remainders "L") to the minimisation:
// rows to minimise (the dialog's "True"), constraints the solution must not
// imply ("False") or don't cares. The defaults are the dialog's.
enum class RowRole { minimise, constrain, dont_care };
struct SpecifiedAnalysis {
    RowRole positive = RowRole::minimise;
    RowRole negative = RowRole::constrain;
    RowRole dont_care = RowRole::constrain;
    RowRole remainders = RowRole::constrain;
};
// The three code strings of the run, each in the order 1, 0, -, L: the
// on-set, the constraints and the don't cares.
struct MatrixCodes {
    std::string minimise;
    std::string constrain;
    std::string dont_care;
};
MatrixCodes matrix_codes(const SpecifiedAnalysis& analysis);
// The script line that gives the analysis again:
// "specify analysis positive true negative false dontcare false remainders false".
QString specify_analysis_line(const SpecifiedAnalysis& analysis);
// Runs the specified analysis on the minimisation's coded table.
void minimize_specified(QCA& qca, const SpecifiedAnalysis& analysis, bool write_cases);

// The whole truth table after Delete and code, as the command line runs it:
// table_rows(), delete_and_code() and coded_rows() in one.
CodedTruthTable code_truth_table(const TruthTable& tt, const QString& file_name,
                                 const CodingThresholds& thresholds);
