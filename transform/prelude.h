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

// Reads a cell's text as a number. Data values reach the engine only as
// numbers, never as script text, so a cell holding anything else is refused.
bool cell_number(const QString& text, double& value);

// The sentence that refuses such a cell, naming the variable and the case
// (cases count from 1, as the user sees the rows).
QString not_a_number_message(const QString& name, int row, const QString& text);
