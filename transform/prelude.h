#pragma once

// The function library loaded into every script engine that evaluates a
// user's expression (Compute and Select If), and the rules for which sheet
// names may become script variables.

#include <QString>

class QJSEngine;

// The library's source text: the mathematical functions, calibrate and the
// fuzzy set operations.
extern const char* const expression_prelude;

// Evaluates the library into a fresh engine. False, with the engine's error
// text, when that fails.
bool load_prelude(QJSEngine& engine, QString& error);

// True when the name can be a variable of the script language: an identifier
// that is no reserved word. Other names (a header such as "x y" or "1a", or
// a header holding script text) are never handed to the engine.
bool is_script_identifier(const QString& name);

// Reads a cell's text as a number by the sheet's own rule (the one the
// analyses read by): a finite number in the C form, with no group separators,
// so "0,567" and "1,000" are no numbers. Data values reach the engine only as
// numbers, never as script text, so a cell holding anything else is refused
// unless cell_is_missing() holds for it.
bool cell_number(const QString& text, double& value);

// True for a cell the analyses read as a missing value although it is not
// empty: "nan", "inf" and numbers beyond the range of doubles. Compute and
// Select If treat it as an empty cell.
bool cell_is_missing(const QString& text);

// The sentence that refuses such a cell, naming the variable and the case
// (cases count from 1, as the user sees the rows).
QString not_a_number_message(const QString& name, int row, const QString& text);
