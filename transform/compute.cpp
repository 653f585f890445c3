// Variables > Compute without its dialog: the computation the desktop and a
// study script share.
#include "transform/compute.h"

#include "data/sheet.h"
#include "data/variablechecks.h"
#include "output/writer.h"
#include "transform/prelude.h"
#include "transform/scriptfunction.h"

#include <QJSEngine>
#include <algorithm>
#include <QLocale>
#include <QRegularExpression>
#include <new>

namespace {

// A name starts at a letter and runs over letters, digits and "_", the
// characters a variable name may hold, so that a variable such as x_1 (which
// Compute itself may have made) can be used in the next expression.
bool name_start(QChar c) { return c.isLetter(); }
// A combining accent continues a name, as in a name typed decomposed.
bool name_part(QChar c) {
    return c.isLetter() || c.isDigit() || c == QLatin1Char('_') || c.isMark();
}

} // namespace

QStringList expression_names(const QString& expression) {
    QStringList names;
    int i = 0;
    const int n = expression.size();
    while (i < n) {
        if (!name_start(expression.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && name_part(expression.at(i)))
            ++i;
        if (i < n && expression.at(i) == QLatin1Char('('))
            continue; // a function
        names << expression.mid(start, i - start);
    }
    return names;
}

QString rewrite_negations(const QString& expression) {
    // The whole name after "~" is negated, digits included and up to the
    // first character that ends a name, so that ~x1 and fuzzyand(~A,B) read
    // as written.
    QString result;
    result.reserve(expression.size() + 16);
    int i = 0;
    const int n = expression.size();
    while (i < n) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('~') && i + 1 < n && name_start(expression.at(i + 1))) {
            int end = i + 1;
            while (end < n && name_part(expression.at(end)))
                ++end;
            result += expression.mid(i + 1, end - i - 1) + "_negated";
            i = end;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

DualcalForm split_dualcal(const QString& expression, QStringList& arguments) {
    const QString text = expression.trimmed();
    if (!text.startsWith("dualcal("))
        return DualcalForm::none;
    if (!text.endsWith(QLatin1Char(')')))
        return DualcalForm::malformed;
    arguments = text.mid(8, text.size() - 9).split(QLatin1Char(','));
    if (arguments.size() != 5)
        return DualcalForm::malformed;
    for (const QString& a : arguments)
        if (a.trimmed().isEmpty())
            return DualcalForm::malformed;
    return DualcalForm::valid;
}

namespace {

// A call of a function in an expression: its arguments, each split at the
// commas outside brackets and quotes (none for "f()"), and where it starts
// and ends (just after its closing bracket, or at the end of the text).
struct Call {
    QStringList arguments;
    int start = 0;
    int end = 0;
};

// Every call of `function` in the expression.
std::vector<Call> calls_of(const QString& expression, const QString& function) {
    std::vector<Call> calls;
    const int n = expression.size();
    for (int i = 0; i < n; ++i) {
        if (!expression.midRef(i).startsWith(function + "(") ||
            (i > 0 && name_part(expression.at(i - 1))))
            continue;
        QStringList arguments;
        QString current;
        int depth = 0;
        QChar quote;
        int j = i + function.size() + 1;
        for (; j < n; ++j) {
            const QChar c = expression.at(j);
            if (!quote.isNull()) {
                current += c;
                if (c == QLatin1Char('\\') && j + 1 < n)
                    current += expression.at(++j); // an escaped character
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
                ++depth;
            } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == QLatin1Char(',') && depth == 0) {
                arguments << current;
                current.clear();
                continue;
            }
            current += c;
        }
        if (!current.trimmed().isEmpty() || !arguments.isEmpty())
            arguments << current;
        for (QString& a : arguments)
            a = a.trimmed();
        calls.push_back({arguments, i, std::min(j + 1, n)});
    }
    return calls;
}

bool is_number_text(const QString& text) {
    static const QRegularExpression number(
        "^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$");
    return number.match(text).hasMatch();
}

} // namespace

QString calibrate_message() {
    return "calibrate takes four arguments separated by commas, the last three numbers: "
           "calibrate(x, full membership, crossover, full non-membership).";
}

QString check_calibrate_calls(const QString& expression) {
    for (const Call& call : calls_of(expression, "calibrate")) {
        const QStringList& arguments = call.arguments;
        if (arguments.size() != 4 || arguments[0].isEmpty())
            return calibrate_message();
        for (int i = 1; i < 4; ++i)
            if (!is_number_text(arguments[i]))
                return calibrate_message();
    }
    return QString();
}

QString dualcal_message() {
    return "dualcal takes five arguments separated by commas: "
           "dualcal(x,n1,n2,n3,n4).";
}

CaseValues read_case(const Sheet& sheet, const QStringList& names,
                     const std::vector<int>& columns, int row) {
    CaseValues result;
    result.values.assign(names.size(), 0.0);
    for (int i = 0; i < names.size(); ++i) {
        if (columns[i] < 0)
            continue; // no such column: the engine decides what the name means
        const QString text = sheet.cell(row, columns[i]);
        // A number is never missing, so the text is read once for most cells.
        if (cell_number(text, result.values[i]))
            continue;
        if (cell_is_missing(text)) {
            result.status = CaseValues::missing;
            return result;
        }
        result.status = CaseValues::not_a_number;
        result.bad_name = i;
        result.bad_text = text;
        return result;
    }
    return result;
}

QString check_cases(const Sheet& sheet, const QStringList& names,
                    const std::vector<int>& columns, int rows) {
    for (int r = 0; r < rows; ++r) {
        const CaseValues c = read_case(sheet, names, columns, r);
        if (c.status == CaseValues::not_a_number)
            return not_a_number_message(names[c.bad_name], r, c.bad_text);
    }
    return QString();
}

namespace {

// What the compiled expression of one command takes: each name that is a
// column and can be a script variable, once, with its negation.
struct Bindings {
    QStringList parameters;        // name, name_negated, ...
    std::vector<std::size_t> from; // the index into the case's values of each pair
};

Bindings bindings(const QStringList& names, const std::vector<int>& columns) {
    Bindings b;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = comparable_name(names[i]);
        if (columns[i] < 0 || !is_script_identifier(name) || b.parameters.contains(name))
            continue;
        b.parameters << name << name + "_negated";
        b.from.push_back(static_cast<std::size_t>(i));
    }
    return b;
}

// The value of the expression for one case: through the compiled function
// when there is one; else (a list of statements, or no valid text at all)
// evaluated as a script over globals, as it always was.
QJSValue evaluate_case(QJSEngine& engine, QJSValue& function, const QString& expression,
                       const Bindings& b, const std::vector<double>& values) {
    QJSValueList arguments;
    arguments.reserve(b.parameters.size());
    for (std::size_t i : b.from)
        arguments << values[i] << 1.0 - values[i];
    if (function.isCallable())
        return function.call(arguments);
    QJSValue global = engine.globalObject();
    for (int i = 0; i < b.parameters.size(); ++i)
        global.setProperty(b.parameters[i], arguments[i]);
    return engine.evaluate(expression);
}

QString cell_text(const QJSValue& value) {
    return QString::number(value.toNumber(), 'f', 2);
}

} // namespace

