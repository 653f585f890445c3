#pragma once

// The coded truth table as plain text for the results pane: what a paper's
// appendix shows, in the order and with the figures the window shows.

#include "truthtable/batchtable.h"

#include <QString>
#include <vector>

class TruthTable;

// "--- TRUTH TABLE ---", a header of the condition names and "OUT n raw PRI
// SYM cases", then a line per row: each condition's cell, the outcome code,
// the number of cases and the three consistencies as the window shows them
// (six significant digits; a blank where the window shows none), and, when
// `with_cases`, the labels of the row's cases. Columns are padded to their
// widest text; a blank line ends the table.
QString truth_table_text(const std::vector<TableRow>& rows, const TruthTable& tt, bool with_cases);
