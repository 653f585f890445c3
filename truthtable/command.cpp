// Analyze > Truth Table Algorithm.
#include "app/mainwindow.h"

#include "app/busy.h"
#include "app/checks.h"
#include "app/script.h"
#include "app/settings.h"
#include "truthtable/batchtable.h"
#include "truthtable/selectvariablesdialog.h"
#include "truthtable/stringdata.h"
#include "ui_mainwindow.h"

#include <memory>

namespace {

// truth table OUTCOME [negated] conditions A B ... [case NAME]
QString truth_table_line(const QString& outcome, const std::vector<std::string>& conditions,
                         const QString& case_variable) {
    QStringList words;
    if (outcome.startsWith('~'))
        words << script_word(outcome.mid(1)) << "negated";
    else
        words << script_word(outcome);
    words << "conditions";
    for (const std::string& name : conditions)
        words << script_word(QString::fromStdString(name));
    if (!case_variable.isEmpty())
        words << "case" << script_word(case_variable);
    return "truth table " + words.join(' ');
}

} // namespace

void MainWindow::on_actionTruth_Table_Algorithm_triggered() {
    // The minimisation started later from the truth table window appends its
    // reports here.
    start_output();

    std::vector<std::string> variables;
    std::vector<std::string> all_variables;
    get_variables(variables, false);
    get_variables(all_variables, true);
    SelectVariablesDialog dialog(variables, &all_variables, false, false, this);
    // More conditions are refused in the dialog, which stays open with the
    // choice so that the user can take some out.
    dialog.set_max_conditions(TruthTable::max_conditions);
    dialog.restore(choices.truth_table);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choices.truth_table = dialog.choice();
    const std::vector<std::string>& conditions = dialog.selected_conditions;
    // Memberships outside 0 to 1 give consistencies above 1 and negative
    // coverages without a word: raw variables are calibrated first.
    QStringList sets{dialog.outcome_text};
    for (const std::string& name : conditions)
        sets << QString::fromStdString(name);
    if (!check_sets(this, *this, sets))
        return;

    // The new table and labels are built aside and take the place of the old
    // ones only when complete: a cancelled build leaves the previous truth
    // table, its labels and its window as they were.
    WorkProgress progress("Truth Table Algorithm", "Building the truth table...", this);
    std::unique_ptr<StringData> labels;
    const QString case_variable = dialog.get_case_id();
    if (!case_variable.isEmpty())
        labels.reset(sheet_case_labels(table_sheet, case_variable));

    TruthTable table;
    const bool complete = build_truth_table(
        table, conditions, dialog.outcome_text.toStdString(), labels.get(),
        [this](const std::string& name) { return get_column(name); },
        [&](unsigned long done, unsigned long cases) { return progress.step(done, cases); });
    if (!complete)
        return;
    progress.last_stage("Filling the truth table window...");

    truth_table = std::move(table);
    delete case_ids;
    case_ids = labels.release();
    truth_table_window.init(this, &truth_table, case_ids, false, {}, {});
    truth_table_window.show();
    truth_table_window.activateWindow();
    truth_table_window.raise();
    progress.finish();
    record(truth_table_line(dialog.outcome_text, conditions, case_variable));
}

// Analyze > Extended Reports, kept for the next start when the user switches
// it (a test setting the check mark leaves the stored choice alone).
void MainWindow::on_actionExtended_Reports_triggered(bool on) {
    app_settings().setValue("extendedReports", on);
}

bool MainWindow::extended_reports() const {
    return ui->actionExtended_Reports->isChecked();
}
