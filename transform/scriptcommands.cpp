// The transformation commands of a study script: each runs the command the
// desktop's slot runs, with the script's words as the dialog's answers.

#include "app/script.h"
#include "data/sheet.h"
#include "data/variablechecks.h"
#include "transform/compute.h"
#include "transform/newfromexpression.h"
#include "transform/recode.h"
#include "transform/rule.h"
#include "transform/selectif.h"
#include "transform/sheetedits.h"

#include <QRegularExpression>
#include <memory>

namespace {

// compute TARGET = EXPRESSION (the rest of the line)
void compute(ScriptContext& c, const ScriptLine& line) {
    // Word 2 must be an unquoted "=", with the target at word 1 and the expression from word 3 on.
    if (line.words.size() < 3 || line.quoted[2] || line.words[2] != QLatin1String("="))
        throw ScriptError{"compute takes a new variable's name, \"=\" and the expression."};
    const QString target = line.words[1];
    const QString expression = line.expression_after(3);
    if (expression.isEmpty())
        throw ScriptError{"compute needs an expression after \"=\"."};
    // The target and the expression are checked before the row count, so a faulty line is reported
    // even on an empty sheet.
    const QString refused = compute_target_message(c.sheet, target);
    if (!refused.isEmpty())
        throw ScriptError{refused};
    ComputeCommand command(c.sheet, target, expression);
    const QString problem = command.check();
    if (!problem.isEmpty())
        throw ScriptError{problem};
    // The desktop asks how many cases to add first (recorded as add cases).
    if (c.sheet.row_count() == 0)
        throw ScriptError{"there are no cases to compute; add cases first."};
    command.compute();
    if (!command.error().isEmpty())
        throw ScriptError{command.error()};
    command.write(c.sheet, c.sink);
    // A note only warns; the line still succeeds.
    const QString note = command.note();
    if (!note.isEmpty())
        c.warn(note);
    c.have_data = true;
    c.sheet_changed = true;
}

// select if CONDITION (the rest of the line)
void select_if(ScriptContext& c, const ScriptLine& line) {
    // Words 0 and 1 are select if, and the condition is the text from word 2. check, judge and
    // apply run in this order, and each stops the line on a problem.
    const QString condition = line.expression_after(2);
    if (condition.isEmpty())
        throw ScriptError{"select if needs a condition."};
    SelectIfCommand command(c.sheet, condition);
    const QString problem = command.check();
    if (!problem.isEmpty())
        throw ScriptError{problem};
    command.judge();
    if (!command.error().isEmpty())
        throw ScriptError{command.error()};
    command.apply(c.sheet, c.sink);
}

// cancel selection
void cancel(ScriptContext& c, const ScriptLine& line) {
    // Exactly cancel selection, with nothing after.
    if (line.words.size() != 2)
        throw ScriptError{"cancel selection takes nothing after it."};
    cancel_selection(c.sheet);
}

// The first word of a recode line's rules: "lowest", "missing", "else", or a
// value followed by "thru" or "->".
int first_rule(const ScriptLine& line, int from) {
    // Returns the word count when no word opens the rules, which leaves no rules to read. For
    // "recode a b 1 thru 5 -> 1" scanned from 1, a and b are passed over, and 1, followed by thru,
    // gives 3.
    for (int i = from; i < line.words.size(); ++i) {
        if (is_keyword(line, i, "lowest") || is_keyword(line, i, "missing") ||
            is_keyword(line, i, "else") || is_keyword(line, i + 1, "thru") ||
            is_keyword(line, i + 1, "->"))
            return i;
    }
    return static_cast<int>(line.words.size());
}

// recode VARIABLE into NEW RULES | recode VARIABLE... RULES
void recode(ScriptContext& c, const ScriptLine& line) {
    // With into as word 2, the source is word 1, the new name is word 3 and the rules must start
    // at word 4. In place, the sources are every word before the rules.
    const bool code_new = is_keyword(line, 2, "into");
    const int rules_from = first_rule(line, code_new ? 4 : 1);
    QStringList sources = line.words.mid(1, (code_new ? 2 : rules_from) - 1);
    // "recode a into b c 1 -> 2" finds its rules at word 5, so it is refused.
    if (code_new && rules_from != 4)
        throw ScriptError{"recode into takes one variable, the new variable's name and the rules."};
    // Empty when the rules start right after recode.
    if (sources.isEmpty())
        throw ScriptError{"recode needs the variables to recode, or one variable and into NAME."};
    const QString new_name = code_new ? line.words[3] : QString();
    const QString shared = shared_name_message(c.sheet, sources);
    if (!shared.isEmpty())
        throw ScriptError{shared};
    for (const QString& name : sources)
        c.check_variable(name, true);
    if (code_new) {
        // The new name's pattern is that of the dialog, anchored. An existing column of that name
        // passes only when it is not numeric.
        static const QRegularExpression valid("^[A-Za-z][A-Za-z0-9_]*$");
        const int column = sheet_column_index(c.sheet, new_name);
        if (!valid.match(new_name).hasMatch() ||
            (column >= 0 && sheet_column_numeric(c.sheet, column)))
            throw ScriptError{"recode cannot write " + new_name +
                              ": a new variable's name starts with a letter, holds only letters, "
                              "digits and _, and is no numeric variable's."};
    }
    // owned frees the rules on any throw below. rules holds raw pointers into it, and the command
    // keeps only a reference to that vector.
    std::vector<std::unique_ptr<Rule>> owned;
    const QString refused =
        read_recode_rules(line.words.mid(rules_from),
                          std::vector<bool>(line.quoted.begin() + rules_from, line.quoted.end()),
                          owned);
    if (!refused.isEmpty())
        throw ScriptError{refused};
    // Checked after the rules, so a faulty rule is reported even on an empty sheet.
    if (c.sheet.row_count() == 0)
        throw ScriptError{"there are no cases to recode."};
    std::vector<Rule*> rules;
    for (const auto& r : owned)
        rules.push_back(r.get());
    RecodeCommand command(c.sheet, rules, sources, new_name);
    // Without a step the work cannot stop, so the result needs no check.
    command.compute();
    command.write(c.sheet, c.sink);
    c.sheet_changed = true;
}

// The column a line names at `index`, with "column N" after it when given;
// `next` is the index after those words.
int named_column(ScriptContext& c, const ScriptLine& line, int index, int& next) {
    // For "rename x column 2 y", x is at index 1, N is read from word 3 and next becomes 4.
    // Without column N the position passed on is 0.
    if (index >= line.words.size())
        throw ScriptError{"\"" + line.words[0] + "\" needs a variable's name."};
    int position = 0;
    next = index + 1;
    if (is_keyword(line, next, "column")) {
        position = static_cast<int>(script_number(line, next + 1, "the column"));
        next += 2;
    }
    QString error;
    const int column = script_column_of(c.sheet, line.words[index], position, error);
    if (column < 0)
        throw ScriptError{error};
    return column;
}

// A whole number between the limits at `index`, naming `what`.
int whole_number(const ScriptLine& line, int index, int low, int high, const QString& what) {
    // The round trip through long long rejects a fraction such as 2.5, and both limits are
    // included.
    const double v = script_number(line, index, what);
    if (v != static_cast<double>(static_cast<long long>(v)) || v < low || v > high)
        throw ScriptError{QString("%1 must be a whole number from %2 to %3.")
                              .arg(what)
                              .arg(low)
                              .arg(high)};
    return static_cast<int>(v);
}

// rename OLD NEW (OLD possibly followed by column N)
void rename_line(ScriptContext& c, const ScriptLine& line) {
    int next = 0;
    const int column = named_column(c, line, 1, next);
    if (next + 1 != line.words.size())
        throw ScriptError{"rename takes the variable's name and its new name."};
    const QString message = rename_variable(c.sheet, column, line.words[next]);
    if (!message.isEmpty())
        throw ScriptError{message};
}

// add variable NAME
void add_variable_line(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 3)
        throw ScriptError{"add variable takes one name."};
    const QString message = add_variable(c.sheet, line.words[2]);
    if (!message.isEmpty())
        throw ScriptError{message};
    c.have_data = true;
    c.sheet_changed = true;
}

