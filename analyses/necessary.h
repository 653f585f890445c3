#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class ResultsSink;
class Sheet;
class TruthTable;
class Writer;

// The analysis of necessary conditions. `tt` holds one data column per
// variable; `outcome` is a variable name, "~" in front for the negated set;
// each condition is one to four terms joined by "+", a term being a variable
// name, "~" in front for the negated set. Every case with a missing value in
// the outcome or in a variable that any condition names is left out. Writes
// the consistency and coverage of necessity of each condition, and leaves
// `tt` with the outcome, the cleaned columns and one condition column per
// listed condition (its memberships). An extended report adds the relevance
// of necessity, sum(1 - x) / sum(1 - min(x, y)), as a third column and a
// line with the cases used and left out.
void necessary_conditions(TruthTable& tt, const std::string& outcome,
                          const std::vector<std::string>& conditions, Writer& w,
                          bool extended = false);

// The terms of a condition text, split at "+" (empty terms kept).
std::vector<std::string> condition_terms(const std::string& condition);

// Empties `tt` and gives it one data column per numeric variable of the
// sheet (its selected cases), the variables the analysis may name.
void necessary_columns(const Sheet& sheet, TruthTable& tt);

// Analyze > Necessary Conditions as the desktop and a study script run it:
// the sheet's numeric variables into `tt`, then the report into `sink`.
void run_necessary_conditions(const Sheet& sheet, TruthTable& tt, const QString& outcome,
                              const QStringList& conditions, bool extended, ResultsSink& sink);