QString compute_case(QJSEngine& engine, const QString& expression, const QStringList& names,
                     const std::vector<int>& columns, const std::vector<double>& values) {
    const Bindings b = bindings(names, columns);
    const QString text = comparable_name(expression);
    QJSValue function = script_function(engine, text, b.parameters);
    return cell_text(evaluate_case(engine, function, text, b, values));
}

QString unknown_name(const QString& typed, const Sheet& sheet, QJSEngine& engine) {
    static const QStringList words{"true",   "false",      "null", "undefined", "typeof",
                                   "void",   "instanceof", "in",   "new",       "this",
                                   "delete", "function",   "var",  "let",       "const",
                                   "return", "if",         "else"};
    const QJSValue global = engine.globalObject();
    const QString expression = comparable_name(typed);
    const int n = expression.size();
    int i = 0;
    while (i < n) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text names nothing.
            for (++i; i < n && expression.at(i) != c; ++i)
                if (expression.at(i) == QLatin1Char('\\'))
                    ++i;
            ++i;
            continue;
        }
        if (c.isDigit()) {
            // A number, with its exponent or hexadecimal digits: 1e5, 0x1F.
            while (i < n && (name_part(expression.at(i)) || expression.at(i) == QLatin1Char('.')))
                ++i;
            continue;
        }
        if (!name_start(c)) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && name_part(expression.at(i)))
            ++i;
        const QString name = expression.mid(start, i - start);
        int before = start - 1;
        while (before >= 0 && expression.at(before).isSpace())
            --before;
        if (before >= 0 && expression.at(before) == QLatin1Char('.'))
            continue; // a property, as in Math.PI
        int after = i;
        while (after < n && expression.at(after).isSpace())
            ++after;
        if (after < n && expression.at(after) == QLatin1Char('('))
            continue; // a function: one the engine lacks gives an error of its own
        if (script_column(sheet, name) >= 0 || words.contains(name) ||
            global.hasProperty(name))
            continue; // a variable, a word of the language, a function or constant
        return name;
    }
    return QString();
}