// delete variable NAME [column N]
void delete_variable(ScriptContext& c, const ScriptLine& line) {
    int next = 0;
    const int column = named_column(c, line, 2, next);
    if (next != line.words.size())
        throw ScriptError{"delete variable takes one variable's name."};
    c.sheet.remove_column(column);
    // Removing the last column leaves no data.
    c.have_data = c.sheet.column_count() > 0;
    c.sheet_changed = true;
}

// add cases N
void add_cases(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 3)
        throw ScriptError{"add cases takes the number of cases to add."};
    // count is capped per line first. Comparing it with the room left, rather than adding, keeps
    // the test within int, while the message sums in long long.
    const int count = whole_number(line, 2, 1, max_cases_to_add, "the number of cases");
    // Each line is capped, and so is the sheet the lines build together.
    if (count > max_sheet_cases - c.sheet.row_count())
        throw ScriptError{QString("add cases would make the sheet %1 cases long; a sheet holds "
                                  "at most %2 cases.")
                              .arg(static_cast<long long>(c.sheet.row_count()) + count)
                              .arg(max_sheet_cases)};
    c.sheet.add_rows(count);
    c.sheet_changed = true;
}

// delete cases ROW
void delete_cases(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 3)
        throw ScriptError{"delete cases takes the case's row (from 1)."};
    // Checked first, since an empty sheet would give whole_number the range 1 to 0.
    if (c.sheet.row_count() == 0)
        throw ScriptError{"there are no cases to delete."};
    // The script counts rows from 1 and the sheet from 0.
    c.sheet.remove_row(whole_number(line, 2, 1, c.sheet.row_count(), "the row") - 1);
    c.sheet_changed = true;
}

