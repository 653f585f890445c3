/*
 * Supplies what a user's expression needs around the script engine. load_prelude evaluates a
 * JavaScript library into an engine, so its functions become globals there. is_script_identifier
 * decides which column names may be bound as script variables. The cell functions read a cell's
 * text as a number or as a missing value. A caller loads the prelude into each fresh engine and
 * binds only cells that cell_number reads. It treats cells that cell_is_missing accepts as empty
 * and refuses the rest with not_a_number_message.
 */
#include "transform/prelude.h"

#include "data/celltext.h"

#include <QJSEngine>
#include <QJSValue>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

// calibrate scales the distance from the crossover so that each threshold sits at a log-odds of 3
// on its side, then rounds to two places. With lm 10, cutoff 5 and lnm 0, qlo 10 gives t = 3 and
// 0.95, and qlo 5 gives 0.5. fuzzyand starts from 1 and fuzzyor from 0, so with no arguments they
// return 1 and 0. A NaN argument is passed over because every comparison with it is false.
const char* const expression_prelude = R"js(
function abs(x) { return Math.abs(x); }
function acos(x) { return Math.acos(x); }
function acosh(x) { return Math.acosh(x); }
function asin(x) { return Math.asin(x); }
function asinh(x) { return Math.asinh(x); }
function atan(x) { return Math.atan(x); }
function atanh(x) { return Math.atanh(x); }
function cbrt(x) { return Math.cbrt(x); }
function ceil(x) { return Math.ceil(x); }
function cos(x) { return Math.cos(x); }
function cosh(x) { return Math.cosh(x); }
function exp(x) { return Math.exp(x); }
function floor(x) { return Math.floor(x); }
function log(x) { return Math.log(x); }
function log10(x) { return Math.log10(x); }
function log2(x) { return Math.log2(x); }
function pow(x, y) { return Math.pow(x, y); }
function round(x) { return Math.round(x); }
function sin(x) { return Math.sin(x); }
function sinh(x) { return Math.sinh(x); }
function sqrt(x) { return Math.sqrt(x); }
function tan(x) { return Math.tan(x); }
function tanh(x) { return Math.tanh(x); }
function calibrate(qlo, lm, cutoff, lnm) {
    var t;
    if (lm > lnm) {
        if (qlo >= cutoff) t = 3.0 / (lm - cutoff) * (qlo - cutoff);
        else t = 3.0 / (cutoff - lnm) * (qlo - cutoff);
    } else {
        if (qlo >= cutoff) t = 3.0 / (cutoff - lnm) * (qlo - cutoff);
        else t = 3.0 / (lm - cutoff) * (qlo - cutoff);
    }
    var e = Math.exp(t);
    // Far above the full-membership threshold exp overflows; the score is
    // then full membership, not the NaN of Infinity / Infinity. Where there
    // is no number (a missing raw value, the log of a negative number, a
    // crossover equal to a threshold at that very value) the score is none.
    var p = e === Infinity ? 1.0 : e / (1.0 + e);
    return Math.round(p * 100.0) / 100.0;
}
function fuzzyand() {
    var r = 1.0;
    for (var i = 0; i < arguments.length; ++i)
        if (arguments[i] < r) r = arguments[i];
    return r;
}
function fuzzyor() {
    var r = 0.0;
    for (var i = 0; i < arguments.length; ++i)
        if (arguments[i] > r) r = arguments[i];
    return r;
}
function fuzzynot(x) { return 1.0 - x; }
)js";

// On an error value, its string becomes the message handed back.
bool load_prelude(QJSEngine& engine, QString& error) {
    const QJSValue result = engine.evaluate(QString::fromUtf8(expression_prelude));
    if (result.isError()) {
        error = result.toString();
        return false;
    }
    return true;
}

namespace {

bool is_identifier_start(QChar c) {
    return c.isLetter() || c == QLatin1Char('$') || c == QLatin1Char('_');
}

// A later character may also be a digit, a combining mark, a letter number or connector
// punctuation, so "x1" and "a_b" pass.
bool is_identifier_part(QChar c) {
    if (is_identifier_start(c) || c.isDigit())
        return true;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_Letter:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

} // namespace

// The reserved set is case-sensitive: "NaN" is refused but "nan" passes. A name fails on its first
// character ("1a"), on any later one (the blank in "x y"), or by being reserved.
bool is_script_identifier(const QString& name) {
    static const QSet<QString> reserved = {
        "await",   "break",     "case",       "catch",    "class",   "const",   "continue",
        "debugger", "default",  "delete",     "do",       "else",    "enum",    "export",
        "extends", "false",     "finally",    "for",      "function", "if",     "implements",
        "import",  "in",        "instanceof", "interface", "let",    "new",     "null",
        "package", "private",   "protected",  "public",   "return",  "static",  "super",
        "switch",  "this",      "throw",      "true",     "try",     "typeof",  "var",
        "void",    "while",     "with",       "yield",
        // Read-only globals: assigning them does nothing.
        "undefined", "NaN",     "Infinity"};
    if (name.isEmpty() || !is_identifier_start(name.at(0)))
        return false;
    for (const QChar c : name)
        if (!is_identifier_part(c))
            return false;
    return !reserved.contains(name);
}

bool cell_number(const QString& text, double& value) {
    return text_to_number(text, &value);
}

bool cell_is_missing(const QString& text) {
    if (text.isEmpty())
        return true;
    double value = 0;
    if (text_to_number(text, &value))
        return false;
    bool ok = false;
    text.toDouble(&ok); // "nan" and "inf" read, but as no finite number
    if (ok)
        return true;
    static const QRegularExpression beyond_range(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)[eE][+-]?\\d+\\s*$"));
    return beyond_range.match(text).hasMatch();
}

// row is zero-based, so row 0 reads as case 1. arg(name, cell) fills %2 and %3 in one pass, so a %
// in the cell's text is not taken as a marker.
QString not_a_number_message(const QString& name, int row, const QString& text) {
    // A long cell would make the box unreadable; the start identifies it.
    const int shown = 40;
    const QString cell = text.size() > shown ? text.left(shown) + "..." : text;
    return QString("Case %1 of variable %2 holds \"%3\", which is not a number.")
        .arg(row + 1)
        .arg(name, cell);
}
