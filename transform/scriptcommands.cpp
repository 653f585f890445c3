// The transformation commands of a study script: each runs the command the
// desktop's slot runs, with the script's words as the dialog's answers.

#include "app/script.h"
#include "data/sheet.h"
#include "transform/compute.h"
#include "transform/selectif.h"

namespace {

// compute TARGET = EXPRESSION (the rest of the line)
void compute(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() < 3 || line.quoted[2] || line.words[2] != QLatin1String("="))
        throw ScriptError{"compute takes a new variable's name, \"=\" and the expression."};
    const QString target = line.words[1];
    const QString expression = line.expression_after(3);
    if (expression.isEmpty())
        throw ScriptError{"compute needs an expression after \"=\"."};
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
    c.have_data = true;
    c.sheet_changed = true;
}

// select if CONDITION (the rest of the line)
void select_if(ScriptContext& c, const ScriptLine& line) {
    const QString condition = line.expression_after(2);
    if (condition.isEmpty())
        throw ScriptError{"select if needs a condition."};
    SelectIfCommand command(c.sheet, condition);
    const QString problem = command.check();
    if (!problem.isEmpty())
        throw ScriptError{problem};
    command.judge();
    command.apply(c.sheet, c.sink);
}

// cancel selection
void cancel(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 2)
        throw ScriptError{"cancel selection takes nothing after it."};
    cancel_selection(c.sheet);
}

} // namespace

void add_transform_script_commands(ScriptCommands& commands) {
    commands.add({"compute"}, compute);
    commands.add({"select", "if"}, select_if);
    commands.add({"cancel", "selection"}, cancel);
}
