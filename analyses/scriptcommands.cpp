// The analysis commands of a study script. Each checks the line's variables
// as the desktop's dialog and its boxes do, with their words, and then runs
// the function the desktop's command runs.

#include "analyses/coincidence.h"
#include "analyses/descriptives.h"
#include "analyses/induction.h"
#include "analyses/necessary.h"
#include "analyses/subsuperterms.h"
#include "app/script.h"
#include "data/sheet.h"
#include "data/variablechecks.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <cmath>

namespace {

// Only one leading "~" is removed: "~A" gives "A", and "~~A" gives "~A".
QString plain(const QString& name) {
    return name.startsWith(QLatin1Char('~')) ? name.mid(1) : name;
}

// The "Not a Set" refusal for the variables among `names` that are not sets.
void check_sets(const ScriptContext& c, const QStringList& names) {
    // An empty message means every name passed. Otherwise the refusal text becomes the script
    // error.
    const QString message = not_a_set_message(
        names, [&c](const std::string& name) { return sheet_column(c.sheet, name); });
    if (!message.isEmpty())
        throw ScriptError{message};
}

// necessary OUTCOME CONDITION... (a condition: one to four terms joined by
// "+", each a variable, "~" in front for its negation)
void necessary(ScriptContext& c, const ScriptLine& line) {
    c.need_data("necessary");
    // words[0] is the command itself, so the shortest accepted line is "necessary Y A".
    if (line.words.size() < 3)
        throw ScriptError{"necessary needs an outcome and at least one condition."};
    const QString outcome = line.words[1];
    const QStringList conditions = line.words.mid(2);
    c.check_variable(plain(outcome), true);
    QStringList sets{outcome};
    for (const QString& condition : conditions) {
        // Splitting keeps empty pieces, so "A++B" yields three terms; the empty middle one is
        // passed to check_variable as well.
        const QStringList terms = condition.split('+');
        // More than four terms are refused; "A+B+C+D+E" has five.
        if (terms.size() > 4)
            throw ScriptError{"a condition joins one to four terms with +, not \"" + condition +
                              "\"."};
        for (const QString& term : terms)
            c.check_variable(plain(term), true);
        sets << terms;
    }
    // All names are checked as sets only after each one has passed check_variable, so an unknown
    // name is reported before a non-set one.
    check_sets(c, sets);
    // Each script line gets a fresh table, which run_necessary_conditions fills from the sheet.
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
    // The count is checked after the set check, so a non-set variable is reported first.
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

// subset superset OUTCOME conditions NAME... [delete N...]
//     [sort COLUMN ascending|descending]... [send]
void subset_superset(ScriptContext& c, const ScriptLine& line) {
    c.need_data("subset superset");
    const int n = line.words.size();
    // The words are "subset", "superset", the outcome, "conditions" and then names. For example,
    // "subset superset Y conditions A ~B delete 2 sort coverage descending send".
    if (n < 5 || !is_keyword(line, 3, "conditions"))
        throw ScriptError{"subset superset needs an outcome, \"conditions\" and their names."};
    const QString outcome = line.words[2];
    int i = 4;
    QStringList conditions;
    while (i < n && !is_keyword(line, i, "delete") && !is_keyword(line, i, "sort") &&
           !is_keyword(line, i, "send"))
        conditions << line.words[i++];
    // This catches a keyword in the first name slot, as in "subset superset Y conditions delete
    // 1".
    if (conditions.isEmpty())
        throw ScriptError{"subset superset needs at least one condition."};
    std::vector<int> deleted;
    if (i < n && is_keyword(line, i, "delete")) {
        ++i;
        while (i < n && !is_keyword(line, i, "sort") && !is_keyword(line, i, "send")) {
            bool ok = false;
            // Only the lower bound is checked here; run_sub_super checks positions against the
            // number of rows.
            const int position = line.words[i].toInt(&ok);
            if (!ok || position < 1)
                throw ScriptError{"delete takes the positions of rows from 1, not \"" +
                                  line.words[i] + "\"."};
            deleted.push_back(position);
            ++i;
        }
    }
    std::vector<SubSuperSort> sorts;
    while (i < n && is_keyword(line, i, "sort")) {
        // words.value gives an empty string past the end, so indexOf returns -1. i + 2 >= n
        // catches a missing order.
        const int column = sub_super_column_names().indexOf(line.words.value(i + 1));
        const QString order = line.words.value(i + 2);
        if (i + 2 >= n || column < 0 || (order != "ascending" && order != "descending"))
            throw ScriptError{"sort takes a column (" + sub_super_column_names().join(", ") +
                              ") and ascending or descending."};
        sorts.push_back({column, order == "descending"});
        i += 3;
    }
    const bool send = i < n && is_keyword(line, i, "send");
    if (send)
        ++i;
    // Leftover words mean the parts came out of order; for example, "send sort terms ascending"
    // stops at "sort".
    if (i < n)
        throw ScriptError{"subset superset takes delete, sort and send after its conditions, in "
                          "that order, not \"" + line.words[i] + "\"."};

    QStringList sets{outcome};
    // Variable and set checks come after the whole line has parsed, so a syntax error is reported
    // first.
    c.check_variable(plain(outcome), true);
    for (const QString& name : conditions) {
        c.check_variable(plain(name), true);
        sets << name;
    }
    check_sets(c, sets);
    const QString too_many = too_many_sub_super_conditions(conditions.size());
    if (!too_many.isEmpty())
        throw ScriptError{too_many};
    TruthTable tt;
    const QString refused =
        run_sub_super(c.sheet, tt, outcome, conditions, deleted, sorts, send, c.sink);
    // A non-empty return from run_sub_super is a refusal, such as a delete position beyond the
    // table's rows, and becomes the script error.
    if (!refused.isEmpty())
        throw ScriptError{refused};
}

// analytic induction OUTCOME OP VALUE conditions NAME CODE... [case NAME]
// (OP one of = > < >= <=; CODE present, absent or either)
void analytic_induction_command(ScriptContext& c, const ScriptLine& line) {
    c.need_data("analytic induction");
    const int n = line.words.size();
    // The fixed words are "analytic", "induction", the outcome, OP, VALUE and "conditions", with
    // name/code pairs from index 6.
    if (n < 7 || !is_keyword(line, 5, "conditions"))
        throw ScriptError{"analytic induction needs the outcome, its test (= > < >= or <= and a "
                          "value), \"conditions\" and each condition with present, absent or "
                          "either."};
    InductionChoice choice;
    choice.outcome = line.words[2].toStdString();
    const QString op = line.words[3];
    if (!QStringList{"=", ">", "<", ">=", "<="}.contains(op))
        throw ScriptError{"analytic induction tests the outcome with =, >, <, >= or <=, not \"" +
                          op + "\"."};
    choice.op = op.toStdString();
    choice.value_text = line.words[4];
    bool ok = false;
    const double value = choice.value_text.trimmed().toDouble(&ok);
    // std::isfinite also rejects text that converts to an infinite value, such as "inf".
    if (!ok || !std::isfinite(value))
        throw ScriptError{"\"" + choice.value_text +
                          "\" is not a number. Please enter a number for the outcome value."};
    int i = 6;
    while (i < n && !is_keyword(line, i, "case")) {
        // present gives 1, absent gives -1 and either gives 0; 2 marks a word that is none of
        // these.
        const int code = is_keyword(line, i + 1, "present")  ? 1
                         : is_keyword(line, i + 1, "absent") ? -1
                         : is_keyword(line, i + 1, "either") ? 0
                                                             : 2;
        if (code == 2)
            throw ScriptError{"each condition of analytic induction takes present, absent or "
                              "either after its name."};
        choice.conditions.push_back(line.words[i].toStdString());
        choice.codes.push_back(code);
        i += 2;
    }
    QString case_variable;
    if (i < n) {
        // "case" must be followed by exactly one word that ends the line, so i + 2 must equal n.
        if (i + 2 != n)
            throw ScriptError{"case takes one variable name, at the end of the line."};
        case_variable = line.words[i + 1];
    }
    // Reached, for example, by "analytic induction Y > 0.5 conditions case ID": the case part
    // parses, but no condition was given.
    if (choice.conditions.empty())
        throw ScriptError{"analytic induction needs at least one condition."};

    // induction_refusal runs before the per-variable checks, so its message takes precedence over
    // theirs.
    const QString unknown = induction_refusal(c.sheet, choice);
    if (!unknown.isEmpty())
        throw ScriptError{unknown};
    c.check_variable(plain(line.words[2]), true);
    QStringList sets;
    for (const std::string& name : choice.conditions) {
        sets << QString::fromStdString(name);
        c.check_variable(plain(sets.last()), true);
    }
    if (!case_variable.isEmpty())
        c.check_variable(case_variable, false);
    // Only the conditions go to the set check here; the outcome is checked only as a variable.
    check_sets(c, sets);
    const QString too_many = too_many_induction_conditions(static_cast<int>(sets.size()));
    if (!too_many.isEmpty())
        throw ScriptError{too_many};

    std::vector<std::int32_t> rows;
    c.case_ids.reset(
        analytic_induction(c.sheet, choice, case_variable, c.table, rows, c.sink));
    // The truth table window now shows the cases that passed, for Run
    // (run induction) rather than the analyses of a truth table.
    c.have_table = true;
    c.induction = true;
    c.observed_only = false;
    // induction_rows derives the table rows from the stored codes, and rows starts as a copy of
    // them.
    c.induction_rows = induction_rows(c.table, choice.codes);
    c.rows = c.induction_rows;
    c.thresholds.reset();
    c.policy = ChartPolicy::first;
    c.chart_answers.clear();
    c.expected.clear();
}

} // namespace

void add_analysis_script_commands(ScriptCommands& commands) {
    // A command is named by its words, so "subset superset" and "analytic induction" are each
    // matched as two words.
    commands.add({"necessary"}, necessary);
    commands.add({"coincidence"}, coincidence);
    commands.add({"descriptives"}, descriptives_command);
    commands.add({"subset", "superset"}, subset_superset);
    commands.add({"analytic", "induction"}, analytic_induction_command);
}
