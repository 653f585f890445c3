/*
 * Makes the script engines the commands evaluate in, turns an expression into a function of named
 * parameters that is compiled once per engine, and limits how long an evaluation may run. Compiled
 * functions live in a FunctionCache that is a child of the engine, so they are freed with it.
 * EngineTimeLimit's thread interrupts the engine only if its wait ends before the destructor wakes
 * it. The destructor always clears the interruption. Headers and expression names are compared in
 * composed Unicode.
 */
#include "transform/scriptfunction.h"

#include "data/sheet.h"
#include "transform/compute.h"
#include "transform/prelude.h"

#include <QHash>
#include <QJSEngine>
#include <QObject>
#include <chrono>

namespace {

// The functions compiled in one engine, owned by it as a child object.
class FunctionCache : public QObject {
public:
    explicit FunctionCache(QObject* parent) : QObject(parent) {}
    // Keyed by the whole wrapped source, so the same expression with other parameter names
    // compiles apart; a failed compile is kept as an undefined value and not retried.
    QHash<QString, QJSValue> functions;
};

} // namespace

std::unique_ptr<QJSEngine> make_script_engine() {
    // Read by the engine when it starts; no other part of the program runs
    // scripts in this engine, so the whole process can use the interpreter.
    static const bool interpreter = [] {
        qputenv("QV4_FORCE_INTERPRETER", "1");
        return true;
    }();
    (void)interpreter;
    return std::make_unique<QJSEngine>();
}

int expression_time_limit_seconds(long long evaluations) {
    // Integer division: 25,000 evaluations give 10 + 2 = 12 seconds, 9,999 give 10.
    return expression_time_base_seconds +
           static_cast<int>(evaluations / evaluations_per_second_allowed);
}

EngineTimeLimit::EngineTimeLimit(QJSEngine& engine, int milliseconds) : engine(engine) {
    watch = std::thread([this, milliseconds] {
        std::unique_lock<std::mutex> lock(mutex);
        // With a predicate, wait_for returns false only when the time ran out with done still
        // false, so a wake-up from the destructor never interrupts.
        if (!wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return done; })) {
            fired = true;
            this->engine.setInterrupted(true);
        }
    });
}

EngineTimeLimit::~EngineTimeLimit() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex so the watch sees it before waiting or is woken by notify_all; a
        // lost wake-up would hold up join for the full limit.
        done = true;
    }
    wake.notify_all();
    watch.join();
    // Cleared after join, so a watch that fired at the last moment cannot leave the engine
    // interrupted for later evaluations.
    engine.setInterrupted(false);
}

QJSValue script_function(QJSEngine& engine, const QString& expression,
                         const QStringList& parameters) {
    auto* cache = engine.findChild<FunctionCache*>(QString(), Qt::FindDirectChildrenOnly);
    if (!cache)
        cache = new FunctionCache(&engine);
    // The line breaks keep a trailing comment of the expression from
    // swallowing the closing parenthesis.
    const QString source = "(function(" + parameters.join(QLatin1Char(',')) + ") {\nreturn (" +
                           expression + "\n);\n})";
    const auto known = cache->functions.constFind(source);
    if (known != cache->functions.constEnd())
        return known.value();
    // Evaluating the wrapped source yields the function object itself; anything not callable is
    // replaced by an undefined value.
    QJSValue function = engine.evaluate(source);
    if (!function.isCallable())
        function = QJSValue();
    cache->functions.insert(source, function);
    return function;
}

QString comparable_name(const QString& name) {
    return name.normalized(QString::NormalizationForm_C);
}

int script_column(const Sheet& sheet, const QString& name) {
    // The first column whose composed header equals the composed name wins.
    const QString wanted = comparable_name(name);
    for (int c = 0; c < sheet.column_count(); ++c)
        if (comparable_name(sheet.column_name(c)) == wanted)
            return c;
    return -1;
}

QString unusable_name(const Sheet& sheet, const QString& expression) {
    for (const QString& name : expression_names(comparable_name(expression)))
        if (!is_script_identifier(name) && script_column(sheet, name) >= 0)
            return name;
    return QString();
}

QString unusable_name_message(const QString& name) {
    return "The variable " + name +
           " cannot be used in an expression: its name is a word of the script language. "
           "Rename it (double-click its header) and use the new name.";
}
