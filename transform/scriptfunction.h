#pragma once

// A user's expression compiled once per command into a script function whose
// parameters are the variables it names, called once per case with that
// case's values.
//
// Compiling once spares the engine a parse per case. Binding the values as
// parameters, rather than as globals, keeps a column from shadowing what the
// prelude and the engine rely on: a column named Math, isFinite or calibrate
// is seen by the expression that names it, never by the prelude's functions.

#include <QJSValue>
#include <QString>
#include <QStringList>

class QJSEngine;
class Sheet;

// The compiled function of `expression` with these parameter names, made on
// the first call for this engine, expression and parameters and kept with
// the engine. Not callable when the expression is no single expression of
// the script language (a statement list, a syntax error): the caller then
// evaluates it as a script.
QJSValue script_function(QJSEngine& engine, const QString& expression,
                         const QStringList& parameters);

// Text in the form names are compared in: composed (NFC) Unicode, so that a
// name typed with a combining accent is the name the sheet shows composed.
QString comparable_name(const QString& name);

// The column whose header reads as `name` in that form, or -1.
int script_column(const Sheet& sheet, const QString& name);

// The first name the expression uses that is a column of the sheet but can
// be no variable of the script language (in, new, NaN, undefined), or an
// empty text. Such a column would silently give the language's own meaning
// to the name, so the commands refuse it with unusable_name_message().
QString unusable_name(const Sheet& sheet, const QString& expression);
QString unusable_name_message(const QString& name);
