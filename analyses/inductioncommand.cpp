// Analyze > Analytic Induction: the dialog's answers are recorded as a study
// script line and run through the same function as that line in a script;
// the truth table window then shows the table.
#include "analyses/induction.h"
#include "app/checks.h"
#include "app/mainwindow.h"
#include "app/script.h"
#include "truthtable/selectvariablesdialog.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QMessageBox>

namespace {

// The line of a study script for the dialog's answers.
QString induction_line(const InductionChoice& choice, const QString& case_variable) {
    // Example: outcome Y, op ">=", value "0.5", conditions A coded 1 and ~B coded 0, and case
    // variable id give "analytic induction Y >= 0.5 conditions A present ~B either case id", with
    // each word passed through script_word.
    QString line = "analytic induction " + script_word(QString::fromStdString(choice.outcome)) +
                   ' ' + script_word(QString::fromStdString(choice.op)) + ' ' +
                   script_word(choice.value_text) + " conditions";
    for (std::size_t j = 0; j < choice.conditions.size(); ++j) {
        // Missing codes read as "either", as in induction_header, so the script line and the
        // written header agree.
        const int code = j < choice.codes.size() ? choice.codes[j] : 0;
        line += ' ' + script_word(QString::fromStdString(choice.conditions[j])) +
                (code == 1 ? " present" : code == -1 ? " absent" : " either");
    }
    if (!case_variable.isEmpty())
        line += " case " + script_word(case_variable);
    return line;
}

} // namespace

void MainWindow::get_column_ai(const std::string& condition, const std::string& outcome,
                               const std::string& op, double value, std::vector<float>& column,
                               std::vector<std::int32_t>& rows,
                               std::vector<std::string>& conditions) const {
    // This forwards to induction_column over the main window's sheet, so the window and a script
    // select cases by the same rule.
    induction_column(table_sheet, condition, outcome, op, value, column, rows, conditions);
}

void MainWindow::on_actionAnalytic_Induction_triggered() {
    // The minimisation started later from the truth table window appends its
    // reports here.
    start_output();

    std::vector<std::string> variables;
    std::vector<std::string> all_variables;
    get_variables(variables, false);
    get_variables(all_variables, true);
    SelectVariablesDialog dialog(variables, &all_variables, false, true, this);
    dialog.restore(choices.induction);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choice is stored before the checks, so a refused choice comes back in the dialog next
    // time.
    choices.induction = dialog.choice();

    InductionChoice choice;
    choice.outcome = dialog.outcome_text.toStdString();
    choice.op = dialog.outcome_op_text.toStdString();
    choice.value_text = dialog.outcome_value_text;
    choice.conditions = dialog.selected_conditions;
    choice.codes = dialog.condition_codes;
    const QString case_variable = dialog.get_case_id();

    // The checks run before anything is recorded or run, and the first refusal stops the command.
    // They cover unknown names, shared names, set membership and the condition count, in that
    // order.
    const QString unknown = induction_refusal(table_sheet, choice);
    if (!unknown.isEmpty()) {
        QMessageBox::warning(this, "Invalid Variable", unknown);
        return;
    }
    QStringList names{dialog.outcome_text};
    for (const std::string& name : choice.conditions)
        names << QString::fromStdString(name);
    if (!case_variable.isEmpty())
        names << case_variable;
    if (!check_names_unshared(this, *this, names))
        return;
    // The conditions are memberships; the outcome only passes its test.
    QStringList sets;
    for (const std::string& name : choice.conditions)
        sets << QString::fromStdString(name);
    if (!check_sets(this, *this, sets))
        return;
    const QString too_many =
        too_many_induction_conditions(static_cast<int>(choice.conditions.size()));
    if (!too_many.isEmpty()) {
        QMessageBox::critical(this, "Too Many Conditions", too_many, QMessageBox::Ok);
        return;
    }

    record(induction_line(choice, case_variable));
    // The labels of the previous run are freed before the window is given the new ones; when there
    // were none, the pointer is null and the delete does nothing.
    delete case_ids;
    std::vector<std::int32_t> rows;
    case_ids = analytic_induction(table_sheet, choice, case_variable, truth_table, rows, *this);

    // The window takes plain int rows, so the int32 rows are copied across.
    truth_table_window.init(this, &truth_table, case_ids, true, choice.codes,
                            std::vector<int>(rows.begin(), rows.end()));
    truth_table_window.show();
    truth_table_window.activateWindow();
    truth_table_window.raise();
}