QString unknown_name_message(const QString& name) {
    return "There is no variable named " + name + "; the names are case-sensitive.";
}

ComputedTexts compute_texts(const Sheet& sheet, QJSEngine& engine,
                            const QString& expression, const QStringList& names,
                            const std::vector<int>& columns, int rows,
                            const std::function<bool(int)>& step) {
    // Compiled once for the command, called once per case.
    const Bindings b = bindings(names, columns);
    const QString text = comparable_name(expression);
    QJSValue function = script_function(engine, text, b.parameters);
    ComputedTexts computed;
    computed.texts.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        if (step && !step(r)) {
            computed.cancelled = true;
            return computed;
        }
        const CaseValues c = read_case(sheet, names, columns, r);
        if (c.status != CaseValues::complete) {
            computed.texts << QString();
            continue;
        }
        const QJSValue value = evaluate_case(engine, function, text, b, c.values);
        if (engine.isInterrupted()) {
            computed.interrupted = true;
            return computed;
        }
        if (value.isError())
            computed.error = value.toString();
        computed.texts << cell_text(value);
    }
    return computed;
}

QString no_number_message(const ComputedTexts& computed) {
    bool complete = false;
    for (const QString& text : computed.texts) {
        if (text.isEmpty())
            continue; // a case with a missing input
        if (text != QLatin1String("nan"))
            return QString();
        complete = true;
    }
    if (!complete)
        return QString();
    // The engine's own words say why, when it has any.
    return "The expression gives no number for any case, so nothing was computed." +
           (computed.error.isEmpty() ? QString() : "\n" + computed.error);
}

ComputeCommand::ComputeCommand(const Sheet& sheet, const QString& target,
                               const QString& expression)
    : sheet(sheet), target(target), expression(expression) {}

ComputeCommand::~ComputeCommand() = default;

QString expression_too_long_message(const QString& expression) {
    return QString("The expression is %1 characters long; Compute takes expressions of at most "
                   "%2 characters.")
        .arg(expression.size())
        .arg(max_expression_length);
}

QString compute_time_limit_message(int seconds) {
    return QString("The expression did not finish within %1 seconds, the time limit of a "
                   "Compute (%2 seconds, and 1 more for every %3 values it computes), so "
                   "nothing was computed. It may hold a loop that never ends.")
        .arg(seconds)
        .arg(expression_time_base_seconds)
        .arg(QLocale(QLocale::English).toString(evaluations_per_second_allowed));
}

QString compute_memory_message() {
    return "The expression needs more memory than there is, so nothing was computed.";
}

QString ComputeCommand::check() {
    if (expression.size() > max_expression_length)
        return expression_too_long_message(expression);
    QStringList used = expression_names(expression);
    used << target;
    const QString shared = shared_name_message(sheet, used);
    if (!shared.isEmpty())
        return shared;
    names = expression_names(comparable_name(expression));
    columns.clear();
    for (const QString& name : names)
        columns.push_back(script_column(sheet, name));
    const QString unusable = unusable_name(sheet, expression);
    if (!unusable.isEmpty())
        return unusable_name_message(unusable);

    engine = make_script_engine();
    QString error;
    if (!load_prelude(*engine, error))
        return error;

    const QString rewritten = rewrite_negations(expression);
    QStringList arguments;
    const DualcalForm form = split_dualcal(rewritten, arguments);
    if (form == DualcalForm::malformed)
        return dualcal_message();
    // A misspelt name or a placeholder left from the function list would
    // give a column of nan.
    const QString unknown = unknown_name(expression, sheet, *engine);
    if (!unknown.isEmpty())
        return unknown_name_message(unknown);
    // An anchor left out or not a number would give a column partly nan.
    const QString calibration = check_calibrate_calls(expression);
    if (!calibration.isEmpty())
        return calibration;
    // Every value is checked before anything is written, so a bad cell
    // leaves the sheet as it was.
    const QString problem = check_cases(sheet, names, columns, sheet.row_count());
    if (!problem.isEmpty())
        return problem;

    names_written = QStringList{target};
    expressions = QStringList{rewritten};
    if (form == DualcalForm::valid) {
        const QString& x = arguments[0];
        names_written = QStringList{target + "HI", target + "LO"};
        expressions = QStringList{
            "calibrate(" + x + "," + arguments[1] + "," + arguments[2] + "," + arguments[3] + ")",
            "calibrate(" + x + "," + arguments[4] + "," + arguments[3] + "," + arguments[2] + ")"};
    }
    return QString();
}

