#pragma once

// File > New From Expression without its dialogs: the truth table of a
// Boolean expression as the rows of a new sheet.

#include "transform/boolexpr.h"

#include <QString>

class MainWindow;
class QTableWidget;

// Each variable doubles the rows. Measured: 16 variables (65,536 rows) build
// in about 5 s with 420 MiB at peak; 18 variables take 33 s and 1.8 GiB, and
// every further variable doubles both again.
constexpr int max_expression_variables = 16;

// The refusal for an expression with more variables than that, naming the cap.
QString too_many_variables_message(int variables);

// Replaces the sheet's contents with the truth table of the tree: one column
// per variable (first variable the most significant bit) and "y".
void build_expression_sheet(MainWindow& main_window, QTableWidget* sheet,
                            const boolexpr::node& tree, const std::vector<std::string>& names);
