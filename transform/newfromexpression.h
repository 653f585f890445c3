#pragma once

// File > New From Expression without its dialogs: the truth table of a
// Boolean expression as the rows of a new sheet.

#include "transform/boolexpr.h"

#include <QString>
#include <string>
#include <vector>

class ResultsSink;
class Sheet;

// Each variable doubles the rows. Measured: 16 variables (65,536 rows) build
// in about 5 s with 420 MiB at peak; 18 variables take 33 s and 1.8 GiB, and
// every further variable doubles both again.
constexpr int max_expression_variables = 16;

// The refusal for an expression with more variables than that, naming the cap.
QString too_many_variables_message(int variables);

// Replaces the sheet's contents with the truth table of the tree: one column
// per variable (first variable the most significant bit) and "y".
void build_expression_sheet(Sheet& sheet, const boolexpr::node& tree,
                            const std::vector<std::string>& names);

// The expression of New From Expression read for its sheet: the refusal (the
// "Parsing Error" box's text) of an expression that cannot be read or has
// too many variables, else an empty text with `parsed` and `names` (the
// sheet's variables) filled. A leading part that is an expression is read;
// the message for the rest is boolexpr::message(parsed).
QString read_sheet_expression(const QString& text, boolexpr::ParseResult& parsed,
                              std::vector<std::string>& names);
// Builds the sheet of the expression read and appends the report ("new from
// expression: TEXT").
void new_from_expression(Sheet& sheet, ResultsSink& sink, const QString& text,
                         const boolexpr::ParseResult& parsed,
                         const std::vector<std::string>& names);
