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
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QJSEngine;
class Sheet;

// A fresh engine for one command. Its functions run in the engine's
// interpreter, never as machine code: a script that asks for more memory
// than there is (a string of 2^30 characters) then ends in std::bad_alloc
// that the command catches, where machine code would end the program.
std::unique_ptr<QJSEngine> make_script_engine();

// The longest expression or condition the commands take, in characters.
// Typed expressions stay far below it (a solution formula of twenty terms
// of eight conditions is about 2,000); the script engine takes one of
// 10,000 at once, while expressions of millions of characters take it
// seconds to read and can overflow its stack.
constexpr int max_expression_length = 10000;

// How long one Compute or Select If may evaluate, in seconds: 10, and 1
// more for every 10,000 evaluations (cases, or cases times targets for
// dualcal). A Compute of calibrate over 200,000 cases takes about a second
// (bench/expression_time_limit), a thirtieth of its limit, so only an
// expression caught in a loop or building something enormous comes near it;
// the desktop is then given back rather than frozen for good.
constexpr int expression_time_base_seconds = 10;
constexpr long long evaluations_per_second_allowed = 10000;
int expression_time_limit_seconds(long long evaluations);

// Interrupts the engine's work once the time is up: the evaluation then
// running ends with an error and every later one at once, until the limit
// is destroyed. A watch on a thread of its own, as the engine's own thread
// is busy with the evaluation.
class EngineTimeLimit {
public:
    EngineTimeLimit(QJSEngine& engine, int milliseconds);
    ~EngineTimeLimit();
    EngineTimeLimit(const EngineTimeLimit&) = delete;
    EngineTimeLimit& operator=(const EngineTimeLimit&) = delete;
    // Whether the time ran out.
    bool expired() const { return fired; }

private:
    QJSEngine& engine;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> fired{false};
    std::thread watch;
};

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
