// The analysis commands of a study script. Each checks the line's variables
// as the desktop's dialog and its boxes do, with their words, and then runs
// the function the desktop's command runs.

#include "analyses/coincidence.h"
#include "analyses/descriptives.h"
#include "analyses/necessary.h"
#include "app/script.h"
#include "data/sheet.h"
#include "data/variablechecks.h"
#include "truthtable/truthtable.h"

namespace {

QString plain(const QString& name) {
    return name.startsWith(QLatin1Char('~')) ? name.mid(1) : name;
}

// The "Not a Set" refusal for the variables among `names` that are not sets.
void check_sets(const ScriptContext& c, const QStringList& names) {
    const QString message = not_a_set_message(
        names, [&c](const std::string& name) { return sheet_column(c.sheet, name); });
    if (!message.isEmpty())
        throw ScriptError{message};
}

// necessary OUTCOME CONDITION... (a condition: one to four terms joined by
// "+", each a variable, "~" in front for its negation)
void necessary(ScriptContext& c, const ScriptLine& line) {
    c.need_data("necessary");
    if (line.words.size() < 3)
        throw ScriptError{"necessary needs an outcome and at least one condition."};
    const QString outcome = line.words[1];
    const QStringList conditions = line.words.mid(2);
    c.check_variable(plain(outcome), true);
    QStringList sets{outcome};
    for (const QString& condition : conditions) {
        const QStringList terms = condition.split('+');
        if (terms.size() > 4)
            throw ScriptError{"a condition joins one to four terms with +, not \"" + condition +
                              "\"."};
        for (const QString& term : terms)
            c.check_variable(plain(term), true);
        sets << terms;
    }
    check_sets(c, sets);
    TruthTable tt;
    run_necessary_conditions(c.sheet, tt, outcome, conditions, c.extended, c.sink);
}

// coincidence SET... ("~" in front of a negated set)
void coincidence(ScriptContext& c, const ScriptLine& line) {
    c.need_data("coincidence");
    if (line.words.size() < 2)
        throw ScriptError{"coincidence needs at least one set."};
    const QStringList sets = line.words.mid(1);
    for (const QString& set : sets)
        c.check_variable(plain(set), true);
    check_sets(c, sets);
    const QString too_many = too_many_sets_message(sets.size());
    if (!too_many.isEmpty())
        throw ScriptError{too_many};
    set_coincidence(c.sheet, c.data_file, sets, c.sink);
}

// descriptives VARIABLE...
void descriptives_command(ScriptContext& c, const ScriptLine& line) {
    c.need_data("descriptives");
    if (line.words.size() < 2)
        throw ScriptError{"descriptives needs at least one variable."};
    const QStringList variables = line.words.mid(1);
    for (const QString& name : variables)
        c.check_variable(name, true);
    descriptives(c.sheet, variables, c.sink);
}

} // namespace

void add_analysis_script_commands(ScriptCommands& commands) {
    commands.add({"necessary"}, necessary);
    commands.add({"coincidence"}, coincidence);
    commands.add({"descriptives"}, descriptives_command);
}
