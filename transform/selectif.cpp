// Cases > Select If and Cancel Selection without their dialog: the
// judgement of the cases the desktop and a study script share.
#include "transform/selectif.h"

#include "data/sheet.h"
#include "data/variablechecks.h"
#include "output/writer.h"
#include "transform/compute.h"
#include "transform/prelude.h"
#include "transform/scriptfunction.h"

#include <QJSEngine>
#include <QLocale>

#include <cmath>
#include <new>

// Names that can be no script identifier are dropped together with their column, so names and
// columns stay parallel; a negative index is kept.
ConditionVariables condition_variables(const Sheet& sheet,
                                       const std::vector<std::string>& numeric) {
    ConditionVariables v;
    for (const std::string& name : numeric) {
        const QString q = QString::fromStdString(name);
        if (!is_script_identifier(q))
            continue;
        v.names << q;
        v.columns.push_back(sheet_column_index(sheet, q));
    }
    return v;
}

QString check_condition_cells(const Sheet& sheet, const ConditionVariables& variables,
                              int rows) {
    // A cell whose kept value is a number reads as one; only the others need
    // their text read (a number is never missing).
    std::vector<const std::vector<float>*> known;
    // One pointer per variable, null for a negative column, so it is indexed in step with names.
    for (int column : variables.columns)
        known.push_back(column < 0 ? nullptr : sheet.column_values(column));
    // Rows outer, variables inner: the first bad cell in row order, then in names order, is the
    // one reported.
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < variables.names.size(); ++i) {
            const std::vector<float>* values = known[static_cast<std::size_t>(i)];
            // A row past the kept values, or a NaN there, falls through to reading the cell's
            // text.
            if (values && static_cast<std::size_t>(r) < values->size() &&
                !std::isnan((*values)[static_cast<std::size_t>(r)]))
                continue;
            const QString text = sheet.cell(r, variables.columns[i]);
            double value = 0;
            // Passes when the text reads as a number or counts as missing; text such as abc stops
            // the check with that variable and row.
            if (!cell_number(text, value) && !cell_is_missing(text))
                return not_a_number_message(variables.names[i], r, text);
        }
    return QString();
}

// Copies the condition into fixed, doubling each lone "=", so "age = 30" gives "age == 30" while
// "a <= b" is copied unchanged.
QString assignment_message(const QString& condition) {
    QString fixed;
    bool found = false;
    QChar quote;
    const int n = condition.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = condition.at(i);
        fixed += c;
        // Inside quoted text a backslash copies the next character too, so an escaped quote does
        // not end the text.
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\') && i + 1 < n)
                fixed += condition.at(++i);
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char('='))
            continue;
        const QChar before = i > 0 ? condition.at(i - 1) : QChar();
        const QChar after = i + 1 < n ? condition.at(i + 1) : QChar();
        if (after == QLatin1Char('=') || after == QLatin1Char('>')) {
            // "==", "===", "=>": the rest of the operator is taken whole.
            while (i + 1 < n && condition.at(i + 1) == QLatin1Char('='))
                fixed += condition.at(++i);
            continue;
        }
        // An "=" after "=", "!", "<" or ">" closes an operator already copied; at the start of the
        // condition there is no character before, so it is doubled.
        if (QString("=!<>").contains(before))
            continue;
        fixed += QLatin1Char('=');
        found = true;
    }
    if (!found)
        return QString();
    // trimmed drops outer spaces: " x = 1 " gives "Use == to compare, as in x == 1."
    return "Use == to compare, as in " + fixed.trimmed() + ".";
}

QString selection_count_text(int selected, int cases) {
    // The noun follows cases, not selected: "1 of 1 case selected", "0 of 2 cases selected".
    return QString("%1 of %2 %3 selected")
        .arg(selected)
        .arg(cases)
        .arg(cases == 1 ? "case" : "cases");
}

namespace {

// A condition made ready for one command: only the variables it names are
// bound, as parameters, so that no column shadows the prelude or the
// engine's globals; the function is compiled once.
struct PreparedCondition {
    // The condition in composed form: what is compiled and, in the fallback, evaluated.
    QString text;
    QStringList parameters;
    // Parallel to parameters: the column each parameter reads.
    std::vector<int> columns;
    QJSValue function;
};

PreparedCondition prepare_condition(QJSEngine& engine, const QString& condition,
                                    const ConditionVariables& variables) {
    PreparedCondition p;
    p.text = comparable_name(condition);
    const QStringList named = expression_names(p.text);
    for (int i = 0; i < variables.names.size(); ++i) {
        const QString name = comparable_name(variables.names[i]);
        // A name listed twice in variables is bound once, to its first column, keeping parameters
        // and columns parallel.
        if (!named.contains(name) || p.parameters.contains(name))
            continue;
        p.parameters << name;
        p.columns.push_back(variables.columns[i]);
    }
    // Goes through the engine's cache, so preparing again for each row, as condition_holds does,
    // reuses the compiled function.
    p.function = script_function(engine, p.text, p.parameters);
    return p;
}

bool prepared_holds(QJSEngine& engine, PreparedCondition& p, const Sheet& sheet,
                    int row) {
    QJSValueList arguments;
    arguments.reserve(p.parameters.size());
    for (int column : p.columns) {
        const QString cell = sheet.cell(row, column);
        double value = 0;
        // An empty cell or text that is not a number is passed as null; numbers pass as doubles.
        if (!cell.isEmpty() && cell_number(cell, value))
            arguments << QJSValue(value);
        else
            arguments << QJSValue(QJSValue::NullValue);
    }
    if (p.function.isCallable())
        return p.function.call(arguments).toBool();
    // Not a single expression: evaluated as a script over globals.
    QJSValue global = engine.globalObject();
    // The fallback binds the values as globals, which stay on the engine afterwards and are
    // overwritten by the next row.
    for (int i = 0; i < p.parameters.size(); ++i)
        global.setProperty(p.parameters[i], arguments[i]);
    return engine.evaluate(p.text).toBool();
}

} // namespace