// set ROW VARIABLE [column N] VALUE
void set_line(ScriptContext& c, const ScriptLine& line) {
    if (c.sheet.row_count() == 0)
        throw ScriptError{"there are no cases to set a cell of."};
    const int row = whole_number(line, 1, 1, c.sheet.row_count(), "the row") - 1;
    int next = 0;
    const int column = named_column(c, line, 2, next);
    if (next + 1 != line.words.size())
        throw ScriptError{"set takes the row, the variable and the cell's text (\"\" empties it)."};
    c.sheet.set_cell(row, column, line.words[next]);
    c.sheet_changed = true;
}

// new from expression "EXPRESSION" [VARIABLE...]
void new_from_expression_line(ScriptContext& c, const ScriptLine& line) {
    // The expression is word 3, after new from expression, and an empty one is refused.
    if (line.words.size() < 4 || line.words[3].isEmpty())
        throw ScriptError{"new from expression takes the expression, in quotes when it holds "
                          "blanks, and may name its variables after it."};
    const QString text = line.words[3];
    boolexpr::ParseResult parsed;
    std::vector<std::string> names;
    const QString refused = read_sheet_expression(text, parsed, names);
    if (!refused.isEmpty())
        throw ScriptError{refused};
    // The variables after the expression, when given, are the sheet's
    // columns as the desktop makes them: a check for the reader.
    const QStringList listed = line.words.mid(4);
    QStringList variables;
    for (const std::string& name : names)
        variables << QString::fromStdString(name);
    // Names given after the expression must equal its variables exactly and in the same order.
    if (!listed.isEmpty() && listed != variables)
        throw ScriptError{"the variables of the expression are " + variables.join(' ') +
                          ", in that order."};
    new_from_expression(c.sheet, c.sink, text, parsed, names);
    // A new sheet that belongs to no file, as after the desktop's command.
    c.data_file.clear();
    c.have_data = true;
    c.opened = true;
    c.sheet_changed = true;
    // Any table held from before the sheet was replaced is dropped.
    c.have_table = false;
    c.rows.clear();
}

} // namespace

// Each handler gets the whole line, its command's words included. That is why compute reads from
// word 1, select if from word 2 and new from expression from word 3.
void add_transform_script_commands(ScriptCommands& commands) {
    commands.add({"compute"}, compute);
    commands.add({"select", "if"}, select_if);
    commands.add({"cancel", "selection"}, cancel);
    commands.add({"recode"}, recode);
    commands.add({"rename"}, rename_line);
    commands.add({"add", "variable"}, add_variable_line);
    commands.add({"delete", "variable"}, delete_variable);
    commands.add({"add", "cases"}, add_cases);
    commands.add({"delete", "cases"}, delete_cases);
    commands.add({"set"}, set_line);
    commands.add({"new", "from", "expression"}, new_from_expression_line);
}
