// Analyze > Necessary Conditions, Set Coincidence and Statistics >
// Descriptives: each dialog's answers are recorded as a study script line and
// run through the same function as that line in a script.
#include "analyses/coincidence.h"
#include "analyses/coincidencedialog.h"
#include "analyses/descriptives.h"
#include "analyses/descriptivesdialog.h"
#include "analyses/necessary.h"
#include "analyses/necessaryconditionsdialog.h"
#include "app/busy.h"
#include "app/checks.h"
#include "app/mainwindow.h"
#include "app/script.h"
#include "app/sessionchoices.h"
#include "output/writer.h"

#include <QMessageBox>

// The dialog starts from choices.necessary, and an accepted choice replaces it there, so the next
// opening shows it again; a cancel returns before anything is stored, recorded or run.
void MainWindow::on_actionNecessary_Conditions_triggered() {
    // The dialog offers the numeric variables the table holds.
    necessary_columns(table_sheet, truth_table);
    Writer w(this);
    NecessaryConditionsDialog dialog(truth_table, w, this);
    dialog.restore(choices.necessary);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choices.necessary = dialog.choice();
    record_extended();
    // The outcome is the first word and the conditions follow in their chosen order, so the script
    // line carries the same order that run_necessary_conditions receives below.
    record("necessary " + script_words(QStringList{choices.necessary.outcome} +
                                       choices.necessary.conditions));
    run_necessary_conditions(table_sheet, truth_table, choices.necessary.outcome,
                             choices.necessary.conditions, extended_reports(), *this);
}

void MainWindow::on_actionSet_Coincidence_triggered() {
    start_output();
    std::vector<std::string> variables;
    get_variables(variables, false);
    CoincidenceDialog dialog(variables, this, this);
    // The flag keeps a first opening, with nothing chosen yet, apart from an earlier run, so
    // restore only runs once a choice has been stored.
    if (choices.coincidence_made)
        dialog.restore(choices.coincidence);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choice is stored before the checks below, so a list they refuse still comes back
    // preselected at the next opening.
    choices.coincidence_made = true;
    choices.coincidence.clear();
    for (const std::string& name : dialog.chosen)
        choices.coincidence << QString::fromStdString(name);
    const QStringList& sets = choices.coincidence;
    // A refusal by either check returns before record, so the script only gets lines for runs that
    // actually happen.
    if (!check_sets(this, *this, sets))
        return;
    const QString too_many = too_many_sets_message(sets.size());
    if (!too_many.isEmpty()) {
        QMessageBox::critical(this, "Too Many Sets", too_many, QMessageBox::Ok);
        return;
    }
    record("coincidence " + script_words(sets));
    // The cursor stays busy until the function returns, which covers the whole of set_coincidence.
    BusyCursor busy;
    set_coincidence(table_sheet, fileName, sets, *this);
}

// No empty check is needed here: the dialog keeps OK disabled until at least one variable is
// ticked.
void MainWindow::on_actionDescriptives_triggered() {
    std::vector<std::string> variables;
    get_variables(variables, false);
    DescriptivesDialog dialog(variables, this, this);
    if (choices.descriptives_made)
        dialog.restore(choices.descriptives);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choices.descriptives_made = true;
    // variables() gives the ticked names in list order, not the order they were ticked, and that
    // order is both recorded and written.
    choices.descriptives = dialog.variables();
    record("descriptives " + script_words(choices.descriptives));
    descriptives(table_sheet, choices.descriptives, *this);
}