bool ComputeCommand::compute(
    const std::function<bool(unsigned long long, unsigned long long)>& step) {
    // Every value is computed before anything is written, so that an
    // expression giving no number at all, or a stop asked for, leaves the
    // sheet as it was.
    results.clear();
    failure.clear();
    const int rows = sheet.row_count();
    const unsigned long long total = static_cast<unsigned long long>(rows) * expressions.size();
    // One limit for the whole command: an expression that never ends is
    // stopped, and the command refused, rather than the program frozen.
    const int seconds = expression_time_limit_seconds(static_cast<long long>(total));
    const EngineTimeLimit limit(*engine, seconds * 1000);
    try {
        for (const QString& e : expressions) {
            const unsigned long long before =
                static_cast<unsigned long long>(rows) * results.size();
            std::function<bool(int)> row_step;
            if (step)
                row_step = [&](int r) {
                    return step(before + static_cast<unsigned long long>(r), total);
                };
            ComputedTexts computed =
                compute_texts(sheet, *engine, e, names, columns, rows, row_step);
            if (computed.interrupted || limit.expired()) {
                results.clear();
                failure = compute_time_limit_message(seconds);
                return true;
            }
            if (computed.cancelled)
                return false;
            failure = no_number_message(computed);
            if (!failure.isEmpty())
                return true;
            results.push_back(std::move(computed.texts));
        }
    } catch (const std::bad_alloc&) {
        // The engine gave up in the middle of its work: its state is not
        // trusted any further, and the command is refused.
        results.clear();
        failure = compute_memory_message();
    }
    return true;
}

QString ComputeCommand::note() const {
    // Only a target that is one calibration of a raw value: its anchors say
    // which way membership runs. A set whose membership falls as the raw
    // value rises is legitimate, but is most often anchors typed in the
    // order another program takes them, so it is said.
    const QString text = expression.trimmed();
    const std::vector<Call> calls = calls_of(text, "calibrate");
    if (results.size() != 1 || calls.size() != 1 || calls[0].start != 0 ||
        calls[0].end != text.size() || calls[0].arguments.size() != 4)
        return QString();
    const QStringList& a = calls[0].arguments;
    long halves = 0;
    for (const QString& cell : results[0])
        halves += cell == QLatin1String("0.50") ? 1 : 0;
    const QString count = halves == 1 ? QString("1 case") : QString("%1 cases").arg(halves);
    const QString verb = halves == 1 ? " belongs" : " belong";
    if (a[1].toDouble() >= a[3].toDouble())
        return QString();
    return "note: membership in " + target + " falls as " + a[0] + " rises (full membership at " +
           a[1] + ", none at " + a[3] + ")" +
           (halves > 0 ? "; " + count + " at exactly 0.5" + verb + " to no truth table row"
                       : QString());
}

void ComputeCommand::write(Sheet& to, ResultsSink& sink) const {
    const QString line = note();
    sink.append("compute: " + target + " = " + expression + "\n" +
                (line.isEmpty() ? QString() : line + "\n") + "\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const QString& name = names_written[static_cast<int>(i)];
        int column = sheet_column_index(to, name);
        if (column < 0) {
            to.add_column(name);
            column = to.column_count() - 1;
        }
        const QStringList& texts = results[i];
        for (int r = 0; r < to.row_count() && r < texts.size(); ++r)
            to.set_cell(r, column, texts[r]);
    }
}

QString compute_target_message(const Sheet& sheet, const QString& target) {
    static const QRegularExpression name("^[A-Za-z][A-Za-z0-9_]*$");
    if (!name.match(target).hasMatch())
        return "The name " + target +
               " cannot be computed: a new variable's name starts with a letter and holds only "
               "letters, digits and _.";
    const int column = sheet_column_index(sheet, target);
    if (column >= 0 && sheet_column_numeric(sheet, column))
        return "The variable " + target +
               " exists. Compute writes a new variable or replaces one that holds text.";
    return QString();
}
