#pragma once

// The conjunctions the enumerating analyses (subset/superset, set
// coincidence) score, apart from any window, so that the command line can
// run them.

class Solution;
class TruthTable;

// Every conjunction of the table's conditions, longest text first (terms of
// equal length in the order of enumeration).
void sub_super_terms(TruthTable& tt, Solution& solution);

// The enumerating analyses handle 2^n - 1 conjunctions of n conditions;
// beyond this many conditions time and memory run out before the table or
// the report is usable.
constexpr int sub_super_max_conditions = 16;