bool condition_holds(QJSEngine& engine, const QString& condition,
                     const ConditionVariables& variables, const Sheet& sheet,
                     int row) {
    // Prepares on each call: names are derived again every time, so many rows are judged through
    // condition_rows.
    PreparedCondition p = prepare_condition(engine, condition, variables);
    return prepared_holds(engine, p, sheet, row);
}

bool condition_rows(QJSEngine& engine, const QString& condition,
                    const ConditionVariables& variables, const Sheet& sheet,
                    int rows, std::vector<char>& holds, const std::function<bool(int)>& step) {
    PreparedCondition p = prepare_condition(engine, condition, variables);
    // Sized and zeroed first, so a stop leaves 0 for every row not reached.
    holds.assign(static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
        if (step && !step(r))
            return false;
        holds[static_cast<std::size_t>(r)] = prepared_holds(engine, p, sheet, r) ? 1 : 0;
    }
    return true;
}

SelectIfCommand::SelectIfCommand(const Sheet& sheet, const QString& condition)
    : sheet(sheet), condition(condition) {}

SelectIfCommand::~SelectIfCommand() = default;

QString SelectIfCommand::check() {
    // Length is checked before anything parses the condition.
    if (condition.size() > max_expression_length)
        return QString("The condition is %1 characters long; Select If takes conditions of at "
                       "most %2 characters.")
            .arg(condition.size())
            .arg(max_expression_length);
    const QString shared = shared_name_message(sheet, expression_names(condition));
    if (!shared.isEmpty())
        return shared;
    const QString assignment = assignment_message(condition);
    if (!assignment.isEmpty())
        return assignment;
    std::vector<std::string> numeric;
    // Only numeric columns can become variables of the condition.
    for (int c = 0; c < sheet.column_count(); ++c)
        if (sheet_column_numeric(sheet, c))
            numeric.push_back(sheet.column_name(c).toStdString());
    variables = condition_variables(sheet, numeric);
    const QString unusable = unusable_name(sheet, condition);
    if (!unusable.isEmpty())
        return unusable_name_message(unusable);
    // A fresh engine, replacing any earlier one, with the prelude loaded; judge uses it, so check
    // must have passed before judge runs.
    engine = make_script_engine();
    QString error;
    if (!load_prelude(*engine, error))
        return error;
    // Checked first, so that a bad cell leaves the selection as it was.
    return check_condition_cells(sheet, variables, sheet.row_count());
}

bool SelectIfCommand::judge(
    const std::function<bool(unsigned long long, unsigned long long)>& step) {
    failure.clear();
    const int rows = sheet.row_count();
    // One limit for the whole command, as for Compute.
    const int seconds = expression_time_limit_seconds(rows);
    // Destroyed when judge returns, which joins the watch and clears the interruption, after
    // expired() is read below.
    const EngineTimeLimit limit(*engine, seconds * 1000);
    const std::function<bool(int)> row_step = [&](int r) {
        // Once interrupted, every later row would fail at once, so the loop stops instead.
        if (engine->isInterrupted())
            return false;
        return !step ||
               step(static_cast<unsigned long long>(r), static_cast<unsigned long long>(rows));
    };
    bool judged = false;
    try {
        judged = condition_rows(*engine, condition, variables, sheet, rows, holds, row_step);
    } catch (const std::bad_alloc&) {
        failure = "The condition needs more memory than there is, so the selection is as it was.";
    }
    // A memory failure keeps its own message; otherwise either the watch firing or an interruption
    // counts as running out of time.
    if (failure.isEmpty() && (limit.expired() || engine->isInterrupted()))
        failure = QString("The condition did not finish within %1 seconds, the time limit of "
                          "a Select If (%2 seconds, and 1 more for every %3 cases), so the "
                          "selection is as it was. It may hold a loop that never ends.")
                      .arg(seconds)
                      .arg(expression_time_base_seconds)
                      .arg(QLocale(QLocale::English).toString(evaluations_per_second_allowed));
    // Returns true with holds cleared, so the caller tells a failure from its own stop by error(),
    // and apply would change no row.
    if (!failure.isEmpty()) {
        holds.clear();
        return true;
    }
    return judged;
}

int SelectIfCommand::apply(Sheet& to, ResultsSink& sink) const {
    sink.append("select cases if " + condition + "\n\n");
    int selected = 0;
    // Bounded by both the rows and holds, so rows beyond the judged ones keep their selection.
    for (int r = 0; r < to.row_count() && r < static_cast<int>(holds.size()); ++r) {
        const bool on = holds[static_cast<std::size_t>(r)] != 0;
        selected += on ? 1 : 0;
        to.set_selected(r, on);
    }
    return selected;
}

void cancel_selection(Sheet& sheet) {
    for (int r = 0; r < sheet.row_count(); ++r)
        sheet.set_selected(r, true);
}
