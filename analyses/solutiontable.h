#pragma once

#include <string>

class QTableWidget;
class Solution;
class TruthTable;

// The measures of a solution's terms into a table widget, one row per term:
// column 0 the term, then one column per letter, "c" consistency, "r" raw
// coverage, "u" unique coverage and any other letter the combined score.
void write_solution_table(QTableWidget* table, Solution& solution, TruthTable& tt,
                          const std::string& letters);
