#pragma once

#include <string>
#include <vector>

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
